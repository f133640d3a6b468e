// Printing a text file without any window: the pages counted and drawn as
// a print job from the main dialog counts and draws them, on the program's
// printer device context, into a PDF file (as Print to File) or onto a
// CUPS queue, with the settings in force. No dialog, no abort window: the
// engine's hooks carry notices, progress and the user's wish to stop.
#pragma once

#include <functional>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "jobs/print_passes.h"

#include "print/page_settings.h"
#include "print/text_encoding.h"

struct TerminalJob {
    wxString fileName;     // the text file, as the print line's header names it
    wxString pdfPath;      // where the PDF goes; empty: to the printer
    wxString printer;      // the CUPS queue; empty: the default queue
    int copies = 1;        // documents (jobs), each with every page
    int firstPage = 1;     // the range of pages to print, from 1;
    int lastPage = 0;      //   0 as the last page means the last page there is
    ProgramInputs program; // the margins and the print line's name and version
    SidesChoice sides;     // a booklet, a manual duplex
    // With Fronts or Backs: that pass of a manual duplex alone (which makes
    // any job a manual duplex), in the order it prints.
    PassKind onlyPass = PassKind::Whole;
    // Between the two passes of a manual duplex: whether to print the
    // second (the user has put the stack back). Empty: never.
    std::function<bool()> secondPass;
};

enum class TerminalJobStatus {
    Printed,
    NoPrinter,    // no such queue, or no default queue; with a reason when
                  // the server did not answer
    NoPages,      // the file gave no page (the engine has told why)
    RangeEmpty,   // the range begins after the last page
    Failed,       // a document could not be written or handed to the queue
    Stopped,      // the user asked to stop; nothing was delivered
    TextCut,      // another program cut the file short meanwhile (the engine
                  // has told so); the document was not delivered
    FrontsOnly,   // a manual duplex whose second pass the user declined: the
                  // fronts were delivered, nothing more
    NoBacks,      // the backs alone were asked for, and every back is blank
};

struct TerminalJobResult {
    TerminalJobStatus status = TerminalJobStatus::Failed;
    int pages = 0;          // pages the file gave
    int copiesPrinted = 0;  // documents delivered whole
    bool manual = false;    // printed as a manual duplex, in two passes
    wxString reason;        // with Failed (and NoPrinter, when the server did
                            // not say): why, in a few words
    TextDecoding decoding;  // how the file's bytes were read, once counted
};

TerminalJobResult RunTerminalJob(const TerminalJob& job);
