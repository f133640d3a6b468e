// The job routine of MyPrinter on a recording printout: the order of the
// printout's hooks, which pages land on which sheet of which document, the
// copies, the page range, the abort flag, a failing page, the counting pass
// and the status each way of ending leaves. Documents go to a file, so no
// print server is needed; each one is also kept for reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include <wx/cmndata.h>
#include <wx/frame.h>
#include <wx/log.h>

#include "jobs/print_setup.h"
#include "jobs/my_printer.h"
#include "jobs/print_command.h"
#include "job_test_support.h"
#include "platform/private_cups.h"
#include "support/app/modal_expectations.h"

using job_test::AnswerMessage;
using job_test::AnswerPrintDialog;
using job_test::Asked;
using job_test::RecordingPrintout;
using job_test::Sheets;
using job_test::SheetsOf;
using job_test::TempDir;
using Log = std::vector<std::string>;

namespace {

// Sets the toolkit's print status, which only printers may write.
struct StatusSetter : wxPrinter {
    static void Set(wxPrinterError error) { sm_lastError = error; }
};

// Collects the error messages of the toolkit's log.
class ErrorLog : public wxLog {
public:
    ErrorLog() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~ErrorLog() override { wxLog::SetActiveTarget(m_previous); }
    std::vector<wxString> errors;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override
    {
        if (level == wxLOG_Error)
            errors.push_back(text);
    }

private:
    wxLog* m_previous;
};

class MyPrinterJob : public testing::Test {
protected:
    MyPrinterJob()
    {
        PdfPrinterDC::KeepDocumentsIn(m_kept.Path());
        m_globalData.SetPrinterName("Paginated");
        g_printData = &m_globalData;
        wxPrintData& data = m_printer.GetDialogData().GetPrintData();
        data.SetPrinterName("Paginated");
        data.SetPrintMode(wxPRINT_MODE_FILE);
        data.SetFilename(m_out.File("out.pdf"));
    }
    ~MyPrinterJob() override
    {
        PdfPrinterDC::KeepDocumentsIn(wxString());
        g_printData = nullptr;
    }

    // Prints without the dialog, on the range from-to (0-0: all pages).
    bool Print(RecordingPrintout& printout, int pagesPerSheet, int copies = 1,
               int from = 0, int to = 0)
    {
        wxPrintDialogData& data = m_printer.GetDialogData();
        data.SetNoCopies(copies);
        data.SetAllPages(from == 0);
        data.SetFromPage(from);
        data.SetToPage(to);
        return m_printer.RunJob(nullptr, &printout, false, false, pagesPerSheet);
    }

    // The sheets of each document the job made, in order.
    std::vector<Sheets> Documents() const
    {
        std::vector<Sheets> documents;
        for (int n = 1; wxFileExists(Document(n)); ++n)
            documents.push_back(SheetsOf(Document(n)));
        return documents;
    }
    // Starts the count of kept documents again, for the next case.
    void ForgetDocuments()
    {
        for (int n = 1; wxFileExists(Document(n)); ++n)
            wxRemoveFile(Document(n));
        PdfPrinterDC::KeepDocumentsIn(m_kept.Path());
    }
    wxString Document(int n) const
    {
        return m_kept.File(wxString::Format("document-%d.pdf", n));
    }

    job_test::RefuseUnexpectedDialogs m_refuse;
    TempDir m_kept, m_out;
    wxPrintData m_globalData;
    MyPrinter m_printer;
};

} // namespace

TEST_F(MyPrinterJob, SheetsAreGroupedFromTheFirstPageOfTheRange)
{
    static const struct {
        const char* name;
        int pages, pagesPerSheet, from, to;
        Sheets sheets;
    } cases[] = {
        {"one up, all", 3, 1, 0, 0, {{1}, {2}, {3}}},
        {"two up, odd count", 5, 2, 0, 0, {{1, 2}, {3, 4}, {5}}},
        {"four up, six pages", 6, 4, 0, 0, {{1, 2, 3, 4}, {5, 6}}},
        {"four up, range 2-5", 9, 4, 2, 5, {{2, 3, 4, 5}}},
        {"two up, range 2-5", 9, 2, 2, 5, {{2, 3}, {4, 5}}},
        {"to page beyond the end", 3, 1, 2, 99, {{2}, {3}}},
        {"range inside a sheet", 9, 4, 3, 4, {{3, 4}}},
    };
    for (const auto& c : cases) {
        ForgetDocuments();
        RecordingPrintout printout(c.pages);
        EXPECT_TRUE(Print(printout, c.pagesPerSheet, 1, c.from, c.to)) << c.name;
        EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_NO_ERROR) << c.name;
        EXPECT_EQ(Documents(), std::vector<Sheets>{c.sheets}) << c.name;
    }
}

TEST_F(MyPrinterJob, EachCopyIsADocumentOfItsOwnWithinOnePrintingRun)
{
    RecordingPrintout printout(2);
    EXPECT_TRUE(Print(printout, 1, 3));
    const Log expected = {"prepare", "page info", "begin printing",
                          "begin document 1-2", "page 1", "page 2", "end document",
                          "begin document 1-2", "page 1", "page 2", "end document",
                          "begin document 1-2", "page 1", "page 2", "end document",
                          "end printing"};
    EXPECT_EQ(printout.log, expected);
    const Sheets sheets = {{1}, {2}};
    EXPECT_EQ(Documents(), (std::vector<Sheets>{sheets, sheets, sheets}));
    EXPECT_EQ(wxPrinterBase::sm_abortWindow, nullptr);
}

TEST_F(MyPrinterJob, FromPageAfterTheLastPageStillMakesEachDocument)
{
    RecordingPrintout printout(3);
    EXPECT_TRUE(Print(printout, 1, 2, 7, 9));
    const Log expected = {"prepare", "page info", "begin printing",
                          "begin document 7-9", "end document",
                          "begin document 7-9", "end document", "end printing"};
    EXPECT_EQ(printout.log, expected);
    // A document without a sheet is not sent to the printer.
    EXPECT_TRUE(Documents().empty());
}

TEST_F(MyPrinterJob, CountingPassOnlyPrepares)
{
    RecordingPrintout printout(0);
    EXPECT_TRUE(m_printer.RunJob(nullptr, &printout, false, true, 1));
    EXPECT_EQ(printout.log, Log{"prepare"});
    EXPECT_TRUE(Documents().empty());
    EXPECT_EQ(printout.GetDC(), nullptr);
    // The dialog that follows offers every page up to 9999.
    EXPECT_EQ(m_printer.GetDialogData().GetMinPage(), 1);
    EXPECT_EQ(m_printer.GetDialogData().GetMaxPage(), 9999);
}

TEST_F(MyPrinterJob, PrintoutLearnsThePrinterSheet)
{
    RecordingPrintout printout(1);
    m_printer.GetDialogData().GetPrintData().SetOrientation(wxLANDSCAPE);
    EXPECT_TRUE(m_printer.RunJob(nullptr, &printout, false, true, 1));
    int w = 0, h = 0;
    printout.GetPPIPrinter(&w, &h);
    EXPECT_EQ(wxSize(w, h), wxSize(600, 600));
    printout.GetPageSizePixels(&w, &h);
    EXPECT_EQ(wxSize(w, h), wxSize(6600, 5100));
    printout.GetPageSizeMM(&w, &h);
    EXPECT_EQ(wxSize(w, h), wxSize(279, 216));
    EXPECT_EQ(printout.GetPaperRectPixels(), wxRect(0, 0, 6600, 5100));
    EXPECT_FALSE(printout.IsPreview());
}

TEST_F(MyPrinterJob, PageCountIsStoredAfterThePrinting)
{
    RecordingPrintout printout(7);
    EXPECT_TRUE(Print(printout, 2));
    EXPECT_EQ(m_printer.GetDialogData().GetMinPage(), 1);
    EXPECT_EQ(m_printer.GetDialogData().GetMaxPage(), 7);
}

TEST_F(MyPrinterJob, NoPagesIsAnError)
{
    RecordingPrintout printout(0);
    EXPECT_FALSE(Print(printout, 1));
    EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_ERROR);
    EXPECT_EQ(printout.log, (Log{"prepare", "page info"}));
}

TEST_F(MyPrinterJob, NoPrintoutIsAnError)
{
    StatusSetter::Set(wxPRINTER_NO_ERROR);
    EXPECT_FALSE(m_printer.RunJob(nullptr, nullptr, false, false, 1));
    EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_ERROR);
}

namespace {

// How often `entry` occurs in a job's log.
int Count(const Log& log, const std::string& entry)
{
    return int(std::count(log.begin(), log.end(), entry));
}

// How many pages were drawn ("page 3"; "page info" is no page).
int PagesDrawn(const Log& log)
{
    return int(std::count_if(log.begin(), log.end(), [](const std::string& e) {
        return e.rfind("page ", 0) == 0 && std::isdigit(static_cast<unsigned char>(e[5]));
    }));
}

// A job stopped on one of its page draws, and what must have been printed.
struct StopCase {
    const char* name;
    int pages, pagesPerSheet, copies;
    int stopOnDraw;     // the OnPrintPage call (from 1, over the job) that stops it
    int delivered;      // copies finished before it
};

const StopCase kStops[] = {
    {"first page of the first copy", 4, 1, 2, 1, 0},
    {"a middle sheet of the first copy", 4, 1, 2, 2, 0},
    {"the last page of the last copy", 4, 1, 2, 8, 1},
    {"the second page of a sheet of four", 6, 4, 1, 2, 0},
    {"the second of three copies", 3, 1, 3, 5, 1},
};

} // namespace

// Cancel pressed while a page is drawn: no further page is drawn, that
// copy is abandoned (never ended, so nothing of it is delivered), no later
// copy begins, and the job ends as cancelled. Copies finished before stay
// printed.
TEST_F(MyPrinterJob, ACancelledCopyIsAbandonedAndEndsTheJob)
{
    for (const StopCase& c : kStops) {
        SCOPED_TRACE(c.name);
        ForgetDocuments();
        wxRemoveFile(m_out.File("out.pdf"));
        RecordingPrintout printout(c.pages);
        printout.cancelOnDraw = c.stopOnDraw;
        EXPECT_FALSE(Print(printout, c.pagesPerSheet, c.copies));
        EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_CANCELLED);
        EXPECT_EQ(PagesDrawn(printout.log), c.stopOnDraw) << "a page was drawn after Cancel";
        EXPECT_EQ(Count(printout.log, "end document"), c.delivered);
        EXPECT_EQ(Count(printout.log, "begin document 1-" + std::to_string(c.pages)),
                  c.delivered + 1);
        EXPECT_EQ(printout.log.back(), "end printing");
        EXPECT_EQ(int(Documents().size()), c.delivered) << "a cancelled copy was delivered";
        EXPECT_EQ(wxFileExists(m_out.File("out.pdf")), c.delivered > 0);
        EXPECT_EQ(wxPrinterBase::sm_abortWindow, nullptr);
    }
}

// A page that fails to print stops the job in the same way, as an error
// that names the page.
TEST_F(MyPrinterJob, AFailedPageIsAbandonedWithItsCopyAndEndsTheJob)
{
    for (const StopCase& c : kStops) {
        SCOPED_TRACE(c.name);
        ForgetDocuments();
        RecordingPrintout printout(c.pages);
        printout.failOnDraw = c.stopOnDraw;
        EXPECT_FALSE(Print(printout, c.pagesPerSheet, c.copies));
        EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_ERROR);
        const int page = (c.stopOnDraw - 1) % c.pages + 1;
        EXPECT_EQ(m_printer.FailedPage(), page);
        EXPECT_EQ(PagesDrawn(printout.log), c.stopOnDraw);
        EXPECT_EQ(Count(printout.log, "end document"), c.delivered);
        EXPECT_EQ(int(Documents().size()), c.delivered);
    }
}

// The user is told once, over the window the job was started from, which
// page failed.
TEST_F(MyPrinterJob, AFailedPageIsReportedOnce)
{
    wxFrame owner(nullptr, wxID_ANY, "owner");
    owner.Show();
    RecordingPrintout printout(3);
    printout.failOnDraw = 2;
    EXPECT_FALSE(Print(printout, 1));
    wxTEST_DIALOG(ReportJobNotPrinted(m_printer, &owner),
                  ExpectMessage("Page 2 could not be printed, so printing stopped.\n"
                                "Nothing of that copy was sent to the printer.",
                                "Printing", wxOK | wxICON_INFORMATION, wxID_OK, &owner));
}

TEST_F(MyPrinterJob, DocumentThatCannotStartIsAnError)
{
    ErrorLog errors;
    RecordingPrintout printout(2);
    printout.beginDocumentOk = false;
    EXPECT_FALSE(Print(printout, 1, 2));
    EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_ERROR);
    EXPECT_EQ(printout.log, (Log{"prepare", "page info", "begin printing",
                                 "begin document 1-2", "end printing"}));
    wxLog::FlushActive();
    EXPECT_EQ(errors.errors, std::vector<wxString>{"Could not start printing."});
}

TEST_F(MyPrinterJob, DocumentThatCannotBeDeliveredIsAnError)
{
    m_printer.GetDialogData().GetPrintData().SetFilename(m_out.File("missing/out.pdf"));
    RecordingPrintout printout(2);
    EXPECT_FALSE(Print(printout, 1, 2));
    EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_ERROR);
}

// A counting pass for a printer the system does not have, or without any
// print server, counts the pages on the paper of the print data, as a
// file of that paper would print them.
TEST_F(MyPrinterJob, ACountingPassWithoutAPrinterCountsOnTheDefaultPaper)
{
    const private_cups::ScopedServer noServer(m_out.File("no-server.sock"));
    wxPrintData& data = m_printer.GetDialogData().GetPrintData();
    data.SetPrintMode(wxPRINT_MODE_PRINTER);
    for (const char* printer : {"Vanished", ""}) {
        SCOPED_TRACE(printer);
        data.SetPrinterName(printer);
        data.SetOrientation(wxLANDSCAPE);
        StatusSetter::Set(wxPRINTER_CANCELLED);
        RecordingPrintout printout(2);
        EXPECT_TRUE(m_printer.RunJob(nullptr, &printout, false, true, 1));
        EXPECT_EQ(printout.log, Log{"prepare"});
        int w = 0, h = 0;
        printout.GetPageSizePixels(&w, &h);
        EXPECT_EQ(wxSize(w, h), wxSize(6600, 5100)) << "Letter, landscape";
        EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_CANCELLED) << "the status is kept";
        EXPECT_FALSE(wxFileExists(wxFileName(wxFileName::GetTempDir(),
                                             "vellor-counting.pdf").GetFullPath()));
    }
}

// A job (not a count) without the dialog on a printer the system does not
// have gets no device context; it fails and leaves the status as it was.
TEST_F(MyPrinterJob, UnusablePrinterLeavesTheStatus)
{
    const private_cups::ScopedServer noServer(m_out.File("no-server.sock"));
    m_printer.GetDialogData().GetPrintData().SetPrintMode(wxPRINT_MODE_PRINTER);
    m_printer.GetDialogData().GetPrintData().SetPrinterName("Vanished");
    for (wxPrinterError status : {wxPRINTER_NO_ERROR, wxPRINTER_CANCELLED}) {
        StatusSetter::Set(status);
        RecordingPrintout printout(2);
        EXPECT_FALSE(m_printer.RunJob(nullptr, &printout, false, false, 1));
        EXPECT_EQ(wxPrinter::GetLastError(), status);
        EXPECT_TRUE(printout.log.empty());
    }
}

// Pages counted without a printer are the pages "Print to File" prints:
// choosing it asks nothing.
TEST_F(MyPrinterJob, PagesCountedWithoutAPrinterPrintToAFileWithoutAQuestion)
{
    const private_cups::ScopedServer noServer(m_out.File("no-server.sock"));
    m_globalData.SetPrinterName("");
    wxPrintData& data = m_printer.GetDialogData().GetPrintData();
    data.SetPrinterName("");
    data.SetPrintMode(wxPRINT_MODE_PRINTER);
    RecordingPrintout printout(3);
    ASSERT_TRUE(m_printer.RunJob(nullptr, &printout, false, true, 1));
    const wxString file = m_out.File("chosen.pdf");
    const AnswerPrintDialog toFile([file](wxPrintDialogData& chosen) {
        chosen.GetPrintData().SetPrinterName("Print to File");
        chosen.GetPrintData().SetPrintMode(wxPRINT_MODE_FILE);
        chosen.GetPrintData().SetFilename(file);
        chosen.SetAllPages(true);
    });
    bool ok = false;
    wxTEST_DIALOG(ok = m_printer.RunJob(nullptr, &printout, true, false, 1), toFile);
    EXPECT_TRUE(ok);
    EXPECT_EQ(SheetsOf(file), (Sheets{{1}, {2}, {3}}));
}

TEST_F(MyPrinterJob, CancelledDialogCancelsTheJob)
{
    RecordingPrintout printout(2);
    bool ok = true;
    const AnswerPrintDialog cancel(nullptr, wxID_CANCEL);
    wxTEST_DIALOG(ok = m_printer.RunJob(nullptr, &printout, true, false, 1), cancel);
    EXPECT_FALSE(ok);
    EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_CANCELLED);
    EXPECT_TRUE(printout.log.empty());
}

// The dialog opens on the printer's own data (pages up to 9999) and what
// the user chooses there, copies and range, is what prints.
TEST_F(MyPrinterJob, DialogAnswerDecidesCopiesAndRange)
{
    m_printer.GetDialogData().SetToPage(5);
    RecordingPrintout printout(5);
    wxPrintDialogData openedWith;
    const AnswerPrintDialog answer(
        [](wxPrintDialogData& data) {
            data.SetNoCopies(2);
            data.SetAllPages(false);
            data.SetFromPage(2);
            data.SetToPage(3);
        },
        wxID_OK, &openedWith);
    bool ok = false;
    wxTEST_DIALOG(ok = m_printer.RunJob(nullptr, &printout, true, false, 2), answer);
    EXPECT_TRUE(ok);
    EXPECT_EQ(openedWith.GetMinPage(), 1);
    EXPECT_EQ(openedWith.GetMaxPage(), 9999);
    EXPECT_EQ(openedWith.GetToPage(), 5);
    EXPECT_EQ(m_printer.GetDialogData().GetNoCopies(), 2);
    EXPECT_EQ(Documents(), (std::vector<Sheets>{{{2, 3}}, {{2, 3}}}));
}

// Several ranges print exactly their pages, in the order given; the pages
// go to sheets in that order, each in the cell its number gives it, and
// odd or even sheets and reverse order pick and order those sheets.
TEST_F(MyPrinterJob, DialogRangesSheetSetAndOrderDecideTheSheets)
{
    static const struct {
        const char* name;
        int pagesPerSheet;
        std::vector<PageSpan> ranges;
        SheetSet sheetSet;
        bool reverse;
        Sheets sheets;
    } cases[] = {
        {"ranges 1-2, 10", 1, {{1, 2}, {10, 10}}, SheetSet::All, false, {{1}, {2}, {10}}},
        {"ranges out of order", 1, {{10, 10}, {1, 2}}, SheetSet::All, false, {{10}, {1}, {2}}},
        {"two up, 1-2, 10", 2, {{1, 2}, {10, 10}}, SheetSet::All, false, {{1, 2}, {10}}},
        {"two up, 1, 3: one cell each", 2, {{1, 1}, {3, 3}}, SheetSet::All, false, {{1}, {3}}},
        {"four up, 2-3, 8-9 share a sheet", 4, {{2, 3}, {8, 9}}, SheetSet::All, false,
         {{2, 3, 8, 9}}},
        {"four up, 2-3, 6-7 do not", 4, {{2, 3}, {6, 7}}, SheetSet::All, false, {{2, 3}, {6, 7}}},
        {"beyond the last page", 1, {{11, 14}, {3, 3}}, SheetSet::All, false, {{11}, {12}, {3}}},
        {"odd sheets", 1, {{1, 5}}, SheetSet::Odd, false, {{1}, {3}, {5}}},
        {"even sheets, two up", 2, {{1, 8}}, SheetSet::Even, false, {{3, 4}, {7, 8}}},
        {"reverse", 1, {{1, 2}, {10, 10}}, SheetSet::All, true, {{10}, {2}, {1}}},
        {"odd sheets reversed", 2, {{1, 10}}, SheetSet::Odd, true, {{9, 10}, {5, 6}, {1, 2}}},
    };
    for (const auto& c : cases) {
        ForgetDocuments();
        RecordingPrintout printout(12);
        const AnswerPrintDialog answer(
            [](wxPrintDialogData& data) {
                data.SetAllPages(false);
                data.SetFromPage(1);
                data.SetToPage(12);
            },
            wxID_OK, nullptr,
            [&c](PrintChoices& choices) {
                choices.ranges = c.ranges;
                choices.sheetSet = c.sheetSet;
                choices.reverse = c.reverse;
            });
        bool ok = false;
        wxTEST_DIALOG(ok = m_printer.RunJob(nullptr, &printout, true, false, c.pagesPerSheet),
                      answer);
        EXPECT_TRUE(ok) << c.name;
        EXPECT_EQ(Documents(), std::vector<Sheets>{c.sheets}) << c.name;
        // The sheets come out in printing order, each sheet's pages cell by
        // cell.
        std::vector<int> drawn;
        for (const std::string& entry : printout.log)
            if (entry.rfind("page ", 0) == 0 && entry != "page info")
                drawn.push_back(std::stoi(entry.substr(5)));
        std::vector<int> planned;
        for (std::vector<int> sheet : c.sheets) {
            const int cells = c.pagesPerSheet;
            std::sort(sheet.begin(), sheet.end(), [cells](int a, int b) {
                return (a - 1) % cells < (b - 1) % cells;
            });
            planned.insert(planned.end(), sheet.begin(), sheet.end());
        }
        EXPECT_EQ(drawn, planned) << c.name;
    }
}

TEST_F(MyPrinterJob, ChangedPrinterAsksBeforePrinting)
{
    static const struct {
        const char* chosen;
        bool asked;
        int answer;
        bool printed;
    } cases[] = {
        {"Paginated", false, 0, true},
        {"paginated", true, wxID_NO, false},
        {"Another", true, wxID_NO, false},
        {"Another", true, wxID_YES, true},
    };
    m_printer.GetDialogData().SetAllPages(true);
    for (const auto& c : cases) {
        ForgetDocuments();
        RecordingPrintout printout(1);
        const wxString chosen = c.chosen;
        const AnswerPrintDialog choose(
            [chosen](wxPrintDialogData& data) { data.GetPrintData().SetPrinterName(chosen); });
        Asked asked;
        const AnswerMessage question(c.answer, &asked);
        bool ok = false;
        if (c.asked) {
            wxTEST_DIALOG(ok = m_printer.RunJob(nullptr, &printout, true, false, 1),
                          choose, question);
            EXPECT_EQ(asked.message, "You changed the printer!\nYou SHOULD repaginate the file");
            EXPECT_EQ(asked.caption, "Continue");
            EXPECT_TRUE(asked.style & wxYES_NO);
        } else {
            wxTEST_DIALOG(ok = m_printer.RunJob(nullptr, &printout, true, false, 1), choose);
        }
        EXPECT_EQ(ok, c.printed) << c.chosen;
        EXPECT_EQ(wxPrinter::GetLastError(), c.printed ? wxPRINTER_NO_ERROR : wxPRINTER_CANCELLED)
            << c.chosen;
        EXPECT_EQ(Documents().size(), c.printed ? 1u : 0u) << c.chosen;
        // Declining keeps the pagination but prints nothing.
        EXPECT_EQ(printout.log.back(), c.printed ? "end printing" : "page info") << c.chosen;
    }
}

// A printer chosen in the dialog that the program cannot print on is an
// error, not a cancellation.
TEST_F(MyPrinterJob, DialogAnswerWithoutAUsablePrinterIsAnError)
{
    const private_cups::ScopedServer noServer(m_out.File("no-server.sock"));
    RecordingPrintout printout(1);
    const AnswerPrintDialog choose([](wxPrintDialogData& data) {
        data.GetPrintData().SetPrintMode(wxPRINT_MODE_PRINTER);
    });
    bool ok = true;
    wxTEST_DIALOG(ok = m_printer.RunJob(nullptr, &printout, true, false, 1), choose);
    EXPECT_FALSE(ok);
    EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_ERROR);
    EXPECT_EQ(m_printer.UnusablePrinter(), "Paginated") << "the printer that cannot be reached";
    EXPECT_TRUE(printout.log.empty());
}
