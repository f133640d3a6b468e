// The settings a pagination works from: values a hand-edited configuration
// file can hold are bounded to what the controls and the sheet allow, so
// that every file paginates quickly and in little memory.
#include <climits>
#include <string>

#include "print/page_settings.h"
#include "print_test_support.h"
#include "support/test_dc.h"

namespace {

class PageSettingsTest : public EngineTest {};

struct BoundCase {
    PrefIndex index;
    long stored;
    int PageSettings::*field;
    int used;
};

TEST_F(PageSettingsTest, StoredValuesAreBoundedWhereTheEngineUsesThem)
{
    const BoundCase cases[] = {
        {PREF_LINE_NO_DIGITS, LONG_MAX, &PageSettings::digits, 10},
        {PREF_LINE_NO_DIGITS, 99999999, &PageSettings::digits, 10},
        {PREF_LINE_NO_DIGITS, LONG_MIN, &PageSettings::digits, 1},
        {PREF_LINE_NO_DIGITS, 0, &PageSettings::digits, 1},
        {PREF_LINE_NO_DIGITS, 6, &PageSettings::digits, 6},
        {PREF_TABS_SPACES, 20000000, &PageSettings::tabSpaces, 16},
        {PREF_TABS_SPACES, INT_MAX, &PageSettings::tabSpaces, 16},
        {PREF_TABS_SPACES, -3, &PageSettings::tabSpaces, 0},
        {PREF_TABS_SPACES, 0, &PageSettings::tabSpaces, 0},
        {PREF_TABS_SPACES, 8, &PageSettings::tabSpaces, 8},
        {PREF_1UP_FONTSIZE, INT_MAX, &PageSettings::fontPoints, MAX_FONT_POINTS},
        {PREF_1UP_FONTSIZE, 1000, &PageSettings::fontPoints, MAX_FONT_POINTS},
        {PREF_1UP_FONTSIZE, -7, &PageSettings::fontPoints, 1},
        {PREF_1UP_FONTSIZE, 12, &PageSettings::fontPoints, 12},
    };
    for (const BoundCase& c : cases) {
        ResetPrefsToDefaults();
        PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
        PrefInt(c.index) = c.stored;
        EXPECT_EQ(CurrentPageSettings().*c.field, c.used)
            << "entry " << c.index << " stored as " << c.stored;
        EXPECT_EQ(PrefInt(c.index), c.stored) << "the stored value stays as it was";
    }
}

TEST_F(PageSettingsTest, FourUpOffsetsNearTheLimitsStayOnTheSheet)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_FOUR_UP;
    PrefInt(PREF_4UP_LTR_2_X) = INT_MAX;
    PrefInt(PREF_4UP_LTR_3_Y) = INT_MIN;
    PrefInt(PREF_4UP_LTR_4_X) = LONG_MAX;
    const PageSettings s = CurrentPageSettings();
    EXPECT_EQ(s.cellOffsets[1].x, MAX_CELL_OFFSET);
    EXPECT_EQ(s.cellOffsets[2].y, -MAX_CELL_OFFSET);
    EXPECT_FALSE(s.quarters);
    // The areas of such cells are computed without overflow, and a file
    // still paginates and draws.
    TempTextFile file("one\ntwo\nthree\n");
    TestDC dc;
    MyPrintout printout(file.Path());
    Attach(printout, dc);
    Prepare(printout);
    ASSERT_EQ(printout.m_numPages, 1);
    for (int page = 1; page <= 4; ++page) {
        const PageArea area = printout.LayoutPage(page, 1);
        EXPECT_GE(area.rows, 1);
        EXPECT_GE(area.textWidth, 0);
    }
    printout.SetupGeometry(&dc);
    EXPECT_EQ(printout.DrawPage(1, 1), 3);
}

// Values that could take minutes and gigabytes: a two-line file paginates
// into a page or two.
TEST_F(PageSettingsTest, HugeValuesPaginateSmallFilesIntoFewPages)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    PrefInt(PREF_LINE_NO_DIGITS) = 999999999;
    PrefInt(PREF_TABS_SPACES) = 2147483647;
    TempTextFile file("\tfirst line\n\t\tsecond\n");
    TestDC dc;
    MyPrintout printout(file.Path());
    Attach(printout, dc);
    Prepare(printout);
    EXPECT_EQ(printout.m_numPages, 1);
    EXPECT_EQ(printout.m_tabSpaces, MAX_TAB_SPACES);
}

// A tab width of 0 is kept: a tab then shows as nothing, on the page as in
// the row a pagination counts.
TEST_F(PageSettingsTest, TabWidthZeroReadsTabXAsX)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    PrefInt(PREF_TABS_SPACES) = 0;
    PrefBool(PREF_LINE_NO_WANTED) = false;
    TempTextFile file("\tx\n");
    TestDC dc;
    MyPrintout printout(file.Path());
    Attach(printout, dc);
    Prepare(printout);
    EXPECT_EQ(printout.m_tabSpaces, 0);
    ASSERT_EQ(printout.m_numPages, 1);
    printout.SetupGeometry(&dc);
    dc.ClearRecords();
    EXPECT_EQ(printout.DrawPage(1, 1), 1);
    bool drawn = false;
    for (const RecordedText& text : dc.Texts())
        drawn = drawn || text.text == " x";
    EXPECT_TRUE(drawn) << "the row is the one-space prefix and x alone";
}

} // namespace
