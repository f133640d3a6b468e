// The window a message box belongs to: the one the user is looking at.
#pragma once

class wxWindow;

// The most recently made top-level window that is shown (a progress or abort
// window, the preview frame, a modal dialog, else the main dialog); null when
// the program shows no window. A message box made with it as its parent is
// modal to it and stays in front of it, also under a window manager, and so
// never opens behind a window that waits for it.
wxWindow* MessageParent();
