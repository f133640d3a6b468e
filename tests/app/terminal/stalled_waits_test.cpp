// Waits that could last for ever end: a print server that takes the
// connection and then answers a byte now and then, a FIFO that nobody
// reads. Each ends by itself, with a message that names what did not
// answer, and Ctrl-C, a hang-up or a request to terminate ends it at once
// while it waits.
#include "app/terminal/cli_test_support.h"

#include <csignal>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/file_descriptor.h"

using namespace cli_test;

namespace {

// Runs far past every bound the program keeps; a run killed there hung.
constexpr int kHang = 120;

// A server on a Unix socket that accepts every connection and sends each
// one byte of an HTTP answer every 1.5 seconds, never finishing it.
class TricklingServer {
public:
    explicit TricklingServer(const std::string& path)
        : m_path(path), m_fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)), m_stop{-1, -1}
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        if (bind(m_fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(m_fd.Get(), 16) != 0 || pipe2(m_stop, O_CLOEXEC) != 0)
            return;
        m_thread = std::thread([this] { Serve(); });
    }
    ~TricklingServer()
    {
        if (m_thread.joinable()) {
            close(m_stop[1]);
            m_thread.join();
            close(m_stop[0]);
        }
        unlink(m_path.c_str());
    }
    bool Ok() const { return m_thread.joinable(); }

private:
    void Serve()
    {
        static const char kAnswer[] = "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n";
        std::vector<int> clients;
        std::size_t sent = 0;
        for (;;) {
            pollfd watched[2] = {{m_stop[0], POLLIN, 0}, {m_fd.Get(), POLLIN, 0}};
            if (poll(watched, 2, 1500) < 0 && errno != EINTR)
                break;
            if (watched[0].revents != 0)
                break;
            if (watched[1].revents != 0) {
                clients.push_back(accept4(m_fd.Get(), nullptr, nullptr, SOCK_CLOEXEC));
                continue;
            }
            for (const int client : clients)
                send(client, kAnswer + sent % (sizeof kAnswer - 1), 1, MSG_NOSIGNAL);
            ++sent;
        }
        for (const int client : clients)
            close(client);
    }

    std::string m_path;
    FileDescriptor m_fd;
    int m_stop[2];
    std::thread m_thread;
};

class StalledWaits : public TerminalTest {
protected:
    void SetUp() override
    {
        TerminalTest::SetUp();
        Write("listing.txt", NumberedLines(100));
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
    Write("long.txt", NumberedLines(20000));
    RunOptions options = Options(false);
    options.killAfterSeconds = kHang;
    const ProgramRun run =
        RunProgram(VellorExecutable(), {"--pdf", "out.pdf", "long.txt"}, options);
    EXPECT_EQ(run.signal, 0) << "killed after " << kHang << " s";
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.err, "Can't write file out.pdf: no program reads it")) << run.err;
}
