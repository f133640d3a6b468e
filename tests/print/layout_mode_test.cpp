// What every value of the layout setting means: pages per sheet, the
// sheet's orientation, the entry of the mode's font size and the size its
// pages print at, the cells' offsets and the pages that open a sheet. Values
// a hand-edited file can hold (5, -1, 7, the extremes) mean one page per
// sheet.
#include <climits>
#include <vector>

#include "print/layout_mode.h"
#include "print/page_settings.h"
#include "settings/layout_entries.h"
#include "print_test_support.h"

namespace {

class LayoutModeTest : public EngineTest {
protected:
    LayoutModeTest()
    {
        // Sizes that differ from each other and from 10, so that a mode that
        // prints at the wrong one shows.
        PrefInt(PREF_1UP_FONTSIZE) = 11;
        PrefInt(PREF_2UP_FONTSIZE) = 7;
        PrefInt(PREF_4UP_FONTSIZE) = 6;
    }
};

struct ModeCase {
    long setting;
    long canonical;
    int pagesPerSheet;
    wxPrintOrientation orientation;
    PrefIndex fontSizeEntry;
    int printPoints;
    bool fontSizeIgnored;
};

const ModeCase kModeCases[] = {
    {0, 0, 1, wxPORTRAIT, PREF_1UP_FONTSIZE, 11, false},
    {1, 1, 2, wxLANDSCAPE, PREF_2UP_FONTSIZE, 7, false},
    {2, 2, 4, wxPORTRAIT, PREF_4UP_FONTSIZE, 10, true},
    {5, 0, 1, wxPORTRAIT, PREF_1UP_FONTSIZE, 11, false},
    {-1, 0, 1, wxPORTRAIT, PREF_1UP_FONTSIZE, 11, false},
    {7, 0, 1, wxPORTRAIT, PREF_1UP_FONTSIZE, 11, false},
    {3, 0, 1, wxPORTRAIT, PREF_1UP_FONTSIZE, 11, false},
    {4, 0, 1, wxPORTRAIT, PREF_1UP_FONTSIZE, 11, false},
    {LONG_MAX, 0, 1, wxPORTRAIT, PREF_1UP_FONTSIZE, 11, false},
    {LONG_MIN, 0, 1, wxPORTRAIT, PREF_1UP_FONTSIZE, 11, false},
};

TEST_F(LayoutModeTest, EveryValueHasItsSheetFontEntryAndPrintSize)
{
    for (const ModeCase& c : kModeCases) {
        const LayoutMode& mode = LayoutModeOf(c.setting);
        EXPECT_EQ(mode.setting, c.canonical) << "setting " << c.setting;
        EXPECT_EQ(mode.pagesPerSheet, c.pagesPerSheet) << "setting " << c.setting;
        EXPECT_EQ(mode.orientation, c.orientation) << "setting " << c.setting;
        EXPECT_EQ(LayoutEntriesOf(c.setting).fontSize, c.fontSizeEntry) << "setting " << c.setting;
        EXPECT_EQ(mode.PrintPoints(StoredFontSize(c.setting)), c.printPoints) << "setting " << c.setting;
        EXPECT_EQ(mode.IgnoresStoredFontSize(), c.fontSizeIgnored) << "setting " << c.setting;
        // The engine's named entry point and the settings a pagination works
        // from say the same.
        EXPECT_EQ(MyPrintout::FontSizeForLayout(c.setting), c.printPoints)
            << "setting " << c.setting;
        PrefInt(PREF_N_UP_PAGES) = c.setting;
        const PageSettings s = CurrentPageSettings();
        EXPECT_EQ(s.pagesPerSheet, c.pagesPerSheet) << "setting " << c.setting;
        EXPECT_EQ(s.fontPoints, c.printPoints) << "setting " << c.setting;
    }
}

// Four pages per sheet print in 10 points whatever their entry holds, and
// the entry keeps what it was given.
TEST_F(LayoutModeTest, FourUpPrintsInTenPointsWhateverItsEntryHolds)
{
    for (long stored : {1L, 4L, 10L, 36L, 144L, 1000L, -3L}) {
        PrefInt(PREF_4UP_FONTSIZE) = stored;
        EXPECT_EQ(LayoutModeOf(LAYOUT_FOUR_UP).PrintPoints(stored), 10) << "stored " << stored;
        EXPECT_EQ(MyPrintout::FontSizeForLayout(LAYOUT_FOUR_UP), 10) << "stored " << stored;
        EXPECT_EQ(StoredFontSize(LAYOUT_FOUR_UP), stored);
    }
}

TEST_F(LayoutModeTest, StoredSizesBeyondThirtyTwoBitsPrintAtTheNearestThatFits)
{
    PrefInt(PREF_1UP_FONTSIZE) = LONG_MAX;
    PrefInt(PREF_2UP_FONTSIZE) = LONG_MIN;
    EXPECT_EQ(MyPrintout::FontSizeForLayout(LAYOUT_ONE_UP), INT_MAX);
    EXPECT_EQ(MyPrintout::FontSizeForLayout(LAYOUT_TWO_UP), INT_MIN);
}

TEST_F(LayoutModeTest, PagesPerSheetGiveTheSettingAndTheCellGridBack)
{
    const struct {
        int pagesPerSheet;
        long setting;
        wxSize grid;
    } cases[] = {{1, 0, {1, 1}}, {2, 1, {2, 1}}, {4, 2, {2, 2}}, {3, 0, {1, 1}},
                 {0, 0, {1, 1}}, {-2, 0, {1, 1}}, {8, 0, {1, 1}}};
    for (const auto& c : cases) {
        EXPECT_EQ(LayoutSettingFor(c.pagesPerSheet), c.setting) << c.pagesPerSheet << " per sheet";
        EXPECT_EQ(CellGridFor(c.pagesPerSheet), c.grid) << c.pagesPerSheet << " per sheet";
    }
    for (int pagesPerSheet : {1, 2, 4})
        EXPECT_EQ(LayoutModeOf(LayoutSettingFor(pagesPerSheet)).pagesPerSheet, pagesPerSheet);
}

// The header and the print line go on the first page of a sheet; a value
// that names no mode has no such page.
TEST_F(LayoutModeTest, PagesThatOpenASheet)
{
    const struct {
        long setting;
        std::vector<int> openers; // among pages 1 to 9
    } cases[] = {{0, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, {1, {1, 3, 5, 7, 9}}, {2, {1, 5, 9}},
                 {5, {}}, {-1, {}}, {7, {}}};
    for (const auto& c : cases) {
        std::vector<int> openers;
        for (int page = 1; page <= 9; ++page) {
            EXPECT_EQ(IsFirstOfSheet(page, c.setting), LayoutModeOf(c.setting).OpensSheet(page));
            if (IsFirstOfSheet(page, c.setting))
                openers.push_back(page);
        }
        EXPECT_EQ(openers, c.openers) << "setting " << c.setting;
    }
}

// Each mode places its cells by its own entries only: every offset entry of
// the table holds a value of its own, and each mode must pick its own.
TEST_F(LayoutModeTest, EachModePlacesItsCellsByItsOwnEntries)
{
    long value = 1;
    for (int i = PREF_1UP_LTR_1_X; i <= PREF_4UP_LTR_4_Y; ++i) {
        if (i != PREF_2UP_FONTSIZE && i != PREF_4UP_FONTSIZE)
            PrefInt(PrefIndex(i)) = 10 * value++;
    }
    const auto at = [](PrefIndex x, PrefIndex y) {
        return wxPoint(int(PrefInt(x)), int(PrefInt(y)));
    };
    const struct {
        long setting;
        CellArrangement cells;
        std::vector<wxPoint> offsets;
    } cases[] = {
        {0, CellArrangement::Whole, {}},
        {1, CellArrangement::TwoAcross,
         {wxPoint(int(PrefInt(PREF_2UP_LTR_1_X)), 0), wxPoint(int(PrefInt(PREF_2UP_LET_2_X)), 0)}},
        {2, CellArrangement::FourPlaced,
         {at(PREF_4UP_LTR_1_X, PREF_4UP_LTR_1_Y), at(PREF_4UP_LTR_2_X, PREF_4UP_LTR_2_Y),
          at(PREF_4UP_LTR_3_X, PREF_4UP_LTR_3_Y), at(PREF_4UP_LTR_4_X, PREF_4UP_LTR_4_Y)}},
        {5, CellArrangement::Whole, {}},
        {-1, CellArrangement::Whole, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LayoutModeOf(c.setting).cells, c.cells) << "setting " << c.setting;
        PrefInt(PREF_N_UP_PAGES) = c.setting;
        const PageSettings s = CurrentPageSettings();
        for (int i = 0; i < 4; ++i) {
            const wxPoint expected = i < int(c.offsets.size()) ? c.offsets[i] : wxPoint(0, 0);
            EXPECT_EQ(s.cellOffsets[i], expected) << "setting " << c.setting << ", cell " << i + 1;
        }
        EXPECT_FALSE(s.quarters) << "setting " << c.setting;
    }
}

// Only four pages per sheet take the quarters when every offset is 0; two
// pages per sheet at 0 and 0 share one place.
TEST_F(LayoutModeTest, OnlyFourUpTakesTheQuartersAtZeroOffsets)
{
    for (int i = PREF_1UP_LTR_1_X; i <= PREF_4UP_LTR_4_Y; ++i) {
        if (i != PREF_2UP_FONTSIZE && i != PREF_4UP_FONTSIZE)
            PrefInt(PrefIndex(i)) = 0;
    }
    for (long setting : {0L, 1L, 2L, 5L}) {
        PrefInt(PREF_N_UP_PAGES) = setting;
        EXPECT_EQ(CurrentPageSettings().quarters, setting == LAYOUT_FOUR_UP) << "setting " << setting;
    }
}

// The settings table keeps its defaults as plain numbers: they must stay the
// engine's word wrap and two pages per sheet.
TEST(LayoutModeDefaults, TheTablesDefaultsAreTheEnginesModes)
{
    EXPECT_EQ(prefTable.entries[PREF_N_UP_PAGES].def.intValue, LAYOUT_TWO_UP);
    EXPECT_EQ(prefTable.entries[PREF_LINE_WRAP].def.intValue, WRAP_WORD);
}

} // namespace
