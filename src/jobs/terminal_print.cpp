#include "jobs/terminal_print.h"

#include <algorithm>
#include <functional>

#include <wx/cmndata.h>

#include "jobs/sheet_description.h"
#include "jobs/sheet_job.h"
#include "jobs/sheet_plan.h"
#include "platform/pdf_printer_dc.h"
#include "print/engine_hooks.h"
#include "print/layout_mode.h"
#include "print/my_printout.h"

namespace {

// What the print data of a job from the main dialog hold: the printer, or
// Print to File with its file, Letter paper, and the orientation of the
// layout mode (landscape for two pages per sheet).
wxPrintData PrintDataFor(const TerminalJob& job, long layout)
{
    wxPrintData data;
    data.SetPrinterName(job.printer);
    data.SetPaperId(wxPAPER_LETTER);
    data.SetOrientation(LayoutModeOf(layout).orientation);
    if (!job.pdfPath.empty()) {
        data.SetPrintMode(wxPRINT_MODE_FILE);
        data.SetFilename(job.pdfPath);
    }
    return data;
}

// Whether the document must be given up: the user asked to stop, or the
// file lost its end to another program, so that the pages would no longer
// be the file's.
SheetJobStop MustAbandon(const MyPrintout& printout)
{
    if (EngineStopRequested())
        return SheetJobStop::ByUser;
    return printout.TextWasCut() ? SheetJobStop::TextCut : SheetJobStop::None;
}

// The passes of the job: every page from `first` to `last` that the file
// has, in their order, as many on each side as the layout puts there, as
// a booklet or a manual duplex when so chosen.
PassPlan PlanJob(const TerminalJob& job, MyPrintout& printout, int last, int perSheet)
{
    const std::vector<int> pages = ChosenPages(
        {PageSpan{job.firstPage, last}}, [&printout](int page) { return printout.HasPage(page); });
    SidesChoice sides = job.sides;
    if (job.onlyPass != PassKind::Whole)
        sides.manualDuplex = true;
    return PlanPasses(pages, SheetChoices{perSheet, SheetSet::All, false, job.copies}, sides,
                      PrintsBothSides(job.printer, !job.pdfPath.empty()));
}

// The passes of `plan` the job prints: both, or the one asked for. A plan
// of one pass has no backs to print alone.
std::vector<PrintPass> PassesToPrint(const PassPlan& plan, PassKind only)
{
    if (only == PassKind::Whole)
        return plan.passes;
    std::vector<PrintPass> chosen;
    for (const PrintPass& pass : plan.passes)
        if (pass.kind == only || (pass.kind == PassKind::Whole && only == PassKind::Fronts))
            chosen.push_back(pass);
    return chosen;
}

// While the job draws its sheets the progress line is the job's own: the
// page it has come to and how much of it is done, of the pages it prints.
// The engine knows only the number of the page it draws, so its own text
// is not shown meanwhile.
class JobProgressLine {
public:
    JobProgressLine() : m_show(GetEngineHooks().progress), m_engineMuted(EngineMuted()) {}

    // Before a page: `done` of the job's `pages` are drawn.
    void Show(int done, int pages) const
    {
        if (!m_show || pages <= 0)
            return;
        const long long percent = static_cast<long long>(done) * 100 / pages;
        m_show(wxString::Format("Printing Page: %d of %d (%lld%%)", done + 1, pages, percent));
    }

private:
    static EngineHooks EngineMuted()
    {
        EngineHooks hooks = GetEngineHooks();
        hooks.progress = [](const wxString&) {};
        return hooks;
    }

    std::function<void(const wxString&)> m_show;
    ScopedEngineHooks m_engineMuted;
};

TerminalJobStatus WhyNotPrinted(const MyPrintout& printout)
{
    if (EngineStopRequested())
        return TerminalJobStatus::Stopped;
    return printout.TextWasCut() ? TerminalJobStatus::TextCut : TerminalJobStatus::Failed;
}

// A document that failed while the user asked to stop, or while the file
// was cut, is told as stopped or cut: that is what the user needs to know.
TerminalJobStatus StatusOf(SheetJobEnd end, const MyPrintout& printout)
{
    switch (end) {
    case SheetJobEnd::Printed: return TerminalJobStatus::Printed;
    case SheetJobEnd::StoppedByUser: return TerminalJobStatus::Stopped;
    case SheetJobEnd::TextCut: return TerminalJobStatus::TextCut;
    default: return WhyNotPrinted(printout);
    }
}

// Prints the passes of the job in turn, asking between the two of a manual
// duplex; the result tells how far it got.
void PrintPasses(const TerminalJob& job, MyPrintout& printout, PdfPrinterDC& dc, int last,
                 TerminalJobResult& result)
{
    const PassPlan plan = PlanJob(job, printout, last, printout.Settings().pagesPerSheet);
    result.manual = plan.IsManual();
    const std::vector<PrintPass> passes = PassesToPrint(plan, job.onlyPass);
    if (passes.empty()) {
        result.status = TerminalJobStatus::NoBacks;
        return;
    }
    dc.SetJobOptions(OptionsForPasses(JobOptionList(), plan));
    const JobProgressLine progress;
    SheetJobHooks hooks;
    hooks.beforePage = [&progress](int done, int pages) { progress.Show(done, pages); };
    hooks.shouldStop = [&printout] { return MustAbandon(printout); };
    hooks.drawPage = [&printout](int page, int cell, bool turned) {
        return printout.PrintPageAt(page, cell, turned);
    };
    for (std::size_t i = 0; i < passes.size(); ++i) {
        if (i > 0 && !(job.secondPass && job.secondPass())) {
            result.status = TerminalJobStatus::FrontsOnly;
            return;
        }
        const SheetJobResult printed = PrintSheetJob(
            printout, dc, {passes[i].sides, passes[i].documents, job.firstPage, last}, hooks);
        // A pass of a manual duplex is one document holding every copy.
        result.copiesPrinted = passes[i].documents == job.copies || printed.copiesPrinted == 0
                                   ? printed.copiesPrinted
                                   : job.copies;
        result.status = StatusOf(printed.end, printout);
        if (result.status != TerminalJobStatus::Printed) {
            result.reason = dc.FailureReason();
            return;
        }
    }
}

} // namespace

TerminalJobResult RunTerminalJob(const TerminalJob& job)
{
    TerminalJobResult result;
    MyPrintout printout(job.fileName, job.program);
    const PageSettings& settings = printout.Settings();
    PdfPrinterDC dc(PrintDataFor(job, settings.layout));
    if (!dc.IsOk()) {
        result.status = TerminalJobStatus::NoPrinter;
        result.reason = dc.FailureReason();
        return result;
    }
    // An open printer context always has a resolution.
    DescribeSheet(printout, dc);

    // Counting, as the counting pass of a job does.
    printout.m_countOnly = true;
    printout.OnPreparePrinting();
    printout.m_countOnly = false;
    result.pages = printout.m_numPages;
    result.decoding = printout.Decoding();
    if (printout.WasStopped() || EngineStopRequested()) {
        result.status = TerminalJobStatus::Stopped;
    } else if (printout.TextWasCut()) {
        result.status = TerminalJobStatus::TextCut;
    } else if (result.pages == 0) {
        result.status = TerminalJobStatus::NoPages;
    } else if (job.firstPage > result.pages) {
        result.status = TerminalJobStatus::RangeEmpty;
    } else {
        const int last = job.lastPage > 0 ? std::min(job.lastPage, result.pages) : result.pages;
        printout.OnBeginPrinting();
        PrintPasses(job, printout, dc, last, result);
        printout.OnEndPrinting();
    }
    printout.SetDC(nullptr);
    printout.ReleaseText();
    return result;
}
