// The print engine's progress and yields as the main dialog shows them.
#pragma once

#include <wx/string.h>

// Writes `text` into the main dialog's progress line, when there is one.
void ShowProgressInMainDialog(const wxString& text);

// Lets the GUI process pending events once, with input for a print job's
// abort window alone (if one is open).
void YieldToAbortWindow();

// Makes the two the engine's progress and yield hooks.
void InstallMainDialogHooks();
