// Where a new top-level window opens: whole, and inside the part of the
// screen that windows may use.
#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;

// How a frame that shows whole sheets (the preview frame over the main
// dialog) comes up: in front of its parent and as large as the work area of
// the parent's display allows. Call it before showing the frame.
void OpenFillingWorkArea(wxTopLevelWindow& window);

// Gives `window` at least `defaultSize` (no more than the work area holds)
// and moves it, as little as needed, so that all of it lies inside the work
// area of its display (the screen without panels and docks). Call it after
// the window is placed (centred on its parent, say) and before it is shown.
void KeepInWorkArea(wxTopLevelWindow& window, const wxSize& defaultSize);

// The rectangle `rect` becomes, in `area`: at least `minSize` but no larger
// than `area`, moved inside it.
wxRect FitRectInArea(const wxRect& rect, const wxSize& minSize, const wxRect& area);
