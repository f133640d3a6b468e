// The print server goes away in the middle of a job: ended, or frozen so
// that it takes connections and never answers. The job ends within the
// client's timeouts, reports the printing problem rather than success, and
// nothing reaches the queue.
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <wx/cmndata.h>

#include "jobs/print_setup.h"
#include "jobs/my_printer.h"
#include "job_test_support.h"
#include "platform/private_cups.h"
#include "support/command_output.h"

namespace {

// A CUPS server of the test's own, which it may stop without disturbing
// the other tests' server.
class OwnServer {
public:
    OwnServer()
    {
        m_started = Script("start") == 0;
        if (m_started)
            private_cups::UseServer(m_dir.File("cups.sock"));
    }
    ~OwnServer()
    {
        Thaw();
        Script("stop");
        private_cups::UseServer(private_cups::Socket());
    }
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    bool Started() const { return m_started; }
    void End() { Script("stop"); }
    void Start() { Script("start"); }
    void Freeze() { Signal(SIGSTOP); m_frozen = true; }
    void Thaw()
    {
        if (m_frozen)
            Signal(SIGCONT);
        m_frozen = false;
    }

private:
    int Script(const char* command) const
    {
        const std::string line = VELLOR_SOURCE_DIR "/tests/cups/private-cups.sh " +
                                 std::string(command) + " " + private_cups::Quote(m_dir.Path()) +
                                 " >/dev/null 2>&1";
        return std::system(line.c_str());
    }
    void Signal(int signal) const
    {
        const std::string pid = private_cups::ReadAll(m_dir.File("pid"));
        if (!pid.empty())
            kill(std::stoi(pid), signal);
    }

    private_cups::TempDir m_dir;
    bool m_started = false;
    bool m_frozen = false;
};

// A recording printout that runs `onPage2` when it draws page 2.
class InterruptedPrintout : public job_test::RecordingPrintout {
public:
    InterruptedPrintout(std::function<void()> onPage2)
        : RecordingPrintout(3), m_onPage2(std::move(onPage2))
    {
    }
    bool OnPrintPage(int page) override
    {
        if (page == 2)
            m_onPage2();
        return RecordingPrintout::OnPrintPage(page);
    }

private:
    std::function<void()> m_onPage2;
};

TEST(StoppedServer, AJobWhoseServerGoesAwayReportsTheProblemAndDeliversNothing)
{
    job_test::TempDir home;
    REQUIRE_PRIVATE_CUPS(home.Path());
    job_test::RefuseUnexpectedDialogs refuse;
    for (const bool frozen : {false, true}) {
        SCOPED_TRACE(frozen ? "frozen" : "ended");
        OwnServer server;
        ASSERT_TRUE(server.Started());
        wxPrintData global;
        global.SetPrinterName("Keep");
        g_printData = &global;
        MyPrinter printer;
        printer.GetDialogData().SetAllPages(true);
        printer.GetDialogData().SetNoCopies(1);
        wxPrintData& data = printer.GetDialogData().GetPrintData();
        data.SetPrinterName("Keep");
        data.SetPrintMode(wxPRINT_MODE_PRINTER);
        InterruptedPrintout printout([&] { frozen ? server.Freeze() : server.End(); });
        const bool printed = printer.RunJob(nullptr, &printout, false, false, 1);
        g_printData = nullptr;
        EXPECT_FALSE(printed);
        EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_ERROR);
        EXPECT_EQ(printout.log.back(), "end printing") << "every page was drawn, the job ended";
        // Back again, the server knows of no job at all.
        frozen ? server.Thaw() : server.Start();
        EXPECT_EQ(CommandOutput("lpstat -W all -o 2>&1"), "");
    }
}

} // namespace
