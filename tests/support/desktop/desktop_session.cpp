#include "support/desktop/desktop_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <unistd.h>
#include <vector>

namespace {

using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs `argv` in a child of its own, with `passFd` (if any) as its file 3,
// its output thrown away and its errors in `log` (if named). The child's
// environment is the current one with `environment` set.
pid_t Spawn(const std::vector<const char*>& argv, int passFd = -1,
            const Environment& environment = {}, const std::string& log = std::string())
{
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // The server and the window manager end with the test program, even
    // when it crashes.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent)
        _exit(1);
    for (const auto& variable : environment)
        setenv(variable.first.c_str(), variable.second.c_str(), 1);
    const int null = open("/dev/null", O_RDWR);
    const int err = log.empty() ? null : open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(null, 0);
    dup2(null, 1);
    dup2(err >= 0 ? err : null, 2);
    if (passFd >= 0)
        dup2(passFd, 3);
    std::vector<char*> args;
    for (const char* arg : argv)
        args.push_back(const_cast<char*>(arg));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

void Stop(pid_t& pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    pid = -1;
}

// Whether a window manager that follows the desktop conventions has taken
// the display: it names its check window on the root window.
bool WindowManagerRuns()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1,
                                          False, XA_WINDOW, &type, &format, &count, &after,
                                          &data) == Success &&
                       count == 1;
    if (data != nullptr)
        XFree(data);
    XCloseDisplay(display);
    return found;
}

} // namespace

DesktopSession::DesktopSession()
{
    m_ok = StartServer() && StartWindowManager();
}

DesktopSession::~DesktopSession()
{
    Stop(m_windowManager);
    Stop(m_server);
    if (!m_home.empty()) {
        const std::string command = "rm -rf '" + m_home + "'";
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "could not remove %s\n", m_home.c_str());
    }
}

// Xvfb picks a free display and writes its number to the pipe, given to it
// as its file 3: its own output, and that of the keymap compiler it runs,
// must not go into a pipe that nobody reads.
bool DesktopSession::StartServer()
{
    int fds[2];
    if (pipe(fds) != 0) {
        m_error = "no pipe";
        return false;
    }
    // Without -noreset the server starts afresh each time its last client
    // leaves, and turns away whoever connects meanwhile.
    m_server = Spawn({"Xvfb", "-displayfd", "3", "-noreset", "-screen", "0", "1280x1024x24",
                      "-nolisten", "tcp"},
                     fds[1]);
    close(fds[1]);
    std::string number;
    pollfd wait = {fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&wait, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty()) {
        m_error = "Xvfb did not start";
        return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

bool DesktopSession::StartWindowManager()
{
    char pattern[] = "/tmp/vellor-desktop-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        m_error = "no directory for the window manager";
        return false;
    }
    m_home = pattern;
    // Its configuration, caches and session files go to a home of its own.
    m_windowManager = Spawn({"openbox", "--sm-disable"}, -1,
                            {{"HOME", m_home},
                             {"XDG_CACHE_HOME", m_home + "/cache"},
                             {"XDG_CONFIG_HOME", m_home + "/config"}},
                            m_home + "/openbox.log");
    for (int i = 0; i < 250; ++i) {
        if (WindowManagerRuns())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    int status = 0;
    const bool ended = waitpid(m_windowManager, &status, WNOHANG) == m_windowManager;
    if (ended)
        m_windowManager = -1;
    std::string log;
    if (FILE* file = std::fopen((m_home + "/openbox.log").c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, file) != nullptr)
            log += line;
        std::fclose(file);
    }
    m_error = std::string("openbox did not take display ") + std::getenv("DISPLAY") +
              (ended ? " (it ended, status " + std::to_string(status) + ")" : " (it still runs)") + ": " + log;
    return false;
}
