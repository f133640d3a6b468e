/*
 * Holds the two shared setup objects as an owned pair; making a new pair deletes the old one, so
 * no pointer to it may be kept.
 */
#include "jobs/print_setup.h"

#include <wx/cmndata.h>

wxPrintData* g_printData = nullptr;
wxPageSetupDialogData* g_pageSetupData = nullptr;

void CreatePrintSetup(const wxString& printer)
{
    ReleasePrintSetup();
    g_printData = new wxPrintData;
    g_printData->SetPrinterName(printer);
    g_printData->SetPaperId(wxPAPER_LETTER);
    g_pageSetupData = new wxPageSetupDialogData;
}

void ReleasePrintSetup()
{
    delete g_printData;
    // Null again, so a repeated release deletes nothing.
    g_printData = nullptr;
    delete g_pageSetupData;
    g_pageSetupData = nullptr;
}
