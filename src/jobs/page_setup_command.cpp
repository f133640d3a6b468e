// The page-setup command: the program prints on paper of 8.5 by 11 inches
// only, so any other paper chosen in the page-setup dialog is refused.
#include "jobs/page_setup_command.h"

#include <wx/cmndata.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>

namespace {

bool IsLetterSized(wxPaperSize paper)
{
    switch (paper) {
    case wxPAPER_LETTER:
    case wxPAPER_LETTERSMALL:
    case wxPAPER_NOTE:
    case wxPAPER_LETTER_ROTATED:
        return true;
    default:
        return false;
    }
}

} // namespace

void RunPageSetup(wxWindow* parent, wxPrintData& printData, wxPageSetupDialogData& pageSetup)
{
    pageSetup.SetPrintData(printData);
    wxPageSetupDialog dialog(parent, &pageSetup);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxPageSetupDialogData& chosen = dialog.GetPageSetupDialogData();
    if (!IsLetterSized(chosen.GetPrintData().GetPaperId())) {
        wxMessageBox("Currently only Letter (8.5x11\") paper size is supported", "Page Setup",
                     wxOK | wxICON_INFORMATION, parent);
        return;
    }
    printData = chosen.GetPrintData();
    pageSetup = chosen;
}
