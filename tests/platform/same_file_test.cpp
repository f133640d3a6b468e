// One file by any of its names: hard links and symbolic links are the
// file; a copy, or a name that is not there, is not.
#include <gtest/gtest.h>

#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_descriptor.h"
#include "platform/private_cups.h"
#include "platform/same_file.h"
#include "platform/whole_file.h"

// Builds several names for one file, plus a copy, a missing name and a loop, then checks every row
// against file.txt through three forms of the question: two paths in both orders, a path against
// an open descriptor, and two stat results.
TEST(SameFile, EveryNameOfAFileIsThatFileAndNothingElseIs)
{
    private_cups::TempDir dir;
    const auto path = [&dir](const char* name) { return dir.File(name); };
    ASSERT_EQ(ReplaceWholeFile(std::string(path("file.txt").fn_str()), "text\n"), REPLACE_DONE);
    // The copy holds the same bytes as file.txt, so a comparison by content would wrongly call
    // them one file.
    ASSERT_EQ(ReplaceWholeFile(std::string(path("copy.txt").fn_str()), "text\n"), REPLACE_DONE);
    ASSERT_EQ(link(path("file.txt").fn_str(), path("hard.txt").fn_str()), 0);
    // A relative link target is resolved from the link's own folder, so these links work wherever
    // the test is run from.
    ASSERT_EQ(symlink("file.txt", path("soft").fn_str()), 0);
    ASSERT_EQ(symlink("soft", path("softer").fn_str()), 0);
    // This link names itself, so following it fails with ELOOP and it leads to no file.
    ASSERT_EQ(symlink("loop", path("loop").fn_str()), 0);
    static const struct {
        const char* name;
        const char* other;
        bool same;
    } cases[] = {
        {"the same name", "file.txt", true},
        {"a hard link", "hard.txt", true},
        {"a symbolic link", "soft", true},
        {"a link to a link", "softer", true},
        {"another way to its folder", "./file.txt", true},
        {"a copy", "copy.txt", false},
        {"nothing there", "missing.txt", false},
        {"a link loop", "loop", false},
    };
    const FileDescriptor open(::open(path("file.txt").fn_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_GE(open.Get(), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString other = path(c.other);
        EXPECT_EQ(IsSameFile(path("file.txt"), other), c.same);
        EXPECT_EQ(IsSameFile(other, path("file.txt")), c.same) << "either way round";
        EXPECT_EQ(IsSameFileAs(other, open.Get()), c.same);
        struct stat a, b;
        // The missing name and the loop have no stat result to compare, so those two rows check
        // only the path and descriptor forms.
        if (stat(other.fn_str(), &b) == 0) {
            ASSERT_EQ(stat(path("file.txt").fn_str(), &a), 0);
            EXPECT_EQ(IsSameFile(a, b), c.same);
        }
    }
    EXPECT_FALSE(IsSameFileAs(path("file.txt"), -1)) << "no file is open at -1";
}
