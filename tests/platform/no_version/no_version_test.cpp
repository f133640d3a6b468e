// The version reader of a program built without a version
// (VELLOR_EMBED_VERSION off): the About box and the footer then show 0.0,
// build 0.
#include <gtest/gtest.h>

#include "platform/version_info.h"

TEST(VersionInfoWithoutVersion, OpenFailsAndEveryNumberIsZero)
{
    VersionInfo info;
    wxString name;
    EXPECT_FALSE(info.Open(name));
    EXPECT_FALSE(name.empty()) << "the executable's path is still written back";
    EXPECT_EQ(info.Major(), 0);
    EXPECT_EQ(info.Minor(), 0);
    EXPECT_EQ(info.Build(), 0);
    EXPECT_EQ(info.Revision(), 0);
    EXPECT_EQ(info.FileVersionText(), "");
    EXPECT_EQ(info.ProductVersionText(), "");
    EXPECT_EQ(info.StringValue("ProductName"), "");
}
