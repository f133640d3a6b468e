// The one file that takes another's place whole: nothing appears beside
// the final name while it is written, the old content stays until the new
// one is complete, and nothing is left when it never takes the name.
#include <gtest/gtest.h>

#include <cerrno>
#include <vector>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_descriptor.h"
#include "platform/private_cups.h"
#include "platform/scratch_file.h"
#include "platform/whole_file.h"
#include "support/folder_names.h"

namespace {

// The result of ReadWholeFile is dropped here; a failed read shows up when the caller compares the
// returned bytes with the text it expects.
std::string Read(const std::string& path)
{
    std::string bytes;
    ReadWholeFile(path, bytes);
    return bytes;
}

} // namespace

// Runs the same steps for both ways of reading: abandon one scratch file, then write a second,
// have it refused at a folder's name, and give it the target's name. Listings of the folder around
// these steps reveal leftovers.
TEST(ScratchFile, TakesTheNameWholeOrLeavesNothing)
{
    private_cups::TempDir dir;
    const std::string folder(dir.Path().fn_str());
    const std::string target = folder + "/out.pdf";
    ASSERT_EQ(ReplaceWholeFile(target, "former"), REPLACE_DONE);
    ASSERT_EQ(mkdir((folder + "/taken").c_str(), 0755), 0);
    for (const ScratchFile::Reading reading :
         {ScratchFile::Reading::ByName, ScratchFile::Reading::ByDescriptor}) {
        SCOPED_TRACE(reading == ScratchFile::Reading::ByName ? "read by name" : "by descriptor");
        // Both passes start from out.pdf and taken, so a leftover from either would show as an
        // extra name.
        const std::vector<std::string> before = NamesIn(folder);
        {
            // The inner block destroys the scratch file before the folder is listed again, so its
            // cleanup is what gets checked.
            ScratchFile abandoned(folder, reading);
            ASSERT_TRUE(abandoned.IsOk()) << abandoned.Error();
            ASSERT_TRUE(WriteAll(abandoned.Descriptor(), "never named", 11));
        }
        EXPECT_EQ(NamesIn(folder), before) << "a file never named leaves nothing";

        ScratchFile replacement(folder, reading);
        ASSERT_TRUE(replacement.IsOk()) << replacement.Error();
        ASSERT_TRUE(WriteAll(replacement.Descriptor(), "the new content", 15));
        EXPECT_EQ(Read(target), "former") << "the old content stays until the name is taken";
        if (reading == ScratchFile::Reading::ByName) {
            EXPECT_EQ(Read(replacement.ReadPath()), "the new content");
        }
        // The same object is named again below, so a refusal must keep both the descriptor's
        // content and the ability to take another name.
        EXPECT_FALSE(replacement.NameAs(folder + "/taken"));
        EXPECT_EQ(replacement.Error(), EISDIR) << "a folder at the name is not replaced";
        EXPECT_EQ(Read(target), "former");
        ASSERT_TRUE(replacement.NameAs(target)) << "the content can still be named: "
                                                << replacement.Error();
        EXPECT_EQ(Read(target), "the new content");
        EXPECT_EQ(NamesIn(folder), before) << "nothing but the final name";
        // Puts the old text back for the next pass, which expects it before naming. The
        // replacement is destroyed after this, and must not remove the file now at the target; the
        // last listing still expects out.pdf.
        ASSERT_EQ(ReplaceWholeFile(target, "former"), REPLACE_DONE);
    }
    {
        // Unlike the replacement above, this one is destroyed straight after its refusal, without
        // a second attempt.
        ScratchFile refused(folder);
        ASSERT_TRUE(refused.IsOk()) << refused.Error();
        EXPECT_FALSE(refused.NameAs(folder + "/taken"));
    }
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>({"out.pdf", "taken"}))
        << "content refused its name leaves nothing";
    EXPECT_FALSE(ScratchFile(folder + "/no-such-folder").IsOk());
}
