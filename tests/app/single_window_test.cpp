// One window for the user: a start with a file while the window is open
// hands the file to that window and ends; a socket left behind or put in
// the window's place neither hangs nor crashes a start.
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/ipc.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include "app/instance_link.h"
#include "app/my_app.h"
#include "app/my_dialog.h"
#include "platform/file_descriptor.h"
#include "platform/instance_socket.h"
#include "platform/private_cups.h"
#include "support/app/dialog_controls.h"
#include "support/app/modal_expectations.h"
#include "support/app/program_sandbox.h"
#include "support/app/started_process.h"
#include "support/trickling_server.h"
#include "support/unprivileged_user.h"

namespace {

// Starts the built program in `workDir` with `args`, without waiting for
// it; it has this process's HOME and display.
pid_t StartVellor(const wxString& workDir, const std::vector<std::string>& args)
{
    return StartProcess(VELLOR_BINARY_DIR "/vellor", args, workDir);
}

// Whether a socket file is at `path` (wxFileExists sees regular files only).
bool SocketAt(const wxString& path)
{
    struct stat status;
    return lstat(path.fn_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

// A program started by a test, ended by the test however the test ends.
class StartedProgram {
public:
    explicit StartedProgram(pid_t pid) : m_pid(pid) {}
    ~StartedProgram()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid;
};

// A Unix socket bound at `path`; listening when asked, never accepting.
class PlantedSocket {
public:
    PlantedSocket(const wxString& path, bool listening)
        : m_fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string where(path.fn_str());
        where.copy(address.sun_path, sizeof address.sun_path - 1);
        unlink(where.c_str());
        m_bound = bind(m_fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                  (!listening || listen(m_fd.Get(), 4) == 0);
    }
    bool Bound() const { return m_bound; }

private:
    FileDescriptor m_fd;
    bool m_bound = false;
};

// A socket file left by an instance that crashed: bound, then closed
// without being removed.
bool LeaveStaleSocket(const wxString& path)
{
    return PlantedSocket(path, false).Bound() && SocketAt(path);
}


// A client of the window's socket that says what it is told to and then
// listens: whether the window closed the connection, while the window runs,
// within ten seconds.
class RawClient {
public:
    explicit RawClient(const wxString& path)
        : m_fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::string(path.fn_str()).copy(address.sun_path, sizeof address.sun_path - 1);
        m_connected =
            connect(m_fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    bool Connected() const { return m_connected; }

    // Sends what fits without waiting; the window may close before all of it.
    void Send(const std::string& bytes)
    {
        std::size_t sent = 0;
        for (int i = 0; i < 200 && sent < bytes.size(); ++i) {
            const ssize_t n = send(m_fd.Get(), bytes.data() + sent, bytes.size() - sent,
                                   MSG_NOSIGNAL);
            if (n > 0)
                sent += std::size_t(n);
            else if (errno != EAGAIN)
                return;
            wxYield();
            wxMilliSleep(5);
        }
    }

    bool ClosedByWindow()
    {
        char buffer[4096];
        for (int i = 0; i < 1000; ++i) {
            const ssize_t n = recv(m_fd.Get(), buffer, sizeof buffer, 0);
            if (n == 0 || (n < 0 && errno != EAGAIN))
                return true;
            wxYield();
            wxMilliSleep(10);
        }
        return false;
    }

private:
    FileDescriptor m_fd;
    bool m_connected = false;
};

// The resident memory of this process, in kB.
long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// Bytes as a program of the toolkit's IPC sends them: the code of a
// message, then each string as its length (4 bytes, least significant
// first) and its bytes.
std::string IpcString(const std::string& text)
{
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(char((text.size() >> shift) & 0xff));
    return bytes + text;
}

// Hands `file` over from a start in the sandbox's folder; its exit status.
int HandOverFrom(const ProgramSandbox& sandbox, const std::string& file)
{
    return RunWindowUntilEnded(StartVellor(sandbox.WorkDir(), {file}));
}

// While it lives, $XDG_RUNTIME_DIR is a folder of the test's own.
class RuntimeFolder {
public:
    explicit RuntimeFolder(const wxString& path) : m_path(path)
    {
        const char* former = std::getenv("XDG_RUNTIME_DIR");
        m_had = former != nullptr;
        if (m_had)
            m_former = former;
        mkdir(path.fn_str(), 0700);
        setenv("XDG_RUNTIME_DIR", path.fn_str(), 1);
    }
    ~RuntimeFolder()
    {
        if (m_had)
            setenv("XDG_RUNTIME_DIR", m_former.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

private:
    wxString m_path;
    bool m_had = false;
    std::string m_former;
};

} // namespace

// The window takes the file as if chosen there; the second start ends with
// status 0, opens no window, and leaves the settings file alone. Also when
// a crashed instance left its socket behind before the window started.
TEST(SingleWindow, AStartWithAFileHandsItToTheOpenWindow)
{
    for (const bool staleSocketFirst : {false, true}) {
        SCOPED_TRACE(staleSocketFirst ? "a stale socket was there" : "no socket was there");
        ProgramSandbox sandbox;
        const wxString socketPath = InstanceSocketPath();
        ASSERT_FALSE(socketPath.empty());
        if (staleSocketFirst) {
            ASSERT_TRUE(LeaveStaleSocket(socketPath));
        }
        ASSERT_TRUE(StartProgram());
        ASSERT_NE(TheApp().m_fileServer, nullptr) << "the window listens";
        sandbox.WriteFile("listing.txt", "text\n");
        const std::string ini = sandbox.ReadFile("vellor.ini");

        // From the same folder, by a relative name, as from a terminal.
        const pid_t second = StartVellor(sandbox.WorkDir(), {"listing.txt"});
        ASSERT_GT(second, 0);
        EXPECT_EQ(RunWindowUntilEnded(second), 0);
        for (int i = 0; i < 100 && MainDialog().m_fileName.empty(); ++i) {
            wxYield();
            wxMilliSleep(10);
        }
        const wxString path = sandbox.Path("listing.txt");
        EXPECT_EQ(MainDialog().m_fileName, path);
        EXPECT_EQ(ControlText(MainDialog(), "XRCID_FILENAME"), path);
        EXPECT_TRUE(Enabled("XRCID_PRINT"));
        EXPECT_TRUE(Enabled("XRCID_PREVIEW"));
        EXPECT_EQ(wxTopLevelWindows.size(), 1u) << "the main dialog alone, and no message";
        EXPECT_EQ(sandbox.ReadFile("vellor.ini"), ini) << "the second start wrote no settings";
        EndProgram();
        EXPECT_FALSE(SocketAt(socketPath)) << "the window's socket goes with it";
    }
}

// A file the window refuses is refused there, with the file chooser's
// message over the window; the second start has done its part.
TEST(SingleWindow, AHandedFileIsCheckedAsTheFileChooserChecksIt)
{
    ProgramSandbox sandbox;
    ASSERT_TRUE(StartProgram());
    const pid_t second = StartVellor(sandbox.WorkDir(), {"missing.txt"});
    ASSERT_GT(second, 0);
    int status = -1;
    wxTEST_DIALOG(status = RunWindowUntilEnded(second),
                  ExpectMessage("Can't find file " + sandbox.Path("missing.txt"), "Error",
                                wxOK | wxICON_INFORMATION));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(MainDialog().m_fileName.empty());
    EXPECT_FALSE(Enabled("XRCID_PRINT"));
}

// A first instance in its own process whose socket was replaced: by one
// that accepts and never answers, or by something that is no socket. A
// start with a file then ends, in a few seconds, with the message of a
// second start; it neither hangs nor crashes.
TEST(SingleWindow, ASocketThatIsNotTheWindowsEndsTheStartWithTheMessage)
{
    struct Case {
        const char* name;
        bool socket;
    };
    for (const Case& c : {Case{"a socket that never answers", true},
                          Case{"a plain file", false}}) {
        SCOPED_TRACE(c.name);
        ProgramSandbox sandbox;
        ProgramSandbox firstPlace;   // the first instance's folder; the same home
        const wxString home = sandbox.Home();
        setenv("HOME", home.fn_str(), 1);
        const StartedProgram first(StartVellor(firstPlace.WorkDir(), {}));
        ASSERT_GT(first.Pid(), 0);
        for (int i = 0; i < 200 && !firstPlace.Exists("vellor.ini"); ++i)
            wxMilliSleep(50);
        ASSERT_TRUE(firstPlace.Exists("vellor.ini")) << "the first instance did not start";
        wxSetWorkingDirectory(sandbox.WorkDir());
        sandbox.WriteFile("listing.txt", "text\n");

        // It listens once its window is up, a little after the file exists.
        const wxString socketPath = InstanceSocketPath();
        for (int i = 0; i < 200 && !SocketAt(socketPath); ++i)
            wxMilliSleep(50);
        ASSERT_TRUE(SocketAt(socketPath)) << "the first instance listens";
        std::unique_ptr<PlantedSocket> planted;
        if (c.socket) {
            planted = std::make_unique<PlantedSocket>(socketPath, true);
            ASSERT_TRUE(planted->Bound());
        } else {
            ASSERT_EQ(unlink(socketPath.fn_str()), 0);
            std::ofstream(std::string(socketPath.fn_str())) << "not a socket\n";
            ASSERT_TRUE(wxFileExists(socketPath));
        }

        LogCapture log;
        TheApp().SetStartFile("listing.txt");
        EXPECT_FALSE(StartProgram());
        TheApp().SetStartFile(std::string());
        EXPECT_TRUE(log.Contains("Another program instance is already running, aborting."));
        EXPECT_TRUE(wxTopLevelWindows.empty());
        EXPECT_FALSE(sandbox.Exists("vellor.ini"));

        int status = 0;
        EXPECT_EQ(waitpid(first.Pid(), &status, WNOHANG), 0) << "the first instance goes on running";
        planted.reset();
        unlink(socketPath.fn_str());
        EndProgram();
    }
}

// A second start without a file, while the window is open, brings the
// window to the user and ends with status 0, without a message of its own.
TEST(SingleWindow, AStartWithoutAFileBringsTheOpenWindowBack)
{
    ProgramSandbox sandbox;
    ASSERT_TRUE(StartProgram());
    const std::string ini = sandbox.ReadFile("vellor.ini");
    EXPECT_EQ(RunWindowUntilEnded(StartVellor(sandbox.WorkDir(), {})), 0);
    EXPECT_EQ(wxTopLevelWindows.size(), 1u) << "the main dialog alone, and no message";
    EXPECT_TRUE(MainDialog().m_fileName.empty());
    EXPECT_EQ(sandbox.ReadFile("vellor.ini"), ini) << "the second start wrote no settings";
}

// Whatever a program of the user's sends on the window's socket, the window
// neither grows, nor shows a box, nor takes a file from it: it closes the
// connection and goes on taking files from later starts.
TEST(SingleWindow, TheWindowDropsWhatIsNotAHandOver)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::string connect = std::string(1, char(10)) + IpcString("open file");
    const Case cases[] = {
        {"a length field of 4 GB", std::string(1, char(10)) + "\xff\xff\xff\xff" + "open"},
        {"an execute message",
         connect + std::string(1, char(1)) + std::string(1, char(17)) + IpcString("x")},
        {"a name of a megabyte", std::string(1 << 20, 'a')},
        {"a message of no known kind", "print\n/etc/passwd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramSandbox sandbox;
        ASSERT_TRUE(StartProgram());
        const long residentBefore = ResidentKilobytes();
        RawClient client(InstanceSocketPath());
        ASSERT_TRUE(client.Connected());
        client.Send(c.bytes);
        EXPECT_TRUE(client.ClosedByWindow());
        for (int i = 0; i < 50; ++i) {
            wxYield();
            wxMilliSleep(10);
        }
        EXPECT_LT(ResidentKilobytes() - residentBefore, 64 * 1024) << "kB more than before";
        EXPECT_EQ(wxTopLevelWindows.size(), 1u) << "the main dialog alone, and no message";
        EXPECT_TRUE(MainDialog().m_fileName.empty());

        sandbox.WriteFile("listing.txt", "text\n");
        EXPECT_EQ(HandOverFrom(sandbox, "listing.txt"), 0);
        for (int i = 0; i < 100 && MainDialog().m_fileName.empty(); ++i) {
            wxYield();
            wxMilliSleep(10);
        }
        EXPECT_EQ(MainDialog().m_fileName, sandbox.Path("listing.txt"));
        EndProgram();
    }
}

// Connections that say nothing, however many, neither keep the window busy
// nor keep a later start from handing its file over.
TEST(SingleWindow, SilentConnectionsDoNotHoldTheHandOver)
{
    ProgramSandbox sandbox;
    ASSERT_TRUE(StartProgram());
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 300; ++i) {
        held.push_back(std::make_unique<RawClient>(InstanceSocketPath()));
        wxYield();
    }
    sandbox.WriteFile("listing.txt", "text\n");
    EXPECT_EQ(HandOverFrom(sandbox, "listing.txt"), 0);
    for (int i = 0; i < 100 && MainDialog().m_fileName.empty(); ++i) {
        wxYield();
        wxMilliSleep(10);
    }
    EXPECT_EQ(MainDialog().m_fileName, sandbox.Path("listing.txt"));
    EXPECT_EQ(wxTopLevelWindows.size(), 1u);
}

// A program of another user that reaches the socket (its folder opened to
// others) cannot hand the window a file.
TEST(SingleWindow, AnotherUsersHandOverIsDropped)
{
    ASSERT_EQ(getuid(), 0u) << "the test becomes another user, which needs root";
    ProgramSandbox sandbox;
    const RuntimeFolder runtime(sandbox.Path("runtime"));
    ASSERT_TRUE(StartProgram());
    const wxString socketPath = InstanceSocketPath();
    ASSERT_TRUE(socketPath.StartsWith(sandbox.Path("runtime")));
    sandbox.WriteFile("listing.txt", "text\n");
    ASSERT_EQ(chmod(sandbox.Path("runtime").fn_str(), 0755), 0);
    ASSERT_EQ(chmod(socketPath.fn_str(), 0777), 0);
    sandbox.OpenToOthers();
    chmod(sandbox.Path("listing.txt").fn_str(), 0644);

    const pid_t other = fork();
    if (other == 0) {
        if (!BecomeUnprivilegedUser())
            _exit(3);
        // Its own client, which does not ask who serves the socket.
        InstanceMessage message;
        message.kind = InstanceMessage::Kind::Open;
        message.file = std::string(sandbox.Path("listing.txt").fn_str());
        const std::string bytes = EncodeInstanceMessage(message);
        const FileDescriptor fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::string(socketPath.fn_str()).copy(address.sun_path, sizeof address.sun_path - 1);
        if (connect(fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            _exit(2);
        // The window may drop the connection before the message is through:
        // that is a refusal too.
        signal(SIGPIPE, SIG_IGN);
        if (!WriteAll(fd.Get(), bytes.data(), bytes.size()) || shutdown(fd.Get(), SHUT_WR) != 0)
            _exit(1);
        char answer[16] = {};
        const ssize_t got = read(fd.Get(), answer, sizeof answer - 1);
        _exit(got > 0 && std::string(answer) == kInstanceTaken ? 0 : 1);
    }
    ASSERT_GT(other, 0);
    EXPECT_EQ(RunWindowUntilEnded(other), 1) << "the window took another user's file";
    for (int i = 0; i < 50; ++i) {
        wxYield();
        wxMilliSleep(10);
    }
    EXPECT_TRUE(MainDialog().m_fileName.empty());
    EXPECT_EQ(wxTopLevelWindows.size(), 1u);
}

// Where the folder for the socket belongs to someone else, the window says
// that files of later starts cannot reach it, and a later start says why it
// could not hand its file over.
TEST(SingleWindow, AFolderOfAnotherUserIsTold)
{
    ASSERT_EQ(getuid(), 0u) << "the folder is given to another user, which needs root";
    ProgramSandbox sandbox;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string formerRuntime = runtime != nullptr ? runtime : "";
    const char* temporary = std::getenv("TMPDIR");
    const std::string formerTemporary = temporary != nullptr ? temporary : "";
    unsetenv("XDG_RUNTIME_DIR");
    setenv("TMPDIR", sandbox.WorkDir().fn_str(), 1);
    const std::string taken = std::string(sandbox.WorkDir().fn_str()) + "/vellor-" +
                              std::to_string(getuid());
    ASSERT_EQ(mkdir(taken.c_str(), 0777), 0);
    ASSERT_EQ(lchown(taken.c_str(), kUnprivilegedUser, kUnprivilegedGroup), 0);

    {
        LogCapture log;
        ASSERT_TRUE(StartProgram());
        EXPECT_EQ(TheApp().m_fileServer, nullptr);
        EXPECT_TRUE(log.Contains("Files named at a later start cannot reach this window: " +
                                 taken + " is not a private folder of yours"));
        EndProgram();
    }
    if (!formerRuntime.empty())
        setenv("XDG_RUNTIME_DIR", formerRuntime.c_str(), 1);
    if (formerTemporary.empty())
        unsetenv("TMPDIR");
    else
        setenv("TMPDIR", formerTemporary.c_str(), 1);
}

// A print server that takes the connection and then sends a byte now and
// then keeps the window from coming up only for a bounded time: the window
// is up and takes later starts.
TEST(SingleWindow, TheWindowComesUpUnderAServerThatDoesNotAnswer)
{
    ProgramSandbox sandbox;
    const std::string server = std::string(sandbox.WorkDir().fn_str()) + "/cups.sock";
    const TricklingServer trickling(server);
    ASSERT_TRUE(trickling.Ok());
    pid_t started = -1;
    {
        const private_cups::ScopedServer through(server);
        started = StartVellor(sandbox.WorkDir(), {});
    }
    const StartedProgram window(started);
    ASSERT_GT(window.Pid(), 0);
    const wxString socketPath = InstanceSocketPath();
    // Far past the bounds of the server's exchanges.
    for (int i = 0; i < 1200 && !SocketAt(socketPath); ++i)
        wxMilliSleep(50);
    EXPECT_TRUE(SocketAt(socketPath)) << "the window did not come up in a minute";
    int status = 0;
    EXPECT_EQ(waitpid(window.Pid(), &status, WNOHANG), 0) << "the window ended";
}
