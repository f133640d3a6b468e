#include "jobs/my_printer.h"

#include <algorithm>
#include <memory>

#include <wx/dcscreen.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "app/app_globals.h"
#include "platform/pdf_printer_dc.h"
#include "platform/print_dialog.h"

namespace {

// The device context of a job, and the printout's reference to it, which
// must not outlive it.
class JobDC {
public:
    explicit JobDC(wxPrintout* printout) : m_printout(printout) {}
    ~JobDC() { Reset(nullptr); }
    JobDC(const JobDC&) = delete;
    JobDC& operator=(const JobDC&) = delete;

    void Reset(wxDC* dc)
    {
        m_printout->SetDC(nullptr);
        m_dc.reset(dc);
    }
    wxDC* Get() const { return m_dc.get(); }
    PdfPrinterDC* Printer() const { return dynamic_cast<PdfPrinterDC*>(m_dc.get()); }

private:
    wxPrintout* m_printout;
    std::unique_ptr<wxDC> m_dc;
};

// The printer the global print data name: the one the pages were counted for.
wxString PaginatedPrinter(const wxString& fallback)
{
    return g_printData != nullptr ? g_printData->GetPrinterName() : fallback;
}

// The abort window is the one window that may take input while the job
// runs: its Cancel button is read between sheets. Processing events there
// also keeps the program's windows painted during a long job.
void LetAbortWindowRespond()
{
    if (wxPrinterBase::sm_abortWindow != nullptr)
        wxSafeYield(wxPrinterBase::sm_abortWindow, true);
}

void ShowSheetProgress(int sheet, int sheets, int copy, int copies)
{
    if (auto* dialog = dynamic_cast<wxPrintAbortDialog*>(wxPrinterBase::sm_abortWindow))
        dialog->SetProgress(sheet, sheets, copy, copies);
}

void CloseAbortWindow()
{
    if (wxPrinterBase::sm_abortWindow == nullptr)
        return;
    wxPrinterBase::sm_abortWindow->Show(false);
    delete wxPrinterBase::sm_abortWindow;
    wxPrinterBase::sm_abortWindow = nullptr;
}

} // namespace

MyPrinter::MyPrinter() = default;

wxDC* MyPrinter::PrintDialog(wxWindow* parent)
{
    SystemPrintDialog dialog(parent, m_printDialogData);
    if (dialog.ShowModal() != wxID_OK) {
        sm_lastError = wxPRINTER_CANCELLED;
        return nullptr;
    }
    m_printDialogData = dialog.GetPrintDialogData();
    auto dc = std::make_unique<PdfPrinterDC>(m_printDialogData.GetPrintData());
    if (!dc->IsOk()) {
        // The chosen printer is not one the program can print on.
        sm_lastError = wxPRINTER_ERROR;
        return nullptr;
    }
    sm_lastError = wxPRINTER_NO_ERROR;
    return dc.release();
}

bool MyPrinter::RunJob(wxWindow* parent, wxPrintout* printout, bool prompt,
                       bool countOnly, int pagesPerSheet)
{
    sm_abortIt = false;
    sm_abortWindow = nullptr;
    if (printout == nullptr) {
        sm_lastError = wxPRINTER_ERROR;
        return false;
    }
    printout->SetPreview(nullptr); // a print job, not a preview
    if (m_printDialogData.GetMinPage() < 1)
        m_printDialogData.SetMinPage(1);
    if (m_printDialogData.GetMaxPage() < 1)
        m_printDialogData.SetMaxPage(9999);

    JobDC dc(printout);
    if (prompt) {
        wxDC* chosen = PrintDialog(parent);
        if (chosen != nullptr && dynamic_cast<PdfPrinterDC*>(chosen) == nullptr) {
            delete chosen;
            chosen = nullptr;
        }
        if (chosen == nullptr)
            return false;
        dc.Reset(chosen);
    } else {
        dc.Reset(new PdfPrinterDC(m_printDialogData.GetPrintData()));
    }
    if (!dc.Get()->IsOk())
        return false;

    const wxSize screenPPI = wxScreenDC().GetPPI();
    const wxSize printerPPI = dc.Get()->GetPPI();
    if (printerPPI.x == 0 || printerPPI.y == 0) {
        sm_lastError = wxPRINTER_ERROR;
        return false;
    }
    printout->SetPPIScreen(screenPPI);
    printout->SetPPIPrinter(printerPPI);
    printout->SetDC(dc.Get());
    const wxSize pixels = dc.Get()->GetSize();
    printout->SetPageSizePixels(pixels.x, pixels.y);
    printout->SetPaperRectPixels(dc.Printer() ? dc.Printer()->GetPaperRect() : wxRect(pixels));
    const wxSize mm = dc.Get()->GetSizeMM();
    printout->SetPageSizeMM(mm.x, mm.y);

    wxBusyCursor busy;
    printout->OnPreparePrinting();
    if (countOnly)
        return true;

    const wxString paginatedFor =
        PaginatedPrinter(m_printDialogData.GetPrintData().GetPrinterName());
    int minPage = 0, maxPage = 0, fromPage = 0, toPage = 0;
    printout->GetPageInfo(&minPage, &maxPage, &fromPage, &toPage);
    if (maxPage == 0) {
        sm_lastError = wxPRINTER_ERROR;
        return false;
    }
    m_printDialogData.SetMinPage(minPage);
    m_printDialogData.SetMaxPage(maxPage);

    const wxString chosenPrinter = m_printDialogData.GetPrintData().GetPrinterName();
    if (!paginatedFor.Matches(chosenPrinter) &&
        wxMessageBox("You changed the printer!\nYou SHOULD repaginate the file",
                     "Continue", wxYES_NO) != wxYES) {
        sm_lastError = wxPRINTER_ERROR;
        return false;
    }

    wxWindow* abortWindow = CreateAbortWindow(parent, printout);
    wxYieldIfNeeded();
    if (abortWindow == nullptr) {
        wxLogDebug("Could not create an abort dialog.");
        sm_lastError = wxPRINTER_ERROR;
        return false;
    }
    sm_abortWindow = abortWindow;
    abortWindow->Show();
    wxSafeYield(nullptr, true);

    printout->OnBeginPrinting();
    sm_lastError = wxPRINTER_NO_ERROR;
    const bool allPages = m_printDialogData.GetAllPages();
    const int first = allPages ? minPage : m_printDialogData.GetFromPage();
    const int last = allPages ? maxPage : m_printDialogData.GetToPage();
    PrintCopies(printout, dc.Get(), first, last, pagesPerSheet);
    printout->OnEndPrinting();
    CloseAbortWindow();
    return sm_lastError == wxPRINTER_NO_ERROR;
}

void MyPrinter::PrintCopies(wxPrintout* printout, wxDC* dc, int first, int last,
                            int pagesPerSheet)
{
    const int copies = m_printDialogData.GetNoCopies();
    for (int copy = 1; copy <= copies; ++copy) {
        if (!printout->OnBeginDocument(first, last)) {
            wxLogError(_("Could not start printing."));
            sm_lastError = wxPRINTER_ERROR;
            return;
        }
        if (!PrintDocument(printout, dc, first, last, pagesPerSheet, copy))
            return;
    }
}

bool MyPrinter::PrintDocument(wxPrintout* printout, wxDC* dc, int first, int last,
                              int pagesPerSheet, int copy)
{
    if (sm_abortIt) {
        sm_lastError = wxPRINTER_CANCELLED;
        return false; // this document is left without its end
    }
    const int sheets = (std::min(last, m_printDialogData.GetMaxPage()) - first +
                        pagesPerSheet) / pagesPerSheet;
    int sheet = 0;
    for (int page = first; page <= last && printout->HasPage(page); page += pagesPerSheet) {
        ShowSheetProgress(++sheet, sheets, copy, m_printDialogData.GetNoCopies());
        LetAbortWindowRespond();
        if (sm_abortIt) {
            sm_lastError = wxPRINTER_CANCELLED;
            break;
        }
        if (!PrintSheet(printout, dc, page, last, pagesPerSheet))
            break;
    }
    printout->OnEndDocument();
    // A document that could not be written or spooled did not print.
    auto* printer = dynamic_cast<PdfPrinterDC*>(dc);
    if (printer != nullptr && printer->HasFailed()) {
        sm_lastError = wxPRINTER_ERROR;
        return false;
    }
    return true;
}

bool MyPrinter::PrintSheet(wxPrintout* printout, wxDC* dc, int page, int last,
                           int pagesPerSheet)
{
    dc->StartPage();
    bool printed = true;
    for (int k = 0; k < pagesPerSheet && page + k <= last && printout->HasPage(page + k); ++k) {
        printed = printout->OnPrintPage(page + k);
        if (!printed)
            break;
    }
    dc->EndPage();
    if (!printed)
        sm_lastError = wxPRINTER_CANCELLED;
    return printed;
}
