#include "platform/page_metrics.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <wx/cmndata.h>
#include <wx/paper.h>

namespace {

// Paper sizes are kept in tenths of a millimetre.
constexpr double TENTHS_PER_INCH = 254.0;

// Letter is the paper the program prints on; A4 and Legal keep their own
// names so that a queue does not scale them.
wxString PwgMediaName(wxPaperSize paper)
{
    switch (paper) {
    case wxPAPER_A4:
        return "iso_a4_210x297mm";
    case wxPAPER_LEGAL:
        return "na_legal_8.5x14in";
    default:
        return "na_letter_8.5x11in";
    }
}

wxString MediaName(wxPaperSize paper)
{
    switch (paper) {
    case wxPAPER_A4:
        return "A4";
    case wxPAPER_LEGAL:
        return "Legal";
    default:
        return "Letter";
    }
}

// The paper's portrait size in tenths of a millimetre.
wxSize PaperTenths(const wxPrintData& data)
{
    const wxPrintPaperType* type =
        wxThePrintPaperDatabase ? wxThePrintPaperDatabase->FindPaperType(data.GetPaperId())
                                : nullptr;
    if (type != nullptr)
        return type->GetSize();
    const wxSize custom = data.GetPaperSize(); // millimetres
    if (custom.x > 0 && custom.y > 0)
        return wxSize(custom.x * 10, custom.y * 10);
    return wxSize(2159, 2794); // Letter
}

int Round(double value)
{
    return static_cast<int>(std::lround(value));
}

} // namespace

PageMetrics PageMetricsFor(const wxPrintData& data)
{
    wxSize tenths = PaperTenths(data);
    if (data.GetOrientation() == wxLANDSCAPE)
        std::swap(tenths.x, tenths.y);

    PageMetrics metrics;
    metrics.pixels = wxSize(Round(tenths.x * PRINTER_PPI / TENTHS_PER_INCH),
                            Round(tenths.y * PRINTER_PPI / TENTHS_PER_INCH));
    metrics.millimetres = wxSize(Round(tenths.x / 10.0), Round(tenths.y / 10.0));
    metrics.widthPoints = tenths.x * 72.0 / TENTHS_PER_INCH;
    metrics.heightPoints = tenths.y * 72.0 / TENTHS_PER_INCH;
    metrics.media = MediaName(data.GetPaperId());
    metrics.pwgMedia = PwgMediaName(data.GetPaperId());
    metrics.printable = wxRect(metrics.pixels);
    return metrics;
}

wxSize PageMetrics::PrintableMillimetres() const
{
    return wxSize(Round(printable.width * 25.4 / PRINTER_PPI),
                  Round(printable.height * 25.4 / PRINTER_PPI));
}

wxRect PageMetrics::PaperRelativeToPrintable() const
{
    return wxRect(-printable.x, -printable.y, pixels.x, pixels.y);
}

void PageMetrics::SetMargins(int left, int top, int right, int bottom)
{
    auto pixelsOf = [](int hundredthsMm) {
        return Round(std::max(0, hundredthsMm) * PRINTER_PPI / 2540.0);
    };
    const int l = pixelsOf(left), t = pixelsOf(top), r = pixelsOf(right), b = pixelsOf(bottom);
    // Margins that leave nothing to print on are not believed.
    if (l + r >= pixels.x / 2 || t + b >= pixels.y / 2)
        return;
    printable = wxRect(l, t, pixels.x - l - r, pixels.y - t - b);
}
