// Another program changes the file while it is mapped: cuts it short, empties
// it, replaces it, deletes it or puts a FIFO in its place, during pagination,
// between pages or while printing. What is printed is always text the file
// holds; nothing stands in for bytes that are gone, and no page is made of
// nothing.
#include <string>

#include <fcntl.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/print.h>
#include <sys/stat.h>

#include "print_test_support.h"
#include "support/test_dc.h"

namespace {

// 300 lines of 33 to 35 bytes: 5 pages of 61 rows over three memory pages.
constexpr int kLineCount = 300;
constexpr int kPages = 5;
const char kShortText[] = "NEW 10\n";

std::string Line(int i)
{
    return "some text on a line of its own " + std::to_string(i);
}

std::string FileText()
{
    std::string text;
    for (int i = 1; i <= kLineCount; ++i)
        text += Line(i) + "\n";
    return text;
}

enum class Change {
    Shrink,   // rewritten in place, shorter, as a shell's ">" does
    Empty,    // truncated to length 0
    Replace,  // another file renamed over it
    Delete,   // unlinked
    Fifo      // unlinked, and a FIFO made under its name
};

const char* Name(Change change)
{
    switch (change) {
    case Change::Shrink: return "shrink";
    case Change::Empty: return "empty";
    case Change::Replace: return "replace";
    case Change::Delete: return "delete";
    case Change::Fifo: return "fifo";
    }
    return "?";
}

void WriteWhole(int fd, const std::string& bytes)
{
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ASSERT_EQ(close(fd), 0);
}

void Apply(Change change, const std::string& path)
{
    switch (change) {
    case Change::Shrink:
        WriteWhole(open(path.c_str(), O_WRONLY | O_TRUNC), kShortText);
        break;
    case Change::Empty:
        ASSERT_EQ(truncate(path.c_str(), 0), 0);
        break;
    case Change::Replace: {
        const std::string other = path + ".new";
        WriteWhole(open(other.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), "REPLACED\n");
        ASSERT_EQ(rename(other.c_str(), path.c_str()), 0);
        break;
    }
    case Change::Delete:
        ASSERT_EQ(unlink(path.c_str()), 0);
        break;
    case Change::Fifo:
        ASSERT_EQ(unlink(path.c_str()), 0);
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        break;
    }
}

// Whether the mapped view loses what was cut off. A replaced, deleted or
// FIFO-shadowed file keeps its old content in the view.
bool LosesText(Change change)
{
    return change == Change::Shrink || change == Change::Empty;
}

// The row a numbered line shows with the default four digits.
wxString Row(int lineNo, const std::string& text)
{
    return wxString::Format(" %4d  %s", lineNo, text);
}

const Change kChanges[] = {Change::Shrink, Change::Empty, Change::Replace, Change::Delete,
                           Change::Fifo};

class ChangingFileTest : public EngineTest {
protected:
    ChangingFileTest() : m_file(FileText()), m_printout(m_file.Path())
    {
        PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
        Attach(m_printout, m_dc);
    }

    // The rows page `page` draws (header, footer and print line left out).
    std::vector<wxString> Draw(int page)
    {
        m_dc.ClearRecords();
        m_printout.SetupGeometry(&m_dc);
        m_printout.DrawPage(page, 1);
        return DrawnRows();
    }

    std::vector<wxString> DrawnRows() const
    {
        std::vector<wxString> rows;
        for (const RecordedText& t : m_dc.Texts())
            if (!t.text.StartsWith("File: ") && !t.text.StartsWith("Page: ")
                && !t.text.StartsWith("Printed: "))
                rows.push_back(t.text);
        return rows;
    }

    // The rows of lines `first` to `last` of the original file.
    static std::vector<wxString> OriginalRows(int first, int last)
    {
        std::vector<wxString> rows;
        for (int i = first; i <= last; ++i)
            rows.push_back(Row(i, Line(i)));
        return rows;
    }

    int NoticesAbout(const wxString& start) const
    {
        int count = 0;
        for (const wxString& notice : m_hooks.notices)
            count += notice.StartsWith(start);
        return count;
    }

    TempTextFile m_file;
    TestDC m_dc;
    MyPrintout m_printout;
};

const wxString kShorter = "The file ";

TEST_F(ChangingFileTest, ChangedWhilePaginating)
{
    for (Change change : kChanges) {
        SCOPED_TRACE(Name(change));
        TempTextFile file(FileText());
        MyPrintout printout(file.Path());
        Attach(printout, m_dc);
        m_hooks.notices.clear();
        // Pages 1 and 2 are counted when the file changes.
        EngineHooks hooks = m_hooks.Make();
        hooks.progress = [&](const wxString& text) {
            if (text == "Preparing Page: 2")
                Apply(change, file.NativePath());
        };
        {
            ScopedEngineHooks scoped(hooks);
            Prepare(printout);
        }
        std::vector<wxString> rows;
        for (int page = 1; page <= printout.m_numPages; ++page) {
            m_dc.ClearRecords();
            printout.SetupGeometry(&m_dc);
            printout.DrawPage(page, 1);
            for (const wxString& row : DrawnRows())
                rows.push_back(row);
        }
        if (!LosesText(change)) {
            EXPECT_EQ(printout.m_numPages, kPages);
            EXPECT_EQ(rows, OriginalRows(1, kLineCount));
            EXPECT_TRUE(m_hooks.notices.empty());
            continue;
        }
        // The two pages counted stand; none is added for what is gone.
        EXPECT_EQ(printout.m_numPages, 2);
        EXPECT_EQ(static_cast<int>(pageList.GetCount()), 2);
        const std::vector<wxString> left
            = change == Change::Shrink ? std::vector<wxString>{Row(1, "NEW 10")}
                                       : std::vector<wxString>{};
        EXPECT_EQ(rows, left);
        EXPECT_EQ(NoticesAbout(kShorter), 1);
        pageList.DeleteContents(true);
        pageList.Clear();
    }
}

// As the preview draws its pages one at a time, and as the printing pass
// draws them after its own mapping of the file.
TEST_F(ChangingFileTest, ChangedBetweenPagesAndWhilePrinting)
{
    for (bool printing : {false, true}) {
        for (Change change : kChanges) {
            SCOPED_TRACE(std::string(Name(change)) + (printing ? " printing" : " between pages"));
            TempTextFile file(FileText());
            MyPrintout printout(file.Path());
            Attach(printout, m_dc);
            Prepare(printout);
            ASSERT_EQ(printout.m_numPages, kPages);
            if (printing) {
                printout.m_countOnly = false;
                printout.OnPreparePrinting();  // the printing pass maps the file again
                ASSERT_TRUE(printout.OnBeginDocument(1, kPages));
            }
            m_hooks.notices.clear();
            std::vector<std::vector<wxString>> pages;
            for (int page = 1; page <= kPages; ++page) {
                if (page == 2)
                    Apply(change, file.NativePath());
                m_dc.ClearRecords();
                if (printing) {
                    EXPECT_TRUE(printout.OnPrintPage(page));
                } else {
                    printout.SetupGeometry(&m_dc);
                    printout.DrawPage(page, 1);
                }
                pages.push_back(DrawnRows());
            }
            if (printing)
                printout.OnEndDocument();
            EXPECT_EQ(pages[0], OriginalRows(1, 61));
            if (!LosesText(change)) {
                EXPECT_EQ(pages[1], OriginalRows(62, 122));
                EXPECT_EQ(pages[4], OriginalRows(245, kLineCount));
                EXPECT_TRUE(m_hooks.notices.empty());
            } else {
                for (int page = 2; page <= kPages; ++page)
                    EXPECT_TRUE(pages[page - 1].empty()) << "page " << page;
                EXPECT_EQ(NoticesAbout(kShorter), 1);
            }
            pageList.DeleteContents(true);
            pageList.Clear();
        }
    }
}

// A print asks for each page before drawing it: a page past the new end
// of a file cut short is not there to print, and the printout tells how
// far the text now goes.
TEST_F(ChangingFileTest, APrintStopsAtTheFirstPagePastTheNewEnd)
{
    for (Change change : kChanges) {
        SCOPED_TRACE(Name(change));
        TempTextFile file(FileText());
        MyPrintout printout(file.Path());
        Attach(printout, m_dc);
        Prepare(printout);
        ASSERT_EQ(printout.m_numPages, kPages);
        printout.m_countOnly = false;
        printout.OnPreparePrinting();
        ASSERT_TRUE(printout.OnBeginDocument(1, kPages));
        ASSERT_TRUE(printout.HasPage(1));
        EXPECT_TRUE(printout.OnPrintPage(1));
        Apply(change, file.NativePath());
        m_hooks.notices.clear();
        std::vector<int> pages;
        for (int page = 1; page <= kPages; ++page)
            if (printout.HasPage(page))
                pages.push_back(page);
        printout.OnEndDocument();
        if (!LosesText(change)) {
            EXPECT_EQ(pages, (std::vector<int>{1, 2, 3, 4, 5}));
            EXPECT_FALSE(printout.TextWasCut());
            EXPECT_TRUE(m_hooks.notices.empty());
        } else {
            const int left = change == Change::Shrink ? 1 : 0;
            EXPECT_EQ(pages, left == 1 ? std::vector<int>{1} : std::vector<int>{});
            EXPECT_TRUE(printout.TextWasCut());
            EXPECT_EQ(printout.LastPageWithText(), left);
            EXPECT_EQ(NoticesAbout(kShorter), 1);
        }
        pageList.DeleteContents(true);
        pageList.Clear();
    }
}

// The toolkit's own preview, drawing its pages on a real context as the user
// turns them: the file changes between two pages.
TEST_F(ChangingFileTest, ChangedBetweenTheToolkitsPreviewPages)
{
    for (Change change : kChanges) {
        SCOPED_TRACE(Name(change));
        TempTextFile file(FileText());
        wxFrame* parent = new wxFrame(nullptr, wxID_ANY, "preview parent");
        auto* preview = new wxPrintPreview(new MyPrintout(file.Path()), new MyPrintout(file.Path()));
        ASSERT_TRUE(preview->IsOk());
        auto* frame = new wxPreviewFrame(preview, parent, "Vellor Print Preview");
        frame->Initialize();
        m_hooks.notices.clear();
        EXPECT_TRUE(preview->RenderPage(1));
        const int pages = preview->GetMaxPage();
        Apply(change, file.NativePath());
        for (int page = 2; page <= pages; ++page)
            EXPECT_TRUE(preview->RenderPage(page)) << "page " << page;
        EXPECT_EQ(preview->GetMaxPage(), pages);
        EXPECT_EQ(NoticesAbout(kShorter), LosesText(change) ? 1 : 0);
        frame->Close(true);
        parent->Destroy();
        wxTheApp->ProcessIdle();
    }
}

// A file cut to a length inside a memory page reads as zeros up to the
// page's end, without any fault: those zeros are not the file's.
TEST_F(ChangingFileTest, ShrunkAfterPaginationPrintsOnlyWhatIsLeft)
{
    Prepare(m_printout);
    ASSERT_EQ(m_printout.m_numPages, kPages);
    Apply(Change::Shrink, m_file.NativePath());
    EXPECT_EQ(Draw(1), std::vector<wxString>{Row(1, "NEW 10")});
    EXPECT_EQ(m_printout.m_textSize, static_cast<wxInt64>(sizeof kShortText - 1));
    EXPECT_EQ(NoticesAbout(kShorter), 1);
}

// Between the counting pass and the printing pass the file is mapped anew:
// what now stands at the path is printed, or refused with the usual words.
TEST_F(ChangingFileTest, ChangedBeforeThePrintingPassMapsWhatIsThereNow)
{
    struct Case {
        Change change;
        const char* notice;   // the message, or null
        wxInt64 size;         // the new mapping's size
    };
    const Case cases[] = {
        {Change::Shrink, nullptr, 7},
        {Change::Empty, "Can't map file %s", 0},
        {Change::Replace, nullptr, 9},
        {Change::Delete, "WIN32 - Can't open file %s", 0},
        {Change::Fifo, "Can't map file %s", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.change));
        TempTextFile file(FileText());
        MyPrintout printout(file.Path());
        Attach(printout, m_dc);
        Prepare(printout);
        Apply(c.change, file.NativePath());
        m_hooks.notices.clear();
        printout.m_countOnly = false;
        printout.OnPreparePrinting();
        EXPECT_EQ(printout.m_textSize, c.size);
        if (c.notice != nullptr) {
            ASSERT_EQ(m_hooks.notices.size(), 1u);
            EXPECT_EQ(m_hooks.notices[0], wxString::Format(c.notice, file.Path()));
        } else {
            EXPECT_TRUE(m_hooks.notices.empty());
        }
        m_dc.ClearRecords();
        printout.OnPrintPage(1);
        const std::vector<wxString> rows = DrawnRows();
        if (c.change == Change::Shrink)
            EXPECT_EQ(rows, std::vector<wxString>{Row(1, "NEW 10")});
        else if (c.change == Change::Replace)
            EXPECT_EQ(rows, std::vector<wxString>{Row(1, "REPLACED")});
        else
            EXPECT_TRUE(rows.empty());
        pageList.DeleteContents(true);
        pageList.Clear();
    }
}

} // namespace
