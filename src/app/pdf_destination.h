// Where `vellor --pdf OUT FILE` may write: never over the file it prints
// (by OUT or by the standard output), never over a file that is not a PDF
// or is read-only unless told to, never through another user's link in a
// shared folder, never binary onto a terminal, and only where the
// temporary file can be made.
#pragma once

#include <wx/string.h>

struct PdfDestination {
    wxString out;                // OUT as given; "-" is the standard output
    wxString printed;            // FILE, the text file printed
    bool force = false;          // --force: a file that is not a PDF may be replaced
    bool outputIsTerminal = false;  // the standard output is a terminal
};

// The line that tells why the PDF may not be written there, or "" when it
// may.
wxString PdfDestinationProblem(const PdfDestination& destination);
