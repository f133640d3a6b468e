// The main dialog's commands that print: Print, Preview, Page Setup and the
// printer choice. Each hands the jobs an explicit request made from the
// dialog's state and the program's print setup.
#include <wx/choice.h>
#include <wx/cmndata.h>
#include <wx/msgdlg.h>
#include <wx/print.h>

#include "app/app_globals.h"
#include "app/my_dialog.h"
#include "jobs/page_list_stash.h"
#include "jobs/page_setup_command.h"
#include "jobs/preview_command.h"
#include "jobs/print_command.h"
#include "jobs/print_setup.h"
#include "jobs/printer_selection.h"
#include "jobs/table_page_settings.h"
#include "platform/xrc_lookup.h"
#include "print/layout_mode.h"
#include "settings/pref_table.h"

namespace {

// False, after telling the user, when the dialog has no file to print or
// preview.
bool HaveFileToPrint(MyDialog& dialog)
{
    if (!dialog.m_fileName.empty())
        return true;
    wxMessageBox("No file selected for printing", "Error", wxOK | wxICON_INFORMATION, &dialog);
    return false;
}

wxChoice* PrinterChoiceOf(const MyDialog& dialog)
{
    return FindXrcControl<wxChoice>(&dialog, "XRCID_SEL_PRINTER");
}

} // namespace

void MyDialog::ApplyPageLayout(int* pagesPerSheet)
{
    const LayoutMode& mode = LayoutModeOf(LayoutInEffect());
    *pagesPerSheet = mode.pagesPerSheet;
    if (g_printData != nullptr)
        g_printData->SetOrientation(mode.orientation);
}

PrintRequest MyDialog::MakePrintRequest(const wxString& fileName, wxWindow* parent)
{
    PrintRequest request;
    request.fileName = fileName;
    request.parent = parent;
    ApplyPageLayout(&request.pagesPerSheet);
    request.printData = g_printData;
    request.program = CurrentProgramInputs();
    request.sides = TableSidesChoice();
    request.printerChanged = [this](const wxString& printer) { FollowPrinter(printer); };
    return request;
}

void MyDialog::OnPrint(wxCommandEvent&)
{
    if (HaveFileToPrint(*this))
        PrintTextFile(MakePrintRequest(m_fileName, this));
}

void MyDialog::OnPreview(wxCommandEvent&)
{
    if (!HaveFileToPrint(*this))
        return;
    const wxString fileName = m_fileName;
    // The dialogs of a job started from the frame belong to the frame,
    // which keeps the program's other windows disabled while it is open.
    // The job takes the layout and the setup of the moment it starts.
    auto print = [this, fileName](wxWindow* frame) {
        PageListStash shownPages;
        PrintTextFile(MakePrintRequest(fileName, frame));
        return wxPrinter::GetLastError() == wxPRINTER_NO_ERROR;
    };
    PreviewTextFile(MakePrintRequest(fileName, this), print);
}

void MyDialog::OnPageSetup(wxCommandEvent&)
{
    if (g_printData != nullptr && g_pageSetupData != nullptr)
        RunPageSetup(this, *g_printData, *g_pageSetupData);
}

PrinterChoiceSetup MyDialog::SetUpPrinters()
{
    PrinterChoiceSetup setup = SetUpPrinterChoice(PrinterChoiceOf(*this));
    m_printerName = setup.remembered;
    m_printerNames = setup.printers;
    return setup;
}

void MyDialog::OnSelectPrinter(wxCommandEvent& WXUNUSED(event))
{
    wxChoice* choice = PrinterChoiceOf(*this);
    if (choice == nullptr)
        return;
    m_printerName = choice->GetStringSelection();
    TakePrinterChoice(m_printerName, g_printData);
}

void MyDialog::FollowPrinter(const wxString& printer)
{
    if (wxChoice* choice = PrinterChoiceOf(*this)) {
        ShowPrinterChoice(choice, printer);
        m_printerNames = choice->GetStrings();
    }
    m_printerName = printer;
    TakePrinterChoice(printer, g_printData);
}
