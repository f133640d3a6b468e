// The checks that only mean something where permissions stop the user run
// as such a user whatever user runs the tests, and what they find is the
// test's: a failure inside counts, and so does a check that never finishes.
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "support/unprivileged_user.h"

namespace {

// What `check`, run as the unprivileged user, made of this test.
void Catch(const std::function<void()>& check, testing::TestPartResultArray& results)
{
    testing::ScopedFakeTestPartResultReporter catcher(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    RunAsUnprivilegedUser(check);
}

} // namespace

TEST(UnprivilegedUser, PermissionsStopTheCheckAndRootCannotBeRegained)
{
    TempDir dir;
    ASSERT_EQ(chmod(dir.Path().fn_str(), 0755), 0);
    const std::string locked = std::string(dir.File("locked.txt").fn_str());
    const int fd = open(locked.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0);
    ASSERT_GE(fd, 0);
    close(fd);
    RunAsUnprivilegedUser([&locked] {
        EXPECT_NE(geteuid(), 0u);
        EXPECT_NE(getuid(), 0u);
        const int opened = open(locked.c_str(), O_RDONLY);
        const int error = errno;
        EXPECT_LT(opened, 0) << "a file of mode 0 was opened";
        EXPECT_EQ(error, EACCES);
        EXPECT_NE(setuid(0), 0) << "root was regained";
    });
}

TEST(UnprivilegedUser, TheChecksFailuresAreTheTestsWithTheirPlace)
{
    EXPECT_NONFATAL_FAILURE(RunAsUnprivilegedUser([] { ADD_FAILURE() << "seen by the test"; }),
                            "seen by the test");

    // A failed assertion ends the check, as it ends a test.
    testing::TestPartResultArray results;
    const int line = __LINE__ + 2;
    Catch([] {
        ASSERT_TRUE(false) << "a fatal one";
        ADD_FAILURE() << "after the assertion";
    }, results);
    ASSERT_EQ(results.size(), 1);
    const testing::TestPartResult& result = results.GetTestPartResult(0);
    EXPECT_TRUE(result.failed());
    EXPECT_NE(std::string(result.message()).find("a fatal one"), std::string::npos)
        << result.message();
    EXPECT_STREQ(result.file_name(), __FILE__);
    EXPECT_EQ(result.line_number(), line);

    testing::TestPartResultArray passed;
    Catch([] { EXPECT_TRUE(true); }, passed);
    EXPECT_EQ(passed.size(), 0) << "a check that passes";
}

TEST(UnprivilegedUser, ACheckThatDoesNotFinishFailsTheTest)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "run by this user, the check runs in the test's own process";
    EXPECT_NONFATAL_FAILURE(RunAsUnprivilegedUser([] { std::abort(); }), "ended by signal");
    EXPECT_NONFATAL_FAILURE(RunAsUnprivilegedUser([] { _exit(0); }), "did not finish");
}
