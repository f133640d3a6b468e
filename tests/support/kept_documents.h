// The documents the printer context finishes while the object lives, each
// kept in a folder of the test's own for reading (document-1.pdf, or .ps for a PostScript printer, ...).
#pragma once

#include <wx/string.h>

#include "platform/pdf_printer_dc.h"
#include "support/temp_dir.h"

class KeptDocuments {
public:
    KeptDocuments() { PdfPrinterDC::KeepDocumentsIn(m_dir.Path()); }
    ~KeptDocuments() { PdfPrinterDC::KeepDocumentsIn(wxString()); }
    KeptDocuments(const KeptDocuments&) = delete;
    KeptDocuments& operator=(const KeptDocuments&) = delete;

    // The `n`th document finished (from 1): a PDF, or PostScript with
    // `extension` "ps".
    wxString Document(int n, const char* extension = "pdf") const
    {
        return m_dir.File(wxString::Format("document-%d.%s", n, extension));
    }

private:
    TempDir m_dir;
};
