/*
 * Opens the version block of an executable through VersionInfo and checks what it then answers as
 * text, numbers and string entries. Open takes the name by reference: the tests with no name of
 * their own get the running program's path written back, which is compared with what
 * /proc/self/exe says, while a given name must come back unchanged. Before Open, and after an Open
 * that fails, the queries must give empty strings and zeros.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/version_info.h"

namespace {

wxString RunningExecutable()
{
    char path[4096];
    // readlink adds no terminating zero, so the string is built from the returned length; a
    // failure gives -1 and so an empty path.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? wxString(path, size_t(length)) : wxString();
}

} // namespace

TEST(VersionInfo, TheRunningExecutableCarriesTheBuildsVersion)
{
    VersionInfo info;
    wxString name;
    ASSERT_TRUE(info.Open(name));
    EXPECT_EQ(name, RunningExecutable()) << "the executable's path is written back";
    EXPECT_EQ(info.FileVersionText(), "0,5,890,0");
    EXPECT_EQ(info.ProductVersionText(), "0,5,890,0");
    EXPECT_EQ(info.Major(), 0);
    EXPECT_EQ(info.Minor(), 5);
    EXPECT_EQ(info.Build(), 890);
    EXPECT_EQ(info.Revision(), 0);
}

TEST(VersionInfo, StringTableOfTheTranslationFound)
{
    VersionInfo info;
    wxString name;
    ASSERT_TRUE(info.Open(name));
    EXPECT_EQ(info.StringValue("ProductName"), "Vellor");
    EXPECT_EQ(info.StringValue("FileVersion"), "0.5.890.0");
    // US English, code page 0: the language stands in the high half
    EXPECT_EQ(info.StringValue("ProductVersion", 0x04090000), "0.5.890.0");
    EXPECT_EQ(info.StringValue("ProductVersion", 0x00000409), "") << "halves swapped";
    EXPECT_EQ(info.StringValue("ProductName", 0x040704b0), "") << "another language";
    EXPECT_EQ(info.StringValue("NoSuchEntry"), "");
}

TEST(VersionInfo, TheExecutableNamedByPathHasItsBlockToo)
{
    VersionInfo info;
    // Not const, because Open may write to the name it is given.
    wxString name = RunningExecutable();
    EXPECT_TRUE(info.Open(name));
    EXPECT_EQ(info.Build(), 890);
}

TEST(VersionInfo, OtherFilesHaveNoBlock)
{
    for (const char* path : {"/bin/sh", "/nonexistent/program", "/tmp"}) {
        VersionInfo info;
        wxString name = path;
        EXPECT_FALSE(info.Open(name)) << path;
        EXPECT_EQ(name, path) << "a given name is left as it is";
        EXPECT_EQ(info.FileVersionText(), "") << path;
        EXPECT_EQ(info.StringValue("ProductName"), "") << path;
        EXPECT_EQ(info.Major() + info.Minor() + info.Build() + info.Revision(), 0) << path;
    }
}

TEST(VersionInfo, NothingLoadedBeforeOpen)
{
    VersionInfo info;
    EXPECT_EQ(info.FileVersionText(), "");
    EXPECT_EQ(info.ProductVersionText(), "");
    EXPECT_EQ(info.StringValue("ProductName"), "");
    EXPECT_EQ(info.Build(), 0);
}
