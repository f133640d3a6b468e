// The print setup every command of the window works on: the printer
// settings and the page setup's margins. They exist from the end of
// start-up to the teardown of the main dialog; a run from a terminal has
// none.
#pragma once

class wxPageSetupDialogData;
class wxPrintData;
class wxString;

extern wxPrintData* g_printData;                // printer settings of every command
extern wxPageSetupDialogData* g_pageSetupData;  // margins the page geometry reads

// Makes both, for printing on `printer` on Letter paper, replacing any
// made before.
void CreatePrintSetup(const wxString& printer);

// Deletes both; nothing happens when there are none.
void ReleasePrintSetup();
