// The user scale, the margin rectangle, the page font and the text area of
// each cell.
#include <cmath>

#include <wx/dcmemory.h>

#include "print_test_support.h"
#include "support/test_dc.h"

namespace {

class PageGeometryTest : public EngineTest {
protected:
    // A printer context exactly as large as a 200 x 250 mm page at 600 dpi.
    TestDCOptions PageOptions()
    {
        TestDCOptions options;
        options.sizePixels = wxSize(4724, 5905);
        options.sizeMM = wxSize(200, 250);
        return options;
    }

    struct Area {
        int textWidth, textHeight, rowHeight, textX, textY, cellX, cellY;
    };

    Area Layout(MyPrintout& printout, wxDC& dc, int page, int firstPage)
    {
        Area a{};
        printout.LayoutPage(&dc, page, firstPage, a.textWidth, a.textHeight, a.rowHeight,
                            a.textX, a.textY, a.cellX, a.cellY);
        return a;
    }
};

struct ScaleCase {
    long layout;
    double scaleX;
    double scaleY;
};

TEST_F(PageGeometryTest, ScaleAndMarginRectangleForEachLayout)
{
    const ScaleCase cases[] = {
        {LAYOUT_ONE_UP, 6.25, 6.25}, {LAYOUT_TWO_UP, 3.125, 6.25},
        {LAYOUT_FOUR_UP, 3.125, 3.125}, {5, 6.25, 6.25}, {-1, 6.25, 6.25}};
    for (const ScaleCase& c : cases) {
        PrefInt(PREF_N_UP_PAGES) = c.layout;
        TestDC dc(PageOptions());
        MyPrintout printout("unused");
        Attach(printout, dc, 600, wxSize(200, 250));
        ASSERT_TRUE(printout.SetupGeometry(&dc));
        double sx = 0, sy = 0;
        dc.GetUserScale(&sx, &sy);
        EXPECT_NEAR(sx, c.scaleX, 1e-6) << c.layout;
        EXPECT_NEAR(sy, c.scaleY, 1e-6) << c.layout;
        EXPECT_EQ(printout.m_marginRect, wxRect(0, 0, 755, 944)) << c.layout;
    }
}

TEST_F(PageGeometryTest, NullContextChangesNothing)
{
    MyPrintout printout("unused");
    printout.m_marginRect = wxRect(1, 2, 3, 4);
    EXPECT_FALSE(printout.SetupGeometry(nullptr));
    EXPECT_EQ(printout.m_marginRect, wxRect(1, 2, 3, 4));
}

TEST_F(PageGeometryTest, MissingResolutionsLeaveTheScaleFinite)
{
    TestDC dc(PageOptions());
    MyPrintout printout("unused");
    printout.SetDC(&dc);
    ASSERT_TRUE(printout.SetupGeometry(&dc));
    double sx = 0, sy = 0;
    dc.GetUserScale(&sx, &sy);
    EXPECT_TRUE(std::isfinite(sx) && std::isfinite(sy));
}

TEST_F(PageGeometryTest, HeaderFooterAndBorderShrinkTheTextArea)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    TestDC dc;
    MyPrintout printout("unused");
    printout.m_marginRect = wxRect(0, 0, 800, 1056);
    const Area a = Layout(printout, dc, 1, 1);
    EXPECT_EQ(a.rowHeight, 16);
    EXPECT_EQ(a.textY, 40);
    EXPECT_EQ(a.textHeight, 1056 - 36);
    EXPECT_EQ(a.textWidth, 800 - 3 * 8 - 2);
    EXPECT_EQ(a.textX, 0);
    EXPECT_EQ(a.cellX, 8);
    EXPECT_EQ(printout.RowsPerPage(&dc, a.textHeight, a.rowHeight, a.textY, a.cellY), 61);

    PrefBool(PREF_HEADER_WANTED) = false;
    PrefBool(PREF_FOOTER_WANTED) = false;
    PrefBool(PREF_BORDER_WANTED) = false;
    const Area bare = Layout(printout, dc, 1, 1);
    EXPECT_EQ(bare.textY, 0);
    EXPECT_EQ(bare.textHeight, 1056);
    EXPECT_EQ(bare.textWidth, 800 - 24);
}

// Rows that drawing could not reach below text y must not be promised.
TEST_F(PageGeometryTest, RowsPerPageNeverExceedWhatDrawingReaches)
{
    TestDCOptions options;
    options.charHeight = 40;
    TestDC dc(options);
    MyPrintout printout("unused");
    printout.m_marginRect = wxRect(0, 0, 800, 1056);
    const Area a = Layout(printout, dc, 1, 1);
    const int rows = printout.RowsPerPage(&dc, a.textHeight, a.rowHeight, a.textY, a.cellY);
    // Rows are drawn from text y while they start at most one row above the
    // bottom limit.
    EXPECT_LE(a.textY + (rows - 1) * a.rowHeight, a.cellY + a.textHeight - a.rowHeight);
    EXPECT_EQ((a.textHeight - 4 * 2 - 2) / 40 - 2, 22);
    EXPECT_EQ(rows, 21);
}

TEST_F(PageGeometryTest, TwoUpCellsUseTheTwoHorizontalOffsets)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_TWO_UP;
    TestDC dc;
    MyPrintout printout("unused");
    printout.m_marginRect = wxRect(5, 7, 755, 944);
    const Area first = Layout(printout, dc, 1, 1);
    const Area second = Layout(printout, dc, 2, 1);
    const Area third = Layout(printout, dc, 3, 1);
    EXPECT_EQ(first.textX, 5 + 8);
    EXPECT_EQ(second.textX, 5 + 8 + 1016);
    EXPECT_EQ(second.cellX, 8 + 1016);
    EXPECT_EQ(third.textX, first.textX);
    EXPECT_EQ(second.textY, first.textY);
    EXPECT_EQ(second.cellY, 0);
}

TEST_F(PageGeometryTest, FourUpCellsUseTheirOwnOffsetPairs)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_FOUR_UP;
    const PrefIndex x[] = {PREF_4UP_LTR_1_X, PREF_4UP_LTR_2_X, PREF_4UP_LTR_3_X, PREF_4UP_LTR_4_X};
    const PrefIndex y[] = {PREF_4UP_LTR_1_Y, PREF_4UP_LTR_2_Y, PREF_4UP_LTR_3_Y, PREF_4UP_LTR_4_Y};
    for (int i = 0; i < 4; ++i) {
        PrefInt(x[i]) = 100 * (i + 1);
        PrefInt(y[i]) = 1000 * (i + 1);
    }
    PrefBool(PREF_HEADER_WANTED) = false;
    TestDC dc;
    MyPrintout printout("unused");
    printout.m_marginRect = wxRect(3, 4, 755, 944);
    for (int page = 1; page <= 8; ++page) {
        const int cell = (page - 1) % 4;
        const Area a = Layout(printout, dc, page, 1);
        EXPECT_EQ(a.cellX, 8 + 100 * (cell + 1)) << page;
        EXPECT_EQ(a.textX, 3 + 8 + 100 * (cell + 1)) << page;
        EXPECT_EQ(a.cellY, 1000 * (cell + 1)) << page;
        EXPECT_EQ(a.textY, 4 + 1000 * (cell + 1)) << page;
    }
    // Pagination's (0, 0) is always the first cell.
    EXPECT_EQ(Layout(printout, dc, 0, 0).cellY, 1000);
}

TEST_F(PageGeometryTest, FontSizeByLayout)
{
    PrefInt(PREF_1UP_FONTSIZE) = 11;
    PrefInt(PREF_2UP_FONTSIZE) = 7;
    PrefInt(PREF_4UP_FONTSIZE) = 6;
    EXPECT_EQ(MyPrintout::FontSizeForLayout(LAYOUT_ONE_UP), 11);
    EXPECT_EQ(MyPrintout::FontSizeForLayout(LAYOUT_TWO_UP), 7);
    EXPECT_EQ(MyPrintout::FontSizeForLayout(LAYOUT_FOUR_UP), 10);
    EXPECT_EQ(MyPrintout::FontSizeForLayout(5), 11);
}

TEST_F(PageGeometryTest, PageFontKeepsItsFaceSizeAndPitch)
{
    const wxFont font = MakePageFont(10);
    EXPECT_EQ(font.GetFaceName(), "Courier");
    EXPECT_EQ(font.GetPointSize(), 10);
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_NORMAL);
    EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_NORMAL);
    EXPECT_FALSE(font.GetUnderlined());
    wxBitmap bitmap(100, 100);
    wxMemoryDC dc(bitmap);
    dc.SetFont(font);
    const int cell = dc.GetTextExtent("M").x;
    EXPECT_GT(cell, 0);
    EXPECT_EQ(dc.GetTextExtent("iiiii").x, dc.GetTextExtent("WWWWW").x);
}

// The page font of the usual Courier substitute joins ff, fi and fl unless
// ligatures are off; then a row of n characters is n cells wide.
TEST_F(PageGeometryTest, NoLigaturesInThePageFont)
{
    wxBitmap bitmap(100, 100);
    wxMemoryDC dc(bitmap);
    dc.SetFont(MakePageFont(10));
    const int cell = dc.GetTextExtent("x").x;
    EXPECT_EQ(dc.GetTextExtent("fffff").x, dc.GetTextExtent("xxxxx").x);
    EXPECT_EQ(dc.GetTextExtent("fi").x, 2 * cell);
    EXPECT_EQ(dc.GetTextExtent("fl").x, 2 * cell);
    EXPECT_EQ(dc.GetTextExtent("ffi").x, dc.GetTextExtent("xxx").x);
}

} // namespace
