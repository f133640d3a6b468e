// The settings file is the user's own, or it is left alone: in a folder
// that everyone may write (with the sticky bit, as /tmp), a link at
// vellor.ini is followed only where the system's own rule for such folders
// follows it (the link is the user's, or the folder owner's); a file of
// another user is never written, replaced or removed; and only a regular
// file is ever replaced, never a FIFO or a device, directly or through a
// link. Each refusal is said once, and the file behind is kept as it was.
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include "app/my_app.h"
#include "app/my_dialog.h"
#include "settings/pref_table.h"
#include "support/app/modal_expectations.h"
#include "support/app/program_sandbox.h"
#include "support/shared_folder_links.h"

namespace {

const char kStored[] = "PrefVersion=3\n[TABS]\nSpaces=7\n[BORDER]\nWanted=0\n";
const char kVictim[] = "a file of the user's own, not settings\n";
// Someone else: the usual unprivileged user.
const uid_t kOther = 65534;

struct stat StatusOf(const wxString& path, bool followLinks)
{
    struct stat status = {};
    if ((followLinks ? stat(path.fn_str(), &status) : lstat(path.fn_str(), &status)) != 0)
        status.st_mode = 0;
    return status;
}

// The messages that say the settings were not saved.
std::vector<wxString> NotSaved(const LogCapture& log)
{
    std::vector<wxString> said;
    for (const wxString& message : log.Messages())
        if (message.Contains("The settings were not saved"))
            said.push_back(message);
    return said;
}

// One run of the program: a start, a change, a close.
void RunOnceChangingASetting(int expectedSpaces)
{
    ASSERT_TRUE(StartQuietly());
    EXPECT_EQ(PrefInt(PREF_TABS_SPACES), expectedSpaces);
    PrefInt(PREF_TABS_SPACES) = 9;
    CloseProgram();
}

TEST(ConfigFileOwner, ALinkInASharedFolderIsFollowedOnlyWhereTheSystemsRuleWould)
{
    ASSERT_EQ(geteuid(), 0u) << "the links and folders of another user need root to be made";
    for (const SharedFolderLinkCase& c : kSharedFolderLinkCases) {
        SCOPED_TRACE(c.name);
        ProgramSandbox sandbox;
        const wxString work = sandbox.WorkDir();
        const wxString store = sandbox.Root() + "/store";
        ASSERT_TRUE(wxMkdir(store));
        const wxString target = store + "/mine.ini";
        const std::string content = c.followed ? kStored : kVictim;
        {
            std::FILE* out = std::fopen(target.fn_str(), "wb");
            ASSERT_NE(out, nullptr);
            std::fputs(content.c_str(), out);
            std::fclose(out);
        }
        const ino_t inode = StatusOf(target, false).st_ino;
        ASSERT_EQ(symlink(target.fn_str(), sandbox.Path("vellor.ini").fn_str()), 0);
        ASSERT_EQ(lchown(sandbox.Path("vellor.ini").fn_str(), c.linkOwner, c.linkOwner), 0);
        ASSERT_EQ(chown(work.fn_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(chmod(work.fn_str(), c.folderMode), 0);

        LogCapture log;
        // A link not followed is not read either: the defaults apply.
        RunOnceChangingASetting(c.followed ? 7 : 4);

        const struct stat link = StatusOf(sandbox.Path("vellor.ini"), false);
        EXPECT_TRUE(S_ISLNK(link.st_mode)) << "the link stays a link";
        EXPECT_EQ(link.st_uid, c.linkOwner);
        const std::string after = [&] {
            std::FILE* in = std::fopen(target.fn_str(), "rb");
            std::string text;
            if (in == nullptr)
                return text;
            char buffer[4096];
            size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
                text.append(buffer, n);
            std::fclose(in);
            return text;
        }();
        if (c.followed) {
            EXPECT_NE(after.find("[TABS]\nSpaces=9\n"), std::string::npos) << after;
            EXPECT_TRUE(NotSaved(log).empty()) << NotSaved(log).front();
        } else {
            EXPECT_EQ(after, content) << "the file behind the link is kept";
            EXPECT_EQ(StatusOf(target, false).st_ino, inode) << "and not replaced";
            const std::vector<wxString> said = NotSaved(log);
            ASSERT_EQ(said.size(), 1u);
            EXPECT_TRUE(said.front().EndsWith("Warning: The settings were not saved: "
                                              "'vellor.ini' is another user's link."))
                << said.front();
        }
        ASSERT_EQ(chmod(work.fn_str(), 0755), 0);
        ASSERT_EQ(chown(work.fn_str(), 0, 0), 0);
    }
}

// Another user's settings file is read, never written nor removed, even
// when the user may write it and even through the user's own link.
TEST(ConfigFileOwner, AnotherUsersFileIsReadAndLeftAlone)
{
    static const struct {
        const char* name;
        const char* stored;
        bool linked;
        int spaces;  // as read
    } cases[] = {
        {"in the folder", kStored, false, 7},
        {"behind the user's own link", kStored, true, 7},
        {"without a layout (rebuilt in memory, replaced at start-up otherwise)",
         "[TABS]\nSpaces=7\n", false, 4},
    };
    ASSERT_EQ(geteuid(), 0u) << "a file of another user needs root to be made";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramSandbox sandbox;
        const wxString file = c.linked ? "theirs.ini" : "vellor.ini";
        sandbox.WriteFile(file, c.stored);
        ASSERT_EQ(chmod(sandbox.Path(file).fn_str(), 0666), 0);
        ASSERT_EQ(chown(sandbox.Path(file).fn_str(), kOther, kOther), 0);
        if (c.linked) {
            ASSERT_EQ(symlink("theirs.ini", sandbox.Path("vellor.ini").fn_str()), 0);
        }
        const ino_t inode = StatusOf(sandbox.Path(file), false).st_ino;

        LogCapture log;
        RunOnceChangingASetting(c.spaces);

        EXPECT_EQ(sandbox.ReadFile(file), c.stored);
        const struct stat after = StatusOf(sandbox.Path(file), false);
        EXPECT_EQ(after.st_ino, inode);
        EXPECT_EQ(after.st_uid, kOther);
        const std::vector<wxString> said = NotSaved(log);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_TRUE(said.front().EndsWith(
            "Warning: The settings were not saved: the file 'vellor.ini' is another user's."))
            << said.front();
    }
}

// A FIFO or a device at vellor.ini, or behind a link there, stays what it
// is: nothing is read from it, written into it or put in its place. A node
// of its own stands for /dev/null, which root's save would otherwise have
// made a regular file.
TEST(ConfigFileOwner, OnlyARegularFileIsEverReplaced)
{
    static const struct {
        const char* name;
        mode_t kind;
        bool linked;
    } cases[] = {
        {"a FIFO", S_IFIFO, false},
        {"a device", S_IFCHR, false},
        {"a link to a FIFO", S_IFIFO, true},
        {"a link to a device", S_IFCHR, true},
    };
    ASSERT_EQ(geteuid(), 0u) << "a device node needs root to be made";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramSandbox sandbox;
        const wxString node = sandbox.Path(c.linked ? "node" : "vellor.ini");
        ASSERT_EQ(mknod(node.fn_str(), c.kind | 0666, c.kind == S_IFCHR ? makedev(1, 3) : 0), 0);
        if (c.linked) {
            ASSERT_EQ(symlink("node", sandbox.Path("vellor.ini").fn_str()), 0);
        }
        const ino_t inode = StatusOf(node, false).st_ino;

        LogCapture log;
        RunOnceChangingASetting(4);

        const struct stat after = StatusOf(node, false);
        EXPECT_EQ(after.st_mode & S_IFMT, c.kind);
        EXPECT_EQ(after.st_ino, inode);
        if (c.linked) {
            EXPECT_TRUE(S_ISLNK(StatusOf(sandbox.Path("vellor.ini"), false).st_mode));
        }
        const std::vector<wxString> said = NotSaved(log);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_TRUE(said.front().EndsWith(
            "Warning: The settings were not saved: 'vellor.ini' is not a regular file."))
            << said.front();
    }
}

} // namespace
