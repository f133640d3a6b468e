// The one check of a named file, as the main window uses it (the file
// chooser, a drop, a file named at start-up) and as the terminal mode does:
// the same names, each use's message, and the toolkit's own report of a
// name it could not open, which only the window asks for.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/file_check.h"
#include "support/app/program_sandbox.h"

namespace {

struct FileCheckCase {
    const char* name;
    wxString path;
    wxString window;   // the window's message; empty: accepted
    bool toolkitTold;  // the window's check made the toolkit report an open error
    wxString terminal; // the terminal's message; empty: accepted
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
    // The system lets root read and search everything.
    if (geteuid() != 0) {
        sandbox.WriteFile("locked.txt", "text\n");
        ASSERT_EQ(chmod(path("locked.txt").fn_str(), 0), 0);
        ASSERT_EQ(mkdir(path("shut").fn_str(), 0700), 0);
        sandbox.WriteFile("shut/in.txt", "text\n");
        ASSERT_EQ(chmod(path("shut").fn_str(), 0), 0);
        // The terminal leaves a file it cannot read to the engine, which
        // says so when it opens it.
        cases.push_back({"unreadable", path("locked.txt"), "File " + path("locked.txt") + notDisk,
                         true, ""});
        cases.push_back({"in a shut folder", path("shut/in.txt"),
                         "Can't find file " + path("shut/in.txt"), true,
                         "Can't open file " + path("shut/in.txt") + ": Permission denied"});
    }

    for (const FileCheckCase& c : cases) {
        bool logged = false;
        EXPECT_EQ(Check(c.path, kWindowFileRules, logged).ToStdString(), c.window.ToStdString())
            << c.name;
        EXPECT_EQ(logged, c.toolkitTold) << c.name << " (window)";
        EXPECT_EQ(Check(c.path, kTerminalFileRules, logged).ToStdString(), c.terminal.ToStdString())
            << c.name;
        EXPECT_FALSE(logged) << c.name << " (terminal)";
    }
    if (geteuid() != 0)
        chmod(path("shut").fn_str(), 0700); // so that the sandbox can be removed
}

// A FIFO put at the name between the look at it and the open: what the
// check opens is the file it looked at, never a FIFO it would have to wait
// on for a writer (for good, with none). The name flips between a text and
// a FIFO while both uses check it; a reader of the FIFO, had there been
// one, is let go (and counted) by the next writer that opens it.
TEST(FileCheck, AFifoSwappedInAfterTheLookIsNeverOpened)
{
    ProgramSandbox sandbox(false);
    sandbox.WriteFile("plain.txt", "text\n");
    const std::string plain(sandbox.Path("plain.txt").fn_str());
    const std::string fifo(sandbox.Path("pipe").fn_str());
    const std::string spare(sandbox.Path("spare").fn_str());
    const wxString name = sandbox.Path("printed.txt");
    const std::string named(name.fn_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(link(plain.c_str(), named.c_str()), 0);

    std::atomic<bool> done{false};
    std::atomic<int> readers{0};
    std::thread swapper([&] {
        while (!done) {
            for (const std::string& next : {fifo, plain}) {
                if (link(next.c_str(), spare.c_str()) == 0)
                    rename(spare.c_str(), named.c_str());
            }
            const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
                ++readers;
                close(writer);
            }
        }
    });
    {
        LogCapture quiet;
        for (int i = 0; i < 4000; ++i)
            FileProblem(name, i % 2 == 0 ? kWindowFileRules : kTerminalFileRules);
    }
    done = true;
    swapper.join();
    EXPECT_EQ(readers.load(), 0) << "the check opened the FIFO and waited for a writer";
}
