#include "jobs/second_pass_dialog.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "jobs/print_passes.h"

namespace {

constexpr int kPictureWidth = 260;
constexpr int kPictureHeight = 120;

// A sheet seen from above, at `x`: printed lines when `printedUp`, a blank
// face (the print showing through, light) when not.
void DrawSheet(wxDC& dc, int x, bool printedUp)
{
    const wxRect sheet(x, 20, 70, 90);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(sheet);
    dc.SetPen(printedUp ? *wxBLACK_PEN : *wxLIGHT_GREY_PEN);
    for (int y = sheet.y + 14; y < sheet.GetBottom() - 6; y += 9)
        dc.DrawLine(sheet.x + 8, y, sheet.GetRight() - 8, y);
}

// The edge that goes into the printer first: an arrow pointing up at the
// top edge of the sheet at `x`.
void DrawFeedArrow(wxDC& dc, int x)
{
    const int middle = x + 35;
    dc.SetPen(wxPen(*wxBLUE, 2));
    dc.DrawLine(middle, 17, middle, 3);
    dc.DrawLine(middle, 3, middle - 6, 9);
    dc.DrawLine(middle, 3, middle + 6, 9);
}

// From the stack as it came out (printed side down) to the stack put
// back: turned over on its long edge, printed side up, the same edge in
// first.
wxBitmap StackPicture()
{
    wxBitmap picture(kPictureWidth, kPictureHeight);
    wxMemoryDC dc(picture);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    DrawSheet(dc, 10, false);
    DrawFeedArrow(dc, 10);
    dc.SetPen(wxPen(*wxBLUE, 2));
    dc.DrawArc(150, 65, 110, 65, 130, 75); // the turn over the long edge
    dc.DrawLine(150, 65, 144, 58);
    dc.DrawLine(150, 65, 154, 57);
    DrawSheet(dc, 180, true);
    DrawFeedArrow(dc, 180);
    dc.SelectObject(wxNullBitmap);
    return picture;
}

} // namespace

wxString SecondPassMessage(int sheets)
{
    return wxString::Format(
        "The front sides of %d sheets were sent to the printer.\n\n"
        "When all of them have come out, put the stack back in the paper tray as it came "
        "out, turned over on its long edge, with the same edge going in first.\n\n"
        "OK prints the back sides. Cancel prints nothing more.",
        sheets);
}

SecondPassDialog::SecondPassDialog(wxWindow* parent, int sheets)
    : wxDialog(parent, wxID_ANY, "Print the back sides")
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(this, wxID_ANY, StackPicture()), 0, wxALL, 10);
    auto* text = new wxStaticText(this, wxID_ANY, SecondPassMessage(sheets));
    text->Wrap(FromDIP(320));
    row->Add(text, 1, wxALL | wxALIGN_CENTER_VERTICAL, 10);
    column->Add(row, 1, wxEXPAND);
    column->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(column);
    CentreOnParent();
}

bool AskForSecondPass(wxWindow* parent, const PassPlan& plan)
{
    const int sheets = plan.passes.empty() ? 0 : int(plan.passes.front().sides.size());
    SecondPassDialog dialog(parent, sheets);
    return dialog.ShowModal() == wxID_OK;
}
