// The printout as the printing framework and the print job drive it, on the
// recording context and on real ones.
#include <algorithm>
#include <string>

#include <wx/dcmemory.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/print.h>

#include "print_test_support.h"
#include "support/numbered_lines.h"
#include "support/test_dc.h"

namespace {

// Each test builds its own file, context and printout, then makes the calls a print job would:
// Attach, Prepare, and where pages are printed, OnBeginDocument, OnPrintPage and OnEndDocument.
// Prepare fills the shared pageList, which later drawing looks pages up in. What the printout
// reports goes to the recording hooks, where tests read it back.
class PrintoutTest : public EngineTest {
protected:
    PrintoutTest() { PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP; }
};

// The path names no real file: construction only stores it, and mapping waits for
// OnPreparePrinting. The tab width is read here, so the setting has to be changed before the
// printout is built.
TEST_F(PrintoutTest, ConstructionState)
{
    PrefInt(PREF_TABS_SPACES) = 3;
    MyPrintout printout("/some/file.txt");
    EXPECT_EQ(printout.GetTitle(), "/some/file.txt");
    EXPECT_EQ(printout.m_fileName, "/some/file.txt");
    EXPECT_EQ(printout.m_text, nullptr);
    EXPECT_EQ(printout.m_textSize, 0);
    EXPECT_EQ(printout.m_tabSpaces, 3);
    EXPECT_FALSE(printout.m_countOnly);
    EXPECT_EQ(printout.m_numPages, 0);
    EXPECT_EQ(printout.m_frameInset, 2);
    EXPECT_EQ(printout.m_marginRect, wxRect(0, 0, 0, 0));
}

// 130 lines at 61 rows a page give pages of 61, 61 and 8 lines.
TEST_F(PrintoutTest, PageQueries)
{
    TempTextFile file(Lines(130, "text of line"));
    TestDC dc;
    MyPrintout printout(file.Path());
    Attach(printout, dc);
    Prepare(printout);
    ASSERT_EQ(printout.m_numPages, 3);
    // HasPage checks the upper end alone, so 0 and negative numbers pass too.
    EXPECT_TRUE(printout.HasPage(0));
    EXPECT_TRUE(printout.HasPage(-1));
    EXPECT_TRUE(printout.HasPage(3));
    EXPECT_FALSE(printout.HasPage(4));
    int minPage, maxPage, from, to;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    EXPECT_EQ(std::vector<int>({minPage, maxPage, from, to}), std::vector<int>({1, 3, 1, 3}));
}

// A file of zero bytes cannot be mapped. The user gets one notice, and the range from 1 to 0 tells
// the framework that there is nothing to print.
TEST_F(PrintoutTest, EmptyFileReportsNoPages)
{
    TempTextFile file("");
    TestDC dc;
    MyPrintout printout(file.Path());
    Attach(printout, dc);
    Prepare(printout);
    int minPage, maxPage, from, to;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    EXPECT_EQ(std::vector<int>({minPage, maxPage, from, to}), std::vector<int>({1, 0, 1, 0}));
    ASSERT_EQ(m_hooks.notices.size(), 1u);
    EXPECT_EQ(m_hooks.notices[0], "Can't map file " + file.Path());
}

// Neither m_countOnly nor a preview is set, so OnPreparePrinting maps the text and stops there;
// page records have to come from an earlier counting pass.
TEST_F(PrintoutTest, WithoutCountingOrPreviewNothingIsPaginated)
{
    TempTextFile file(Lines(10, "text of line"));
    TestDC dc;
    MyPrintout printout(file.Path());
    Attach(printout, dc);
    printout.OnPreparePrinting();
    EXPECT_GT(printout.m_textSize, 0);
    EXPECT_EQ(printout.m_numPages, 0);
    EXPECT_EQ(pageList.GetCount(), 0u);
}

TEST_F(PrintoutTest, PreparingTwiceHoldsOnlyTheSecondView)
{
    TempTextFile file(Lines(10, "text of line"));
    TestDC dc;
    MyPrintout printout(file.Path());
    Attach(printout, dc);
    printout.OnPreparePrinting();
    printout.OnPreparePrinting();
    // The size of one copy: the second call replaces the first view instead of adding to it.
    EXPECT_EQ(printout.m_textSize, static_cast<wxInt64>(Lines(10, "text of line").size()));
    printout.ReleaseText();
    EXPECT_EQ(printout.m_text, nullptr);
    EXPECT_EQ(printout.m_textSize, 0);
}

// 200 lines take four pages. The second printout is never prepared, yet its destructor clears the
// list that keeper's records are in. Code that still needs records must not let another printout
// go first.
TEST_F(PrintoutTest, DestroyingAnyPrintoutEmptiesTheSharedList)
{
    TempTextFile file(Lines(200, "text of line"));
    TestDC dc;
    MyPrintout keeper(file.Path());
    Attach(keeper, dc);
    Prepare(keeper);
    ASSERT_EQ(pageList.GetCount(), 4u);
    { MyPrintout other(file.Path()); }
    EXPECT_EQ(pageList.GetCount(), 0u);
}

TEST_F(PrintoutTest, PrintingPagesShowsProgressAndNeverCancels)
{
    TempTextFile file(Lines(70, "text of line"));
    TestDC dc;
    MyPrintout printout(file.Path());
    Attach(printout, dc);
    Prepare(printout);
    // Drops the messages of the counting pass, so the comparison below sees those of printing
    // alone.
    m_hooks.progress.clear();
    ASSERT_TRUE(printout.OnBeginDocument(1, 2));
    EXPECT_TRUE(printout.OnPrintPage(2));
    // A false result would make the framework cancel the whole job, so a missing page is told
    // through a notice instead.
    EXPECT_TRUE(printout.OnPrintPage(7));  // no such page: reported, still true
    printout.OnEndDocument();
    EXPECT_EQ(m_hooks.progress, (std::vector<wxString>{"Printing Page: 2", "Printing Page: 7",
                                                       "Done"}));
    ASSERT_EQ(m_hooks.notices.size(), 1u);
    EXPECT_EQ(m_hooks.notices[0], "Can't find page: 7");
}

// A real context: pagination and drawing agree page by page.
TEST_F(PrintoutTest, MemoryContextPagesHoldTheRowsPaginationCounted)
{
    // In each layout, lines of 0 to 229 letters plus a tail make some rows wrap and others not; a
    // difference between how rows are counted and how they are drawn would show as unequal
    // numbers.
    for (long layout : {LAYOUT_ONE_UP, LAYOUT_TWO_UP, LAYOUT_FOUR_UP}) {
        PrefInt(PREF_N_UP_PAGES) = layout;
        std::string text;
        for (int i = 0; i < 300; ++i)
            text += std::string(static_cast<size_t>(i * 7 % 230), 'a' + i % 26) + " tail\t"
                    + std::to_string(i) + "\n";
        TempTextFile file(text);
        wxBitmap bitmap(850, 1100);
        wxMemoryDC dc(bitmap);
        MyPrintout printout(file.Path());
        printout.SetPPIScreen(96, 96);
        printout.SetPPIPrinter(96, 96);
        printout.SetDC(&dc);
        printout.SetPageSizePixels(850, 1100);
        printout.SetPageSizeMM(216, 279);
        Prepare(printout);
        // Copies, so the loop does not walk the list that drawing reads.
        const std::vector<MyPage> records = Records();
        ASSERT_GT(records.size(), 2u);
        for (const MyPage& record : records) {
            ASSERT_TRUE(printout.SetupGeometry(&dc));
            const int rows = printout.DrawPage(record.pageNo, 1);
            // Every page but the last is full and must match exactly. The last record holds the
            // capacity too, so drawing may give fewer rows.
            if (record.pageNo < printout.m_numPages)
                EXPECT_EQ(rows, record.rows) << layout << " page " << record.pageNo;
            else
                EXPECT_LE(rows, record.rows);
        }
        pageList.DeleteContents(true);
        pageList.Clear();
    }
}

// The framework's own preview paginates the display printout and renders
// its pages; it finds as many pages as a memory context of the same font.
TEST_F(PrintoutTest, PrintPreviewPaginatesAndRenders)
{
    TempTextFile file(Lines(500, "text of line"));
    wxFrame* parent = new wxFrame(nullptr, wxID_ANY, "preview parent");
    // The preview owns both printouts and deletes them. Only the first, the display one, is
    // paginated here.
    wxPrintPreview* preview
        = new wxPrintPreview(new MyPrintout(file.Path()), new MyPrintout(file.Path()));
    ASSERT_TRUE(preview->IsOk());
    wxPreviewFrame* frame = new wxPreviewFrame(preview, parent, "Vellor Print Preview");
    frame->Initialize();
    m_hooks.progress.clear();
    // The preview prepares its display printout when it renders first.
    EXPECT_TRUE(preview->RenderPage(2));
    // Asked for after RenderPage, since the page count is not known until the display printout has
    // been prepared.
    const int pages = preview->GetMaxPage();
    EXPECT_GE(pages, 4);
    // One record per page: a second pagination adding to the shared list would make this count
    // larger.
    EXPECT_EQ(static_cast<int>(pageList.GetCount()), pages);
    EXPECT_NE(std::find(m_hooks.progress.begin(), m_hooks.progress.end(), "Printing Page: 2"),
              m_hooks.progress.end());
    EXPECT_TRUE(m_hooks.notices.empty());
    // Closed as the user closes it: the frame gives back what it holds (the
    // disabler of the other windows, the preview) before it goes.
    frame->Close(true);
    parent->Destroy();
    // Destroy only schedules a top-level window for deletion. The idle pass carries it out here,
    // while the file and the fixture's hooks still exist.
    wxTheApp->ProcessIdle();
}

} // namespace
