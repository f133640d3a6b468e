// Waits that could last for ever end: a print server that takes the
// connection and then answers a byte now and then, a FIFO that nobody
// reads. Each ends by itself, with a message that names what did not
// answer, and Ctrl-C, a hang-up or a request to terminate ends it at once
// while it waits.
#include "app/terminal/cli_test_support.h"

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_descriptor.h"
#include "support/trickling_server.h"

using namespace cli_test;

namespace {

// Runs far past every bound the program keeps; a run killed there hung.
constexpr int kHang = 120;

class StalledWaits : public TerminalTest {
protected:
    void SetUp() override
    {
        TerminalTest::SetUp();
        Write("listing.txt", NumberedText(100));
    }

    RunOptions Against(const std::string& server, int signal = 0) const
    {
        RunOptions options = Options(false);
        options.environment = {"CUPS_SERVER=" + server};
        options.signal = signal;
        options.signalAfterMs = 1500;
        options.killAfterSeconds = kHang;
        return options;
    }
};

struct SignalCase {
    const char* name;
    int signal;
};
const SignalCase kSignals[] = {{"Ctrl-C", SIGINT}, {"terminate", SIGTERM}, {"hang-up", SIGHUP}};

} // namespace

// A server that never finishes its answer is given up, and named: it is
// not taken for a server without a default printer.
TEST_F(StalledWaits, AServerThatDoesNotAnswerIsNamed)
{
    const std::string socketPath = Std("cups.sock");
    const TricklingServer server(socketPath);
    ASSERT_TRUE(server.Ok());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--print", "listing.txt"},
          std::vector<std::string>{"--print", "--printer", "Keep", "listing.txt"}}) {
        SCOPED_TRACE(args[1]);
        const ProgramRun run = RunProgram(VellorExecutable(), args, Against(socketPath));
        EXPECT_EQ(run.signal, 0) << "killed after " << kHang << " s";
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(Contains(run.err, "The print server " + socketPath + " did not answer"))
            << run.err;
        EXPECT_FALSE(Contains(run.err, "There is no")) << run.err;
    }
}

// Nothing listens at the server's address: said the same way.
TEST_F(StalledWaits, AServerThatIsNotThereIsNamed)
{
    const std::string socketPath = Std("nobody.sock");
    const ProgramRun run =
        RunProgram(VellorExecutable(), {"--print", "listing.txt"}, Against(socketPath));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.err, "The print server " + socketPath + " did not answer"))
        << run.err;
}

TEST_F(StalledWaits, ASignalEndsTheWaitForTheServer)
{
    const std::string socketPath = Std("cups.sock");
    const TricklingServer server(socketPath);
    ASSERT_TRUE(server.Ok());
    for (const SignalCase& c : kSignals) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = RunProgram(VellorExecutable(), {"--print", "listing.txt"},
                                          Against(socketPath, c.signal));
        EXPECT_EQ(run.signal, c.signal) << "status " << run.status << ": " << run.err;
    }
}

// A FIFO nobody opens for reading: the program waits a while for a
// reader, then says that none came, and leaves the FIFO as it was.
TEST_F(StalledWaits, AFifoNobodyReadsIsGivenUp)
{
    ASSERT_EQ(mkfifo(Std("out.pdf").c_str(), 0644), 0);
    RunOptions options = Options(false);
    options.killAfterSeconds = kHang;
    const ProgramRun run = RunProgram(VellorExecutable(), {"--pdf", "out.pdf", "listing.txt"},
                                      options);
    EXPECT_EQ(run.signal, 0) << "killed after " << kHang << " s";
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.err, "Can't write file out.pdf: no program reads it")) << run.err;
    struct stat status;
    ASSERT_EQ(lstat(Std("out.pdf").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST_F(StalledWaits, ASignalEndsTheWaitForAReader)
{
    ASSERT_EQ(mkfifo(Std("out.pdf").c_str(), 0644), 0);
    for (const SignalCase& c : kSignals) {
        SCOPED_TRACE(c.name);
        RunOptions options = Options(false);
        options.signal = c.signal;
        options.signalAfterMs = 2500;
        options.killAfterSeconds = kHang;
        const ProgramRun run = RunProgram(VellorExecutable(),
                                          {"--pdf", "out.pdf", "listing.txt"}, options);
        EXPECT_EQ(run.signal, c.signal) << "status " << run.status << ": " << run.err;
    }
}

// A reader that opens the FIFO and then stops reading: the program gives
// up once the reader takes nothing for a while, and a signal ends the
// wait at once.
TEST_F(StalledWaits, AReaderThatStopsReadingIsGivenUp)
{
    ASSERT_EQ(mkfifo(Std("out.pdf").c_str(), 0644), 0);
    // Held open for reading, never read.
    const FileDescriptor reader(open(Std("out.pdf").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_GE(reader.Get(), 0);
    Write("long.txt", NumberedText(20000));
    RunOptions options = Options(false);
    options.killAfterSeconds = kHang;
    const ProgramRun run =
        RunProgram(VellorExecutable(), {"--pdf", "out.pdf", "long.txt"}, options);
    EXPECT_EQ(run.signal, 0) << "killed after " << kHang << " s";
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.err, "Can't write file out.pdf: no program reads it")) << run.err;
}
