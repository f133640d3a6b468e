// The one walk over the links at the end of a name: where it ends, how far
// it goes (as far as the system goes, for the output, the settings file
// and the file printed alike), and whose links it refuses in a shared
// folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/output_file.h"
#include "platform/private_cups.h"
#include "platform/trusted_links.h"
#include "platform/whole_file.h"
#include "support/shared_folder_links.h"

namespace {

class TrustedLinks : public testing::Test {
protected:
    std::string Path(const std::string& name) const { return m_root + "/" + name; }

    void Link(const std::string& target, const std::string& name) const
    {
        ASSERT_EQ(symlink(target.c_str(), Path(name).c_str()), 0) << name;
    }

    void WriteFile(const std::string& name, const std::string& bytes) const
    {
        ASSERT_EQ(ReplaceWholeFile(Path(name), bytes), REPLACE_DONE) << name;
    }

    // `path` with its folder written without links or dots, so that two
    // names of one place compare equal, whether a file is there or not.
    static std::string Resolved(const std::string& path)
    {
        char* folder = realpath(FolderOfPath(path).c_str(), nullptr);
        if (folder == nullptr)
            return "(no folder) " + path;
        const std::string resolved = folder + path.substr(path.rfind('/'));
        free(folder);
        return resolved;
    }

    std::string Read(const std::string& name) const
    {
        std::string bytes;
        ReadWholeFile(Path(name), bytes);
        return bytes;
    }

    // A chain of `links` links ending at `target`: chain-<links> is the
    // first, each leads to the one made before it.
    std::string Chain(int links, const std::string& target) const
    {
        std::string previous = target;
        for (int i = 1; i <= links; ++i) {
            const std::string name = "chain-" + std::to_string(links) + "-" + std::to_string(i);
            if (symlink(previous.c_str(), Path(name).c_str()) != 0)
                return "";
            previous = name;
        }
        return previous;
    }

    private_cups::TempDir m_dir;
    std::string m_root = std::string(m_dir.Path().fn_str());
};

} // namespace

TEST_F(TrustedLinks, TheWalkEndsWhereTheLinksLead)
{
    WriteFile("plain.txt", "text\n");
    ASSERT_EQ(mkdir(Path("sub").c_str(), 0755), 0);
    WriteFile("sub/inner.txt", "inner\n");
    Link("plain.txt", "relative");
    Link(Path("plain.txt"), "absolute");
    Link("inner.txt", "sub/beside");       // counts from its own folder
    Link("sub/beside", "through");
    Link("nowhere.txt", "dangling");
    Link("self", "self");
    Link("round-b", "round-a");
    Link("round-a", "round-b");
    static const struct {
        const char* name;
        LinkWalk walk;
        const char* end;  // relative to the folder
    } cases[] = {
        {"plain.txt", LinkWalk::Followed, "plain.txt"},
        {"missing.txt", LinkWalk::Followed, "missing.txt"},
        {"relative", LinkWalk::Followed, "plain.txt"},
        {"absolute", LinkWalk::Followed, "plain.txt"},
        {"sub/beside", LinkWalk::Followed, "sub/inner.txt"},
        {"through", LinkWalk::Followed, "sub/inner.txt"},
        {"dangling", LinkWalk::Followed, "nowhere.txt"},
        {"self", LinkWalk::Broken, nullptr},
        {"round-a", LinkWalk::Broken, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LinkEnd end = FollowTrustedLinks(Path(c.name));
        EXPECT_EQ(end.walk, c.walk);
        if (c.end != nullptr) {
            EXPECT_EQ(Resolved(end.path), Resolved(Path(c.end))) << end.path;
        }
    }
    EXPECT_EQ(LinkWalkError(LinkWalk::Followed), 0);
}

// Links that go round, and chains longer than the system follows, end the
// walk as the system's own calls end (ELOOP); a chain as long as the system
// follows is followed. The output, the settings file and the system agree
// on every one of them.
TEST_F(TrustedLinks, LinksAreFollowedAsFarAsTheSystemFollowsThemByEveryCaller)
{
    WriteFile("end.pdf", "%PDF-1.4 the end of the chain");
    Link("self", "self");
    static const struct {
        const char* name;
        int links;     // a chain to end.pdf of this many links; 0: the loop
        bool followed;
    } cases[] = {
        {"one link", 1, true},
        {"one link less than the system follows", 39, true},
        {"as many links as the system follows", 40, true},
        {"one link more than the system follows", 41, false},
        {"a link to itself", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string start = c.links == 0 ? "self" : Chain(c.links, "end.pdf");
        ASSERT_FALSE(start.empty());
        const std::string path = Path(start);
        struct stat status;
        errno = 0;
        const bool systemFollows = stat(path.c_str(), &status) == 0;
        EXPECT_EQ(systemFollows, c.followed) << "the system's own rule";
        if (!systemFollows) {
            EXPECT_EQ(errno, ELOOP);
        }

        const LinkEnd end = FollowTrustedLinks(path);
        EXPECT_EQ(end.walk, c.followed ? LinkWalk::Followed : LinkWalk::Broken);
        EXPECT_EQ(LinkWalkError(end.walk), c.followed ? 0 : ELOOP);

        const wxString problem = OutputFile::Problem(wxString(path.c_str(), *wxConvFileName));
        EXPECT_EQ(problem, c.followed ? "" : "Too many levels of symbolic links");
        const std::string bytes = "%PDF-1.4 written through " + std::to_string(c.links);
        EXPECT_EQ(ReplaceWholeFile(path, bytes), c.followed ? REPLACE_DONE : REPLACE_NOT_CREATED);
        if (c.followed) {
            EXPECT_EQ(Read("end.pdf"), bytes);
            ASSERT_EQ(lstat(path.c_str(), &status), 0);
            EXPECT_TRUE(S_ISLNK(status.st_mode)) << "the link stays a link";
        } else {
            EXPECT_NE(Read("end.pdf"), bytes);
        }
    }
}

// In a folder that everyone may write and that has the sticky bit, only
// the user's own links and those of the folder's owner are followed; the
// settings file and the output refuse the others alike.
TEST_F(TrustedLinks, AnotherUsersLinkIsFollowedOnlyOutsideASharedFolder)
{
    ASSERT_EQ(geteuid(), 0u) << "another user's links and folders need root to be made";
    WriteFile("mine.txt", "the user's own\n");
    int n = 0;
    for (const SharedFolderLinkCase& c : kSharedFolderLinkCases) {
        SCOPED_TRACE(c.name);
        const std::string folder = "shared-" + std::to_string(++n);
        ASSERT_EQ(mkdir(Path(folder).c_str(), 0700), 0);
        ASSERT_EQ(chown(Path(folder).c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(chmod(Path(folder).c_str(), c.folderMode), 0);
        const std::string link = folder + "/link";
        Link("../mine.txt", link);
        ASSERT_EQ(lchown(Path(link).c_str(), c.linkOwner, c.linkOwner), 0);

        const LinkEnd end = FollowTrustedLinks(Path(link));
        EXPECT_EQ(end.walk, c.followed ? LinkWalk::Followed : LinkWalk::Refused);
        EXPECT_EQ(LinkWalkError(end.walk), c.followed ? 0 : EACCES);
        if (!c.followed) {
            EXPECT_EQ(end.path, Path(link)) << "the walk stops at the link it refuses";
            EXPECT_EQ(ReplaceRefusal(Path(link)), REPLACE_OTHERS_LINK);
            EXPECT_EQ(ReplaceWholeFile(Path(link), "planted\n"), REPLACE_OTHERS_LINK);
            EXPECT_EQ(OutputFile::Problem(wxString(Path(link).c_str(), *wxConvFileName)),
                      OutputFile::kOthersLink);
        } else {
            EXPECT_EQ(ReplaceRefusal(Path(link)), REPLACE_DONE);
            EXPECT_EQ(OutputFile::Problem(wxString(Path(link).c_str(), *wxConvFileName)), "");
        }
        EXPECT_EQ(Read("mine.txt"), "the user's own\n");
    }
}
