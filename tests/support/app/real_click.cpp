/*
 * Moves the real pointer to a control and clicks, up to ATTEMPTS times, pumping events between the
 * steps so that the window can react. The condition is tested before each try, so a click that has
 * taken effect is not repeated.
 */
#include "support/app/real_click.h"

#include <wx/app.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace {

constexpr int ATTEMPTS = 5;
constexpr int STEP_MS = 10;
// GTK's default double-click time is 400 ms.
constexpr int BEFORE_CLICK_MS = 600;
constexpr int AFTER_CLICK_MS = 2000;
constexpr int SETTLE_LIMIT_MS = 3000;

void Pump(int milliseconds, const std::function<bool()>& stop = [] { return false; })
{
    for (int waited = 0; waited < milliseconds && !stop(); waited += STEP_MS) {
        wxYield();
        wxMilliSleep(STEP_MS);
    }
}

// The control's place once it is on the screen and the same for a tenth of
// a second running.
wxRect SettledScreenRect(wxWindow& control)
{
    wxRect last;
    int sameFor = 0;
    for (int waited = 0; waited < SETTLE_LIMIT_MS && sameFor < 100; waited += STEP_MS) {
        Pump(STEP_MS);
        const wxRect now = control.IsShownOnScreen() ? control.GetScreenRect() : wxRect();
        // Ten equal readings in a row, 10 ms apart, bring this to 100; a move or a hidden control
        // starts again from 0. At the time limit the last reading is returned, settled or not.
        sameFor = (now == last && !now.IsEmpty()) ? sameFor + STEP_MS : 0;
        last = now;
    }
    return last;
}

} // namespace

bool ClickUntil(wxWindow& control, const std::function<bool()>& done)
{
    wxUIActionSimulator sim;
    for (int attempt = 0; attempt < ATTEMPTS && !done(); ++attempt) {
        const wxRect r = SettledScreenRect(control);
        sim.MouseMove(r.x + 6, r.y + r.height / 2);
        Pump(BEFORE_CLICK_MS);
        sim.MouseClick();
        Pump(AFTER_CLICK_MS, done);
    }
    return done();
}
