// Hands finished documents (PDF or PostScript) to a CUPS queue.
#pragma once

#include <wx/string.h>

#include "platform/print_choices.h"

enum class CupsQueueLookup {
    Found,
    NoSuchQueue,   // the server answered without it (or without a default)
    ServerSilent   // the server could not be reached or did not answer in time
};

// The queue that a printer name denotes: the name itself when the server has
// such a queue, the server's default queue when the name is empty.
CupsQueueLookup ResolveCupsQueue(const wxString& printerName, wxString& queue);

// The formats of the documents a job may carry.
enum class DocumentFormat { Pdf, PostScript };

// Spools the document at `path`, of `format`, as one job named `title` on
// `queue`, printed on `media` paper with the options `chosen` in the print
// dialog (which override the queue's own). "" when the server accepted the
// whole document, else why not, in a few words (SilentServerMessage() when
// the server did not answer).
wxString SpoolDocument(const wxString& queue, const wxString& path, DocumentFormat format,
                       const wxString& title, const wxString& media,
                       const JobOptionList& chosen = JobOptionList());
