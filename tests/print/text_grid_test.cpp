// Text on the grid of cells: wide characters take two cells and are never
// split, marks stay with their character, TABs go to stops when asked, and
// a page that starts inside a line starts where its first byte is.
#include <string>
#include <vector>

#include "print/char_cells.h"
#include "print/layout_metric.h"
#include "print/line_cursor.h"
#include "print/line_layout.h"
#include "print/page_settings.h"
#include "print/row_painter.h"
#include "print/text_encoding.h"
#include "print_test_support.h"
#include "support/test_dc.h"

namespace {

constexpr int kCell = 8;

// Keeps each row as the painter gets it, grid marks included.
class KeptRows : public RowPainter {
public:
    void DrawRow(const wxString& shown, int, int) override { rows.push_back(shown); }
    std::vector<wxString> rows;
};

// A row as cells: "|" for the second cell of a wide character, "+" before a
// cluster that starts with a mark; every other character as itself.
std::u32string Cells(const wxString& shown)
{
    std::u32string cells;
    for (wxUniChar c : shown) {
        const wchar_t w = static_cast<wchar_t>(c.GetValue());
        cells.push_back(w == WIDE_FILLER ? U'|' : w == CLUSTER_START ? U'+' : char32_t(w));
    }
    return cells;
}

class TextGridTest : public EngineTest {
protected:
    // Lays out `utf8` as one UTF-8 line, numbers off, with a text width of
    // `cells` cells; returns the rows as cells (prefix space included).
    std::vector<std::u32string> Rows(const std::string& utf8, int cells, int wrap,
                                     bool tabStops = false, int rowsMax = 100)
    {
        PrefBool(PREF_LINE_NO_WANTED) = false;
        PrefInt(PREF_LINE_WRAP) = wrap;
        m_bytes = utf8;
        TestDC dc;
        const PageSettings settings = CurrentPageSettings();
        const LayoutMetric metric(dc, MakePageFont(settings));
        m_decoding.encoding = TextEncoding::Utf8;
        LineSource source;
        source.text = reinterpret_cast<const unsigned char*>(m_bytes.data());
        source.size = static_cast<wxInt64>(m_bytes.size());
        source.decoding = &m_decoding;
        source.tabSpaces = 4;
        source.tabStops = tabStops;
        KeptRows kept;
        LineCursor line;
        line.Start(source, 0, LineStartPrefix(false, 4, 1));
        LineLayout layout(metric, settings, &kept, RowPlace{cells * kCell, 0, 16});
        int y = 0;
        bool cut = false;
        size_t rest = 0;
        layout.OutputLine(line, y, 0, rowsMax, cut, rest);
        m_restOffset = cut ? line.RestartOffset(rest) : -1;
        std::vector<std::u32string> rows;
        for (const wxString& row : kept.rows)
            rows.push_back(Cells(row));
        return rows;
    }

    std::string m_bytes;
    TextDecoding m_decoding;
    wxInt64 m_restOffset = -1;
};

TEST(CharCellsTest, CellsOfCharacters)
{
    const struct {
        char32_t c;
        int cells;
    } cases[] = {
        {U'a', 1},      {0xE9, 1},   {0xAD, 1},      // below 256: one cell, as always
        {0x3B1, 1},     {0x416, 1},  {0x2500, 1},    // Greek, Cyrillic, box drawing
        {0x6F22, 2},    {0x30C6, 2}, {0xFF21, 2},    // CJK, katakana, fullwidth A
        {0xAC00, 2},    {0x1F600, 2}, {0x1F44D, 2},  // Hangul syllable, emoji
        {0x301, 0},     {0x20DD, 0}, {0x200D, 0},    // combining acute, enclosing circle, ZWJ
        {0x200B, 0},    {0xFE0F, 0}, {0x1160, 0},    // zero-width space, selector, jungseong
        {0x2764, 1},    {0xE000, 1}, {0x10FFFD, 1},  // text-style heart, private use
    };
    for (const auto& c : cases)
        EXPECT_EQ(CellsOf(static_cast<wchar_t>(c.c)), c.cells) << std::hex << c.c;
}

TEST(CharCellsTest, ShownTextMarksTheGrid)
{
    const struct {
        const wchar_t* text;
        const char32_t* cells;
    } cases[] = {
        {L"ab", U"ab"},
        {L"\u6F22x", U"\u6F22|x"},
        {L"e\u0301\u6F22\u0301", U"e\u0301\u6F22\u0301|"},
        {L"\u0301a", U"+\u0301a"},
        {L"\u2764\uFE0F.", U"\u2764\uFE0F|."},
        {L"\U0001F1EB\U0001F1F7\U0001F1EB", U"\U0001F1EB\U0001F1F7|\U0001F1EB|"},
        {L"\U0001F468\u200D\U0001F469!", U"\U0001F468\u200D\U0001F469|!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cells(ShownText(c.text)), std::u32string(c.cells));
}

TEST_F(TextGridTest, WideCharactersNeverStraddleTheEdge)
{
    // " a" then three ideographs: with 6 cells, the second one would take
    // cells 5 and 6... it fits; with 5 cells it moves to the next row.
    const std::string text = "a\xE6\xBC\xA2\xE5\xAD\x97\xE6\xBC\xA2";
    const struct {
        int wrap;
        int cells;
        std::vector<std::u32string> rows;
    } cases[] = {
        {WRAP_CHARACTER, 5, {U" a\u6F22|", U" \u5B57|\u6F22|"}},
        {WRAP_CHARACTER, 7, {U" a\u6F22|\u5B57|", U" \u6F22|"}},
        {WRAP_WORD, 5, {U" a\u6F22|", U" \u5B57|\u6F22|"}},
        {WRAP_CUT, 5, {U" a\u6F22|"}},
        {WRAP_CUT, 6, {U" a\u6F22|"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Rows(text, c.cells, c.wrap), c.rows) << "wrap " << c.wrap << ", " << c.cells;
    }
}

TEST_F(TextGridTest, MarksStayWithTheirCharacter)
{
    // Each "e" carries two marks and takes one cell: a wrapped row of 4
    // cells keeps 3 (the prefix and two clusters), the last row all 4.
    const std::string e = "e\xCC\x81\xCC\xA3";
    const std::vector<std::u32string> rows = Rows(e + e + e + e + e, 4, WRAP_CHARACTER);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], U" e\u0301\u0323e\u0301\u0323");
    EXPECT_EQ(rows[1], U" e\u0301\u0323e\u0301\u0323e\u0301\u0323");
    // A mark with nothing before it is a cluster of its own, one cell.
    EXPECT_EQ(Rows("\xCC\x81x", 10, WRAP_CHARACTER), std::vector<std::u32string>{U" +\u0301x"});
}

TEST_F(TextGridTest, InvalidBytesShowAsOneReplacementEach)
{
    EXPECT_EQ(Rows("a\xFF\xE2\x82z", 20, WRAP_WORD),
              std::vector<std::u32string>{U" a\uFFFD\uFFFDz"});
}

TEST_F(TextGridTest, TabStopsCountCellsFromTheRowsStart)
{
    // Fixed count: four spaces whatever comes before.
    EXPECT_EQ(Rows("\xC3\xA9\tx", 40, WRAP_WORD), std::vector<std::u32string>{U" \u00E9    x"});
    // Stops: the column after a one-cell accent and after a two-cell ideograph.
    EXPECT_EQ(Rows("\xC3\xA9\tx", 40, WRAP_WORD, true),
              std::vector<std::u32string>{U" \u00E9   x"});
    EXPECT_EQ(Rows("\xE6\xBC\xA2\tx", 40, WRAP_WORD, true),
              std::vector<std::u32string>{U" \u6F22|  x"});
    // A continuation row counts from its own start (after its prefix): the
    // first row of 7 cells keeps " abcde", and the TAB after "fg" goes to
    // column 4 of the second row (from the line's start it would be 8).
    EXPECT_EQ(Rows("abcdefg\tx", 7, WRAP_CHARACTER, true),
              (std::vector<std::u32string>{U" abcde", U" fg  x"}));
}

TEST_F(TextGridTest, APageBreakInsideALineRestartsAtACharactersFirstByte)
{
    // Two rows fit on the page; the third row starts with the third
    // ideograph, whose first byte is at offset 1 + 3 + 3.
    Rows("a\xE6\xBC\xA2\xE5\xAD\x97\xE6\xBC\xA2", 5, WRAP_CHARACTER, false, 1);
    EXPECT_EQ(m_restOffset, 4);
}

} // namespace
