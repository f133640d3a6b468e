// The printer choice of the main dialog: which printer it starts on, and
// what a new choice changes.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxChoice;
class wxPrintData;

// What start-up found out about the printers.
struct PrinterChoiceSetup {
    wxString remembered;      // LAST_Printer/Name, possibly empty
    wxArrayString printers;   // the local printers
    wxString systemDefault;   // read only when the choice exists and none was remembered
    wxString initial;         // the printer the program starts on, possibly empty
};

// Runs at start-up, before the print setup exists: reads the remembered
// printer and the local printers and, when there is a `choice`, fills it
// and selects the initial printer (the system default printer when none
// was remembered; no selection when the initial one is not listed).
PrinterChoiceSetup SetUpPrinterChoice(wxChoice* choice);

// The user chose `printer`: it is remembered and, when there is
// `printData`, printed on.
void TakePrinterChoice(const wxString& printer, wxPrintData* printData);

// Selects `printer` in `choice` (its name in any case), adding it at the
// end when the list made at start-up does not have it.
void ShowPrinterChoice(wxChoice* choice, const wxString& printer);
