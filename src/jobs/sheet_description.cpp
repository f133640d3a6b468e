#include "jobs/sheet_description.h"

#include <algorithm>

#include <wx/prntbase.h>

#include "platform/pdf_printer_dc.h"
#include "print/my_printout.h"

bool DescribeSheet(wxPrintout& printout, wxDC& dc)
{
    const wxSize printerPPI = dc.GetPPI();
    if (printerPPI.x == 0 || printerPPI.y == 0)
        return false;
    printout.SetPPIScreen(LAYOUT_PPI, LAYOUT_PPI);
    printout.SetPPIPrinter(printerPPI);
    printout.SetDC(&dc);
    const wxSize pixels = dc.GetSize();
    printout.SetPageSizePixels(pixels.x, pixels.y);
    // Our printer context knows the paper around its printable area; any
    // other context's page is the whole sheet.
    auto* printer = dynamic_cast<PdfPrinterDC*>(&dc);
    printout.SetPaperRectPixels(printer != nullptr ? printer->GetPaperRect() : wxRect(pixels));
    const wxSize mm = dc.GetSizeMM();
    printout.SetPageSizeMM(mm.x, mm.y);
    return true;
}

CountedSheet MeasureSheet(wxDC& dc)
{
    return CountedSheet{dc.GetSize(), dc.GetSizeMM()};
}

void FitCountedSheet(wxPrintout& printout, wxDC& dc, const CountedSheet& counted)
{
    const wxSize here = dc.GetSize();
    if (!counted.IsKnown() || here.x <= 0 || here.y <= 0 || counted.pixels == here)
        return;
    printout.SetPageSizePixels(counted.pixels.x, counted.pixels.y);
    printout.SetPageSizeMM(counted.millimetres.x, counted.millimetres.y);
    // The printout scales its pages from the counted sheet onto this one
    // with its user scale, separately across and down; the logical scale
    // turns that into one even factor for both.
    const double across = double(here.x) / counted.pixels.x;
    const double down = double(here.y) / counted.pixels.y;
    const double fit = std::min({1.0, across, down});
    dc.SetLogicalScale(fit / across, fit / down);
}
