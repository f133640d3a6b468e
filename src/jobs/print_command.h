// What the print command does once it knows its file, shared by the main
// dialog's Print button, a drop on the dialog and the preview frame's print
// button, so that each of them counts, asks and prints the same way.
#pragma once

#include <functional>

#include <wx/string.h>

#include "jobs/print_passes.h"
#include "print/page_settings.h"

class MyPrinter;
class wxPrintData;
class wxWindow;

// One print or preview of a file, with everything the job takes from the
// program.
struct PrintRequest {
    wxString fileName;                 // full path of the file to print
    wxWindow* parent = nullptr;        // owner of the job's dialogs
    wxPrintData* printData = nullptr;  // the job starts from it and keeps the
                                       // print dialog's choices in it; null: none
    int pagesPerSheet = 1;             // 1, 2 or 4
    ProgramInputs program;             // margins, print line name, version
    SidesChoice sides;                 // a booklet, a manual duplex
    // After a job that printed on another printer than the print data
    // named (never on a file): that printer, which the next job counts
    // for, so that the caller shows and remembers it. May be empty.
    std::function<void(const wxString& printer)> printerChanged;
};

// Prints the request's file: a counting pass on the current printer, then
// the print dialog and the job, with the dialogs of the job parented to
// the request's parent. Tells the user when printing failed or was
// cancelled; on success the print dialog's choices go into the request's
// print data, and a printer other than the one counted for is handed to
// the request's printerChanged.
void PrintTextFile(const PrintRequest& request);

// Tells the user, in one message over `parent`, why the job of `printer`
// did not print: the printer chosen that cannot be reached, the page that
// failed, the printing problem, or the cancellation.
void ReportJobNotPrinted(const MyPrinter& printer, wxWindow* parent);
