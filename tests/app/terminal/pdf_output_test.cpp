// Where vellor --pdf writes, and what it never destroys: the file it prints,
// a file that is not a PDF (unless --force), a device, a FIFO or a symbolic
// link at OUT, the permissions of a file replaced; no leftover when it is
// killed; no binary on a terminal; links to the file printed and to OUT
// followed by one rule. And text it cannot draw as it is (a
// name that is not UTF-8, a date out of any calendar's range) never makes
// blank sheets.
#include "app/terminal/cli_test_support.h"
#include "support/folder_names.h"
#include "support/sanitizer_build.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace cli_test;

namespace {

class PdfOutput : public TerminalTest {
protected:
    void SetUp() override
    {
        TerminalTest::SetUp();
        Write("notes.txt", NumberedText(30));
        m_text = ReadAll(Path("notes.txt"));
    }

    // The text file is exactly as it was written.
    void ExpectTextKept() const { EXPECT_EQ(ReadAll(Path("notes.txt")), m_text); }

    std::string m_text;
};

bool IsPdf(const std::string& bytes)
{
    return bytes.compare(0, 5, "%PDF-") == 0 && bytes.find("%%EOF") != std::string::npos;
}

mode_t ModeOf(const std::string& path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0 ? status.st_mode : 0;
}

// The umask of this process for as long as the object lives; a program
// started meanwhile inherits it.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_saved(umask(mask)) {}
    ~ScopedUmask() { umask(m_saved); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_saved;
};

// Someone else: the usual unprivileged user.
const uid_t kOther = 65534;

// The program run as that user, with no group of root's.
ProgramRun AsOtherUser(const std::vector<std::string>& args, const RunOptions& options)
{
    std::vector<std::string> all = {"--reuid=65534", "--regid=65534", "--clear-groups",
                                    VellorExecutable()};
    all.insert(all.end(), args.begin(), args.end());
    return RunProgram("/usr/bin/setpriv", all, options);
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> args;  // "@" stands for the folder's path
    const char* said;               // standard error
};

} // namespace

// The PDF never takes the place of the file it prints, however OUT names
// it, nor of a file that is not a PDF; the text is kept byte for byte.
TEST_F(PdfOutput, NeverReplacesTheFilePrintedNorAText)
{
    ASSERT_EQ(symlink("notes.txt", Std("link.pdf").c_str()), 0);
    ASSERT_EQ(link(Std("notes.txt").c_str(), Std("hard.txt").c_str()), 0);
    Write("other.txt", "a text of its own\n");
    const RefusalCase cases[] = {
        {"the same name", {"--pdf", "notes.txt", "notes.txt"},
         "vellor: Can't write file notes.txt: it is the file to print\n"},
        {"another name of it", {"--pdf", "./notes.txt", "@/notes.txt"},
         "vellor: Can't write file ./notes.txt: it is the file to print\n"},
        {"a symbolic link to it", {"--pdf", "link.pdf", "notes.txt"},
         "vellor: Can't write file link.pdf: it is the file to print\n"},
        {"a hard link to it", {"--pdf", "hard.txt", "notes.txt"},
         "vellor: Can't write file hard.txt: it is the file to print\n"},
        {"even with --force", {"--pdf", "notes.txt", "--force", "notes.txt"},
         "vellor: Can't write file notes.txt: it is the file to print\n"},
        {"a text that is not printed", {"--pdf", "other.txt", "notes.txt"},
         "vellor: Can't write file other.txt: it is not a PDF (--force replaces it)\n"},
    };
    const std::string folder = std::string(m_dir.Path().utf8_str());
    const std::set<wxString> before = Listing();
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        for (std::string& arg : args)
            arg = std::regex_replace(arg, std::regex("@"), folder);
        const ProgramRun run = Vellor(args, false);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.said);
        ExpectTextKept();
        EXPECT_EQ(ReadAll(Path("other.txt")), "a text of its own\n");
        EXPECT_EQ(Listing(), before);
    }
    EXPECT_TRUE(S_ISLNK(ModeOf(Std("link.pdf"))));
}

TEST_F(PdfOutput, ForceReplacesAFileThatIsNotAPdf)
{
    Write("other.txt", "a text of its own\n");
    const ProgramRun run = Vellor({"--pdf", "other.txt", "--force", "notes.txt"}, false);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(IsPdf(ReadAll(Path("other.txt"))));
    ExpectTextKept();
    // An empty file holds nothing to lose, and a PDF is what --pdf writes.
    for (const char* former : {"", "%PDF-1.4 an older PDF"}) {
        Write("out.pdf", former);
        const ProgramRun again = Vellor({"--pdf", "out.pdf", "notes.txt"}, false);
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_TRUE(IsPdf(ReadAll(Path("out.pdf")))) << former;
    }
    const ProgramRun alone = Vellor({"--force", "notes.txt"}, false);
    EXPECT_EQ(alone.status, 2);
    EXPECT_TRUE(Contains(alone.err, "vellor: option '--force' needs '--pdf'\n")) << alone.err;
    const ProgramRun help = Vellor({"--help"}, false);
    EXPECT_TRUE(Contains(help.out, "--force")) << help.out;
}

// A device at OUT is written into, as a shell's redirection writes, and
// stays the device it was (as root, /dev/null would otherwise become a
// regular file). A node of its own stands for /dev/null here.
TEST_F(PdfOutput, ADeviceIsWrittenIntoNotReplaced)
{
    if (mknod(Std("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "no right to make a device node (not root)";
    const ProgramRun run = Vellor({"--pdf", "null", "notes.txt"}, false);
    EXPECT_EQ(run.status, 0) << run.err;
    const mode_t mode = ModeOf(Std("null"));
    EXPECT_TRUE(S_ISCHR(mode)) << std::oct << mode;
    EXPECT_EQ(Listing(), std::set<wxString>({"home", "notes.txt", "null"}));
}

// A FIFO at OUT: its reader receives the whole PDF, and the FIFO stays.
TEST_F(PdfOutput, AFifoIsWrittenIntoNotReplaced)
{
    ASSERT_EQ(mkfifo(Std("pipe.pdf").c_str(), 0600), 0);
    // Opened before the program starts, so its open for writing finds a
    // reader; read meanwhile, so its writes never wait on a full pipe.
    const int reader = open(Std("pipe.pdf").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    std::atomic<bool> finished{false};
    std::string received;
    std::thread reading([&] {
        char buffer[65536];
        for (;;) {
            pollfd wanted = {reader, POLLIN, 0};
            poll(&wanted, 1, 100);
            const ssize_t got = read(reader, buffer, sizeof buffer);
            if (got > 0)
                received.append(buffer, std::size_t(got));
            else if (finished && (got == 0 || errno != EINTR))
                return;
        }
    });
    const ProgramRun run = Vellor({"--pdf", "pipe.pdf", "notes.txt"}, false);
    finished = true;
    reading.join();
    close(reader);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(S_ISFIFO(ModeOf(Std("pipe.pdf"))));
    ASSERT_TRUE(IsPdf(received)) << received.size() << " bytes";
    Write("received.pdf", received);
    EXPECT_TRUE(Contains(PagesText(Path("received.pdf")).front(), "Row00030 text"));
}

// A symbolic link at OUT is followed: the PDF it names (in another folder)
// is replaced with its permissions, the link stays, and nothing else is
// left in either folder.
TEST_F(PdfOutput, ALinkAtTheOutputIsFollowed)
{
    wxMkdir(Path("elsewhere"));
    Write("elsewhere/target.pdf", "%PDF-1.4 the former PDF");
    ASSERT_EQ(chmod(Std("elsewhere/target.pdf").c_str(), 0600), 0);
    ASSERT_EQ(symlink("elsewhere/target.pdf", Std("link.pdf").c_str()), 0);
    // A link to a file yet to be made makes that file.
    ASSERT_EQ(symlink("elsewhere/new.pdf", Std("dangling.pdf").c_str()), 0);
    ScopedUmask mask(022);
    for (const char* out : {"link.pdf", "dangling.pdf"}) {
        const ProgramRun run = Vellor({"--pdf", out, "notes.txt"}, false);
        EXPECT_EQ(run.status, 0) << out << ": " << run.err;
        EXPECT_TRUE(S_ISLNK(ModeOf(Std(out)))) << out;
    }
    EXPECT_TRUE(IsPdf(ReadAll(Path("elsewhere/target.pdf"))));
    EXPECT_EQ(ModeOf(Std("elsewhere/target.pdf")) & 07777, 0600u);
    EXPECT_TRUE(IsPdf(ReadAll(Path("elsewhere/new.pdf"))));
    EXPECT_EQ(ModeOf(Std("elsewhere/new.pdf")) & 07777, 0644u);
    EXPECT_EQ(NamesIn(Std("elsewhere")), std::vector<std::string>({"new.pdf", "target.pdf"}));
    EXPECT_EQ(Listing(), std::set<wxString>({"dangling.pdf", "elsewhere", "home", "link.pdf",
                                             "notes.txt"}));
}

// A PDF replaced keeps its permissions; a new one gets those the user's
// mask leaves.
TEST_F(PdfOutput, PermissionsAreKeptOrComeFromTheUmask)
{
    static const struct {
        mode_t mask;
        int existing;  // -1: no file there
        mode_t expected;
    } cases[] = {
        {022, -1, 0644}, {077, -1, 0600}, {002, -1, 0664},
        {022, 0600, 0600}, {077, 0644, 0644},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mask) + ", " + std::to_string(c.existing));
        unlink(Std("out.pdf").c_str());
        if (c.existing >= 0) {
            Write("out.pdf", "%PDF-1.4 former");
            ASSERT_EQ(chmod(Std("out.pdf").c_str(), mode_t(c.existing)), 0);
        }
        ScopedUmask mask(c.mask);
        const ProgramRun run = Vellor({"--pdf", "out.pdf", "notes.txt"}, false);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(ModeOf(Std("out.pdf")) & 07777, c.expected);
        EXPECT_TRUE(IsPdf(ReadAll(Path("out.pdf"))));
    }
}

// Killed while it writes the PDF, the program leaves nothing: no partial
// PDF, neither beside OUT nor in the temporary folder.
TEST_F(PdfOutput, AKillLeavesNothingBehind)
{
    std::string many;
    const std::string block = NumberedText(2000);
    for (int i = 0; i < 100; ++i)
        many += block;
    Write("big.txt", many);
    wxMkdir(Path("tmp"));
    const std::set<wxString> before = Listing();
    const std::string folder = std::string(m_dir.Path().utf8_str());
    const std::string temporary = Std("tmp");
    const std::string program = VellorExecutable();
    const std::string tmpdir = "TMPDIR=" + temporary;
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        unsetenv("DISPLAY");
        setenv("HOME", (folder + "/home").c_str(), 1);
        putenv(const_cast<char*>(tmpdir.c_str()));
        execl(program.c_str(), program.c_str(), "--pdf", "out.pdf", "--pages-per-sheet", "1",
              "big.txt", static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    // Once the program holds a file in either folder, it writes the PDF.
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    bool writing = false;
    for (int tries = 0; tries < 600 && !writing; ++tries) {
        for (const std::string& fd : NamesIn(fds)) {
            char target[4096];
            const ssize_t n = readlink((fds + "/" + fd).c_str(), target, sizeof target - 1);
            const std::string named(target, n > 0 ? std::size_t(n) : 0);
            if (named.compare(0, temporary.size(), temporary) == 0 ||
                (named.compare(0, folder.size(), folder) == 0 &&
                 named.find("big.txt") == std::string::npos))
                writing = true;
        }
        if (!writing)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(writing) << "the program never wrote";
    ASSERT_TRUE(WIFSIGNALED(status)) << "it ended before it was killed";
    EXPECT_EQ(Listing(), before);
    EXPECT_EQ(NamesIn(temporary), std::vector<std::string>());
}

// Binary on a terminal would only garble it: a PDF goes to the standard
// output only when that is not a terminal.
TEST_F(PdfOutput, APdfIsNotWrittenOnATerminal)
{
    const ProgramRun run =
        RunProgramOnTerminal(VellorExecutable(), {"--pdf", "-", "notes.txt"}, Options(false));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vellor: Can't write a PDF to the terminal; redirect the standard output "
                       "to a file or a program\r\n");
    EXPECT_FALSE(Contains(run.err, "%PDF"));
}

// A name that is not UTF-8 (an encoded lone surrogate) and a date past any
// calendar's range are drawn in a form that can be drawn: the sheets carry
// their text, on a file as on a queue, and the date reads as unknown.
TEST_F(PdfOutput, NamesAndDatesThatCannotBeShownAsTheyAreStillPrint)
{
    const std::string odd = "odd\xED\xA0\x80name.txt";
    std::ofstream(std::string(m_dir.Path().utf8_str()) + "/" + odd) << NumberedText(30);
    const ProgramRun run = Vellor({"--pdf", "odd.pdf", odd});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> pages = PagesText(Path("odd.pdf"));
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(Contains(pages[0], "Row00030 text")) << pages[0];
    EXPECT_TRUE(Contains(pages[0], "odd\xEF\xBF\xBD")) << pages[0];

    const ProgramRun face =
        Vellor({"--pdf", "face.pdf", "--font", "Cour\xED\xA0\x80ier", "notes.txt"});
    ASSERT_EQ(face.status, 0) << face.err;
    pages = PagesText(Path("face.pdf"));
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(Contains(pages[0], "Row00030 text")) << pages[0];
}

struct DateCase {
    const char* name;
    long long seconds;  // since 1970
    const char* shown;  // in the header
};

// Dates from the year 1 to the year 9999 are shown; beyond them the header
// says the date cannot be read. A file system in memory keeps any time.
TEST_F(PdfOutput, FileDatesOutsideTheCalendarReadAsUnknown)
{
    static const DateCase cases[] = {
        {"the largest year", 67767976233532799LL, "Unknow file date"},
        {"the year 10000", 253402387200LL + 86400, "Unknow file date"},
        {"the year 9999", 253402214400LL - 86400 * 30, "9999"},
        {"the year 2001", 978307200LL + 86400 * 30, "2001"},
    };
    const std::string file = "/dev/shm/vellor-date-" + std::to_string(getpid()) + ".txt";
    {
        std::ofstream out(file);
        out << "Dated line\n";
    }
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const timespec times[2] = {{c.seconds, 0}, {c.seconds, 0}};
        struct stat status;
        if (utimensat(AT_FDCWD, file.c_str(), times, 0) != 0 ||
            stat(file.c_str(), &status) != 0 || status.st_mtime != c.seconds) {
            unlink(file.c_str());
            GTEST_SKIP() << "/dev/shm does not keep such a time";
        }
        const ProgramRun run =
            Vellor({"--pdf", "dated.pdf", "--pages-per-sheet", "1", "--header", file}, false);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> pages = PagesText(Path("dated.pdf"));
        ASSERT_FALSE(pages.empty());
        EXPECT_TRUE(Contains(pages[0], "Dated line")) << pages[0];
        const std::size_t header = pages[0].find("File: " + file + ", ");
        ASSERT_NE(header, std::string::npos) << pages[0];
        const std::string dateLine = pages[0].substr(header, pages[0].find('\n', header) - header);
        EXPECT_TRUE(Contains(dateLine, c.shown)) << dateLine;
    }
    unlink(file.c_str());
}

// In a folder that everyone may write (with the sticky bit, as /tmp), a
// link at OUT is followed only where the system's own rule for such folders
// follows one: the link is the user's, or the folder owner's. Another
// user's link is refused, --force or not: the file it names is kept and no
// file is made at a name it chose.
TEST_F(PdfOutput, AnotherUsersLinkInASharedFolderIsRefused)
{
    ASSERT_EQ(geteuid(), 0u) << "another user's link needs root to be made";
    wxMkdir(Path("shared"));
    ASSERT_EQ(chmod(Std("shared").c_str(), 01777), 0);
    Write("mine.pdf", "%PDF-1.4 the user's own PDF");
    Write("mine.txt", "the user's own text\n");
    const struct {
        const char* link;
        const char* target;
        std::vector<std::string> options;
    } cases[] = {
        {"shared/x.pdf", "../mine.pdf", {}},
        {"shared/new.pdf", "../chosen.pdf", {}},
        {"shared/text.pdf", "../mine.txt", {"--force"}},
    };
    const std::set<wxString> before = Listing();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        ASSERT_EQ(symlink(c.target, Std(c.link).c_str()), 0);
        ASSERT_EQ(lchown(Std(c.link).c_str(), kOther, kOther), 0);
        std::vector<std::string> args = {"--pdf", c.link};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("notes.txt");
        const ProgramRun run = Vellor(args, false);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err,
                  "vellor: Can't write file " + std::string(c.link) + ": it is another user's link\n");
        EXPECT_TRUE(S_ISLNK(ModeOf(Std(c.link))));
    }
    EXPECT_EQ(ReadAll(Path("mine.pdf")), "%PDF-1.4 the user's own PDF");
    EXPECT_EQ(ReadAll(Path("mine.txt")), "the user's own text\n");
    EXPECT_EQ(Listing(), before);
    ExpectTextKept();

    // The user's own link there, and the link of the folder's owner, are
    // followed.
    for (const uid_t owner : {uid_t(0), kOther}) {
        SCOPED_TRACE(owner);
        Write("mine.pdf", "%PDF-1.4 the user's own PDF");
        unlink(Std("shared/x.pdf").c_str());
        ASSERT_EQ(symlink("../mine.pdf", Std("shared/x.pdf").c_str()), 0);
        ASSERT_EQ(lchown(Std("shared/x.pdf").c_str(), owner, owner), 0);
        ASSERT_EQ(chown(Std("shared").c_str(), owner, owner), 0);
        ASSERT_EQ(chmod(Std("shared").c_str(), 01777), 0);
        const ProgramRun run = Vellor({"--pdf", "shared/x.pdf", "notes.txt"}, false);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(IsPdf(ReadAll(Path("mine.pdf"))));
    }
}

// The file printed is read through links by the rule the output is
// written by: another user's link in a shared folder is refused, as the
// system's own rule would refuse it (whatever the system is set to), and
// the user's own link there is followed.
TEST_F(PdfOutput, TheFilePrintedThroughAnotherUsersLinkInASharedFolderIsRefused)
{
    ASSERT_EQ(geteuid(), 0u) << "another user's link needs root to be made";
    wxMkdir(Path("shared"));
    ASSERT_EQ(chmod(Std("shared").c_str(), 01777), 0);
    const std::string folder = std::string(m_dir.Path().utf8_str());
    for (const uid_t owner : {kOther, uid_t(0)}) {
        SCOPED_TRACE(owner);
        unlink(Std("shared/x.txt").c_str());
        unlink(Std("out.pdf").c_str());
        ASSERT_EQ(symlink("../notes.txt", Std("shared/x.txt").c_str()), 0);
        ASSERT_EQ(lchown(Std("shared/x.txt").c_str(), owner, owner), 0);
        const ProgramRun run = Vellor({"--pdf", "out.pdf", "shared/x.txt"}, false);
        if (owner == kOther) {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err,
                      "vellor: Can't open file " + folder + "/shared/x.txt: Permission denied\n");
            EXPECT_FALSE(wxFileExists(Path("out.pdf")));
        } else {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_TRUE(Contains(PagesText(Path("out.pdf")).front(), "Row00030 text"));
        }
    }
    ExpectTextKept();
}

// Links that go round, and chains of links longer than the system follows
// (40), are refused alike whether they lead to the file printed or to the
// output, with the system's words; a chain as long as the system follows
// is followed to the end on both sides.
TEST_F(PdfOutput, LinksAreFollowedByOneRuleForTheFilePrintedAndTheOutput)
{
    Write("end.pdf", "%PDF-1.4 the former PDF");
    ASSERT_EQ(symlink("loop", Std("loop").c_str()), 0);
    // A chain of `links` links, named prefix-1 ... prefix-N, to `target`;
    // its first link.
    const auto chain = [this](const std::string& prefix, int links, const std::string& target) {
        std::string previous = target;
        for (int i = 1; i <= links; ++i) {
            const std::string name = prefix + "-" + std::to_string(i);
            EXPECT_EQ(symlink(previous.c_str(), Std(name).c_str()), 0) << name;
            previous = name;
        }
        return previous;
    };
    static const struct {
        const char* name;
        int links;  // 0: the loop
        bool followed;
    } cases[] = {
        {"a link loop", 0, false},
        {"as many links as the system follows", 40, true},
        {"one link more", 41, false},
    };
    const std::string folder = std::string(m_dir.Path().utf8_str());
    const std::string loopSaid = ": Too many levels of symbolic links\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string n = std::to_string(c.links);
        const std::string printed = c.links == 0 ? "loop" : chain("in" + n, c.links, "notes.txt");
        const std::string out = c.links == 0 ? "loop" : chain("out" + n, c.links, "end.pdf");

        const ProgramRun reading = Vellor({"--pdf", "read.pdf", printed}, false);
        const ProgramRun writing = Vellor({"--pdf", out, "notes.txt"}, false);
        if (c.followed) {
            EXPECT_EQ(reading.status, 0) << reading.err;
            EXPECT_TRUE(Contains(PagesText(Path("read.pdf")).front(), "Row00030 text"));
            EXPECT_EQ(writing.status, 0) << writing.err;
            EXPECT_TRUE(IsPdf(ReadAll(Path("end.pdf"))));
            EXPECT_TRUE(S_ISLNK(ModeOf(Std(out)))) << "the link stays a link";
        } else {
            EXPECT_EQ(reading.status, 1);
            EXPECT_EQ(reading.err, "vellor: Can't open file " + folder + "/" + printed + loopSaid);
            EXPECT_FALSE(wxFileExists(Path("read.pdf")));
            EXPECT_EQ(writing.status, 1);
            EXPECT_EQ(writing.err, "vellor: Can't write file " + out + loopSaid);
            EXPECT_EQ(ReadAll(Path("end.pdf")), "%PDF-1.4 the former PDF");
        }
        unlink(Std("read.pdf").c_str());
        Write("end.pdf", "%PDF-1.4 the former PDF");
    }
    ExpectTextKept();
}

// The standard output appended to the file printed would write the PDF
// into it: refused as OUT naming that file is, and the text is kept.
TEST_F(PdfOutput, TheStandardOutputIsNeverTheFilePrinted)
{
    ASSERT_EQ(link(Std("notes.txt").c_str(), Std("hard.txt").c_str()), 0);
    for (const char* into : {"notes.txt", "hard.txt"}) {
        SCOPED_TRACE(into);
        const ProgramRun run = RunProgram(
            "/bin/sh", {"-c", "exec \"$0\" --pdf - notes.txt >>" + std::string(into), VellorExecutable()},
            Options(false));
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "vellor: Can't write file -: it is the file to print\n");
        ExpectTextKept();
    }
}

// A PDF that its permissions keep from being written is replaced only with
// --force, as a file that is not a PDF; for root (whom permissions do not
// stop) as for another user.
TEST_F(PdfOutput, AReadOnlyPdfIsReplacedOnlyWithForce)
{
    const std::string former = "%PDF-1.4 the former PDF";
    const std::string refused = "vellor: Can't write file out.pdf: it is read-only (--force replaces it)\n";
    Write("out.pdf", former);
    ASSERT_EQ(chmod(Std("out.pdf").c_str(), 0444), 0);
    ProgramRun run = Vellor({"--pdf", "out.pdf", "notes.txt"}, false);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, refused);
    EXPECT_EQ(ReadAll(Path("out.pdf")), former);
    run = Vellor({"--pdf", "out.pdf", "--force", "notes.txt"}, false);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(IsPdf(ReadAll(Path("out.pdf"))));
    EXPECT_EQ(ModeOf(Std("out.pdf")) & 07777, 0444u);

    // Another user may write the folder but not the file (root's, 0644).
    ASSERT_EQ(chmod(m_dir.Path().fn_str(), 0777), 0);
    ASSERT_EQ(chmod(Std("home").c_str(), 0777), 0);
    Write("out.pdf", former);
    ASSERT_EQ(chmod(Std("out.pdf").c_str(), 0644), 0);
    run = AsOtherUser({"--pdf", "out.pdf", "notes.txt"}, Options(false));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, refused);
    EXPECT_EQ(ReadAll(Path("out.pdf")), former);
    ExpectTextKept();
}

// Root replacing another user's PDF leaves it theirs.
TEST_F(PdfOutput, AReplacedFileKeepsItsOwner)
{
    ASSERT_EQ(geteuid(), 0u) << "only root can replace another user's file";
    Write("out.pdf", "%PDF-1.4 the former PDF");
    ASSERT_EQ(chown(Std("out.pdf").c_str(), kOther, kOther), 0);
    ASSERT_EQ(chmod(Std("out.pdf").c_str(), 0640), 0);
    const ProgramRun run = Vellor({"--pdf", "out.pdf", "notes.txt"}, false);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(IsPdf(ReadAll(Path("out.pdf"))));
    struct stat status;
    ASSERT_EQ(stat(Std("out.pdf").c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, kOther);
    EXPECT_EQ(status.st_gid, kOther);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// A temporary folder with no room left: the PDF for the standard output
// cannot be made there, and the message says why.
TEST_F(PdfOutput, AFullTemporaryFolderIsNamedAsTheReason)
{
    ASSERT_EQ(geteuid(), 0u) << "a small file system of its own needs root to be mounted";
    const std::string folder = Std("tmp");
    wxMkdir(Path("tmp"));
    ASSERT_EQ(mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k"), 0);
    {
        const int fd = open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'f');
        while (write(fd, block.data(), block.size()) > 0) {
        }
        close(fd);
    }
    RunOptions options = Options(false);
    options.environment.push_back("TMPDIR=" + folder);
    const ProgramRun run = Vellor({"--pdf", "-", "notes.txt"}, false);
    const ProgramRun full = RunProgram(VellorExecutable(), {"--pdf", "-", "notes.txt"}, options);
    umount2(folder.c_str(), MNT_DETACH);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "vellor: Can't write file -: No space left on device\n");
    EXPECT_TRUE(full.out.empty());
}

// Without /proc the PDF is still written without a name until it is whole,
// where the system lets the program name a file by its descriptor (root
// may): no temporary name ever appears beside OUT, so a kill leaves none.
TEST_F(PdfOutput, WithoutProcNoTemporaryNameAppearsBesideTheOutput)
{
    ASSERT_EQ(geteuid(), 0u) << "hiding /proc needs root";
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, m_dir.Path().fn_str(), IN_CREATE | IN_MOVED_TO), 0);
    const ProgramRun run = RunProgram(
        "/usr/bin/unshare",
        {"--mount", "--propagation", "private", "/bin/sh", "-c",
         "mount -t tmpfs none /proc && exec \"$0\" --pdf out.pdf notes.txt", VellorExecutable()},
        Options(false));
#ifdef VELLOR_TEST_ASAN
    // A sanitized program reads its options and, at its end, its threads
    // from /proc: its leak check cannot run here, whatever it is told, and
    // fails the exit status after the work is done.
    if (run.status != 0)
        EXPECT_TRUE(Contains(run.err, "LeakSanitizer has encountered a fatal error")) << run.err;
#else
    EXPECT_EQ(run.status, 0) << run.err;
#endif
    EXPECT_TRUE(IsPdf(ReadAll(Path("out.pdf"))));
    std::set<std::string> made;
    alignas(inotify_event) char buffer[65536];
    for (ssize_t got; (got = read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0)
                made.insert(event->name);
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    EXPECT_EQ(made, std::set<std::string>({"out.pdf"}));
}
