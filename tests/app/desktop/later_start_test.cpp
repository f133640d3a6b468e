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
#include "support/app/started_process.h"
#include "support/desktop/x_window_state.h"

namespace {

// Another program's window, as large as the screen, in front of ours.
class CoveringWindow {
public:
    CoveringWindow()
        : m_pid(StartProcess("xmessage", {"-geometry", "1280x1024+0+0", "covering the window"}))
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

        EXPECT_EQ(
            RunWindowUntilEnded(StartProcess(VELLOR_BINARY_DIR "/vellor", {}, sandbox.WorkDir())),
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
