// The page-setup command.
#pragma once

class wxPageSetupDialogData;
class wxPrintData;
class wxWindow;

// Shows the page-setup dialog over `parent`, starting from `printData`.
// The answer goes into `printData` and `pageSetup` when it is on Letter
// paper; other paper is refused with a message, and a cancelled dialog
// changes nothing.
void RunPageSetup(wxWindow* parent, wxPrintData& printData, wxPageSetupDialogData& pageSetup);
