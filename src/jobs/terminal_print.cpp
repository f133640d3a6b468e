#include "jobs/terminal_print.h"

#include <algorithm>

#include <wx/cmndata.h>

#include "jobs/sheet_description.h"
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
bool MustAbandon(const MyPrintout& printout)
{
    return EngineStopRequested() || printout.TextWasCut();
}

// One document of the pages from `first` to `last`, as many on each sheet
// as the layout puts there. False when it was stopped or the file was cut
// (and then abandoned, not delivered) or could not be delivered.
bool PrintDocument(MyPrintout& printout, PdfPrinterDC& dc, int first, int last, int perSheet)
{
    if (!printout.OnBeginDocument(first, last))
        return false;
    for (int page = first; page <= last && printout.HasPage(page); page += perSheet) {
        // A document left open is abandoned when its context goes.
        if (MustAbandon(printout))
            return false;
        dc.StartPage();
        for (int k = 0; k < perSheet && page + k <= last && printout.HasPage(page + k); ++k)
            printout.OnPrintPage(page + k);
        dc.EndPage();
    }
    if (MustAbandon(printout))
        return false;
    printout.OnEndDocument();
    return !dc.HasFailed();
}

TerminalJobStatus WhyNotPrinted(const MyPrintout& printout)
{
    if (EngineStopRequested())
        return TerminalJobStatus::Stopped;
    return printout.TextWasCut() ? TerminalJobStatus::TextCut : TerminalJobStatus::Failed;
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
        return result;
    }
    // An open printer context always has a resolution.
    DescribeSheet(printout, dc);

    // Counting, as the counting pass of a job does.
    printout.m_countOnly = true;
    printout.OnPreparePrinting();
    printout.m_countOnly = false;
    result.pages = printout.m_numPages;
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
        result.status = TerminalJobStatus::Printed;
        for (int copy = 1; copy <= job.copies; ++copy) {
            if (!PrintDocument(printout, dc, job.firstPage, last, settings.pagesPerSheet)) {
                result.status = WhyNotPrinted(printout);
                result.reason = dc.FailureReason();
                break;
            }
            ++result.copiesPrinted;
        }
        printout.OnEndPrinting();
    }
    printout.SetDC(nullptr);
    printout.ReleaseText();
    return result;
}
