// The print command of the main dialog: count the pages on the current
// printer, let the user choose in the print dialog, print, and tell the
// user how it went.
#include <wx/cmndata.h>
#include <wx/msgdlg.h>

#include "jobs/my_printer.h"
#include "jobs/pagination_progress.h"
#include "jobs/print_command.h"
#include "jobs/reading_notes.h"
#include "platform/glyph_run_painter.h"
#include "print/engine_hooks.h"
#include "print/my_printout.h"

namespace {

void ShowPrintingProblem(wxWindow* parent)
{
    wxMessageBox("There was a problem printing.\nPerhaps your current printer is not set correctly?",
                 "Printing", wxOK, parent);
}

// The counting pass: the pages as the current printer will print them,
// with a progress window that lets the user stop a long count. False when
// the user stopped it: the printout then holds no pages.
bool CountPages(MyPrinter& printer, MyPrintout& printout, wxWindow* parent, int pagesPerSheet)
{
    const PaginationProgress progress(parent, printout.GetTitle());
    printout.m_countOnly = true;
    if (!printer.RunJob(parent, &printout, false, printout.m_countOnly, pagesPerSheet) &&
        wxPrinter::GetLastError() == wxPRINTER_ERROR)
        ShowPrintingProblem(parent);
    return !printout.WasStopped();
}

// The job stopped at the first page past the new end of a file that
// another program cut short while it printed (the engine has said that it
// became shorter): what the printout holds.
void TellPrintedBeforeCut(MyPrintout& printout, wxWindow* parent)
{
    const int last = printout.LastPageWithText();
    const wxString message =
        last > 0 ? wxString::Format("Only pages up to page %d were printed: the file %s now "
                                    "ends there.",
                                    last, printout.GetTitle())
                 : wxString::Format("Only pages up to the cut were printed: the file %s is "
                                    "now empty.",
                                    printout.GetTitle());
    wxMessageBox(message, "Printing", wxOK, parent);
}

// Once, after a job that printed: the bytes shown as U+FFFD and the
// characters no font has, when there were any.
void TellTextNotes(const MyPrintout& printout, wxWindow* parent)
{
    const wxString notes = TextNotes(printout.Decoding(), CharactersWithoutFace());
    if (!notes.empty())
        wxMessageBox(notes, "Notice", wxOK, parent);
}

// The print dialog's choices become those of the next command. A file is
// not a printer: after "Print to File" the next count is again for the
// printer printed on before, so that choosing it asks nothing.
void KeepChoices(wxPrintData& current, const wxPrintData& chosen)
{
    if (chosen.GetPrintMode() != wxPRINT_MODE_FILE) {
        current = chosen;
        return;
    }
    const wxString printer = current.GetPrinterName();
    const wxPrintMode mode = current.GetPrintMode();
    const wxString file = current.GetFilename();
    current = chosen;
    current.SetPrinterName(printer);
    current.SetPrintMode(mode);
    current.SetFilename(file);
}

// A job that printed on another printer than the one its pages were
// counted for makes that printer the one of the next command; the caller
// learns it, so that the printer it shows is the one that is used.
void KeepPrinterChoice(const PrintRequest& request, const wxPrintData& chosen)
{
    const wxString before = request.printData->GetPrinterName();
    KeepChoices(*request.printData, chosen);
    const wxString after = request.printData->GetPrinterName();
    if (after != before && request.printerChanged)
        request.printerChanged(after);
}

} // namespace

void ReportJobNotPrinted(const MyPrinter& printer, wxWindow* parent)
{
    if (printer.ToldWhyNotPrinted())
        return;
    if (wxPrinter::GetLastError() != wxPRINTER_ERROR) {
        wxMessageBox("You cancelled printing", "Printing", wxOK, parent);
    } else if (!printer.UnusablePrinter().empty()) {
        wxMessageBox(wxString::Format("The printer %s cannot be reached.\n"
                                      "Choose another printer, or Print to File.",
                                      printer.UnusablePrinter()),
                     "Printing", wxOK, parent);
    } else if (printer.FailedPage() > 0) {
        wxMessageBox(wxString::Format("Page %d could not be printed, so printing stopped.\n"
                                      "Nothing of that copy was sent to the printer.",
                                      printer.FailedPage()),
                     "Printing", wxOK, parent);
    } else {
        ShowPrintingProblem(parent);
    }
}

void PrintTextFile(const PrintRequest& request)
{
    wxWindow* parent = request.parent;
    MyPrinter printer;
    printer.SetSidesChoice(request.sides);
    if (request.printData != nullptr)
        printer.GetDialogData().SetPrintData(*request.printData);
    MyPrintout printout(request.fileName, request.program);

    // A count the user stopped ends the command: nothing failed, and there
    // is nothing to print.
    if (!CountPages(printer, printout, parent, request.pagesPerSheet)) {
        printout.ReleaseText();
        return;
    }
    printer.GetDialogData().SetToPage(printout.m_numPages);

    printout.m_countOnly = false;
    // What this job draws, not what a preview drew before.
    ForgetCharactersWithoutFace();
    if (printer.RunJob(parent, &printout, true, false, request.pagesPerSheet)) {
        if (request.printData != nullptr)
            KeepPrinterChoice(request, printer.GetDialogData().GetPrintData());
        if (printout.TextWasCut())
            TellPrintedBeforeCut(printout, parent);
        TellTextNotes(printout, parent);
    } else {
        // A job that stopped part way leaves its last page in the progress
        // line; the line then says nothing rather than something untrue.
        EngineProgress(wxString());
        ReportJobNotPrinted(printer, parent);
    }
    printout.ReleaseText();
}
