// What one page shows: outline, frame, header, footer, rows, cells.
#include <string>

#include <wx/datetime.h>

#include "print_test_support.h"
#include "support/numbered_lines.h"
#include "support/test_dc.h"

namespace {

// Prints temporary files through the whole printout onto a recording context and compares the
// texts, lines, positions and scales of single pages. Open writes the file, builds the printout
// and prepares it, which fills the global pageList; preferences therefore have to be set before
// Open. Draw then renders one page, and Find and Rows pick the header, footer and text rows out of
// what was recorded. Later members are destroyed first, so the printout goes before the file and
// the context it uses.
class PageRenderingTest : public EngineTest {
protected:
    void Open(const std::string& bytes, const ProgramInputs& program = ProgramInputs())
    {
        m_file.reset(new TempTextFile(bytes));
        m_printout.reset(new MyPrintout(m_file->Path(), program));
        Attach(*m_printout, m_dc);
        Prepare(*m_printout);
    }

    int Draw(int page)
    {
        // Old records are dropped so that the checks see this page alone. The geometry comes
        // before DrawPage because it sets the scale and the margin rectangle.
        m_dc.ClearRecords();
        m_printout->SetupGeometry(&m_dc);
        return m_printout->DrawPage(page, 1);
    }

    // The pointer refers to the context's own records, so it holds only until the next Draw clears
    // them.
    const RecordedText* Find(const wxString& start) const
    {
        for (const RecordedText& t : m_dc.Texts())
            if (t.text.StartsWith(start))
                return &t;
        return nullptr;
    }

    // Telling rows from header and footer by their first words works because a text row begins
    // with its prefix, which starts with a blank.
    std::vector<RecordedText> Rows() const
    {
        std::vector<RecordedText> rows;
        for (const RecordedText& t : m_dc.Texts())
            if (!t.text.StartsWith("File: ") && !t.text.StartsWith("Page: ")
                && !t.text.StartsWith("Printed: "))
                rows.push_back(t);
        return rows;
    }

    TestDC m_dc;
    std::unique_ptr<TempTextFile> m_file;
    std::unique_ptr<MyPrintout> m_printout;
};

TEST_F(PageRenderingTest, OnePageWithEverythingOn)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    Open(Lines(3, "row"));
    EXPECT_EQ(Draw(1), 3);
    // Margin rectangle 816 x 1056; the frame one character in from each
    // side, below the header and above the footer; rows inside it.
    const std::vector<RecordedLine>& lines = m_dc.Lines();
    ASSERT_EQ(lines.size(), 8u);
    const wxColour red = *wxRED;
    const wxColour black = *wxBLACK;
    // Lines are compared in drawing order, the red outline before the black frame. The header ends
    // at 24 + 16 = 40 and the frame starts 2 below it; the frame's bottom at 1030 lies 2 above the
    // footer.
    const RecordedLine expected[] = {
        {0, 0, 0, 1055, red},        {815, 0, 815, 1055, red},   {0, 0, 815, 0, red},
        {0, 1055, 815, 1055, red},   {8, 42, 808, 42, black},    {808, 42, 808, 1030, black},
        {8, 1030, 808, 1030, black}, {8, 42, 8, 1030, black}};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(lines[i].x1, expected[i].x1) << i;
        EXPECT_EQ(lines[i].y1, expected[i].y1) << i;
        EXPECT_EQ(lines[i].x2, expected[i].x2) << i;
        EXPECT_EQ(lines[i].y2, expected[i].y2) << i;
        EXPECT_EQ(lines[i].colour, expected[i].colour) << i;
    }
    const RecordedText* header = Find("File: ");
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->text.StartsWith("File: " + m_file->Path() + ", "));
    EXPECT_EQ(header->x, 11);
    EXPECT_EQ(header->y, 24);
    const RecordedText* number = Find("Page: ");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text, "Page: 1");
    // Rows end at 11 + 816 - 24 - 2 = 801, and the seven characters of the text take 56, so it
    // starts at 745.
    EXPECT_EQ(number->x, 801 - 7 * 8);  // it ends where rows end
    EXPECT_EQ(number->y, 1032);
    const RecordedText* printed = Find("Printed: ");
    ASSERT_NE(printed, nullptr);
    EXPECT_EQ(printed->x, 11);
    EXPECT_EQ(printed->y, 1032);
    // The print time before this part changes with each run, so only the ending is compared.
    EXPECT_TRUE(printed->text.EndsWith(", 0.0, Build: 0 - Courier")) << printed->text;
    const std::vector<RecordedText> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].text, "    1  row 1");
    EXPECT_EQ(rows[2].text, "    3  row 3");
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i].x, 11);
        EXPECT_EQ(rows[i].y, static_cast<int>(45 + 16 * i));
        EXPECT_DOUBLE_EQ(rows[i].scaleX, 600.0 / 96.0 * (5100.0 / 5100.0));
    }
}

// The print line names the application and version the printout was
// given, whatever the process's own application is called.
TEST_F(PageRenderingTest, PrintLineNamesTheGivenProgramAndVersion)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    ProgramInputs program;
    program.appName = "printer-of-texts";
    program.versionMajor = 3;
    program.versionMinor = 14;
    program.versionBuild = 159;
    Open(Lines(2, "row"), program);
    Draw(1);
    const RecordedText* printed = Find("Printed: ");
    ASSERT_NE(printed, nullptr);
    EXPECT_TRUE(printed->text.EndsWith(" printer-of-texts, 3.14, Build: 159 - Courier"))
        << printed->text;
}

TEST_F(PageRenderingTest, HeaderShowsTheFilesModificationTime)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    Open("x\n");
    wxStructStat status;
    ASSERT_EQ(wxStat(m_file->Path(), &status), 0);
    Draw(1);
    const RecordedText* header = Find("File: ");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->text, "File: " + m_file->Path() + ", "
                                + wxDateTime(status.st_mtime).Format("%c"));
}

TEST_F(PageRenderingTest, UnreadableStatusGivesTheFixedDateText)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    Open("x\n");
    // The header reads the file's status while drawing, so removing the name after Open is early
    // enough to change it.
    unlink(m_file->NativePath().c_str());  // the view stays, the name goes
    Draw(1);
    const RecordedText* header = Find("File: ");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->text, "File: " + m_file->Path() + ", Unknow file date");
}

// Odd pages open a sheet and carry the header and print line, while each page keeps its own
// number. Even pages start 1016 further right, at 1027, and page 3 is back at 11.
TEST_F(PageRenderingTest, TwoUpHeaderAndPrintLineOnlyOnTheFirstCellOfASheet)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_TWO_UP;
    Open(Lines(400, "row"));
    for (int page : {1, 2, 3}) {
        Draw(page);
        const bool opens = page % 2 == 1;
        EXPECT_EQ(Find("File: ") != nullptr, opens) << page;
        EXPECT_EQ(Find("Printed: ") != nullptr, opens) << page;
        ASSERT_NE(Find("Page: "), nullptr);
        EXPECT_EQ(Find("Page: ")->text, wxString::Format("Page: %d", page));
        const int textX = 11 + (opens ? 0 : 1016);
        EXPECT_EQ(Rows().front().x, textX) << page;
        EXPECT_DOUBLE_EQ(Rows().front().scaleX, 3.125);
        EXPECT_DOUBLE_EQ(Rows().front().scaleY, 6.25);
    }
}

TEST_F(PageRenderingTest, FourUpCellFollowsThePageNumberAlone)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_FOUR_UP;
    PrefInt(PREF_4UP_LTR_2_X) = 900;
    PrefInt(PREF_4UP_LTR_2_Y) = 1200;
    Open(Lines(600, "row"));
    Draw(2);
    EXPECT_EQ(Find("File: "), nullptr);
    // The second cell runs from its offsets to the sheet's far corner.
    EXPECT_EQ(Rows().front().x, 900 + 11);
    EXPECT_EQ(Rows().front().y, 1200 + 45);
    // The cell's height is what remains of the doubled page height, 2112 - 1200 = 912, so the
    // footer stands at 2088.
    EXPECT_EQ(Find("Page: ")->y, 1200 + (2 * 1056 - 1200) - 24);
    // Pages 3 and 4 are skipped: the cell must come from the number, (5 - 1) % 4 = 0, and not from
    // the page drawn before.
    Draw(5);
    EXPECT_NE(Find("File: "), nullptr);
    EXPECT_NE(Find("Printed: "), nullptr);
    EXPECT_EQ(Rows().front().x, 11);
    EXPECT_EQ(Rows().front().y, 45);
    EXPECT_DOUBLE_EQ(Rows().front().scaleX, 3.125);
    EXPECT_DOUBLE_EQ(Rows().front().scaleY, 3.125);
}

TEST_F(PageRenderingTest, MidLinePageShowsBlankColumnsThenTheRest)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    std::string text = Lines(60, "row");
    for (int i = 0; i < 30; ++i)
        text += "token" + std::to_string(i) + " ";
    text += "\nnext\n";
    Open(text);
    const std::vector<MyPage> records = Records();
    ASSERT_EQ(records.size(), 2u);
    ASSERT_TRUE(records[1].midLine);
    Draw(2);
    const std::vector<RecordedText> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].text.StartsWith("       token"));
    EXPECT_EQ(rows[2].text, wxString::Format("%5d  next", records[1].firstLine + 1));
}

TEST_F(PageRenderingTest, DrawingStopsAtTheBottomLimit)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    Open(Lines(200, "row"));
    // A record that asks for more rows than fit between text y and the
    // bottom limit (61 do on this context).
    MyPage* record = pageList.GetFirst()->GetData();
    record->rows = 70;
    // Row 61 ends at 45 + 61 * 16 = 1021; a 62nd would end at 1037, past the frame's bottom line
    // at 1030.
    EXPECT_EQ(Draw(1), 61);
    EXPECT_EQ(Rows().size(), 61u);
}

// Only the top moves up when the header is off; the footer keeps its distance from the bottom.
TEST_F(PageRenderingTest, WithoutHeaderRowsStartAtTheTopMargin)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    PrefBool(PREF_HEADER_WANTED) = false;
    Open(Lines(2, "row"));
    Draw(1);
    EXPECT_EQ(Find("File: "), nullptr);
    EXPECT_EQ(Rows().front().y, 2 + 3);  // below the frame's top line
    EXPECT_EQ(Find("Page: ")->y, 1056 - 24);
}

// The record is looked up before anything is painted, so a missing page leaves not even an
// outline, only one notice and -1.
TEST_F(PageRenderingTest, MissingPageIsReportedAndNothingDrawn)
{
    Open(Lines(2, "row"));
    EXPECT_EQ(Draw(9), -1);
    ASSERT_EQ(m_hooks.notices.size(), 1u);
    EXPECT_EQ(m_hooks.notices[0], "Can't find page: 9");
    EXPECT_EQ(m_hooks.captions[0], "Notice");
    EXPECT_TRUE(m_dc.Texts().empty());
    EXPECT_TRUE(m_dc.Lines().empty());
}

// An empty file has no page 1 either, so asking for it draws no blank sheet with a frame.
TEST_F(PageRenderingTest, EmptyFileDrawsNothingAtAll)
{
    Open("");
    EXPECT_EQ(Draw(1), -1);
    EXPECT_TRUE(m_dc.Lines().empty());
    EXPECT_TRUE(m_dc.Texts().empty());
}

} // namespace
