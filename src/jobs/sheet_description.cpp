#include "jobs/sheet_description.h"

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
