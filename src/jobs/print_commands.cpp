// The print command of the main dialog: count the pages on the current
// printer, let the user choose in the print dialog, print, and tell the
// user how it went.
#include <wx/cmndata.h>
#include <wx/msgdlg.h>

#include "app/app_globals.h"
#include "app/my_dialog.h"
#include "jobs/my_printer.h"
#include "jobs/print_command.h"
#include "print/my_printout.h"
#include "settings/pref_table.h"

namespace {

void ShowPrintingProblem()
{
    wxMessageBox("There was a problem printing.\nPerhaps your current printer is not set correctly?",
                 "Printing", wxOK);
}

} // namespace

bool HaveFileToPrint(MyDialog& dialog)
{
    if (!dialog.m_fileName.empty())
        return true;
    wxMessageBox("No file selected for printing", "Error", wxOK | wxICON_INFORMATION, &dialog);
    return false;
}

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
    if (HaveFileToPrint(*this))
        PrintTextFile(*this, m_fileName, this);
}

void PrintTextFile(MyDialog& dialog, const wxString& fileName, wxWindow* parent)
{
    int pagesPerSheet = 1;
    dialog.ApplyPageLayout(&pagesPerSheet);

    MyPrinter printer;
    if (g_printData != nullptr)
        printer.GetDialogData().SetPrintData(*g_printData);
    MyPrintout printout(fileName);

    // The counting pass: the pages as the current printer will print them.
    printout.m_countOnly = true;
    if (!printer.RunJob(parent, &printout, false, printout.m_countOnly, pagesPerSheet) &&
        wxPrinter::GetLastError() == wxPRINTER_ERROR)
        ShowPrintingProblem();
    printer.GetDialogData().SetToPage(printout.m_numPages);

    printout.m_countOnly = false;
    if (printer.RunJob(parent, &printout, true, false, pagesPerSheet)) {
        if (g_printData != nullptr)
            *g_printData = printer.GetDialogData().GetPrintData();
    } else if (wxPrinter::GetLastError() == wxPRINTER_ERROR) {
        ShowPrintingProblem();
    } else {
        wxMessageBox("You cancelled printing", "Printing", wxOK);
    }
    printout.ReleaseText();
}
