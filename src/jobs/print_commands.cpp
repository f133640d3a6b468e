// The print, preview and page-setup commands of the main dialog. Printing
// itself is not available yet: the commands say so instead of pretending.
#include <wx/cmndata.h>
#include <wx/msgdlg.h>

#include "app/app_globals.h"
#include "app/my_dialog.h"
#include "settings/pref_table.h"

namespace {

// False, after telling the user, when there is no file to work on.
bool HaveFile(MyDialog& dialog)
{
    if (!dialog.m_fileName.empty())
        return true;
    wxMessageBox("No file selected for printing", "Error", wxOK | wxICON_INFORMATION, &dialog);
    return false;
}

void NotAvailableYet(const wxString& caption)
{
    wxMessageBox("Printing is not available in this version of the program yet.", caption,
                 wxOK | wxICON_INFORMATION);
}

} // namespace

void MyDialog::ApplyPageLayout(int* pagesPerSheet)
{
    int pages = 1;
    wxPrintOrientation orientation = wxPORTRAIT;
    switch (PrefInt(PREF_N_UP_PAGES)) {
    case LAYOUT_TWO_UP: pages = 2; orientation = wxLANDSCAPE; break;
    case LAYOUT_FOUR_UP: pages = 4; break;
    default: break;
    }
    *pagesPerSheet = pages;
    if (g_printData != nullptr)
        g_printData->SetOrientation(orientation);
}

void MyDialog::OnPrint(wxCommandEvent&)
{
    if (!HaveFile(*this))
        return;
    int pages = 1;
    ApplyPageLayout(&pages);
    NotAvailableYet("Printing");
}

void MyDialog::OnPreview(wxCommandEvent&)
{
    if (!HaveFile(*this))
        return;
    int pages = 1;
    ApplyPageLayout(&pages);
    NotAvailableYet("Previewing");
}

void MyDialog::OnPageSetup(wxCommandEvent&)
{
    NotAvailableYet("Page Setup");
}
