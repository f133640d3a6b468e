// Page records: where pages start, how many, and what the page count is.
#include <string>

#include "print_test_support.h"
#include "support/numbered_lines.h"
#include "support/test_dc.h"

namespace {

// On the recording context a Letter page at one page per sheet holds 61
// rows of at most 98 characters (text width 790, cells of 8).
constexpr int kRows = 61;

// Tests paginate a text at one page per sheet and read the page records back; some then draw a
// page and compare it with its record. Paginate has to come before Draw, which uses the printout
// the last Paginate left. The records live in the shared pageList, so Paginate returns copies that
// outlast a clearing of the list.
class PaginationTest : public EngineTest {
protected:
    PaginationTest() { PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP; }

    std::vector<MyPage> Paginate(const std::string& bytes)
    {
        m_file.reset(new TempTextFile(bytes));
        // The old printout is destroyed here, and that empties pageList; done before Prepare, it
        // cannot take the new records with it.
        m_printout.reset(new MyPrintout(m_file->Path()));
        Attach(*m_printout, m_dc);
        Prepare(*m_printout);
        return Records();
    }

    // The rows page `page` draws, as text.
    std::vector<wxString> Draw(int page)
    {
        // Drops what earlier draws recorded, so the texts collected below belong to this page
        // alone.
        m_dc.ClearRecords();
        m_printout->SetupGeometry(&m_dc);
        const int rows = m_printout->DrawPage(page, 1);
        std::vector<wxString> texts;
        // The page's own labels are told from rows by how they start. Rows start with a line
        // number or blanks, so no line of the file is dropped with them.
        for (const RecordedText& t : m_dc.Texts())
            if (!t.text.StartsWith("File: ") && !t.text.StartsWith("Page: ")
                && !t.text.StartsWith("Printed: "))
                texts.push_back(t.text);
        EXPECT_GE(rows, static_cast<int>(texts.size()));
        return texts;
    }

    // Destroyed in reverse order: the printout goes while the context it was given still exists.
    TestDC m_dc;
    std::unique_ptr<TempTextFile> m_file;
    std::unique_ptr<MyPrintout> m_printout;
};

TEST_F(PaginationTest, OneShortLineGivesOneRecord)
{
    const std::vector<MyPage> records = Paginate("hello");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].pageNo, 1);
    EXPECT_EQ(records[0].firstLine, 1);
    // The capacity of the page, not the single row used. Pages and lines count from 1, byte
    // offsets from 0.
    EXPECT_EQ(records[0].rows, kRows);
    EXPECT_EQ(records[0].startOffset, 0);
    EXPECT_FALSE(records[0].midLine);
    EXPECT_EQ(m_printout->m_numPages, 1);
    ASSERT_FALSE(m_hooks.progress.empty());
    EXPECT_EQ(m_hooks.progress.front(), "Preparing Page: 0");
    EXPECT_EQ(m_hooks.progress.back(), "");
}

// 122 lines fill two pages of 61 exactly; the end of the text right at a page's end must not open
// an empty third one.
TEST_F(PaginationTest, ExactlyTwoFullPagesGiveNoThirdRecord)
{
    const std::string text = Lines(2 * kRows, "line");
    const std::vector<MyPage> records = Paginate(text);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].pageNo, 2);
    EXPECT_EQ(records[1].firstLine, kRows + 1);
    EXPECT_EQ(records[1].startOffset, static_cast<wxInt64>(Lines(kRows, "line").size()));
    EXPECT_FALSE(records[1].midLine);
    EXPECT_EQ(m_printout->m_numPages, 2);
    // One message comes before any page is counted, one follows for each page, and an empty text
    // ends the series.
    const std::vector<wxString> progress(m_hooks.progress.begin(), m_hooks.progress.end());
    EXPECT_EQ(progress, (std::vector<wxString>{"Preparing Page: 0", "Preparing Page: 1",
                                               "Preparing Page: 2", ""}));
}

// 62 lines leave one row for page 2, yet its record still says 61: rows tells what fits, and only
// drawing tells what is there.
TEST_F(PaginationTest, LastRecordKeepsTheFullCapacity)
{
    const std::vector<MyPage> records = Paginate(Lines(kRows + 1, "line"));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].rows, kRows);
    EXPECT_EQ(Draw(2).size(), 1u);
}

TEST_F(PaginationTest, EmptyLinesCountOneRowEach)
{
    for (bool numbered : {true, false}) {
        PrefBool(PREF_LINE_NO_WANTED) = numbered;
        // DeleteContents has to precede Clear, or the list would drop its nodes without deleting
        // the records they point to.
        pageList.DeleteContents(true);
        pageList.Clear();
        const std::vector<MyPage> records = Paginate(std::string(kRows + 5, '\n'));
        ASSERT_EQ(records.size(), 2u) << numbered;
        EXPECT_EQ(records[1].firstLine, kRows + 1);
        // Each line is a single newline byte, so the 61 lines of page 1 take bytes 0 to 60.
        EXPECT_EQ(records[1].startOffset, kRows);
    }
}

TEST_F(PaginationTest, LineWrappedOverAPageBreak)
{
    // 60 short lines, then a line of 40 words that wraps over the break.
    std::string words;
    for (int i = 0; i < 40; ++i)
        words += "word" + std::to_string(1000 + i) + " ";
    words.pop_back();
    const std::string text = Lines(kRows - 1, "line") + words + "\nafter\n";
    const std::vector<MyPage> records = Paginate(text);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(records[1].midLine);
    EXPECT_EQ(records[1].firstLine, kRows);
    const std::vector<wxString> first = Draw(1);
    const std::vector<wxString> second = Draw(2);
    ASSERT_EQ(first.size(), static_cast<size_t>(kRows));
    // The byte offset is that of the first character the second page shows.
    const wxString shownFirst = first.back().Mid(7);
    const size_t lineStart = Lines(kRows - 1, "line").size();
    // Ten words without the last blank are 89 characters; adding 1 for that blank gives 90, where
    // the eleventh word starts.
    EXPECT_EQ(static_cast<size_t>(records[1].startOffset),
              lineStart + shownFirst.Strip(wxString::trailing).length() + 1);
    ASSERT_GE(second.size(), 2u);
    EXPECT_EQ(second[0], wxString("       ") + text.substr(records[1].startOffset,
                                                          second[0].length() - 7).c_str());
    EXPECT_EQ(second.back(), "   62  after");
    // Nothing lost or repeated.
    wxString joined = shownFirst;
    for (size_t i = 0; i + 1 < second.size(); ++i)
        joined += second[i].Mid(7);
    EXPECT_EQ(joined.Strip(wxString::trailing), wxString(words.c_str()));
}

TEST_F(PaginationTest, NoRoomForRowsGivesAPagePerLine)
{
    // A page so short that the capacity is below one row.
    m_file.reset(new TempTextFile(Lines(5, "line")));
    m_printout.reset(new MyPrintout(m_file->Path()));
    Attach(*m_printout, m_dc);
    // Has to follow Attach, which sets the page size from the context, and precede Prepare, which
    // paginates with it.
    m_printout->SetPageSizePixels(5100, 60);
    Prepare(*m_printout);
    const std::vector<MyPage> records = Records();
    ASSERT_EQ(records.size(), 5u);
    // The capacity is held at 1 at least, so every page takes in a line and pagination ends.
    EXPECT_EQ(records[0].rows, 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(records[i].firstLine, i + 1);
}

TEST_F(PaginationTest, EmptyFileHasNoPages)
{
    const std::vector<MyPage> records = Paginate("");
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(m_printout->m_numPages, 0);
}

// Prefix and 86 letters fill 93 of the 98 cells, so a tab of 8 does not fit in the 5 left.
TEST_F(PaginationTest, TabSplitByAPageBreakRestartsAtTheTab)
{
    PrefInt(PREF_LINE_WRAP) = WRAP_CHARACTER;
    PrefInt(PREF_TABS_SPACES) = 8;
    // The 60 lines leave one row; the long line's tab straddles its end.
    const std::string line = std::string(86, 'x') + "\t" + std::string(50, 'y');
    const std::vector<MyPage> records = Paginate(Lines(kRows - 1, "line") + line + "\n");
    ASSERT_EQ(records.size(), 2u);
    const size_t tabAt = Lines(kRows - 1, "line").size() + 86;
    // An offset can name the tab's byte but no point within its blanks, so page 2 shows all 8
    // again.
    EXPECT_EQ(static_cast<size_t>(records[1].startOffset), tabAt);
    const std::vector<wxString> second = Draw(2);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0], wxString(' ', 7) + wxString(' ', 8) + wxString('y', 50));
}

} // namespace
