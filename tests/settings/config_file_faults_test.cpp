// The configuration file as users and disks really leave it: in UTF-16,
// edited by hand into what the format does not allow, replaced by a
// folder, in a read-only folder or on a full disk. The program starts
// without a question or a message box, loads what it can, and never loses
// the stored settings to a failed write.
#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include "app/my_app.h"
#include "app/my_dialog.h"
#include "app/preferences_dialog.h"
#include "settings/pref_table.h"
#include "support/app/modal_expectations.h"
#include "support/app/program_sandbox.h"
#include "support/folder_names.h"

namespace {

std::string Utf16Le(const std::string& ascii)
{
    std::string bytes = "\xFF\xFE";
    for (char c : ascii)
        bytes += std::string{c, '\0'};
    return bytes;
}

const char kSettings[] = "PrefVersion=3\n[TABS]\nSpaces=7\n[BORDER]\nWanted=0\n[FONT]\nName=Mono\n";

TEST(ConfigFileFaults, AnyByteOrderMarkIsReadAndTheFileIsWrittenInUtf8)
{
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"utf-16 le", Utf16Le(kSettings)},
        {"utf-16 be", [] {
             std::string be = "\xFE\xFF";
             for (char c : std::string(kSettings))
                 be += std::string{'\0', c};
             return be;
         }()},
        {"utf-8 with mark", std::string("\xEF\xBB\xBF") + kSettings},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        ProgramSandbox sandbox;
        sandbox.WriteFile("vellor.ini", f.bytes);
        ASSERT_TRUE(StartQuietly());
        EXPECT_EQ(PrefInt(PREF_TABS_SPACES), 7);
        EXPECT_FALSE(PrefBool(PREF_BORDER_WANTED));
        PrefString(PREF_FONT_NAME) = wxString::FromUTF8("F\xc3\xb6nt");
        CloseProgram();
        const std::string saved = sandbox.ReadFile("vellor.ini");
        EXPECT_EQ(saved.compare(0, 14, "PrefVersion=3\n"), 0) << "UTF-8, no mark";
        EXPECT_NE(saved.find("Name=F\xc3\xb6nt\n"), std::string::npos);
        // The next start reads every setting back.
        ASSERT_TRUE(StartQuietly());
        EXPECT_EQ(PrefInt(PREF_TABS_SPACES), 7);
        EXPECT_FALSE(PrefBool(PREF_BORDER_WANTED));
        EXPECT_EQ(PrefString(PREF_FONT_NAME), wxString::FromUTF8("F\xc3\xb6nt"));
    }
}

// Each line here once stopped a debug build's start with an assertion or
// brought a warning box; now each loads what it means, quietly.
TEST(ConfigFileFaults, HandEditedFileLoadsWhatItCanWithoutAMessage)
{
    ProgramSandbox sandbox;
    sandbox.WriteFile("vellor.ini",
                      "PrefVersion=3\n"
                      "[LINE_NO]\nWanted=0\n"
                      "[TABS]\nSpaces=2147483647\n"
                      "=orphan value\n"
                      "!Spaces=3\n"
                      "[HEADER]  trailing words\nWanted=5000000000\n"
                      "[FOOTER\nWanted=0\n"  // no closing bracket: still HEADER
                      "no equals sign here\n"
                      "[LINE_NO]\nDigits=2147483648\nWanted=-7\n"
                      "[1-UP]\nFONTSIZE=-2147483649\n"
                      "[2-UP]\nFONTSIZE=-2147483648\n"
                      "[LAST_DIR]\nPath=${VELLOR_UNCLOSED\n"
                      "[line_no]\ndigits=6\n");
    LogCapture log;
    ASSERT_TRUE(StartQuietly());
    EXPECT_TRUE(log.Messages().empty()) << log.Messages().front();
    EXPECT_TRUE(PrefBool(PREF_LINE_NO_WANTED)) << "the group's second part: -7, true";
    EXPECT_EQ(PrefInt(PREF_LINE_NO_DIGITS), 6) << "the last of three";
    EXPECT_EQ(PrefInt(PREF_TABS_SPACES), 2147483647) << "fits 32 bits: kept";
    EXPECT_FALSE(PrefBool(PREF_HEADER_WANTED)) << "the last value of HEADER/Wanted is 0";
    EXPECT_TRUE(PrefBool(PREF_FOOTER_WANTED)) << "never set: the default";
    EXPECT_EQ(PrefInt(PREF_1UP_FONTSIZE), 10) << "beyond 32 bits: the default";
    EXPECT_EQ(PrefInt(PREF_2UP_FONTSIZE), -2147483648L) << "fits 32 bits: kept";
    EXPECT_EQ(PrefString(PREF_LAST_DIR_PATH), "${VELLOR_UNCLOSED");
    CloseProgram();

    // What was saved reads the same, and holds each group once.
    const std::string saved = sandbox.ReadFile("vellor.ini");
    EXPECT_EQ(saved.find("[LINE_NO]"), saved.rfind("[LINE_NO]"));
    EXPECT_EQ(saved.find("=orphan"), std::string::npos);
    ASSERT_TRUE(StartQuietly());
    EXPECT_TRUE(log.Messages().empty()) << log.Messages().front();
    EXPECT_EQ(PrefInt(PREF_LINE_NO_DIGITS), 6);
    EXPECT_EQ(PrefInt(PREF_TABS_SPACES), 2147483647);
    EXPECT_FALSE(PrefBool(PREF_HEADER_WANTED));
    EXPECT_EQ(PrefInt(PREF_1UP_FONTSIZE), 10);
}

TEST(ConfigFileFaults, AnyNonZeroIntegerIsTrue)
{
    const struct {
        const char* text;
        bool value;
    } cases[] = {{"0", false}, {"1", true}, {"2", true}, {"-1", true}, {"007", true},
                 {"  0", false}, {"x", true /* not an integer: the default */}};
    for (const auto& c : cases) {
        ProgramSandbox sandbox;
        sandbox.WriteFile("vellor.ini",
                          std::string("PrefVersion=3\n[BORDER]\nWanted=") + c.text + "\n");
        LogCapture log;
        ASSERT_TRUE(StartQuietly());
        EXPECT_EQ(PrefBool(PREF_BORDER_WANTED), c.value) << c.text;
        EXPECT_TRUE(log.Messages().empty()) << c.text;
    }
}

// Every number of the file at an extreme: the program starts, fills its
// controls and the preferences dialog, and saves, without an assertion, and
// the values stay stored as they were.
TEST(ConfigFileFaults, EveryNumberAtItsExtremesIsShownAndKept)
{
    for (const long value : {long(INT32_MAX), long(INT32_MIN), 0L, -1L}) {
        SCOPED_TRACE(value);
        std::string file = "PrefVersion=3\n";
        wxString group;
        for (const PrefEntry& entry : prefTable.entries) {
            if (entry.type != PREF_INT)
                continue;
            if (entry.group != group)
                file += "[" + std::string(entry.group.utf8_str()) + "]\n";
            group = entry.group;
            file += std::string(entry.key.utf8_str()) + "=" + std::to_string(value) + "\n";
        }
        ProgramSandbox sandbox;
        sandbox.WriteFile("vellor.ini", file);
        ASSERT_TRUE(StartQuietly());
        { PreferencesDialog preferences(&MainDialog()); }
        CloseProgram();
        ASSERT_TRUE(StartQuietly());
        for (const PrefEntry& entry : prefTable.entries) {
            if (entry.type == PREF_INT) {
                EXPECT_EQ(entry.cur.intValue, value) << PrefPath(entry);
            }
        }
    }
}

TEST(ConfigFileFaults, AFolderInTheFilesPlaceLeavesNoTemporaryFile)
{
    ProgramSandbox sandbox;
    ASSERT_TRUE(wxMkdir(sandbox.Path("vellor.ini")));
    LogCapture log;
    ASSERT_TRUE(StartQuietly());
    EXPECT_TRUE(log.Contains("Failed to update user configuration file."));
    EXPECT_EQ(PrefInt(PREF_TABS_SPACES), 4);
    PrefInt(PREF_TABS_SPACES) = 9;
    CloseProgram();
    ASSERT_TRUE(StartQuietly());
    CloseProgram();
    EXPECT_EQ(NamesIn(sandbox.WorkDir()), (std::vector<std::string>{"main.xrc", "vellor.ini"}));
}

// A save that cannot be completed under `constraint` leaves the stored file
// exactly as it was, with nothing beside it, and says so in the log.
void ExpectFailedSaveKeepsTheFile(const wxString& folder, const std::function<void()>& constrain,
                                  const std::function<void()>& release, const wxString& message)
{
    const std::string stored = std::string(kSettings) + "[LAST_DIR]\nPath=/srv/keep\n";
    const wxString file = folder + "/vellor.ini";
    {
        std::ofstream out(std::string(file.fn_str()), std::ios::binary);
        out << stored;
    }
    const std::vector<std::string> before = NamesIn(folder);
    ASSERT_TRUE(StartQuietly());
    EXPECT_EQ(PrefInt(PREF_TABS_SPACES), 7);
    // Enough changes that the new file is longer than the old one.
    PrefInt(PREF_TABS_SPACES) = 12;
    PrefString(PREF_LAST_DIR_PATH) = "/a/much/longer/path/than/the/one/stored/before/" + wxString('x', 300);
    LogCapture log;
    constrain();
    MainDialog().Close();
    EXPECT_TRUE(ProgramWindowsGone());
    release();
    EXPECT_TRUE(log.Contains(message)) << (log.Messages().empty() ? wxString() : log.Messages().front());
    std::ifstream in(std::string(file.fn_str()), std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, stored);
    EXPECT_EQ(NamesIn(folder), before);
    EndProgram();
}

TEST(ConfigFileFaults, FileSizeLimitKeepsTheStoredFile)
{
    ProgramSandbox sandbox;
    struct rlimit former;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &former), 0);
    void (*formerHandler)(int) = SIG_DFL;
    ExpectFailedSaveKeepsTheFile(
        sandbox.WorkDir(),
        [&] {
            // The limit makes a write fail as a full disk does (the signal
            // it also raises would end the process).
            formerHandler = signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit = former;
            limit.rlim_cur = 200;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        },
        [&] {
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &former), 0);
            signal(SIGXFSZ, formerHandler);
        },
        "can't write user configuration file.");
}

// Makes a folder read-only on request: by its permissions, or for root
// (whom permissions do not stop) by the immutable attribute, where the file
// system has one. The folder is writable again when the object goes.
class ReadOnlySwitch {
public:
    explicit ReadOnlySwitch(const std::string& folder)
        : m_folder(folder), m_root(geteuid() == 0),
          m_dir(m_root ? open(folder.c_str(), O_RDONLY | O_DIRECTORY) : -1)
    {
        m_works = !m_root || (m_dir >= 0 && ioctl(m_dir, FS_IOC_GETFLAGS, &m_flags) == 0
                              && Set(true) && Set(false));
    }
    ~ReadOnlySwitch()
    {
        Set(false);
        if (m_dir >= 0)
            close(m_dir);
    }
    ReadOnlySwitch(const ReadOnlySwitch&) = delete;
    ReadOnlySwitch& operator=(const ReadOnlySwitch&) = delete;

    bool Works() const { return m_works; }

    bool Set(bool readOnly)
    {
        if (!m_root)
            return chmod(m_folder.c_str(), readOnly ? 0555 : 0755) == 0;
        int flags = readOnly ? (m_flags | FS_IMMUTABLE_FL) : m_flags;
        return m_dir >= 0 && ioctl(m_dir, FS_IOC_SETFLAGS, &flags) == 0;
    }

private:
    std::string m_folder;
    bool m_root;
    int m_dir;
    int m_flags = 0;
    bool m_works = false;
};

TEST(ConfigFileFaults, ReadOnlyFolderKeepsTheStoredFile)
{
    ProgramSandbox sandbox;
    ReadOnlySwitch readOnly(std::string(sandbox.WorkDir().fn_str()));
    if (!readOnly.Works())
        GTEST_SKIP() << "root, and no immutable attribute on this file system";
    ExpectFailedSaveKeepsTheFile(
        sandbox.WorkDir(), [&] { ASSERT_TRUE(readOnly.Set(true)); },
        [&] { ASSERT_TRUE(readOnly.Set(false)); }, "can't open user configuration file.");
}

// A small file system of its own in `folder`, where this process may mount
// one (root); it is the working folder while the object lives.
class SmallDisk {
public:
    SmallDisk(const wxString& folder, const wxString& formerWorkDir)
        : m_path(folder.fn_str()), m_former(formerWorkDir)
    {
        m_mounted = wxMkdir(folder) && mount("tmpfs", m_path.c_str(), "tmpfs", 0, "size=256k") == 0;
    }
    ~SmallDisk()
    {
        wxSetWorkingDirectory(m_former);
        if (m_mounted)
            umount2(m_path.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return m_mounted; }

    // Takes every free block.
    void Fill() const
    {
        const int fd = open((m_path + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'f');
        while (write(fd, block.data(), block.size()) > 0) {
        }
        while (write(fd, "f", 1) > 0) {
        }
        close(fd);
    }
    void Empty() const { unlink((m_path + "/filler").c_str()); }

private:
    std::string m_path;
    wxString m_former;
    bool m_mounted;
};

TEST(ConfigFileFaults, FullDiskKeepsTheStoredFile)
{
    ProgramSandbox sandbox;
    const wxString folder = sandbox.Path("disk");
    SmallDisk disk(folder, sandbox.WorkDir());
    if (!disk.Mounted())
        GTEST_SKIP() << "no file system of its own can be mounted here";
    ASSERT_TRUE(wxCopyFile(sandbox.Path("main.xrc"), folder + "/main.xrc"));
    wxSetWorkingDirectory(folder);
    ExpectFailedSaveKeepsTheFile(
        folder, [&] { disk.Fill(); }, [&] { disk.Empty(); }, "can't write user configuration file.");
}

} // namespace
