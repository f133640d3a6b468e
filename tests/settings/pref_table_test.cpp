#include <gtest/gtest.h>

#include "settings/pref_table.h"

TEST(PrefTable, GroupKeyPairsAreUniqueAndGroupsStandTogether)
{
    for (int i = 0; i < PREF_COUNT; ++i) {
        for (int j = i + 1; j < PREF_COUNT; ++j) {
            EXPECT_NE(PrefPath(prefTable.entries[i]), PrefPath(prefTable.entries[j]));
            // a group that reappears after another group would split the file
            if (prefTable.entries[i].group == prefTable.entries[j].group) {
                EXPECT_EQ(prefTable.entries[j - 1].group, prefTable.entries[i].group)
                    << "group " << prefTable.entries[i].group << " is split";
            }
        }
    }
}

TEST(PrefTable, ResetRestoresEveryDefault)
{
    PrefInt(PREF_TABS_SPACES) = 17;
    PrefString(PREF_FONT_NAME) = "Helvetica";
    PrefBool(PREF_BORDER_WANTED) = false;
    ResetPrefsToDefaults();
    EXPECT_EQ(PrefInt(PREF_TABS_SPACES), 4);
    EXPECT_EQ(PrefString(PREF_FONT_NAME), "Courier");
    EXPECT_TRUE(PrefBool(PREF_BORDER_WANTED));
}
