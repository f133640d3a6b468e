// Files past 4 GiB, and files that shrink while they are mapped.
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/mapped_text_file.h"
#include "print_test_support.h"
#include "support/numbered_lines.h"
#include "support/test_dc.h"

namespace {

class LargeFileTest : public EngineTest {
protected:
    LargeFileTest() { PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP; }

    std::vector<wxString> DrawnRows(MyPrintout& printout, TestDC& dc, int page)
    {
        dc.ClearRecords();
        printout.SetupGeometry(&dc);
        printout.DrawPage(page, 1);
        std::vector<wxString> rows;
        for (const RecordedText& t : dc.Texts())
            if (!t.text.StartsWith("File: ") && !t.text.StartsWith("Page: ")
                && !t.text.StartsWith("Printed: "))
                rows.push_back(t.text);
        return rows;
    }
};

// Text, a hole of more than 4 GiB (one line of zero bytes), text again:
// the pages after the hole start at offsets beyond 32 bits.
TEST_F(LargeFileTest, SparseFileBeyondFourGigabytesPaginatesWithTrueOffsets)
{
    PrefInt(PREF_LINE_WRAP) = WRAP_CUT;
    TempTextFile file(Lines(3, "head"));
    const off_t tailAt = (off_t(1) << 32) + 4096;
    const std::string tail = "\n" + Lines(130, "tail");
    {
        const int fd = open(file.NativePath().c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(pwrite(fd, tail.data(), tail.size(), tailAt), static_cast<ssize_t>(tail.size()));
        close(fd);
    }
    TestDC dc;
    MyPrintout printout(file.Path());
    Attach(printout, dc);
    Prepare(printout);
    ASSERT_EQ(printout.m_textSize, static_cast<wxInt64>(tailAt + tail.size()));
    // 3 head lines, the hole, 130 tail lines: 134 rows, 61 a page.
    const std::vector<MyPage> records = Records();
    ASSERT_EQ(records.size(), 3u);
    // Page 2 starts with the 61st row: head lines 1-3 and the hole are
    // rows 1-4, so tail line 58 (source line 62).
    const std::string before = "\n" + Lines(57, "tail");
    EXPECT_EQ(records[1].startOffset, static_cast<wxInt64>(tailAt + before.size()));
    EXPECT_EQ(records[1].firstLine, 62);
    EXPECT_GT(records[1].startOffset, wxInt64(1) << 32);
    const std::vector<wxString> rows = DrawnRows(printout, dc, 2);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), "   62  tail 58");
    EXPECT_EQ(DrawnRows(printout, dc, 3).back(), "  134  tail 130");
}

TEST(MappedFileTest, ReadsPastATruncationSeeZerosInsteadOfAFault)
{
    TempTextFile file(std::string(64 * 1024, 'x'));
    MappedView view;
    ASSERT_EQ(MapFileReadOnly(file.NativePath().c_str(), view), MAP_DONE);
    const unsigned before = MappedFileLossCount();
    EXPECT_EQ(MappedFileReadableSize(view.data), 64 * 1024);
    ASSERT_EQ(truncate(file.NativePath().c_str(), 5000), 0);
    EXPECT_EQ(view.data[100], 'x');
    // Past the new end: this page is gone from the file.
    volatile unsigned char lost = view.data[40000];
    EXPECT_EQ(lost, 0);
    EXPECT_NE(MappedFileLossCount(), before);
    EXPECT_EQ(MappedFileReadableSize(view.data), 5000);
    // Cut again, inside what was left: asking again notices the new loss.
    const unsigned afterFirst = MappedFileLossCount();
    ASSERT_EQ(truncate(file.NativePath().c_str(), 3000), 0);
    RecheckMappedFileSize(view.data);
    EXPECT_NE(MappedFileLossCount(), afterFirst);
    EXPECT_EQ(MappedFileReadableSize(view.data), 3000);
    EXPECT_TRUE(UnmapFile(view.data));
}

TEST_F(LargeFileTest, FileTruncatedWhilePrintingPrintsWhatIsLeft)
{
    const std::string text = Lines(3000, "some text on a line of its own");
    TempTextFile file(text);
    TestDC dc;
    MyPrintout printout(file.Path());
    Attach(printout, dc);
    Prepare(printout);
    ASSERT_EQ(printout.m_numPages, 50);
    ASSERT_EQ(truncate(file.NativePath().c_str(), 20000), 0);
    // A page inside what is left prints whole.
    std::vector<wxString> rows = DrawnRows(printout, dc, 2);
    EXPECT_EQ(rows.size(), 61u);
    // A page past the new end: no crash, no rows, and the user is told once.
    rows = DrawnRows(printout, dc, 40);
    EXPECT_TRUE(rows.empty());
    rows = DrawnRows(printout, dc, 45);
    EXPECT_TRUE(rows.empty());
    ASSERT_EQ(m_hooks.notices.size(), 1u);
    EXPECT_TRUE(m_hooks.notices[0].Contains(file.Path()));
    EXPECT_EQ(m_hooks.captions[0], "Notice");
    EXPECT_EQ(printout.m_textSize, 20000);
}

TEST_F(LargeFileTest, FileTruncatedBeforePaginationGivesThePagesLeft)
{
    const std::string text = Lines(3000, "some text on a line of its own");
    TempTextFile file(text);
    TestDC dc;
    MyPrintout printout(file.Path());
    Attach(printout, dc);
    printout.OnPreparePrinting();  // mapped, not paginated
    ASSERT_EQ(truncate(file.NativePath().c_str(), 30000), 0);
    ASSERT_TRUE(printout.SetupGeometry(&dc));
    printout.Paginate();
    // What is left: 30000 bytes of lines of 33 to 37 bytes.
    const size_t whole = Lines(3000, "some text on a line of its own").substr(0, 30000).rfind('\n');
    int lines = 0;
    for (size_t i = 0; i <= whole; ++i)
        lines += text[i] == '\n';
    EXPECT_EQ(printout.m_numPages, (lines + 1 + 60) / 61);
    EXPECT_EQ(m_hooks.notices.size(), 1u);
}

} // namespace
