/*
 * Sends two one-page documents through a single printer context, the front first, and stops for
 * the second-pass question between them. A failed front or a declined question ends the run, so
 * the back is sent only after both succeed. The sides share one drawing routine, and only the back
 * can be turned.
 */
#include "jobs/duplex_test_sheet.h"

#include <algorithm>

#include <wx/cmndata.h>
#include <wx/msgdlg.h>

#include "jobs/second_pass_dialog.h"
#include "platform/pdf_printer_dc.h"
#include "print/my_printout.h"

const char* const DUPLEX_TEST_FRONT = "1: this edge first";
const char* const DUPLEX_TEST_BACK = "2";

namespace {

// One side: its text large along the top edge, under an arrow that points
// at that edge.
void DrawTestSide(wxDC& dc, const wxString& text, bool turned)
{
    int width = 0, height = 0;
    dc.GetSize(&width, &height);
    if (turned)
        TurnSheet(dc);
    const int unit = height / 40; // a fortieth of the sheet's height
    // At a height of 6600, unit is 165, the pen 41 wide and the text 330 high; the max keeps the
    // pen at 1 when unit is below 4.
    dc.SetPen(wxPen(*wxBLACK, std::max(1, unit / 4)));
    const int middle = width / 2;
    dc.DrawLine(middle, unit * 6, middle, unit);
    dc.DrawLine(middle, unit, middle - unit, unit * 2);
    dc.DrawLine(middle, unit, middle + unit, unit * 2);
    dc.SetFont(wxFont(wxFontInfo(wxSize(0, unit * 2)).Family(wxFONTFAMILY_SWISS)));
    wxCoord textWidth = 0, textHeight = 0;
    dc.GetTextExtent(text, &textWidth, &textHeight);
    dc.DrawText(text, middle - textWidth / 2, unit * 7);
}

// One side as a document of its own: one job.
bool PrintTestSide(PdfPrinterDC& dc, const wxString& text, bool turned)
{
    if (!dc.StartDoc("Vellor duplex test"))
        return false;
    dc.StartPage();
    DrawTestSide(dc, text, turned);
    dc.EndPage();
    dc.EndDoc();
    // The same context serves both jobs, so axes and origin return to their defaults instead of
    // carrying over into the next side.
    dc.SetAxisOrientation(true, false);
    dc.SetDeviceOrigin(0, 0);
    return !dc.HasFailed();
}

void TellNotPrinted(wxWindow* parent, const PdfPrinterDC& dc)
{
    wxMessageBox(wxString::Format("The test sheet could not be printed: %s", dc.FailureReason()),
                 "Printing", wxOK, parent);
}

} // namespace

bool PrintDuplexTestSheet(wxWindow* parent, const wxPrintData& data, const SidesChoice& sides)
{
    // A copy, so forcing portrait leaves the caller's orientation alone.
    wxPrintData portrait(data);
    portrait.SetOrientation(wxPORTRAIT);
    PdfPrinterDC dc(portrait);
    if (!dc.IsOk()) {
        wxMessageBox(wxString::Format("The printer %s cannot be reached.", data.GetPrinterName()),
                     "Printing", wxOK, parent);
        return false;
    }
    if (!PrintTestSide(dc, DUPLEX_TEST_FRONT, false)) {
        TellNotPrinted(parent, dc);
        return false;
    }
    // This plan only feeds the question; the sides themselves are drawn without it.
    PassPlan plan;
    plan.passes.push_back({PassKind::Fronts, SheetSides{SheetSide{{1}}}, 1});
    if (!AskForSecondPass(parent, plan))
        return false;
    if (!PrintTestSide(dc, DUPLEX_TEST_BACK, sides.turnBacks)) {
        TellNotPrinted(parent, dc);
        return false;
    }
    return true;
}
