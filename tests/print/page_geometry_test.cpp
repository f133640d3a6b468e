// The user scale, the margin rectangle, the page font and the text area of
// each cell.
#include <cmath>
#include <string>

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

    // A printout that measures on the recording context (8 wide, 16 high).
    PageArea Layout(MyPrintout& printout, TestDC& dc, int page, int firstPage)
    {
        printout.SetMetricReference(&dc);
        return printout.LayoutPage(page, firstPage);
    }
};

// Nothing of a page may cross: the header above the frame, rows inside it,
// the footer below it, all inside the page's cell.
void ExpectNothingCrosses(const PageArea& a, const std::string& label)
{
    const wxRect& f = a.frame;
    EXPECT_GE(a.frame.x, a.cell.x) << label;
    EXPECT_LE(f.x + f.width, a.cell.x + a.cell.width) << label;
    EXPECT_LT(a.headerY + a.rowHeight, f.y) << label;           // header above the top line
    EXPECT_GT(a.textY, f.y) << label;                           // first row below it
    EXPECT_GT(a.textX, f.x) << label;                           // rows right of the left line
    EXPECT_LT(a.TextRight(), f.x + f.width - 1) << label;       // and left of the right one
    EXPECT_LE(a.textY + a.rows * a.rowHeight, a.rowsBottom) << label;
    EXPECT_LT(a.rowsBottom, f.y + f.height - 1) << label;       // last row above the bottom line
    EXPECT_GT(a.footerY, f.y + f.height - 1) << label;          // footer below it
    EXPECT_LE(a.footerY + a.rowHeight, a.cell.y + a.cell.height) << label;
    EXPECT_GE(a.headerY, a.cell.y) << label;
}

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
    // Whatever screen resolution the framework reports (a scaled desktop,
    // another font resolution), a logical unit is 1/96 inch.
    for (const ScaleCase& c : cases)
        for (int screen : {96, 120, 144, 192}) {
            PrefInt(PREF_N_UP_PAGES) = c.layout;
            TestDC dc(PageOptions());
            MyPrintout printout("unused");
            Attach(printout, dc, 600, wxSize(200, 250));
            printout.SetPPIScreen(screen, screen);
            ASSERT_TRUE(printout.SetupGeometry(&dc));
            double sx = 0, sy = 0;
            dc.GetUserScale(&sx, &sy);
            EXPECT_NEAR(sx, c.scaleX, 1e-6) << c.layout << " screen " << screen;
            EXPECT_NEAR(sy, c.scaleY, 1e-6) << c.layout << " screen " << screen;
            EXPECT_EQ(printout.m_marginRect, wxRect(0, 0, 755, 944))
                << c.layout << " screen " << screen;
        }
}

struct MarginCase {
    wxPoint topLeft;       // millimetres, as the page setup gives them
    wxPoint bottomRight;
    wxRect marginRect;     // logical units on the 200 x 250 mm page
};

// The margins are the ones the printout was given, and stay so when the
// printout takes the settings anew for a job.
TEST_F(PageGeometryTest, MarginRectangleFollowsTheGivenMargins)
{
    const MarginCase cases[] = {
        {{0, 0}, {0, 0}, wxRect(0, 0, 755, 944)},
        {{10, 20}, {5, 15}, wxRect(37, 75, 700, 813)},
        {{25, 25}, {25, 25}, wxRect(94, 94, 567, 756)},
        {{150, 0}, {150, 0}, wxRect(566, 0, 0, 944)},  // margins wider than the page
    };
    for (const MarginCase& c : cases) {
        ProgramInputs program;
        program.marginTopLeft = c.topLeft;
        program.marginBottomRight = c.bottomRight;
        TestDC dc(PageOptions());
        MyPrintout printout("unused", program);
        Attach(printout, dc, 600, wxSize(200, 250));
        printout.OnPreparePrinting();
        ASSERT_TRUE(printout.SetupGeometry(&dc));
        EXPECT_EQ(printout.m_marginRect, c.marginRect) << c.topLeft.x << "," << c.topLeft.y;
        EXPECT_EQ(printout.Settings().program.marginBottomRight, c.bottomRight);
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

TEST_F(PageGeometryTest, HeaderFooterAndBorderKeepClearOfEachOther)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    TestDC dc;
    MyPrintout printout("unused");
    printout.m_marginRect = wxRect(0, 0, 816, 1056);
    const PageArea a = Layout(printout, dc, 1, 1);
    EXPECT_EQ(a.rowHeight, 16);
    EXPECT_EQ(a.cell, wxRect(0, 0, 816, 1056));
    // One character of gutter each side, the frame's lines there, the rows
    // the inset and the line's own width inside them.
    EXPECT_EQ(a.frame.x, 8);
    EXPECT_EQ(a.textX, 8 + 3);
    // Rows are three characters and the inset narrower than the page.
    EXPECT_EQ(a.TextRight(), 8 + 3 + 816 - 3 * 8 - 2);
    EXPECT_EQ(a.headerY, 24);
    EXPECT_EQ(a.textY, 45);
    EXPECT_EQ(a.footerY, 1056 - 24);
    EXPECT_EQ(a.rows, 61);  // as many rows as a page with a frame through them had
    ExpectNothingCrosses(a, "all on");

    PrefBool(PREF_HEADER_WANTED) = false;
    PrefBool(PREF_FOOTER_WANTED) = false;
    PrefBool(PREF_BORDER_WANTED) = false;
    MyPrintout bare("unused");
    bare.m_marginRect = printout.m_marginRect;
    const PageArea b = Layout(bare, dc, 1, 1);
    EXPECT_EQ(b.textY, 0);
    EXPECT_EQ(b.textX, 8);
    EXPECT_EQ(b.textWidth, 816 - 3 * 8);
    EXPECT_EQ(b.rows, (1056 - 4 * 2 - 2) / 16 - 2);
}

// The width and the rows a page's own figures give: three characters less
// than the cell (and the inset less with a frame), and (text height - 4 x
// inset - 2) / row height - 2 rows, where text height is the cell less a
// row for header and footer each and two insets for the frame; less only
// where the frame or the cell leaves less room.
TEST_F(PageGeometryTest, WidthAndRowsFollowThePagesFigures)
{
    static const struct {
        bool header, footer, border;
        int charWidth;
        int textWidth;
        int rows;
    } cases[] = {
        {true, true, true, 8, 816 - 24 - 2, (1056 - 32 - 4 - 10) / 16 - 2},   // 790, 61
        {false, false, false, 8, 816 - 24, (1056 - 10) / 16 - 2},             // 792, 63
        {false, false, true, 8, 816 - 24 - 2, (1056 - 4 - 10) / 16 - 2},      // 790, 63
        {true, true, false, 8, 816 - 24, (1056 - 32 - 10) / 16 - 2},          // 792, 61
        {true, false, false, 8, 816 - 24, (1056 - 16 - 10) / 16 - 2},         // 792, 62
        // Narrow characters: the frame's lines and insets leave less room
        // than the figure (816 - 6 - 2), so the rows end clear of the frame.
        {true, true, true, 2, (816 - 2 - 3) - (2 + 3), (1056 - 32 - 4 - 10) / 16 - 2},
    };
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    for (const auto& c : cases) {
        PrefBool(PREF_HEADER_WANTED) = c.header;
        PrefBool(PREF_FOOTER_WANTED) = c.footer;
        PrefBool(PREF_BORDER_WANTED) = c.border;
        TestDCOptions options;
        options.charWidth = c.charWidth;
        TestDC dc(options);
        MyPrintout printout("unused");
        printout.m_marginRect = wxRect(0, 0, 816, 1056);
        const PageArea a = Layout(printout, dc, 1, 1);
        const std::string label = std::string(c.header ? "header " : "") +
                                  (c.footer ? "footer " : "") + (c.border ? "frame " : "") +
                                  "char width " + std::to_string(c.charWidth);
        EXPECT_EQ(a.textWidth, c.textWidth) << label;
        EXPECT_EQ(a.rows, c.rows) << label;
        EXPECT_LE(a.textY + a.rows * a.rowHeight, a.rowsBottom) << label;
        if (c.header && c.footer && c.border)
            ExpectNothingCrosses(a, label);
    }
}

// Every combination of header, footer and frame, every layout and a few
// row heights: nothing crosses, and drawing reaches every row it promises.
TEST_F(PageGeometryTest, NoCombinationCrosses)
{
    for (long layout : {LAYOUT_ONE_UP, LAYOUT_TWO_UP, LAYOUT_FOUR_UP})
        for (int height : {9, 16, 40})
            for (int options = 0; options < 8; ++options) {
                PrefInt(PREF_N_UP_PAGES) = layout;
                PrefBool(PREF_HEADER_WANTED) = options & 1;
                PrefBool(PREF_FOOTER_WANTED) = options & 2;
                PrefBool(PREF_BORDER_WANTED) = options & 4;
                TestDCOptions dcOptions;
                dcOptions.charHeight = height;
                TestDC dc(dcOptions);
                MyPrintout printout("unused");
                printout.m_marginRect = wxRect(4, 6, 768, 1008);
                for (int page = 1; page <= 4; ++page) {
                    const PageArea a = Layout(printout, dc, page, 1);
                    const std::string label = "layout " + std::to_string(layout) + " height "
                                              + std::to_string(height) + " options "
                                              + std::to_string(options) + " page "
                                              + std::to_string(page);
                    if (options == 7)
                        ExpectNothingCrosses(a, label);
                    EXPECT_LE(a.textY + a.rows * a.rowHeight, a.rowsBottom) << label;
                    EXPECT_GE(a.textX, a.cell.x) << label;
                    EXPECT_LE(a.TextRight(), a.cell.x + a.cell.width) << label;
                }
            }
}

TEST_F(PageGeometryTest, TwoUpCellsUseTheTwoHorizontalOffsets)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_TWO_UP;
    TestDC dc;
    MyPrintout printout("unused");
    printout.m_marginRect = wxRect(5, 7, 1056, 816);
    const PageArea first = Layout(printout, dc, 1, 1);
    const PageArea second = Layout(printout, dc, 2, 1);
    const PageArea third = Layout(printout, dc, 3, 1);
    EXPECT_EQ(first.cell.x, 5);
    EXPECT_EQ(second.cell.x, 5 + 1016);
    // The cells give up what they would share: the first ends where the
    // second begins.
    EXPECT_EQ(first.cell.width, 1016);
    EXPECT_LE(first.cell.GetRight(), second.cell.x);
    EXPECT_EQ(third.textX, first.textX);
    EXPECT_EQ(second.textY, first.textY);
    EXPECT_EQ(second.textWidth, first.textWidth);
    EXPECT_EQ(second.cell.y, 7);
}

TEST_F(PageGeometryTest, FourUpCellsUseTheirOwnOffsetPairs)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_FOUR_UP;
    const PrefIndex x[] = {PREF_4UP_LTR_1_X, PREF_4UP_LTR_2_X, PREF_4UP_LTR_3_X, PREF_4UP_LTR_4_X};
    const PrefIndex y[] = {PREF_4UP_LTR_1_Y, PREF_4UP_LTR_2_Y, PREF_4UP_LTR_3_Y, PREF_4UP_LTR_4_Y};
    const wxPoint stored[] = {{0, 0}, {760, 0}, {0, 950}, {760, 950}};
    for (int i = 0; i < 4; ++i) {
        PrefInt(x[i]) = stored[i].x;
        PrefInt(y[i]) = stored[i].y;
    }
    TestDC dc;
    MyPrintout printout("unused");
    printout.m_marginRect = wxRect(3, 4, 816, 1056);
    for (int page = 1; page <= 8; ++page) {
        const int cell = (page - 1) % 4;
        const PageArea a = Layout(printout, dc, page, 1);
        EXPECT_EQ(a.cell.GetPosition(), wxPoint(3, 4) + stored[cell]) << page;
        EXPECT_EQ(a.cell.GetSize(), wxSize(760, 950)) << page;
    }
    // Pagination's (0, 0) is always the first cell.
    EXPECT_EQ(Layout(printout, dc, 0, 0).cell.GetPosition(), wxPoint(3, 4));
}

// A new configuration file stores every four-up offset as 0: the four
// pages of a sheet then take its four quarters, not one place.
TEST_F(PageGeometryTest, FourUpWithDefaultOffsetsTakesTheQuarters)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_FOUR_UP;
    TestDC dc;
    MyPrintout printout("unused");
    printout.m_marginRect = wxRect(0, 0, 816, 1056);
    const wxPoint corners[] = {{0, 0}, {816, 0}, {0, 1056}, {816, 1056}};
    for (int page = 1; page <= 4; ++page) {
        const PageArea a = Layout(printout, dc, page, 1);
        EXPECT_EQ(a.cell, wxRect(corners[page - 1], wxSize(816, 1056))) << page;
        ExpectNothingCrosses(a, "quarter " + std::to_string(page));
    }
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
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    const wxFont font = MakePageFont(CurrentPageSettings());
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
    dc.SetFont(MakePageFont(CurrentPageSettings()));
    const int cell = dc.GetTextExtent("x").x;
    EXPECT_EQ(dc.GetTextExtent("fffff").x, dc.GetTextExtent("xxxxx").x);
    EXPECT_EQ(dc.GetTextExtent("fi").x, 2 * cell);
    EXPECT_EQ(dc.GetTextExtent("fl").x, 2 * cell);
    EXPECT_EQ(dc.GetTextExtent("ffi").x, dc.GetTextExtent("xxx").x);
}

} // namespace
