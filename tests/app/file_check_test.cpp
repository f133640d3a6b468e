// The one check of a named file, as the main window uses it (the file
// chooser, a drop, a file named at start-up) and as the terminal mode does:
// the same names, each use's message, and the toolkit's own report of a
// name it could not open, which only the window asks for.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <cstddef>
#include <cstring>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "app/file_check.h"
#include "support/app/program_sandbox.h"
#include "support/unprivileged_user.h"

namespace {

struct FileCheckCase {
    const char* name;
    wxString path;
    wxString window;   // the window's message; empty: accepted
    bool toolkitTold;  // the window's check made the toolkit report an open error
    wxString terminal; // the terminal's message; empty: accepted
    bool stoppedByPermissions = false;  // checked as a user whom permissions stop
};

// Runs `rules` on `path`: the message and whether the toolkit logged.
wxString Check(const wxString& path, const FileCheckRules& rules, bool& logged)
{
    LogCapture log;
    const wxString problem = FileProblem(path, rules);
    logged = !log.Messages().empty();
    return problem;
}

} // namespace

TEST(FileCheck, EachUseRefusesWhatItShouldWithItsOwnWords)
{
    ProgramSandbox sandbox(false);
    const wxString dir = sandbox.WorkDir();
    const auto path = [&sandbox](const char* name) { return sandbox.Path(name); };
    sandbox.WriteFile("plain.txt", "text\n");
    sandbox.WriteFile("a*b.txt", "text\n");
    sandbox.WriteFile("empty.txt", "");
    sandbox.WriteFile("e[1].txt", "");
    ASSERT_EQ(mkfifo(path("fifo").fn_str(), 0600), 0);
    ASSERT_EQ(symlink("nowhere.txt", path("dangling").fn_str()), 0);
    ASSERT_EQ(symlink("plain.txt", path("link").fn_str()), 0);
    ASSERT_EQ(symlink("loop", path("loop").fn_str()), 0);
    const wxString notDisk = " is not a disk file";

    std::vector<FileCheckCase> cases = {
        {"missing", path("missing.txt"), "Can't find file " + path("missing.txt"), true,
         "Can't find file " + path("missing.txt")},
        {"dangling link", path("dangling"), "Can't find file " + path("dangling"), true,
         "Can't find file " + path("dangling")},
        {"below a file", path("plain.txt/x"), "Can't find file " + path("plain.txt/x"), true,
         "Can't find file " + path("plain.txt/x")},
        {"link loop", path("loop"), "Can't find file " + path("loop"), true,
         "Can't open file " + path("loop") + ": Too many levels of symbolic links"},
        {"folder", dir, "Can't find file " + dir, false, "File " + dir + notDisk},
        {"fifo", path("fifo"), "File " + path("fifo") + notDisk, false,
         "File " + path("fifo") + notDisk},
        {"device", "/dev/null", "File /dev/null" + notDisk, false, "File /dev/null" + notDisk},
        {"empty", path("empty.txt"), "", false, "File " + path("empty.txt") + " is empty"},
        {"made as read", "/proc/self/status", "", false,
         "File /proc/self/status gives no size (its content is made as it is read): print a "
         "copy of it"},
        {"wildcard", path("a*b.txt"), "No Wildcards allowed", false, ""},
        {"empty, wildcard", path("e[1].txt"), "No Wildcards allowed", false,
         "File " + path("e[1].txt") + " is empty"},
        {"missing, wildcard", path("a?c.txt"), "Can't find file " + path("a?c.txt"), true,
         "Can't find file " + path("a?c.txt")},
        {"plain", path("plain.txt"), "", false, ""},
        {"link to a file", path("link"), "", false, ""},
    };
    // The system lets root read and search everything: these are checked
    // as a user whom permissions stop, who may reach the sandbox.
    sandbox.OpenToOthers();
    sandbox.WriteFile("locked.txt", "text\n");
    ASSERT_EQ(chmod(path("locked.txt").fn_str(), 0), 0);
    ASSERT_EQ(mkdir(path("shut").fn_str(), 0700), 0);
    sandbox.WriteFile("shut/in.txt", "text\n");
    ASSERT_EQ(chmod(path("shut").fn_str(), 0), 0);
    // The terminal leaves a file it cannot read to the engine, which
    // says so when it opens it.
    cases.push_back({"unreadable", path("locked.txt"), "File " + path("locked.txt") + notDisk,
                     true, "", true});
    cases.push_back({"in a shut folder", path("shut/in.txt"),
                     "Can't find file " + path("shut/in.txt"), true,
                     "Can't open file " + path("shut/in.txt") + ": Permission denied", true});
    if (geteuid() == 0) {
        // Another user's link needs root to be made.
        // In a folder everyone may write, with the sticky bit, another
        // user's link is not followed (as the system's own rule for such
        // folders refuses it, whatever the system is set to); the user's
        // own link there is.
        ASSERT_EQ(mkdir(path("shared").fn_str(), 01777), 0);
        ASSERT_EQ(chmod(path("shared").fn_str(), 01777), 0);
        ASSERT_EQ(symlink("../plain.txt", path("shared/theirs").fn_str()), 0);
        ASSERT_EQ(lchown(path("shared/theirs").fn_str(), 65534, 65534), 0);
        ASSERT_EQ(symlink("../plain.txt", path("shared/mine").fn_str()), 0);
        cases.push_back({"another user's link in a shared folder", path("shared/theirs"),
                         "Can't find file " + path("shared/theirs"), true,
                         "Can't open file " + path("shared/theirs") + ": Permission denied"});
        cases.push_back({"the user's own link there", path("shared/mine"), "", false, ""});
    }

    for (const FileCheckCase& c : cases) {
        const auto check = [&c] {
            bool logged = false;
            EXPECT_EQ(Check(c.path, kWindowFileRules, logged).ToStdString(),
                      c.window.ToStdString())
                << c.name;
            EXPECT_EQ(logged, c.toolkitTold) << c.name << " (window)";
            EXPECT_EQ(Check(c.path, kTerminalFileRules, logged).ToStdString(),
                      c.terminal.ToStdString())
                << c.name;
            EXPECT_FALSE(logged) << c.name << " (terminal)";
        };
        if (c.stoppedByPermissions)
            RunAsUnprivilegedUser(check);
        else
            check();
    }
    chmod(path("shut").fn_str(), 0700); // so that the sandbox can be removed
}

// Makes every openat of the calling thread wait until the returned
// listener lets it go on (seccomp's notice to user space); -1 when the
// system does not allow it.
int HoldEachOpenOfThisThread()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return int(syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER,
                       &program));
}

// A FIFO put at the name between the look at it and the open: what the
// check opens is the file it looked at, never a FIFO it would have to wait
// on for a writer (for good, with none). The check runs in a thread whose
// every open waits until the FIFO has been put at the name; a reader of
// the FIFO, had the check opened it, is let go (and counted) by a writer.
TEST(FileCheck, AFifoPutAtTheNameBeforeAnyOpenIsNeverOpened)
{
    ProgramSandbox sandbox(false);
    sandbox.WriteFile("plain.txt", "text\n");
    const std::string fifo(sandbox.Path("pipe").fn_str());
    const std::string spare(sandbox.Path("spare").fn_str());
    const wxString name = sandbox.Path("printed.txt");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(link(sandbox.Path("plain.txt").fn_str(), name.fn_str()), 0);

    std::atomic<int> listener{-2};
    std::atomic<bool> done{false};
    wxString problem;
    std::thread checker([&] {
        listener = HoldEachOpenOfThisThread();
        if (listener >= 0)
            problem = FileProblem(name, kWindowFileRules);
        done = true;
    });
    while (listener == -2)
        std::this_thread::yield();
    ASSERT_GE(listener.load(), 0) << "seccomp notices are not allowed here: " << strerror(errno);
    int readers = 0;
    while (!done) {
        pollfd wanted = {listener, POLLIN, 0};
        if (poll(&wanted, 1, 10) == 1) {
            seccomp_notif notice = {};
            if (ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &notice) == 0) {
                if (link(fifo.c_str(), spare.c_str()) == 0)
                    rename(spare.c_str(), name.fn_str());
                seccomp_notif_resp answer = {};
                answer.id = notice.id;
                answer.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
                ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &answer);
            }
        }
        const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) {
            ++readers;
            close(writer);
        }
    }
    checker.join();
    close(listener);
    EXPECT_EQ(readers, 0) << "the check opened the FIFO and waited for a writer";
    EXPECT_EQ(problem, "File " + name + " is not a disk file");
}
