// The settings file written where it lives: through a symbolic link to the
// file the link leads to, the link staying a link; and a read-only file
// never written, with one word that the settings were not saved.
#include <algorithm>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include "app/my_app.h"
#include "app/my_dialog.h"
#include "settings/pref_table.h"
#include "support/app/modal_expectations.h"
#include "support/app/program_sandbox.h"
#include "support/folder_names.h"

namespace {

const char kStored[] = "PrefVersion=3\n[TABS]\nSpaces=7\n[BORDER]\nWanted=0\n";

std::string Native(const wxString& path)
{
    return std::string(path.fn_str());
}

std::string LinkText(const wxString& path)
{
    char target[4096];
    const ssize_t length = readlink(path.fn_str(), target, sizeof target);
    return length < 0 ? std::string() : std::string(target, size_t(length));
}

TEST(ConfigFilePlace, ALinkedFileIsWrittenWhereTheLinkLeadsAndTheLinkStays)
{
    const struct {
        const char* name;
        const char* link;        // what vellor.ini holds, in the working folder
        const char* target;      // the file it leads to, from the working folder
        bool stored;             // the target holds kStored at the start
        const char* otherLink;   // a link the first one leads through, or nothing
    } cases[] = {
        {"absolute", nullptr, "../store/real.ini", true, nullptr},
        {"relative", "../store/real.ini", "../store/real.ini", true, nullptr},
        {"through a second link", "../store/hop.ini", "../store/real.ini", true,
         "real.ini"},
        {"dangling", "../store/new.ini", "../store/new.ini", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramSandbox sandbox;
        const wxString store = sandbox.Root() + "/store";
        ASSERT_TRUE(wxMkdir(store));
        const wxString target = sandbox.Path(c.target);
        if (c.stored)
            sandbox.WriteFile(c.target, kStored);
        const std::string linkText = c.link != nullptr ? c.link : Native(target);
        ASSERT_EQ(symlink(linkText.c_str(), sandbox.Path("vellor.ini").fn_str()), 0);
        if (c.otherLink != nullptr) {
            ASSERT_EQ(symlink(c.otherLink, (store + "/hop.ini").fn_str()), 0);
        }
        const std::vector<std::string> storeBefore = NamesIn(store);

        ASSERT_TRUE(StartQuietly());
        EXPECT_EQ(PrefInt(PREF_TABS_SPACES), c.stored ? 7 : 4);
        PrefInt(PREF_TABS_SPACES) = 9;
        LogCapture log;
        CloseProgram();
        EXPECT_TRUE(log.Messages().empty()) << log.Messages().front();

        struct stat status;
        ASSERT_EQ(lstat(sandbox.Path("vellor.ini").fn_str(), &status), 0);
        EXPECT_TRUE(S_ISLNK(status.st_mode)) << "the link stays a link";
        EXPECT_EQ(LinkText(sandbox.Path("vellor.ini")), linkText);
        const std::string saved = sandbox.ReadFile(c.target);
        EXPECT_NE(saved.find("[TABS]\nSpaces=9\n"), std::string::npos) << saved;
        if (c.stored) {
            EXPECT_NE(saved.find("[BORDER]\nWanted=0\n"), std::string::npos) << saved;
        }
        // Nothing left beside the link or the file.
        EXPECT_EQ(NamesIn(sandbox.WorkDir()), (std::vector<std::string>{"main.xrc", "vellor.ini"}));
        std::vector<std::string> storeAfter = storeBefore;
        if (!c.stored)
            storeAfter.push_back("new.ini");
        std::sort(storeAfter.begin(), storeAfter.end());
        EXPECT_EQ(NamesIn(store), storeAfter);

        // The next start reads it back through the link.
        ASSERT_TRUE(StartQuietly());
        EXPECT_EQ(PrefInt(PREF_TABS_SPACES), 9);
    }
}

// A file that no one may write, not even root by its permissions, is left
// as it is, from the first start to the process's end, and the first save
// says once that the settings were not saved.
TEST(ConfigFilePlace, AReadOnlyFileIsLeftAloneAndToldOnce)
{
    const struct {
        const char* name;
        std::string stored;
        mode_t mode;
        bool linked;
    } cases[] = {
        {"read for all", kStored, 0444, false},
        {"read for the owner", kStored, 0400, false},
        {"without a layout version (rebuilt in memory)", "[TABS]\nSpaces=7\n", 0444, false},
        {"behind a link", kStored, 0444, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramSandbox sandbox;
        const wxString file = c.linked ? "real.ini" : "vellor.ini";
        sandbox.WriteFile(file, c.stored);
        ASSERT_EQ(chmod(sandbox.Path(file).fn_str(), c.mode), 0);
        if (c.linked) {
            ASSERT_EQ(symlink("real.ini", sandbox.Path("vellor.ini").fn_str()), 0);
        }
        const std::vector<std::string> before = NamesIn(sandbox.WorkDir());

        LogCapture log;
        ASSERT_TRUE(StartQuietly());
        PrefInt(PREF_TABS_SPACES) = 9;
        CloseProgram();
        ASSERT_TRUE(StartQuietly());
        CloseProgram();

        EXPECT_EQ(sandbox.ReadFile(file), c.stored);
        struct stat status;
        ASSERT_EQ(stat(sandbox.Path(file).fn_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.mode);
        EXPECT_EQ(NamesIn(sandbox.WorkDir()), before);
        // Once for each run of the program that had something to save.
        ASSERT_EQ(log.Messages().size(), 2u);
        for (const wxString& message : log.Messages())
            EXPECT_TRUE(message.EndsWith(
                "Warning: The settings were not saved: the file 'vellor.ini' is read-only."))
                << message;
    }
}

} // namespace
