// Where a new top-level window opens: whole, and inside the part of the
// screen that windows may use.
#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;

// How a frame that shows whole sheets (the preview frame over the main
// dialog) comes up: in front of its parent and as large as the work area of
// the parent's display allows. Call it before showing the frame.
void OpenFillingWorkArea(wxTopLevelWindow& window);

// The rectangle `rect` becomes, in `area`: at least `minSize` but no larger
// than `area`, moved inside it.
wxRect FitRectInArea(const wxRect& rect, const wxSize& minSize, const wxRect& area);
