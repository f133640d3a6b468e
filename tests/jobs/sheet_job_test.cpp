// The walk over a job's sheets on the test device context: which documents
// and pages are begun and ended, what the hooks hear and when, and how a
// stop, a cut file, a failing page or a document that cannot begin ends the
// job and its copies.
#include <gtest/gtest.h>

#include <string>

#include <wx/prntbase.h>

#include "jobs/sheet_job.h"
#include "support/test_dc.h"

namespace {

// One line of everything that happened, in order: "doc" and "end" for a
// document begun and ended, "[" and "]" for a sheet, the page numbers drawn,
// "s1/2c1/3" for the progress of sheet 1 of 2 in copy 1 of 3.
class EventLine {
public:
    void Add(const std::string& event) { m_text += (m_text.empty() ? "" : " ") + event; }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

std::string Short(const wxString& event)
{
    if (event == "doc") return "doc";
    if (event == "end doc") return "end";
    if (event == "page") return "[";
    if (event == "end page") return "]";
    return "?" + event.ToStdString();
}

class LoggingPrintout : public wxPrintout {
public:
    LoggingPrintout(EventLine& line, int failOnDraw, bool beginOk)
        : wxPrintout("logging"), m_line(line), m_failOnDraw(failOnDraw), m_beginOk(beginOk)
    {
    }
    int draws = 0;

    bool HasPage(int page) override { return page >= 1; }
    bool OnBeginDocument(int from, int to) override
    {
        if (!m_beginOk) {
            m_line.Add("refused");
            return false;
        }
        return wxPrintout::OnBeginDocument(from, to);
    }
    bool OnPrintPage(int page) override
    {
        m_line.Add(std::to_string(page));
        return ++draws != m_failOnDraw;
    }

private:
    EventLine& m_line;
    int m_failOnDraw;
    bool m_beginOk;
};

struct SheetJobCase {
    const char* name;
    SheetSides sides;
    int copies;
    int stopAfterDraws;   // the stop hook stops from this many pages drawn on; -1: never
    SheetJobStop stop;    // and says why
    int failOnDraw;       // this page drawn (from 1, over the job) fails; 0: none
    bool beginOk;
    SheetJobEnd end;
    int copiesPrinted;
    int failedPage;
    const char* events;
};

const SheetJobCase kCases[] = {
    {"every copy whole", {{{1, 2}}, {{3}}}, 2, -1, SheetJobStop::None, 0, true,
     SheetJobEnd::Printed, 2, 0,
     "doc s1/2c1/2 [ 1 2 ] s2/2c1/2 [ 3 ] end doc s1/2c2/2 [ 1 2 ] s2/2c2/2 [ 3 ] end"},
    {"sheets in the plan's order", {{{4, 3}}, {{1}}}, 1, -1, SheetJobStop::None, 0, true,
     SheetJobEnd::Printed, 1, 0, "doc s1/2c1/1 [ 4 3 ] s2/2c1/1 [ 1 ] end"},
    {"an empty plan is an empty document", {}, 1, -1, SheetJobStop::None, 0, true,
     SheetJobEnd::Printed, 1, 0, "doc end"},
    {"a stop before the first page", {{{1}}}, 2, 0, SheetJobStop::ByUser, 0, true,
     SheetJobEnd::StoppedByUser, 0, 0, "doc"},
    {"a stop heard after the page, not at the sheet's end", {{{1, 2}}, {{3, 4}}}, 2, 3,
     SheetJobStop::ByUser, 0, true, SheetJobEnd::StoppedByUser, 0, 0,
     "doc s1/2c1/2 [ 1 2 ] s2/2c1/2 [ 3"},
    {"a stop in the second copy keeps the first", {{{1, 2}}, {{3}}}, 2, 4, SheetJobStop::ByUser, 0,
     true, SheetJobEnd::StoppedByUser, 1, 0,
     "doc s1/2c1/2 [ 1 2 ] s2/2c1/2 [ 3 ] end doc s1/2c2/2 [ 1"},
    {"a cut file", {{{1}}, {{2}}}, 1, 1, SheetJobStop::TextCut, 0, true, SheetJobEnd::TextCut, 0,
     0, "doc s1/2c1/1 [ 1"},
    {"a failing page names itself", {{{5, 6}}, {{7}}}, 1, -1, SheetJobStop::None, 2, true,
     SheetJobEnd::PageFailed, 0, 6, "doc s1/2c1/1 [ 5 6"},
    {"a failing page in the second copy", {{{3, 4}}}, 2, -1, SheetJobStop::None, 3, true,
     SheetJobEnd::PageFailed, 1, 3, "doc s1/1c1/2 [ 3 4 ] end doc s1/1c2/2 [ 3"},
    {"a document that does not begin", {{{1}}}, 2, -1, SheetJobStop::None, 0, false,
     SheetJobEnd::NotBegun, 0, 0, "refused"},
    {"a blank cell draws nothing, a blank side is a page all the same", {{{0, 2}}, {{0, 0}}}, 1,
     -1, SheetJobStop::None, 0, true, SheetJobEnd::Printed, 1, 0,
     "doc s1/2c1/1 [ 2 ] s2/2c1/1 [ ] end"},
};

} // namespace

TEST(SheetJob, EachWayOfEndingLeavesTheDocumentsItShould)
{
    for (const SheetJobCase& c : kCases) {
        EventLine line;
        TestDCOptions options;
        options.documentEvent = [&line](const wxString& event) { line.Add(Short(event)); };
        TestDC dc(options);
        LoggingPrintout printout(line, c.failOnDraw, c.beginOk);
        printout.SetDC(&dc);

        SheetJobHooks hooks;
        hooks.beforeSheet = [&line](int sheet, int sheets, int copy, int copies) {
            line.Add("s" + std::to_string(sheet) + "/" + std::to_string(sheets) + "c" +
                     std::to_string(copy) + "/" + std::to_string(copies));
        };
        hooks.shouldStop = [&printout, &c] {
            const bool stop = c.stopAfterDraws >= 0 && printout.draws >= c.stopAfterDraws;
            return stop ? c.stop : SheetJobStop::None;
        };
        const SheetJobResult result =
            PrintSheetJob(printout, dc, {c.sides, c.copies, 1, 9}, hooks);
        printout.SetDC(nullptr);

        EXPECT_EQ(line.Text(), c.events) << c.name;
        EXPECT_EQ(int(result.end), int(c.end)) << c.name;
        EXPECT_EQ(result.copiesPrinted, c.copiesPrinted) << c.name;
        EXPECT_EQ(result.failedPage, c.failedPage) << c.name;
    }
}

// Without hooks nothing is shown and nothing stops the job.
TEST(SheetJob, RunsWithoutHooks)
{
    EventLine line;
    TestDCOptions options;
    options.documentEvent = [&line](const wxString& event) { line.Add(Short(event)); };
    TestDC dc(options);
    LoggingPrintout printout(line, 0, true);
    printout.SetDC(&dc);
    const SheetSides sides = {{{1, 2}}, {{3, 4}}};
    const SheetJobResult result = PrintSheetJob(printout, dc, {sides, 2, 1, 4}, SheetJobHooks());
    printout.SetDC(nullptr);
    EXPECT_EQ(line.Text(), "doc [ 1 2 ] [ 3 4 ] end doc [ 1 2 ] [ 3 4 ] end");
    EXPECT_EQ(int(result.end), int(SheetJobEnd::Printed));
    EXPECT_EQ(result.copiesPrinted, 2);
}

// A side's pages go to the drawing hook with their cells and the side's
// turn, in the order of the cells.
TEST(SheetJob, TheDrawingHookGetsEachPageWithItsCellAndTurn)
{
    EventLine line;
    const TestDCOptions options;
    TestDC dc(options);
    LoggingPrintout printout(line, 0, true);
    printout.SetDC(&dc);
    const SheetSides sides = {{{8, 1}}, {{2, 7}, true}, {{0, 3}}};
    SheetJobHooks hooks;
    hooks.drawPage = [&line](int page, int cell, bool turned) {
        line.Add(std::to_string(page) + "@" + std::to_string(cell) + (turned ? "~" : ""));
        return true;
    };
    const SheetJobResult result = PrintSheetJob(printout, dc, {sides, 1, 1, 8}, hooks);
    printout.SetDC(nullptr);
    EXPECT_EQ(line.Text(), "8@0 1@1 2@0~ 7@1~ 3@1");
    EXPECT_EQ(printout.draws, 0) << "the hook draws, not OnPrintPage";
    EXPECT_EQ(int(result.end), int(SheetJobEnd::Printed));
}

// Before each page the hook hears how many pages of the whole job (every
// copy) were drawn before it, of how many the job draws; a stop ends what
// it hears.
TEST(SheetJob, BeforeEachPageTheHookHearsThePagesDoneOfTheJob)
{
    const struct {
        const char* name;
        SheetSides sides;
        int copies;
        int stopAfterDraws; // -1: never
        const char* heard;
    } cases[] = {
        {"two copies of three pages", {{{1, 2}}, {{3, 0}}}, 2, -1, "0/6 1/6 2/6 3/6 4/6 5/6"},
        {"blank cells are not pages", {{{4, 3}}, {{0, 9}}}, 1, -1, "0/3 1/3 2/3"},
        {"a stop in the second copy", {{{1, 2}}, {{3}}}, 2, 4, "0/6 1/6 2/6 3/6"},
        {"an empty plan", {}, 2, -1, ""},
    };
    for (const auto& c : cases) {
        EventLine line;
        TestDC dc;
        LoggingPrintout printout(line, 0, true);
        printout.SetDC(&dc);
        EventLine heard;
        SheetJobHooks hooks;
        hooks.beforePage = [&heard](int done, int pages) {
            heard.Add(std::to_string(done) + "/" + std::to_string(pages));
        };
        hooks.shouldStop = [&printout, &c] {
            const bool stop = c.stopAfterDraws >= 0 && printout.draws >= c.stopAfterDraws;
            return stop ? SheetJobStop::ByUser : SheetJobStop::None;
        };
        PrintSheetJob(printout, dc, {c.sides, c.copies, 1, 9}, hooks);
        printout.SetDC(nullptr);
        EXPECT_EQ(heard.Text(), c.heard) << c.name;
    }
}
