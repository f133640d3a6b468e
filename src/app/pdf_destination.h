// Where `vellor --pdf OUT FILE` may write: never over the file it prints,
// never over a file that is not a PDF unless told to, never binary onto a
// terminal, and only where the temporary file can be made.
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
