// Hands finished PDF documents to a CUPS queue.
#pragma once

#include <wx/string.h>

#include "platform/print_choices.h"

// The queue that a printer name denotes: the name itself when the server has
// such a queue, the server's default queue when the name is empty. False when
// there is no such queue or no server.
bool ResolveCupsQueue(const wxString& printerName, wxString& queue);

// Spools the PDF file at `path` as one job named `title` on `queue`, printed
// on `media` paper with the options `chosen` in the print dialog (which
// override the queue's own). True when the server accepted the whole
// document.
bool SpoolPdfFile(const wxString& queue, const wxString& path,
                  const wxString& title, const wxString& media,
                  const JobOptionList& chosen = JobOptionList());
