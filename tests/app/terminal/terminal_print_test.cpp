// vellor --print on the private CUPS server of the test command: the
// default queue or a named one, one job per copy, each job the document
// --pdf writes for the same file, and the printers that are not there.
#include "app/terminal/cli_test_support.h"

#include <chrono>
#include <thread>

#include <unistd.h>

using namespace cli_test;

namespace {

class TerminalPrint : public TerminalTest {
protected:
    void SetUp() override
    {
        TerminalTest::SetUp();
        if (private_cups::Root().empty())
            GTEST_SKIP() << "no private CUPS server: VELLOR_CUPS_ROOT is not set "
                            "(scripts/test.sh starts one)";
        // A word no other test prints, so that this test's jobs are told
        // apart from those of tests running beside it on the same server.
        m_mark = "Mark" + std::to_string(getpid()) + "x" + std::to_string(++s_count);
        Write("listing.txt", m_mark + "\n" + NumberedText(200));
    }

    static wxString QueueDir(const std::string& queue)
    {
        return private_cups::Root() + (queue == "Other" ? "/out-other" : "/out");
    }

    // The jobs of `queue` that print this test's file, once there are
    // `count` of them (waiting a bounded time) or as many as came. The
    // queue is read at least once, so a count of 0 gives what is there.
    std::vector<wxString> JobsOnQueue(const std::string& queue, std::size_t count) const
    {
        return JobsOnQueue(queue, count, m_mark);
    }

    // The same for the jobs whose first page shows `mark`.
    static std::vector<wxString> JobsOnQueue(const std::string& queue, std::size_t count,
                                             const std::string& mark)
    {
        std::vector<wxString> jobs;
        for (int tries = 0; tries < 300; ++tries) {
            if (tries > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            jobs.clear();
            for (const wxString& job : private_cups::FilesIn(QueueDir(queue), "job-*.pdf")) {
                const std::vector<std::string> pages = PagesText(job);
                if (!pages.empty() && Contains(pages.front(), mark))
                    jobs.push_back(job);
            }
            if (jobs.size() >= count)
                break;
        }
        return jobs;
    }

    std::string m_mark;
    static int s_count;
};

int TerminalPrint::s_count = 0;

} // namespace

// Every copy is a job of its own on the server's default queue, and each
// job is the document that --pdf writes for the same file.
TEST_F(TerminalPrint, EachCopyIsAJobOnTheDefaultQueue)
{
    const ProgramRun run = Vellor({"--print", "--copies", "2", "listing.txt"}, false);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "vellor: " + Std("listing.txt") + " was read as UTF-8\n")
        << "said once for both copies";
    ASSERT_EQ(Vellor({"--pdf", "same.pdf", "listing.txt"}, false).status, 0);

    const std::vector<wxString> jobs = JobsOnQueue("Keep", 2);
    ASSERT_EQ(jobs.size(), 2u) << "one job per copy";
    const std::vector<std::string> expected = PagesText(Path("same.pdf"));
    ASSERT_GT(expected.size(), 1u);
    for (const wxString& job : jobs) {
        EXPECT_EQ(PagesText(job), expected) << job;
        EXPECT_EQ(PdfInfo(job, "Page size"), PdfInfo(Path("same.pdf"), "Page size"));
    }
    EXPECT_TRUE(JobsOnQueue("Other", 0).empty());
}

TEST_F(TerminalPrint, ANamedQueueGetsTheJob)
{
    const ProgramRun run =
        Vellor({"--print", "--printer", "Other", "--pages-per-sheet", "1", "listing.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<wxString> jobs = JobsOnQueue("Other", 1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(Contains(PdfInfo(jobs.front(), "Page size"), "612 x 792"));
    EXPECT_TRUE(JobsOnQueue("Keep", 0).empty());
}

struct MissingPrinterCase {
    const char* name;
    std::vector<std::string> args;
    std::string server;  // CUPS_SERVER for the run; empty: the private one
    std::string said;
};

// A queue the server does not have, and no server at all: told, nothing
// sent; the server that is not there is named.
TEST_F(TerminalPrint, AMissingPrinterIsTold)
{
    const MissingPrinterCase cases[] = {
        {"no such queue", {"--print", "--printer", "Nope", "listing.txt"}, "",
         "vellor: There is no printer named Nope\n"},
        {"no server for the default queue", {"--print", "listing.txt"},
         Std("no-server.sock"),
         "vellor: The print server " + Std("no-server.sock") + " did not answer\n"},
        {"no server for a named queue", {"--print", "--printer", "Keep", "listing.txt"},
         Std("no-server.sock"),
         "vellor: The print server " + Std("no-server.sock") + " did not answer\n"},
    };
    for (const MissingPrinterCase& c : cases) {
        SCOPED_TRACE(c.name);
        RunOptions options = Options(false);
        if (!c.server.empty())
            options.environment.push_back("CUPS_SERVER=" + c.server);
        const ProgramRun run = RunProgram(VellorExecutable(), c.args, options);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.said);
    }
    EXPECT_TRUE(JobsOnQueue("Keep", 0).empty());
}

// The file is cut short while its sheets are drawn for the queue: no job
// reaches the queue, the user is told why, and the exit status says that
// the file was not printed.
TEST_F(TerminalPrint, AFileCutShortWhileItPrintsSendsNothing)
{
    const std::string cutMark = m_mark + "cut";
    Write("big.txt", cutMark + "\n" + NumberedText(60000));
    const std::string big = Std("big.txt");
    RunOptions options = Options(false);
    const ProgramRun run = RunProgramOnTerminal(
        VellorExecutable(), {"--print", "--pages-per-sheet", "1", "big.txt"}, options,
        "Printing Page:", [&big](pid_t) { ASSERT_EQ(truncate(big.c_str(), 200), 0); });
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(Contains(run.err, "vellor: The file " + big +
                                      " became shorter while it was being printed.\r\n"))
        << run.err;
    EXPECT_TRUE(Contains(run.err, "vellor: Nothing was sent to the printer\r\n")) << run.err;

    // The queue prints in order: once a later job is there, an earlier one
    // would be too.
    ASSERT_EQ(Vellor({"--print", "listing.txt"}, false).status, 0);
    ASSERT_EQ(JobsOnQueue("Keep", 1).size(), 1u);
    EXPECT_TRUE(JobsOnQueue("Keep", 0, cutMark).empty());
}
