// A later start under a window manager: with the window covered by another
// program's window, or made an icon, a start without a file brings it back
// in front of the user, where a real click reaches it, and ends with
// status 0.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <wx/checkbox.h>
#include <wx/xrc/xmlres.h>

#include "app/my_dialog.h"
#include "support/app/program_sandbox.h"
#include "support/app/real_click.h"
#include "support/desktop/x_window_state.h"

namespace {

// Starts `program` with `args` in `workDir`, with this process's HOME and
// display.
pid_t Start(const std::string& program, const std::vector<std::string>& args,
            const wxString& workDir = wxString())
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    if (workDir.empty() || chdir(workDir.fn_str()) == 0)
        execvp(program.c_str(), argv.data());
    _exit(127);
}

// Lets the window work until `pid` ends, for thirty seconds at most; its
// exit status, or -1 when it had to be killed.
int RunWindowUntilEnded(pid_t pid)
{
    for (int i = 0; i < 3000; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        desktop::Pump(10);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// Another program's window, as large as the screen, in front of ours.
class CoveringWindow {
public:
    CoveringWindow()
        : m_pid(Start("xmessage", {"-geometry", "1280x1024+0+0", "covering the window"}))
    {
    }
    ~CoveringWindow()
    {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    CoveringWindow(const CoveringWindow&) = delete;
    CoveringWindow& operator=(const CoveringWindow&) = delete;

private:
    pid_t m_pid;
};

wxCheckBox& LineNumbers()
{
    return *XRCCTRL(MainDialog(), "XRCID_LINE_NUMBERS", wxCheckBox);
}

} // namespace

TEST(LaterStart, AStartWithoutAFileBringsTheWindowInFront)
{
    for (const bool iconized : {false, true}) {
        SCOPED_TRACE(iconized ? "the window is an icon" : "the window is covered");
        ProgramSandbox sandbox;
        ASSERT_TRUE(StartProgram());
        const desktop::XWindow window = desktop::XidOf(&MainDialog());
        ASSERT_TRUE(desktop::PumpUntil([window] { return desktop::IsInFront(window); }, 5000));
        const CoveringWindow cover;
        if (iconized)
            MainDialog().Iconize(true);
        ASSERT_TRUE(desktop::PumpUntil([window] { return !desktop::IsInFront(window); }, 5000))
            << "nothing covers the window";

        EXPECT_EQ(RunWindowUntilEnded(Start(VELLOR_BINARY_DIR "/vellor", {}, sandbox.WorkDir())),
                  0);
        EXPECT_TRUE(desktop::PumpUntil([window] { return desktop::IsInFront(window); }, 5000))
            << "the window stays behind";
        EXPECT_FALSE(MainDialog().IsIconized());
        EXPECT_EQ(wxTopLevelWindows.size(), 1u) << "the main dialog alone, and no message";
        const bool before = LineNumbers().GetValue();
        EXPECT_TRUE(ClickUntil(LineNumbers(), [before] { return LineNumbers().GetValue() != before; }))
            << "a click does not reach the window";
        EndProgram();
    }
}
