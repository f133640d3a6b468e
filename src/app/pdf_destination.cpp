/*
 * Decides whether a PDF may go to the chosen destination, answering with a message for the first
 * obstacle found or an empty string when there is none.
 */
#include "app/pdf_destination.h"

#include <unistd.h>

#include "platform/output_file.h"
#include "platform/same_file.h"
#include "platform/trusted_links.h"
#include "platform/whole_file.h"

wxString PdfDestinationProblem(const PdfDestination& destination)
{
    if (destination.out == "-") {
        if (destination.outputIsTerminal)
            return "Can't write a PDF to the terminal; redirect the standard output to a file "
                   "or a program";
        // The name "-" says nothing about where the output goes, so the open descriptor is
        // compared: it may be redirected to the printed file itself.
        if (IsSameFileAs(destination.printed, STDOUT_FILENO))
            return "Can't write file -: it is the file to print";
    } else if (FollowTrustedLinks(std::string(destination.out.fn_str())).walk ==
               LinkWalk::Refused) {
        return wxString::Format("Can't write file %s: %s", destination.out,
                                OutputFile::kOthersLink);
    } else if (IsSameFile(destination.out, destination.printed)) {
        return wxString::Format("Can't write file %s: it is the file to print", destination.out);
    } else if (!destination.force && HoldsOtherThanPdf(destination.out)) {
        // Force skips this test and the read-only one below, but not the link and same-file tests
        // above.
        return wxString::Format("Can't write file %s: it is not a PDF (--force replaces it)",
                                destination.out);
    } else if (!destination.force && IsReadOnlyFile(std::string(destination.out.fn_str()))) {
        return wxString::Format("Can't write file %s: it is read-only (--force replaces it)",
                                destination.out);
    }
    // Reached by "-" as well as by file names, with or without force.
    const wxString problem = OutputFile::Problem(destination.out);
    if (!problem.empty())
        return wxString::Format("Can't write file %s: %s", destination.out, problem);
    return wxString();
}
