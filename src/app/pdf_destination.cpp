#include "app/pdf_destination.h"

#include "platform/output_file.h"

wxString PdfDestinationProblem(const PdfDestination& destination)
{
    if (destination.out == "-") {
        if (destination.outputIsTerminal)
            return "Can't write a PDF to the terminal; redirect the standard output to a file "
                   "or a program";
    } else if (IsSameFile(destination.out, destination.printed)) {
        return wxString::Format("Can't write file %s: it is the file to print", destination.out);
    } else if (!destination.force && HoldsOtherThanPdf(destination.out)) {
        return wxString::Format("Can't write file %s: it is not a PDF (--force replaces it)",
                                destination.out);
    }
    const wxString problem = OutputFile::Problem(destination.out);
    if (!problem.empty())
        return wxString::Format("Can't write file %s: %s", destination.out, problem);
    return wxString();
}
