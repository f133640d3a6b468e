// The program's printer device context: pages are drawn at PRINTER_PPI
// device pixels per inch into a document of the printer's paper, and each
// finished document goes to a CUPS queue (one spool job) or to the file
// that "Print to File" names. The document is a PDF, except for a queue
// whose printer takes PostScript (printer_language.h), which is given
// PostScript drawn by cairo as the PDF would be.
#pragma once

#include <wx/dc.h>

#include "platform/print_choices.h"

class wxPrintData;

class PdfPrinterDC : public wxDC {
public:
    // Prints on the printer, paper and orientation of `data`: its CUPS queue
    // (an empty name means the server's default queue), or its file when its
    // print mode is wxPRINT_MODE_FILE. Not usable (IsOk() false) when there
    // is no such queue or no file name.
    explicit PdfPrinterDC(const wxPrintData& data);

    // The whole sheet: a PDF page has no unprintable border.
    wxRect GetPaperRect() const;

    // True once a document of this context could not be written or handed
    // to its printer.
    bool HasFailed() const;
    // Why, in a few words: the system's description of an error, or what
    // could not be done.
    wxString FailureReason() const;

    // The options each job of this context carries to its CUPS queue (what
    // the print dialog chose for the printer); none at first.
    void SetJobOptions(const JobOptionList& options);

    // Tests: every finished document is also copied, as it is about to be
    // delivered, into `dir` as document-<n>.pdf (document-<n>.ps for
    // PostScript), counted from 1 after each call. An empty name stops the
    // copying.
    static void KeepDocumentsIn(const wxString& dir);

private:
    wxDECLARE_NO_COPY_CLASS(PdfPrinterDC);
};
