#include "jobs/my_printer.h"

#include <algorithm>
#include <memory>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "jobs/print_setup.h"
#include "jobs/job_dc.h"
#include "jobs/second_pass_dialog.h"
#include "jobs/sheet_job.h"
#include "jobs/sheet_description.h"
#include "platform/pdf_printer_dc.h"
#include "platform/print_dialog.h"
#include "print/my_printout.h"

namespace {

// While sheets are printed the abort window is shown, and it is the only
// window that takes input: the program's other windows are disabled once
// for the whole job rather than at every yield, which would make them
// flicker. It goes at the end, unless its Cancel already closed it.
class AbortWindowScope {
public:
    explicit AbortWindowScope(wxWindow* window)
    {
        wxPrinterBase::sm_abortWindow = window;
        window->Show();
        m_disabler = std::make_unique<wxWindowDisabler>(window);
        wxSafeYield(window, true);
    }
    ~AbortWindowScope()
    {
        if (wxWindow* window = wxPrinterBase::sm_abortWindow) {
            window->Show(false);
            delete window;
            wxPrinterBase::sm_abortWindow = nullptr;
        }
        m_disabler.reset();
    }
    AbortWindowScope(const AbortWindowScope&) = delete;
    AbortWindowScope& operator=(const AbortWindowScope&) = delete;

private:
    std::unique_ptr<wxWindowDisabler> m_disabler;
};

// The printer the global print data name: the one the pages were counted for.
wxString PaginatedPrinter(const wxString& fallback)
{
    return g_printData != nullptr ? g_printData->GetPrinterName() : fallback;
}

// The print data of `data` printing to a file on the same paper: what a
// counting pass measures on when there is no printer to measure on. No
// document is ever begun on it, so the file is never written.
wxPrintData DefaultPaperData(const wxPrintData& data)
{
    wxPrintData paper(data);
    paper.SetPrintMode(wxPRINT_MODE_FILE);
    paper.SetFilename(wxFileName(wxFileName::GetTempDir(), "vellor-counting.pdf").GetFullPath());
    return paper;
}

// Lets the abort window take the clicks that came in meanwhile.
void LetAbortWindowRespond()
{
    if (wxPrinterBase::sm_abortWindow != nullptr)
        wxSafeYield(wxPrinterBase::sm_abortWindow, true);
}

// Whether the printer chosen in the print dialog (`chosen`) is another than
// the one the pages were counted for. Pages counted without a printer are
// the pages of a file on the same paper.
bool PrinterChanged(const wxString& paginatedFor, const wxPrintData& chosen,
                    bool countedOnDefaultPaper)
{
    if (countedOnDefaultPaper && chosen.GetPrintMode() == wxPRINT_MODE_FILE)
        return false;
    return !paginatedFor.Matches(chosen.GetPrinterName());
}

// A file is printed anywhere, a PDF holding every side in order: as if on
// a duplexer.
bool PrintsOnDuplexer(wxDC& dc, const wxPrintData& data)
{
    if (data.GetPrintMode() == wxPRINT_MODE_FILE || dynamic_cast<PdfPrinterDC*>(&dc) == nullptr)
        return true;
    return PrintsBothSides(data.GetPrinterName(), false);
}

// Between the passes of a manual duplex, the abort window steps aside for
// the question, and comes back for the second pass.
bool AskForNextPass(wxWindow* parent, const PassPlan& plan)
{
    wxWindow* abortWindow = wxPrinterBase::sm_abortWindow;
    if (abortWindow != nullptr)
        abortWindow->Hide();
    const bool again = AskForSecondPass(parent, plan);
    if (!again)
        wxMessageBox("Only the front sides were printed: nothing more was sent to the printer.",
                     "Printing", wxOK, parent);
    else if (abortWindow != nullptr)
        abortWindow->Show();
    return again;
}

void ShowSheetProgress(int sheet, int sheets, int copy, int copies)
{
    if (auto* dialog = dynamic_cast<wxPrintAbortDialog*>(wxPrinterBase::sm_abortWindow))
        dialog->SetProgress(sheet, sheets, copy, copies);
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
    m_choices = dialog.GetChoices();
    const wxPrintData& chosen = m_printDialogData.GetPrintData();
    auto dc = std::make_unique<PdfPrinterDC>(chosen);
    dc->SetJobOptions(m_choices.jobOptions);
    if (!dc->IsOk()) {
        // The chosen printer is not one the program can print on.
        if (chosen.GetPrintMode() != wxPRINT_MODE_FILE)
            m_unusablePrinter = chosen.GetPrinterName();
        sm_lastError = wxPRINTER_ERROR;
        return nullptr;
    }
    sm_lastError = wxPRINTER_NO_ERROR;
    return dc.release();
}

wxDC* MyPrinter::MakeDC(bool countOnly)
{
    const wxPrintData& data = m_printDialogData.GetPrintData();
    auto dc = std::make_unique<PdfPrinterDC>(data);
    if (countOnly) {
        m_countedOnDefaultPaper = !dc->IsOk();
        if (m_countedOnDefaultPaper)
            dc = std::make_unique<PdfPrinterDC>(DefaultPaperData(data));
    }
    return dc.release();
}

bool MyPrinter::RunJob(wxWindow* parent, wxPrintout* printout, bool prompt,
                       bool countOnly, int pagesPerSheet)
{
    sm_abortIt = false;
    sm_abortWindow = nullptr;
    m_unusablePrinter.clear();
    m_failedPage = 0;
    m_told = false;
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
    if (!OpenDC(dc, parent, prompt, countOnly))
        return false;
    if (!DescribeSheet(*printout, *dc.Get())) {
        sm_lastError = wxPRINTER_ERROR;
        return false;
    }
    if (countOnly)
        m_countedSheet = MeasureSheet(*dc.Get());
    else
        FitCountedSheet(*printout, *dc.Get(), m_countedSheet);

    wxBusyCursor busy;
    printout->OnPreparePrinting();
    if (countOnly)
        return true;

    int minPage = 0, maxPage = 0;
    if (!ReadyToPrint(parent, printout, minPage, maxPage))
        return false;
    wxWindow* abortWindow = CreateAbortWindow(parent, printout);
    if (abortWindow == nullptr) {
        wxLogDebug("Could not create an abort dialog.");
        sm_lastError = wxPRINTER_ERROR;
        return false;
    }
    const AbortWindowScope abortScope(abortWindow);
    printout->OnBeginPrinting();
    sm_lastError = wxPRINTER_NO_ERROR;
    const bool allPages = m_printDialogData.GetAllPages();
    const int first = allPages ? minPage : m_printDialogData.GetFromPage();
    const int last = allPages ? maxPage : m_printDialogData.GetToPage();
    const PassPlan plan = PlanJob(printout, dc.Get(), minPage, maxPage, pagesPerSheet);
    if (auto* printer = dynamic_cast<PdfPrinterDC*>(dc.Get()))
        printer->SetJobOptions(OptionsForPasses(m_choices.jobOptions, plan));
    PrintPasses(parent, printout, dc.Get(), first, last, plan);
    printout->OnEndPrinting();
    return sm_lastError == wxPRINTER_NO_ERROR;
}

bool MyPrinter::OpenDC(JobDC& dc, wxWindow* parent, bool prompt, bool countOnly)
{
    if (!prompt) {
        dc.Reset(MakeDC(countOnly));
        return dc.Get()->IsOk();
    }
    std::unique_ptr<wxDC> chosen(PrintDialog(parent));
    if (dynamic_cast<PdfPrinterDC*>(chosen.get()) == nullptr)
        return false;
    dc.Reset(chosen.release());
    return dc.Get()->IsOk();
}

bool MyPrinter::ReadyToPrint(wxWindow* parent, wxPrintout* printout, int& minPage, int& maxPage)
{
    const wxString paginatedFor =
        PaginatedPrinter(m_printDialogData.GetPrintData().GetPrinterName());
    int fromPage = 0, toPage = 0;
    printout->GetPageInfo(&minPage, &maxPage, &fromPage, &toPage);
    if (maxPage == 0) {
        sm_lastError = wxPRINTER_ERROR;
        return false;
    }
    auto* text = dynamic_cast<MyPrintout*>(printout);
    const int counted = text != nullptr ? text->PagesBeforeCountingAgain() : -1;
    if (counted >= 0 && counted != maxPage &&
        !TakeNewPageCount(parent, printout->GetTitle(), counted, maxPage))
        return false;
    m_printDialogData.SetMinPage(minPage);
    m_printDialogData.SetMaxPage(maxPage);
    if (!PrinterChanged(paginatedFor, m_printDialogData.GetPrintData(), m_countedOnDefaultPaper))
        return true;
    // The pages print whole on the other printer too (fitted to its area),
    // so Yes prints; No is the user's choice not to print, not a fault.
    if (wxMessageBox("You changed the printer!\nYou SHOULD repaginate the file", "Continue",
                     wxYES_NO, parent) == wxYES)
        return true;
    sm_lastError = wxPRINTER_CANCELLED;
    return false;
}

// The file changed after its pages were counted and has another number of
// pages now (the printout counted them again). Pages chosen among the
// former ones are not the file's pages any more: such a job stops, and the
// user prints again to choose. A choice of every page prints every page.
bool MyPrinter::TakeNewPageCount(wxWindow* parent, const wxString& file, int counted,
                                 int pages)
{
    const bool everyPage = m_printDialogData.GetAllPages() ||
                           (m_printDialogData.GetFromPage() <= 1 &&
                            m_printDialogData.GetToPage() >= counted);
    if (everyPage) {
        m_printDialogData.SetAllPages(true);
        wxMessageBox(wxString::Format("The file %s changed after its pages were counted.\n"
                                      "It is printed as it is now: %d pages instead of %d.",
                                      file, pages, counted),
                     "Printing", wxOK, parent);
        return true;
    }
    wxMessageBox(wxString::Format("The file %s changed after its pages were counted: "
                                  "it now has %d pages instead of %d.\n"
                                  "Nothing was printed. Print it again to choose its pages.",
                                  file, pages, counted),
                 "Printing", wxOK, parent);
    m_told = true;
    sm_lastError = wxPRINTER_ERROR;
    return false;
}

PassPlan MyPrinter::PlanJob(wxPrintout* printout, wxDC* dc, int minPage, int maxPage,
                            int pagesPerSheet)
{
    std::vector<PageSpan> ranges;
    if (m_printDialogData.GetAllPages())
        ranges.push_back({minPage, maxPage});
    else if (!m_choices.ranges.empty())
        ranges = m_choices.ranges;
    else
        ranges.push_back({m_printDialogData.GetFromPage(), m_printDialogData.GetToPage()});
    const std::vector<int> pages =
        ChosenPages(ranges, [printout](int page) { return printout->HasPage(page); });
    const SheetChoices sheets{pagesPerSheet, m_choices.sheetSet, m_choices.reverse,
                              m_printDialogData.GetNoCopies()};
    const bool duplexer = PrintsOnDuplexer(*dc, m_printDialogData.GetPrintData());
    return PlanPasses(pages, sheets, m_sides, duplexer);
}

void MyPrinter::PrintPasses(wxWindow* parent, wxPrintout* printout, wxDC* dc, int first,
                            int last, const PassPlan& plan)
{
    for (std::size_t pass = 0; pass < plan.passes.size(); ++pass) {
        if (pass > 0 && !AskForNextPass(parent, plan)) {
            m_told = true;
            sm_lastError = wxPRINTER_CANCELLED;
            return;
        }
        PrintCopies(printout, dc, first, last, plan.passes[pass]);
        if (sm_lastError != wxPRINTER_NO_ERROR)
            return;
    }
}

// The abort window is heard at the start of each document, before each
// sheet and after every page, so that Cancel answers at once however long
// a sheet takes.
void MyPrinter::PrintCopies(wxPrintout* printout, wxDC* dc, int first, int last,
                            const PrintPass& pass)
{
    SheetJobHooks hooks;
    hooks.beforeSheet = ShowSheetProgress;
    hooks.shouldStop = [] {
        LetAbortWindowRespond();
        return sm_abortIt ? SheetJobStop::ByUser : SheetJobStop::None;
    };
    if (auto* text = dynamic_cast<MyPrintout*>(printout))
        hooks.drawPage = [text](int page, int cell, bool turned) {
            return text->PrintPageAt(page, cell, turned);
        };
    const SheetJobRequest request{pass.sides, pass.documents, first, last};
    const SheetJobResult result = PrintSheetJob(*printout, *dc, request, hooks);
    switch (result.end) {
    case SheetJobEnd::Printed:
        break;
    case SheetJobEnd::StoppedByUser:
        sm_lastError = wxPRINTER_CANCELLED;
        break;
    case SheetJobEnd::NotBegun:
        wxLogError(_("Could not start printing."));
        sm_lastError = wxPRINTER_ERROR;
        break;
    case SheetJobEnd::PageFailed:
        m_failedPage = result.failedPage;
        sm_lastError = wxPRINTER_ERROR;
        break;
    case SheetJobEnd::TextCut:
    case SheetJobEnd::DeliveryFailed:
        sm_lastError = wxPRINTER_ERROR;
        break;
    }
}
