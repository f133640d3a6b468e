// The question between the two passes of a manual duplex: the fronts have
// gone to the printer; the user puts the stack back and lets the backs
// print, or stops there.
#pragma once

#include <wx/dialog.h>

struct PassPlan;
class wxWindow;

// What the message between the passes says, for a plan of `sheets` sheets.
wxString SecondPassMessage(int sheets);

// The dialog: the message, a small picture of how the stack goes back into
// the tray, and OK / Cancel.
class SecondPassDialog : public wxDialog {
public:
    SecondPassDialog(wxWindow* parent, int sheets);
};

// Shows the dialog over `parent` for the passes of `plan`: true for OK.
bool AskForSecondPass(wxWindow* parent, const PassPlan& plan);
