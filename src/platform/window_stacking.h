// How the window manager stacks the program's windows. A dialog that
// belongs to no window is kept above every window of the program by window
// managers such as openbox, and so is the main dialog: it would cover the
// preview frame and the message boxes over it. These calls say what each
// window is.
#pragma once

class wxTopLevelWindow;
class wxWindow;

// Makes `window`, not yet shown, an ordinary application window, stacked
// as the user raises it, rather than a dialog of the whole program.
void MakeMainWindow(wxTopLevelWindow& window);

// Keeps `window` in front of `owner` (its transient-for window): a frame
// that a command opens over the main dialog stays over it.
void KeepInFrontOf(wxTopLevelWindow& window, wxWindow* owner);
