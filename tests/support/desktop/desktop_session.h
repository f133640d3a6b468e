// A desktop of the test process's own: an X server (Xvfb) on a free display
// with a real window manager (openbox) on it, as a user's desktop has, so
// that stacking, focus and placement behave as they do there. Both are
// stopped, and their files removed, when the object goes.
#pragma once

#include <sys/types.h>

#include <string>

class DesktopSession {
public:
    // Starts both and points DISPLAY at the new display. Ok() says whether
    // the window manager runs.
    DesktopSession();
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    bool Ok() const { return m_ok; }
    const std::string& Error() const { return m_error; }

private:
    bool StartServer();
    bool StartWindowManager();

    pid_t m_server = -1;
    pid_t m_windowManager = -1;
    std::string m_home; // the window manager's own home and caches
    bool m_ok = false;
    std::string m_error;
};
