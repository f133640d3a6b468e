// What the desktop tests share: real clicks and keys that wait for the
// window manager, and a timer that acts once a condition holds.
#pragma once

#include <functional>

#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace desktop {

// Runs `action` once `condition` holds, from a timer: while a job or a
// count runs, the timer fires whenever the work lets the GUI run.
class When : public wxTimer {
public:
    When(std::function<bool()> condition, std::function<void()> action)
        : m_condition(std::move(condition)), m_action(std::move(action))
    {
        Start(2);
    }
    bool Done() const { return m_done; }

    void Notify() override
    {
        if (m_done || !m_condition())
            return;
        m_done = true;
        m_action();
    }

private:
    std::function<bool()> m_condition;
    std::function<void()> m_action;
    bool m_done = false;
};

// A real click in the middle of `window`, through the X server. It takes
// effect when the program next lets the GUI run.
inline void RealClick(wxWindow* window)
{
    wxUIActionSimulator sim;
    const wxRect r = window->GetScreenRect();
    sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
    sim.MouseClick();
}

} // namespace desktop
