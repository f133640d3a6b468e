#include <gtest/gtest.h>

#include "settings/pref_table.h"

// An entry after LAST_Printer/Name may join a group of the entries before
// it (so that files without it keep their order); the groups of those
// before stand together.
TEST(PrefTable, GroupKeyPairsAreUniqueAndGroupsStandTogether)
{
    for (int i = 0; i < PREF_COUNT; ++i) {
        for (int j = i + 1; j < PREF_COUNT; ++j) {
            EXPECT_NE(PrefPath(prefTable.entries[i]), PrefPath(prefTable.entries[j]));
            if (j <= PREF_LAST_PRINTER_NAME &&
                prefTable.entries[i].group == prefTable.entries[j].group) {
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
    PrefBool(PREF_UTF8_WANTED) = false;
    PrefBool(PREF_TABS_STOPS) = true;
    ResetPrefsToDefaults();
    EXPECT_EQ(PrefInt(PREF_TABS_SPACES), 4);
    EXPECT_EQ(PrefString(PREF_FONT_NAME), "Courier");
    EXPECT_TRUE(PrefBool(PREF_BORDER_WANTED));
    EXPECT_TRUE(PrefBool(PREF_UTF8_WANTED));
    EXPECT_FALSE(PrefBool(PREF_TABS_STOPS));
}
