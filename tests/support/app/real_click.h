// Real mouse clicks through the X server, for tests that must show what a
// user's click does rather than what a synthesised event does.
#pragma once

#include <functional>

class wxWindow;

// Clicks `control` a few pixels in from its left edge, in the middle of its
// height, until `done` says the click took effect. Before each try it waits
// until the control is shown on the screen and has stopped moving (a dialog
// just mapped is still being placed), and past the toolkit's double-click
// time, so that a second click on the same box is not taken as the second
// half of a double click. Returns whether `done` came true.
bool ClickUntil(wxWindow& control, const std::function<bool()>& done);
