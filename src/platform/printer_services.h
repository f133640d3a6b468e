// The local printers and the default printer, as the print server (CUPS)
// lists them. Every call is bounded in time: no server, no printer or an
// error gives an empty answer quickly, never a hang.
#pragma once

#include <cstddef>

#include <wx/arrstr.h>

#include "platform/printer_language.h"

// Replaces the content of `printers` with the names of the local printers,
// in the server's order, when at least one is found; otherwise leaves it.
void EnumeratePrinters(wxArrayString& printers);

// Writes the default printer's name into `buffer`. `capacity` is the
// buffer's size in characters on entry; on success it becomes the name's
// length plus 1. When the buffer is too small, returns false with
// `capacity` set to the size needed, terminator included. Returns false
// too when there is no default printer or no server.
bool QueryDefaultPrinter(wchar_t* buffer, std::size_t& capacity);

// Whether the queue `name` (empty: the default queue) prints both sides of
// the paper by itself, as the server describes it. False without a server
// or without such a queue.
bool QueueHasDuplexer(const wxString& name);

// What the queue `name` (empty: the default queue) is given, PDF or
// PostScript, from its PPD (printer_language.h). PDF without a server, for
// a queue that does not exist or has no PPD, and when the PPD could not be
// read.
PrinterLanguage QueueLanguage(const wxString& name);
