// The printer choice of the main dialog: which printer it starts on, and
// what a new choice changes.
#pragma once

#include <wx/string.h>

class MyApp;
class MyDialog;

// Runs at start-up, before the global print data exist: sets the dialog's
// m_printerName from LAST_Printer/Name, fills m_printerNames with the local
// printers and, when the dialog has the XRCID_SEL_PRINTER choice, fills it
// and selects the initial printer (the default printer, read into
// app.m_defaultPrinter, when none was remembered). Returns the initial
// printer name, possibly empty.
wxString SetUpPrinterChoice(MyApp& app, MyDialog& dialog);
