// Rows of one line on the recording context: prefixes, fitting, cutting,
// wrapping at characters and before words, page breaks inside a line.
#include <string>

#include "print/layout_metric.h"
#include "print/line_cursor.h"
#include "print/line_layout.h"
#include "print/page_settings.h"
#include "print/row_painter.h"
#include "print_test_support.h"
#include "support/test_dc.h"

namespace {

// Checks how one source line becomes rows as text width, numbering and wrap mode vary. Lay reads
// the settings afresh on each call, so a test sets its preferences before calling it. Lay starts a
// LineCursor on the bytes, runs LineLayout over it, and returns the texts the recording context
// kept together with the row count, the page-break state and the final y. Widths are given in
// characters and multiplied by this cell width, which has to agree with the context's characters.
constexpr int kCell = 8;

class LineLayoutTest : public EngineTest {
protected:
    struct Result {
        int rows = 0;
        // True when the page was full before the line ended, not when cut mode dropped the tail.
        bool cut = false;
        size_t rest = 0;
        wxInt64 restOffset = -1;
        int y = 0;
        std::vector<RecordedText> drawn;
    };

    // Lays out `text` (one source line) behind the prefix of line `lineNo`
    // with a text width of `cells` characters.
    Result Lay(const std::string& text, int cells, long lineNo = 1, int rowsDone = 0,
               int rowsMax = 100, bool draw = true)
    {
        // The cursor gets a raw pointer into this string, so the bytes must stay in place until
        // the layout is done.
        m_bytes = text;
        TestDC dc;
        const PageSettings settings = CurrentPageSettings();
        const LayoutMetric metric(dc, MakePageFont(settings));
        std::unique_ptr<RowPainter> painter = MakeRowPainter(dc, metric);
        Result result;
        LineCursor line;
        line.Start(reinterpret_cast<const unsigned char*>(m_bytes.data()),
                   static_cast<wxInt64>(m_bytes.size()), 0,
                   LineStartPrefix(settings.numbered, settings.digits, lineNo),
                   settings.tabSpaces);
        // Without a painter the layout only counts. Rows start at x 10 and lie 16 apart.
        LineLayout layout(metric, settings, draw ? painter.get() : nullptr,
                          RowPlace{cells * kCell, 10, 16});
        result.rows = layout.OutputLine(line, result.y, rowsDone, rowsMax, result.cut,
                                        result.rest);
        if (result.cut)
            result.restOffset = line.OffsetOf(result.rest);
        result.drawn = dc.Texts();
        return result;
    }

    std::string m_bytes;
};

std::string Repeat(const std::string& piece, size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

// There are no blanks, so word wrap finds no place to break. The cycle of 26 exposes shifted rows:
// offsets 0, 98 and 196 begin with a, u and o.
std::string Letters(size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += static_cast<char>('a' + i % 26);
    return text;
}

// A numbered prefix is one blank, the number padded to the digits, and two blanks: 1 + 4 + 2 = 7
// characters. A longer number widens it, as 12345 does. Continuation blanks follow the same sum
// but keep one blank even where it gives 1 - 10 + 2 = -7.
TEST(RowPrefixTest, LineStartAndContinuationPrefixes)
{
    EXPECT_EQ(LineStartPrefix(true, 4, 7), "    7  ");
    EXPECT_EQ(LineStartPrefix(true, 4, 12345), " 12345  ");
    EXPECT_EQ(LineStartPrefix(true, 0, 3), " 3  ");
    EXPECT_EQ(LineStartPrefix(true, -3, 7), " 7    ");  // printf's left alignment
    EXPECT_EQ(LineStartPrefix(false, 4, 7), " ");
    EXPECT_EQ(ContinuationPrefix(true, 4), "       ");
    EXPECT_EQ(ContinuationPrefix(false, 4), " ");
    EXPECT_EQ(ContinuationPrefix(true, -10), " ");
}

TEST_F(LineLayoutTest, EmptyLineCountsOneRowAndDrawsNothingWithoutNumbers)
{
    PrefBool(PREF_LINE_NO_WANTED) = false;
    const Result r = Lay("   \t ", 80);
    EXPECT_EQ(r.rows, 1);
    EXPECT_TRUE(r.drawn.empty());
}

TEST_F(LineLayoutTest, EmptyLineWithNumbersShowsTheNumberOnly)
{
    const Result r = Lay("\n", 80, 7);
    EXPECT_EQ(r.rows, 1);
    ASSERT_EQ(r.drawn.size(), 1u);
    EXPECT_EQ(r.drawn[0].text, "    7");
}

// A line that must wrap fills its rows to one character less than the width: the prefix blank and
// 98 letters. Two such rows leave 53 letters, which make 54 with their prefix.
TEST_F(LineLayoutTest, CharacterWrapGivesRowsOf99And99And54)
{
    PrefBool(PREF_LINE_NO_WANTED) = false;
    PrefInt(PREF_LINE_WRAP) = WRAP_CHARACTER;
    const std::string content = Letters(249);  // with the prefix: 250 characters
    const Result r = Lay(content, 100);
    EXPECT_EQ(r.rows, 3);
    EXPECT_FALSE(r.cut);
    ASSERT_EQ(r.drawn.size(), 3u);
    EXPECT_EQ(r.drawn[0].text.length(), 99u);
    EXPECT_EQ(r.drawn[1].text.length(), 99u);
    EXPECT_EQ(r.drawn[2].text.length(), 54u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r.drawn[i].x, 10);
        EXPECT_EQ(r.drawn[i].y, static_cast<int>(16 * i));
    }
    EXPECT_EQ(r.drawn[0].text, " " + content.substr(0, 98));
    EXPECT_EQ(r.drawn[1].text, " " + content.substr(98, 98));
    EXPECT_EQ(r.drawn[2].text, " " + content.substr(196));
    EXPECT_EQ(r.y, 32);  // not advanced after the last row
}

TEST_F(LineLayoutTest, RowOfExactlyTheTextWidthFits)
{
    PrefBool(PREF_LINE_NO_WANTED) = false;
    for (int mode : {WRAP_CUT, WRAP_CHARACTER, WRAP_WORD}) {
        PrefInt(PREF_LINE_WRAP) = mode;
        const Result r = Lay(Letters(99), 100);
        EXPECT_EQ(r.rows, 1) << mode;
        ASSERT_EQ(r.drawn.size(), 1u);
        EXPECT_EQ(r.drawn[0].text.length(), 100u);
    }
}

// The tail is dropped at the point where character wrapping would break. That is no page break, so
// cut stays false.
TEST_F(LineLayoutTest, CutKeepsTheStartUpToTheCutPointOnly)
{
    PrefBool(PREF_LINE_NO_WANTED) = false;
    PrefInt(PREF_LINE_WRAP) = WRAP_CUT;
    const std::string content = Letters(199);
    const Result r = Lay(content, 100);
    EXPECT_EQ(r.rows, 1);
    EXPECT_FALSE(r.cut);
    ASSERT_EQ(r.drawn.size(), 1u);
    EXPECT_EQ(r.drawn[0].text, " " + content.substr(0, 98));
}

// With the prefix the line needs 17 characters, so beta moves down. The blank before it stays on
// the first row, and seven blanks align the second row under the text.
TEST_F(LineLayoutTest, WordWrapMovesTheWordThatDoesNotFit)
{
    const Result r = Lay("alpha beta", 15);
    EXPECT_EQ(r.rows, 2);
    ASSERT_EQ(r.drawn.size(), 2u);
    EXPECT_EQ(r.drawn[0].text, "    1  alpha ");
    EXPECT_EQ(r.drawn[1].text, "       beta");
    EXPECT_EQ(r.drawn[1].y, 16);
}

TEST_F(LineLayoutTest, WordWrapKeepsRunsOfSpacesInsideARow)
{
    PrefBool(PREF_LINE_NO_WANTED) = false;
    const Result r = Lay("aa   bb  cc dd " + Repeat("eeeeeeee ", 3), 20);
    ASSERT_GE(r.drawn.size(), 2u);
    EXPECT_EQ(r.drawn[0].text.Left(12), " aa   bb  cc");
}

TEST_F(LineLayoutTest, PageFullInsideAWrappedLineLeavesTheRestForTheNextPage)
{
    for (int mode : {WRAP_CHARACTER, WRAP_WORD}) {
        PrefInt(PREF_LINE_WRAP) = mode;
        const std::string text = "alpha beta gamma";
        // Nine of ten rows are used, so one is left. Character wrap shows "alpha b" and leaves the
        // rest at offset 7; word wrap shows "alpha " and leaves it at 6.
        const Result r = Lay(text, 15, 1, 9, 10);
        EXPECT_EQ(r.rows, 1) << mode;
        EXPECT_TRUE(r.cut) << mode;
        ASSERT_EQ(r.drawn.size(), 1u);
        // The unprinted text starts right after what the row shows.
        const wxString shown = r.drawn[0].text.Mid(7);
        ASSERT_GE(r.restOffset, 0);
        EXPECT_EQ(wxString(text.substr(0, r.restOffset).c_str()).Strip(wxString::trailing),
                  shown.Strip(wxString::trailing))
            << mode;
        EXPECT_NE(text[r.restOffset], ' ') << mode;
    }
}

// A limit of 0 rows does not stop the first row, so each page takes some text and the line comes
// to an end.
TEST_F(LineLayoutTest, NoPageRoomBreaksAfterTheFirstRow)
{
    const Result r = Lay("alpha beta gamma delta", 15, 1, 0, 0);
    EXPECT_EQ(r.rows, 1);
    EXPECT_TRUE(r.cut);
}

// A word wider than a whole row could loop for ever; it is broken where the
// row is full, and every row takes at least one character.
TEST_F(LineLayoutTest, OverlongWordIsBrokenAcrossRows)
{
    const std::string word = Letters(1000);
    const Result r = Lay(word, 100);
    EXPECT_FALSE(r.cut);
    // At most 93 letters fit behind the seven-character prefix, so ten rows hold no more than 930
    // of the 1000.
    EXPECT_EQ(r.rows, 11);
    wxString joined;
    for (size_t i = 0; i < r.drawn.size(); ++i) {
        EXPECT_LE(r.drawn[i].text.length(), 100u);
        joined += r.drawn[i].text.Mid(7);
    }
    EXPECT_EQ(joined, wxString(word.c_str()));
}

struct TinyWidthCase {
    int mode;
    bool numbered;
    int cells;
};

class TinyWidthTest : public LineLayoutTest,
                      public testing::WithParamInterface<TinyWidthCase> {};

// Not even the prefix and one character fit: rows still advance.
TEST_P(TinyWidthTest, EveryRowTakesText)
{
    const TinyWidthCase c = GetParam();
    PrefInt(PREF_LINE_WRAP) = c.mode;
    PrefBool(PREF_LINE_NO_WANTED) = c.numbered;
    const std::string text = "some words and a longerword";
    const Result r = Lay(text, c.cells);
    EXPECT_FALSE(r.cut);
    // The text has 27 characters, so 37 rows are allowed; a layout spending rows without taking
    // text would pass that.
    EXPECT_LE(r.rows, static_cast<int>(text.size()) + 10);
    wxString letters;
    // Prefixes add blanks and line-number digits to the rows. The text itself has no digits, so
    // dropping both leaves its letters in order.
    for (const RecordedText& row : r.drawn)
        for (wxUniChar ch : row.text)
            if (ch != ' ' && !(ch >= '0' && ch <= '9'))
                letters += ch;
    wxString expected;
    for (char ch : text)
        if (ch != ' ')
            expected += ch;
    EXPECT_EQ(letters, expected);
}

// The numbered prefix alone is wider than 2 or 3 cells, and -5 cells give a width of -40 units.
// Cut mode has no case here because it drops text, so the letters could not match.
INSTANTIATE_TEST_SUITE_P(Widths, TinyWidthTest,
                         testing::Values(TinyWidthCase{WRAP_CHARACTER, true, 3},
                                         TinyWidthCase{WRAP_CHARACTER, false, 0},
                                         TinyWidthCase{WRAP_CHARACTER, true, -5},
                                         TinyWidthCase{WRAP_WORD, true, 2},
                                         TinyWidthCase{WRAP_WORD, false, 1},
                                         TinyWidthCase{WRAP_WORD, true, -5}));

TEST_F(LineLayoutTest, UnknownWrapModeMeansWordWrap)
{
    const std::string text = Repeat("word ", 60);
    PrefInt(PREF_LINE_WRAP) = WRAP_WORD;
    const Result word = Lay(text, 40);
    for (long mode : {3L, -1L, 7L}) {
        PrefInt(PREF_LINE_WRAP) = mode;
        const Result other = Lay(text, 40);
        ASSERT_EQ(other.rows, word.rows) << mode;
        for (size_t i = 0; i < word.drawn.size(); ++i)
            EXPECT_EQ(other.drawn[i].text, word.drawn[i].text);
    }
}

TEST_F(LineLayoutTest, BytesWithoutGlyphAreOneStandInCellEach)
{
    PrefBool(PREF_LINE_NO_WANTED) = false;
    const std::string text = std::string("a\0b\x01\x7f\x85\xad\xe9", 8);
    const Result r = Lay(text, 100);
    ASSERT_EQ(r.drawn.size(), 1u);
    const wxString expected = wxString(L" a\u00a4b\u00a4\u00a4\u00a4\u00a4\u00e9");
    EXPECT_EQ(r.drawn[0].text, expected);
}

// Both runs must break at the same places, or a page counted in advance would not hold the rows
// later drawn on it.
TEST_F(LineLayoutTest, CountingDrawsNothingAndCountsTheSameRows)
{
    const std::string text = Repeat("lorem ipsum dolor ", 30);
    for (int mode : {WRAP_CUT, WRAP_CHARACTER, WRAP_WORD}) {
        PrefInt(PREF_LINE_WRAP) = mode;
        const Result drawn = Lay(text, 37);
        const Result counted = Lay(text, 37, 1, 0, 100, false);
        EXPECT_EQ(drawn.rows, counted.rows) << mode;
        EXPECT_EQ(static_cast<size_t>(drawn.rows), drawn.drawn.size());
        EXPECT_TRUE(counted.drawn.empty());
    }
}

// Cut mode and a short line give one row each and no yield. The last line wraps into seven rows of
// up to six words, yet one allowance gives a single yield.
TEST_F(LineLayoutTest, OnlyWrappedLinesYield)
{
    PrefInt(PREF_LINE_WRAP) = WRAP_CUT;
    Lay(Letters(500), 40);
    PrefInt(PREF_LINE_WRAP) = WRAP_WORD;
    Lay("short", 40);
    EXPECT_EQ(m_hooks.yields, 0);
    AllowNextYield();
    Lay(Repeat("word ", 40), 40);
    EXPECT_EQ(m_hooks.yields, 1);
}

} // namespace
