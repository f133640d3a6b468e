// The documents the printer context finishes while the object lives, each
// kept in a folder of the test's own for reading (document-1.pdf, ...).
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

    // The `n`th document finished (from 1).
    wxString Document(int n) const { return m_dir.File(wxString::Format("document-%d.pdf", n)); }

private:
    TempDir m_dir;
};
