/*
 * Gives the print engine a measuring callback that fixes the resolution at LAYOUT_PPI and copies
 * width, height and descent into the engine's own type.
 */
#include "jobs/layout_measure.h"

#include "platform/fixed_text_measure.h"
#include "print/layout_metric.h"
#include "print/my_printout.h"

void InstallLayoutMeasure()
{
    SetReferenceMeasure([](const wxFont& font, const wxString& text) {
        const MeasuredText measured = MeasureTextAt(font, text, LAYOUT_PPI);
        TextExtent extent;
        extent.width = measured.width;
        extent.height = measured.height;
        extent.descent = measured.descent;
        return extent;
    });
}
