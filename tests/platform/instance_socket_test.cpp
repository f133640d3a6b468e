// What a later start may say to the window, and where the socket lives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/instance_socket.h"
#include "platform/private_cups.h"

// Runs a table of raw byte strings through the decoder and encodes each accepted message again,
// then walks the socket folder search through a private, an open and a foreign-owned folder. The
// second test changes process-wide environment variables and depends on its order: each step
// alters the folder state that the next search sees.
TEST(InstanceMessage, OnlyWholeMessagesOfAKnownKindAreRead)
{
    // Fills the limit exactly: the 12 bytes of "vellor open\n" plus this string make
    // kMostInstanceMessageBytes, so putting "/" before the whole string goes one byte over.
    const std::string longest(kMostInstanceMessageBytes - std::string("vellor open\n").size(), 'a');
    // The NUL case gives its length, 16 (12 + 4), because a plain literal would end at the NUL and
    // leave the valid name "/a".
    static const struct {
        const char* name;
        std::string bytes;
        bool read;
        InstanceMessage::Kind kind;
        std::string file;
    } cases[] = {
        {"raise", "vellor raise\n", true, InstanceMessage::Kind::Raise, ""},
        {"open", "vellor open\n/home/u/a b\nc.txt", true, InstanceMessage::Kind::Open,
         "/home/u/a b\nc.txt"},
        {"the longest", "vellor open\n/" + longest.substr(1), true, InstanceMessage::Kind::Open,
         "/" + longest.substr(1)},
        {"a byte too long", "vellor open\n/" + longest, false, {}, ""},
        {"no file", "vellor open\n", false, {}, ""},
        {"a relative name", "vellor open\nlisting.txt", false, {}, ""},
        {"a NUL byte", std::string("vellor open\n/a\0b", 16), false, {}, ""},
        {"raise with more", "vellor raise\nx", false, {}, ""},
        {"another kind", "vellor print\n/etc/passwd", false, {}, ""},
        {"nothing", "", false, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InstanceMessage message;
        ASSERT_EQ(DecodeInstanceMessage(c.bytes, message), c.read);
        // A refused message has no kind or file to compare.
        if (!c.read)
            continue;
        EXPECT_EQ(message.kind, c.kind);
        EXPECT_EQ(message.file, c.file);
        EXPECT_EQ(EncodeInstanceMessage(message), c.bytes) << "the start says what the window reads";
    }
}

// A runtime folder that others may enter is not used; a folder in the
// temporary folder that another user made first is named, not used.
TEST(InstanceSocketFolder, OnlyAPrivateFolderOfTheUsersOwnIsUsed)
{
    ASSERT_EQ(getuid(), 0u) << "the folder is given to another user, which needs root";
    private_cups::TempDir dir;
    const std::string root(dir.Path().fn_str());
    const std::string runtime = root + "/runtime";
    ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
    const std::string own = root + "/vellor-" + std::to_string(getuid());
    // Copied at once, since a later setenv may invalidate the pointer getenv returned; afterwards
    // the pointer only tells unset from empty.
    const char* formerRuntime = std::getenv("XDG_RUNTIME_DIR");
    const std::string keptRuntime = formerRuntime ? formerRuntime : "";
    const char* formerTemporary = std::getenv("TMPDIR");
    const std::string keptTemporary = formerTemporary ? formerTemporary : "";
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("TMPDIR", root.c_str(), 1);

    EXPECT_EQ(FindInstanceSocketFolder().path, runtime);
    ASSERT_EQ(chmod(runtime.c_str(), 0755), 0);
    EXPECT_EQ(FindInstanceSocketFolder().path, own) << "a runtime folder open to others";
    // The test has not made this folder itself, so finding it shows that the search created it,
    // with mode 0700.
    struct stat status;
    ASSERT_EQ(lstat(own.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    ASSERT_EQ(rmdir(own.c_str()), 0);
    // Same name and mode as before, so the owner set next is the only reason to refuse it.
    ASSERT_EQ(mkdir(own.c_str(), 0700), 0);
    ASSERT_EQ(lchown(own.c_str(), 65534, 65534), 0);
    const InstanceSocketFolder taken = FindInstanceSocketFolder();
    EXPECT_TRUE(taken.path.empty());
    EXPECT_EQ(taken.refused, own);

    if (formerRuntime)
        setenv("XDG_RUNTIME_DIR", keptRuntime.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
    if (formerTemporary)
        setenv("TMPDIR", keptTemporary.c_str(), 1);
    else
        unsetenv("TMPDIR");
}
