#include "jobs/engine_inputs.h"

#include "jobs/table_page_settings.h"
#include "platform/fixed_text_measure.h"
#include "print/layout_metric.h"
#include "print/my_printout.h"
#include "print/page_settings.h"

void InstallEngineInputs()
{
    SetReferenceMeasure([](const wxFont& font, const wxString& text) {
        const MeasuredText measured = MeasureTextAt(font, text, LAYOUT_PPI);
        TextExtent extent;
        extent.width = measured.width;
        extent.height = measured.height;
        extent.descent = measured.descent;
        return extent;
    });
    PageSettingsReader reader;
    reader.current = TablePageSettings;
    reader.storedFontSize = TableFontSize;
    SetPageSettingsReader(reader);
}
