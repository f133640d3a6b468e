#include "jobs/terminal_print.h"

#include <algorithm>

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

// The sheets of each document: every page from `first` to `last` that the
// file has, in their order, as many on each sheet as the layout puts there.
SheetPlan PlanDocument(MyPrintout& printout, int first, int last, int perSheet)
{
    const std::vector<int> pages =
        ChosenPages({PageSpan{first, last}}, [&printout](int page) { return printout.HasPage(page); });
    return PlanSheets(pages, perSheet, SheetSet::All, false);
}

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
        const SheetPlan plan = PlanDocument(printout, job.firstPage, last, settings.pagesPerSheet);
        SheetJobHooks hooks;
        hooks.shouldStop = [&printout] { return MustAbandon(printout); };
        const SheetJobResult printed =
            PrintSheetJob(printout, dc, {plan, job.copies, job.firstPage, last}, hooks);
        result.copiesPrinted = printed.copiesPrinted;
        result.status = StatusOf(printed.end, printout);
        if (result.status != TerminalJobStatus::Printed)
            result.reason = dc.FailureReason();
        printout.OnEndPrinting();
    }
    printout.SetDC(nullptr);
    printout.ReleaseText();
    return result;
}
