// The print command end to end: the main dialog's Print on a file, the
// counting pass, the print dialog (answered here), the job, and what the
// private CUPS server received.
#include "jobs/commands/commands_test_support.h"

#include <sys/stat.h>

#include <wx/choice.h>
#include <wx/print.h>
#include <wx/timer.h>
#include <wx/xrc/xmlres.h>

#include "app/dnd_file.h"
#include "platform/glyph_run_painter.h"
#include "platform/page_metrics.h"
#include "platform/printable_area.h"

using namespace commands_test;

namespace {

struct LayoutCase {
    const char* name;
    long layout;
    int pagesPerSheet;
    wxPrintOrientation orientation;
    const char* pageSize; // as pdfinfo reports it
};

const LayoutCase kLayouts[] = {
    {"one page per sheet", LAYOUT_ONE_UP, 1, wxPORTRAIT, "612 x 792"},
    {"two pages per sheet", LAYOUT_TWO_UP, 2, wxLANDSCAPE, "792 x 612"},
    {"four pages per sheet", LAYOUT_FOUR_UP, 4, wxPORTRAIT, "612 x 792"},
};

int SheetsFor(int pages, int pagesPerSheet)
{
    return (pages + pagesPerSheet - 1) / pagesPerSheet;
}

class PrintCommand : public ProgramOnPrivateCups {};

} // namespace

// Each layout reaches the raw queue as the document the program made, with
// one sheet per 1, 2 or 4 pages, on Letter paper in the layout's
// orientation, and every page's rows in that page's cell of its sheet.
TEST_F(PrintCommand, EachLayoutPrintsItsPagesIntoTheirCells)
{
    ChooseFile(NumberedText(500));
    PlaceFourUpCells();
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.name);
        PrefInt(PREF_N_UP_PAGES) = c.layout;
        const int document = int(KeptDocuments().size()) + 1;
        PrintDialogSeen seen;
        wxTEST_DIALOG(Print(), ConfirmPrint(&seen));

        const int pages = int(seen.records.size());
        ASSERT_GT(pages, 4) << "the file must fill several sheets";
        EXPECT_EQ(seen.openedWith.GetToPage(), pages);
        ASSERT_EQ(KeptDocuments().size(), std::size_t(document)) << "one document per print";
        const auto jobs = JobsOf("Keep", document, document);
        ASSERT_EQ(jobs.size(), 1u) << "the queue did not receive the document made";
        const wxString job = jobs.front();
        EXPECT_EQ(private_cups::PdfInfo(job, "Pages"),
                  std::to_string(SheetsFor(pages, c.pagesPerSheet)));
        EXPECT_NE(private_cups::PdfInfo(job, "Page size").find(c.pageSize), std::string::npos)
            << private_cups::PdfInfo(job, "Page size");
        EXPECT_EQ(g_printData->GetOrientation(), c.orientation);

        // Each page's first row sits in its own cell; its last row too.
        const auto places = LinePlaces(WordsOf(job), c.pagesPerSheet);
        for (std::size_t i = 0; i < seen.records.size(); ++i) {
            const PageRecord& page = seen.records[i];
            const Place expected{(page.pageNo - 1) / c.pagesPerSheet + 1,
                                 (page.pageNo - 1) % c.pagesPerSheet};
            const int lastLine = i + 1 < seen.records.size() ? seen.records[i + 1].firstLine - 1
                                                             : 500;
            for (int line : {page.firstLine, lastLine}) {
                const auto found = places.find(line);
                ASSERT_NE(found, places.end()) << LineWord(line) << " was not printed";
                EXPECT_EQ(found->second, expected)
                    << LineWord(line) << " of page " << page.pageNo << " is on sheet "
                    << found->second.sheet << " cell " << found->second.cell;
            }
        }
        EXPECT_EQ(places.size(), 500u) << "every line is printed once";
    }
}

// The PDF queue renders the document again, without a text layer, onto
// Letter paper as a printer does: a landscape sheet comes out turned onto
// the portrait sheet. So the sheets and the paper are what is checked
// there; the raw queue shows the orientation.
TEST_F(PrintCommand, EachLayoutReachesThePdfQueueWithItsSheetsAndPaper)
{
    ChooseFile(NumberedText(300));
    SelectPrinter("PDF");
    const wxString out = private_cups::PdfDriverOutputDir();
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.name);
        PrefInt(PREF_N_UP_PAGES) = c.layout;
        const auto before = private_cups::FilesIn(out, PdfDriverPattern());
        PrintDialogSeen seen;
        wxTEST_DIALOG(Print(), ConfirmPrint(&seen));
        const auto files = private_cups::WaitForNewFiles(out, PdfDriverPattern(), before, 1);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(private_cups::WaitForPdfPages(*files.begin()),
                  std::to_string(SheetsFor(int(seen.records.size()), c.pagesPerSheet)));
        EXPECT_NE(private_cups::PdfInfo(*files.begin(), "Page size").find("612 x 792"),
                  std::string::npos)
            << private_cups::PdfInfo(*files.begin(), "Page size");
    }
}

// Three copies are three documents, each a spool job of every sheet.
TEST_F(PrintCommand, ThreeCopiesAreThreeJobs)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_TWO_UP;
    ChooseFile(NumberedText(300));
    PrintDialogSeen seen;
    wxTEST_DIALOG(Print(), ConfirmPrint(&seen, [](wxPrintDialogData& data) {
                      data.SetNoCopies(3);
                  }));
    EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_NO_ERROR);
    ASSERT_EQ(KeptDocuments().size(), 3u);
    const auto jobs = JobsOf("Keep", 1, 3);
    ASSERT_EQ(jobs.size(), 3u);
    const std::string sheets = std::to_string(SheetsFor(int(seen.records.size()), 2));
    for (const wxString& job : jobs)
        EXPECT_EQ(private_cups::PdfInfo(job, "Pages"), sheets) << job;
}

// After a print, what of the file could not be shown as it is is told in
// one notice, however many copies there are; a print with nothing to tell
// says nothing more.
TEST_F(PrintCommand, WhatCouldNotBeShownIsToldOnceAfterThePrint)
{
    const struct {
        const char* name;
        std::string text;
        bool utf8;            // the stored UTF-8 setting
        const char* notice;   // null: none
    } cases[] = {
        {"UTF-8", "caf\xC3\xA9\n", true, nullptr},
        {"Latin-1 read as such", "caf\xE9\n", true, nullptr},
        {"UTF-8 after a byte-order mark, two bytes that are not",
         "\xEF\xBB\xBF" "caf\xE9 na\xEFve\n", true,
         "2 bytes that are not UTF-8 are shown as U+FFFD"},
        {"UTF-8 setting off", "\xEF\xBB\xBF" "caf\xE9\n", false, nullptr},
        // No installed font has characters of the private use area.
        {"a character no font has", "a \xEE\x80\x80 b \xEE\x80\x80\n", true,
         "1 character has no font on this system and prints as a box: U+E000"},
        {"both", "\xEF\xBB\xBF" "a \xEE\x80\x81\xFF\n", true,
         "1 byte that is not UTF-8 is shown as U+FFFD\n"
         "1 character has no font on this system and prints as a box: U+E001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrefBool(PREF_UTF8_WANTED) = c.utf8;
        ChooseFile(c.text);
        const std::size_t before = KeptDocuments().size();
        PrintDialogSeen seen;
        const auto twoCopies = [](wxPrintDialogData& data) { data.SetNoCopies(2); };
        if (c.notice != nullptr) {
            wxTEST_DIALOG(Print(), ConfirmPrint(&seen, twoCopies),
                          ExpectMessage(c.notice, "Notice", kOkBox, wxID_OK, &MainDialog()));
        } else {
            wxTEST_DIALOG(Print(), ConfirmPrint(&seen, twoCopies));
        }
        EXPECT_EQ(KeptDocuments().size(), before + 2);
    }
}

// A print tells of what it drew itself: characters that a preview drew
// before, and that the printed file does not have, are not told.
TEST_F(PrintCommand, TheNoticeTellsOfThePrintedFileOnly)
{
    ForgetCharactersWithoutFace();  // what tests before drew
    ChooseFile("a \xEE\x80\x80 b\n", "boxes.txt");
    wxCommandEvent event;
    MainDialog().OnPreview(event);
    for (int i = 0; i < 30; ++i) {
        wxYield();
        wxMilliSleep(5);
    }
    wxPreviewFrame* frame = OpenPreviewFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(CharactersWithoutFace(), std::set<char32_t>{0xE000}) << "the preview drew it";
    frame->Close(true);
    wxYield();
    ChooseFile(NumberedText(20));
    PrintDialogSeen seen;
    wxTEST_DIALOG(Print(), ConfirmPrint(&seen));
    EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_NO_ERROR);
}

// The print dialog starts from what the counting pass found: the pages up
// to the last one counted, from page 0, between 1 and 9999, on the printer
// and in the orientation of the main dialog.
TEST_F(PrintCommand, ThePrintDialogOpensWithTheCountedPages)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_TWO_UP;
    ChooseFile(NumberedText(400));
    PrintDialogSeen seen;
    wxTEST_DIALOG(Print(), ConfirmPrint(&seen));
    ASSERT_FALSE(seen.records.empty());
    wxPrintDialogData& opened = seen.openedWith;
    EXPECT_EQ(opened.GetToPage(), int(seen.records.size()));
    EXPECT_EQ(opened.GetToPage(), seen.records.back().pageNo);
    EXPECT_EQ(opened.GetFromPage(), 0);
    EXPECT_EQ(opened.GetMinPage(), 1);
    EXPECT_EQ(opened.GetMaxPage(), 9999);
    EXPECT_EQ(opened.GetNoCopies(), 1);
    EXPECT_FALSE(opened.GetAllPages());
    EXPECT_EQ(opened.GetPrintData().GetPrinterName(), "Keep");
    EXPECT_EQ(opened.GetPrintData().GetOrientation(), wxLANDSCAPE);
    EXPECT_EQ(opened.GetPrintData().GetPaperId(), wxPAPER_LETTER);
}

// A printer that vanished after it was chosen: the pages are counted on
// the default paper and the print dialog offers them. Keeping that printer
// ends in a message that names it; picking a printer that is there asks
// about the change and prints on it.
TEST_F(PrintCommand, AVanishedPrinterIsNamedAndAnotherOneCanBeChosen)
{
    const wxString file = ChooseFile(NumberedText(100));
    g_printData->SetPrinterName("Vanished");
    PrintDialogSeen seen;
    wxTEST_DIALOG(Print(), ConfirmPrint(&seen),
                  ExpectMessage("The printer Vanished cannot be reached.\n"
                                "Choose another printer, or Print to File.",
                                "Printing", kOkBox, wxID_OK, &MainDialog()));
    ASSERT_FALSE(seen.records.empty()) << "the pages were counted";
    EXPECT_EQ(seen.openedWith.GetToPage(), int(seen.records.size()));
    EXPECT_EQ(seen.openedWith.GetPrintData().GetPrinterName(), "Vanished");
    EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_ERROR);
    EXPECT_TRUE(KeptDocuments().empty()) << "nothing was printed";
    EXPECT_EQ(g_printData->GetPrinterName(), "Vanished") << "a failed print changes nothing";
    EXPECT_TRUE(PageRecords().empty());

    Asked asked;
    wxTEST_DIALOG(Print(), ConfirmPrint(nullptr, [](wxPrintDialogData& data) {
                      data.GetPrintData().SetPrinterName("Keep");
                  }),
                  AnswerMessage(wxID_YES, &asked));
    EXPECT_EQ(asked.message, "You changed the printer!\nYou SHOULD repaginate the file");
    EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_NO_ERROR);
    ASSERT_EQ(KeptDocuments().size(), 1u);
    EXPECT_EQ(JobsOf("Keep", 1, 1).size(), 1u);
    EXPECT_EQ(JobsTitledFor("Keep", file), 1) << "the job carries the file's name";
    EXPECT_EQ(g_printData->GetPrinterName(), "Keep");
}

// An empty file cannot be read: each pass says so, over the main dialog,
// the dialog still opens with no pages, and the printing pass ends in the
// printing problem.
TEST_F(PrintCommand, AnEmptyFileIsReportedInEachPassAndNotPrinted)
{
    const wxString file = ChooseFile("");
    const wxString notice = "Can't map file " + file;
    PrintDialogSeen seen;
    wxTEST_DIALOG(Print(), ExpectMessage(notice, "Notice", wxOK, wxID_OK, &MainDialog()),
                  ConfirmPrint(&seen),
                  ExpectMessage(notice, "Notice", wxOK, wxID_OK, &MainDialog()),
                  ExpectMessage(PrintingProblem(), "Printing", kOkBox, wxID_OK, &MainDialog()));
    EXPECT_EQ(seen.openedWith.GetToPage(), 0);
    EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_ERROR);
    EXPECT_TRUE(KeptDocuments().empty());
}

// A file that passed the check and was then replaced by a FIFO is not
// opened to wait for a writer: Print says it cannot map it, in each pass,
// and the preview says so over its frame.
TEST_F(PrintCommand, AFileReplacedByAFifoAfterTheChoiceCannotBeMapped)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    const wxString file = ChooseFile(NumberedText(50));
    ASSERT_EQ(unlink(file.fn_str()), 0);
    ASSERT_EQ(mkfifo(file.fn_str(), 0600), 0);
    const wxString notice = "Can't map file " + file;
    PrintDialogSeen seen;
    wxTEST_DIALOG(Print(), ExpectMessage(notice, "Notice", wxOK, wxID_OK, &MainDialog()),
                  ConfirmPrint(&seen),
                  ExpectMessage(notice, "Notice", wxOK, wxID_OK, &MainDialog()),
                  ExpectMessage(PrintingProblem(), "Printing", kOkBox, wxID_OK, &MainDialog()));
    EXPECT_EQ(seen.openedWith.GetToPage(), 0);
    EXPECT_TRUE(KeptDocuments().empty());

    const wxWindow* noticeParent = nullptr;
    wxString noticeText;
    {
        ModalRecorder<std::function<wxString()>> recorder([] { return wxString(); });
        wxCommandEvent event;
        MainDialog().OnPreview(event);
        for (int i = 0; i < 100 && recorder.Dialogs().empty(); ++i) {
            wxYield();
            wxMilliSleep(10);
        }
        ASSERT_EQ(recorder.Dialogs().size(), 1u);
        noticeText = recorder.Dialogs().front().text;
        noticeParent = recorder.Dialogs().front().parent;
    }
    wxPreviewFrame* preview = OpenPreviewFrame();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(noticeText, notice);
    EXPECT_EQ(noticeParent, preview);
    preview->Close(true);
}

// Cancelling the print dialog prints nothing and keeps the print data.
TEST_F(PrintCommand, CancellingThePrintDialogSaysSo)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    ChooseFile(NumberedText(100));
    wxTEST_DIALOG(Print(),
                  AnswerPrintDialog(
                      [](wxPrintDialogData& data) {
                          data.GetPrintData().SetPrinterName("Other");
                          data.SetNoCopies(2);
                      },
                      wxID_CANCEL),
                  ExpectMessage("You cancelled printing", "Printing", kOkBox, wxID_OK, nullptr));
    EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_CANCELLED);
    EXPECT_TRUE(KeptDocuments().empty());
    EXPECT_EQ(g_printData->GetPrinterName(), "Keep");
    EXPECT_TRUE(PageRecords().empty()) << "the printout took its pages with it";
}

// Another printer chosen in the print dialog than the one counted for:
// Yes prints there and makes it the printer of the next command, the one
// the main dialog's choice shows and the one remembered; No prints nothing
// and is the user's own cancellation.
TEST_F(PrintCommand, AChangedPrinterIsAskedAbout)
{
    ChooseFile(NumberedText(100));
    auto* choice = dynamic_cast<wxChoice*>(MainDialog().FindWindow(XRCID("XRCID_SEL_PRINTER")));
    ASSERT_NE(choice, nullptr);
    const wxString question = "You changed the printer!\nYou SHOULD repaginate the file";
    const auto toOther = [](wxPrintDialogData& data) {
        data.GetPrintData().SetPrinterName("Other");
    };

    Asked asked;
    wxTEST_DIALOG(Print(), ConfirmPrint(nullptr, toOther), AnswerMessage(wxID_NO, &asked),
                  ExpectMessage("You cancelled printing", "Printing", kOkBox, wxID_OK, nullptr));
    EXPECT_EQ(asked.message, question);
    EXPECT_EQ(asked.caption, "Continue");
    EXPECT_EQ(MessageBoxKind(asked.style), kYesNoBox);
    EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_CANCELLED);
    EXPECT_TRUE(KeptDocuments().empty());
    EXPECT_EQ(g_printData->GetPrinterName(), "Keep");

    asked = Asked();
    wxTEST_DIALOG(Print(), ConfirmPrint(nullptr, toOther), AnswerMessage(wxID_YES, &asked));
    EXPECT_EQ(asked.message, question);
    EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_NO_ERROR);
    ASSERT_EQ(KeptDocuments().size(), 1u);
    EXPECT_EQ(JobsOf("Other", 1, 1).size(), 1u);
    EXPECT_EQ(g_printData->GetPrinterName(), "Other");
    EXPECT_EQ(choice->GetStringSelection(), "Other");
    EXPECT_EQ(MainDialog().m_printerName, "Other");
    EXPECT_EQ(PrefString(PREF_LAST_PRINTER_NAME), "Other");

    // The next print starts on the printer chosen last, and asks nothing.
    PrintDialogSeen seen;
    wxTEST_DIALOG(Print(), ConfirmPrint(&seen));
    EXPECT_EQ(seen.openedWith.GetPrintData().GetPrinterName(), "Other");
    ASSERT_EQ(KeptDocuments().size(), 2u);
    EXPECT_EQ(JobsOf("Other", 2, 2).size(), 1u);
}

// Pages counted on a queue that prints on the whole sheet, printed on one
// whose printable area leaves margins: every row of every page is printed,
// on the sheet of its page, and nothing lies outside the printable area.
TEST_F(PrintCommand, PagesCountedForAWholeSheetPrintWholeOnAQueueWithMargins)
{
    const int lines = 400;
    const wxString file = ChooseFile(NumberedText(lines));
    PlaceFourUpCells();
    const auto toMargins = [](wxPrintDialogData& data) {
        data.GetPrintData().SetPrinterName("Margins");
    };
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.name);
        // Each case counts on Keep, the printer of the main dialog.
        g_printData->SetPrinterName("Keep");
        PrefInt(PREF_N_UP_PAGES) = c.layout;
        const int document = int(KeptDocuments().size()) + 1;
        PrintDialogSeen seen;
        Asked asked;
        wxTEST_DIALOG(Print(), ConfirmPrint(&seen, toMargins), AnswerMessage(wxID_YES, &asked));
        EXPECT_EQ(asked.message, "You changed the printer!\nYou SHOULD repaginate the file");
        EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_NO_ERROR);
        ASSERT_GT(seen.records.size(), 4u);
        // The queue's printer takes PostScript, which its driver changes:
        // the document is read as it was handed to the queue.
        ASSERT_EQ(KeptDocuments().size(), std::size_t(document)) << "one document per print";

        wxPrintData onMargins(*g_printData);
        const PageMetrics metrics = PrintableMetricsFor(onMargins);
        const double toPoints = 72.0 / PRINTER_PPI;
        const wxRect area = metrics.printable;
        ASSERT_LT(area.width, metrics.pixels.x) << "the queue has margins";
        const auto sheets = WordsOf(KeptDocument(document));
        EXPECT_EQ(int(sheets.size()), SheetsFor(int(seen.records.size()), c.pagesPerSheet))
            << "the pages are the ones counted";
        for (const SheetWords& sheet : sheets)
            for (const Word& w : sheet.words) {
                EXPECT_GE(w.xMin, area.x * toPoints - 0.5) << w.text;
                EXPECT_GE(w.yMin, area.y * toPoints - 0.5) << w.text;
                EXPECT_LE(w.xMax, area.GetRight() * toPoints + 0.5) << w.text;
                EXPECT_LE(w.yMax, area.GetBottom() * toPoints + 0.5) << w.text;
            }

        // Each line on the sheet of the page it was counted on (the cells
        // are scaled with the sheet, so only the sheet is compared).
        const auto places = LinePlaces(sheets, c.pagesPerSheet);
        EXPECT_EQ(places.size(), std::size_t(lines)) << "every line is printed once";
        for (std::size_t i = 0; i < seen.records.size(); ++i) {
            const PageRecord& page = seen.records[i];
            const int sheet = (page.pageNo - 1) / c.pagesPerSheet + 1;
            const int lastLine = i + 1 < seen.records.size() ? seen.records[i + 1].firstLine - 1
                                                             : lines;
            for (int line = page.firstLine; line <= lastLine; ++line) {
                const auto found = places.find(line);
                ASSERT_NE(found, places.end()) << LineWord(line) << " was not printed";
                EXPECT_EQ(found->second.sheet, sheet) << LineWord(line) << " of page " << page.pageNo;
            }
        }
    }
    EXPECT_EQ(JobsTitledFor("Margins", file), 3) << "each document went to the Margins queue";
}

// After a print to a file (counted for Keep, so asked about), the next
// print on the printer of the main dialog asks nothing: its pages are
// counted for that printer, not for the file.
TEST_F(PrintCommand, AfterPrintToFileThePrinterOfTheMainDialogIsNoChange)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    ChooseFile(NumberedText(100));
    const wxString pdf = m_sandbox.Path("out.pdf");
    Asked asked;
    wxTEST_DIALOG(Print(), ConfirmPrint(nullptr, [pdf](wxPrintDialogData& data) {
                      data.GetPrintData().SetPrinterName("Print to File");
                      data.GetPrintData().SetPrintMode(wxPRINT_MODE_FILE);
                      data.GetPrintData().SetFilename(pdf);
                  }),
                  AnswerMessage(wxID_YES, &asked));
    EXPECT_EQ(asked.message, "You changed the printer!\nYou SHOULD repaginate the file");
    EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_NO_ERROR);
    ASSERT_TRUE(wxFileName::FileExists(pdf));
    EXPECT_EQ(g_printData->GetPrinterName(), "Keep");
    EXPECT_EQ(g_printData->GetPrintMode(), wxPRINT_MODE_PRINTER);

    // The print dialog opens on Keep and Keep is kept: no question (an
    // unexpected message box fails the test).
    PrintDialogSeen seen;
    wxTEST_DIALOG(Print(), ConfirmPrint(&seen, [](wxPrintDialogData& data) {
                      data.GetPrintData().SetPrinterName("Keep");
                      data.GetPrintData().SetPrintMode(wxPRINT_MODE_PRINTER);
                      data.GetPrintData().SetFilename(wxString());
                  }));
    EXPECT_EQ(seen.openedWith.GetPrintData().GetPrinterName(), "Keep");
    EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_NO_ERROR);
    ASSERT_EQ(KeptDocuments().size(), 2u);
    EXPECT_EQ(JobsOf("Keep", 2, 2).size(), 1u);
}

// The file replaced by a longer one while the print dialog is open: the
// pages are counted again before any is printed, so each starts at the
// start of a line and every line of the new file is printed once; the user
// learns that the number of pages changed. Pages chosen among the former
// ones are not printed at all.
TEST_F(PrintCommand, AFileReplacedWhileThePrintDialogIsOpenIsCountedAgain)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    // Longer lines than before, so that the former pages' offsets fall
    // inside lines of the new file.
    const int lines = 400;
    std::string longer;
    for (int i = 1; i <= lines; ++i)
        longer += LineWord(i) + " replacement line\n";
    const auto replaceFile = [this, &longer] {
        m_sandbox.WriteFile("listing.new", longer);
        ASSERT_TRUE(wxRenameFile(m_sandbox.Path("listing.new"), m_sandbox.Path("listing.txt")));
    };

    // Every page chosen (the range the dialog opened with): every page of
    // the new file is printed.
    const wxString file = ChooseFile(NumberedText(150));
    PrintDialogSeen seen;
    Asked told;
    wxTEST_DIALOG(Print(), ConfirmPrint(&seen, [&](wxPrintDialogData&) { replaceFile(); }),
                  AnswerMessage(wxID_OK, &told));
    EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_NO_ERROR);
    ASSERT_EQ(KeptDocuments().size(), 1u);
    const auto sheets = WordsOf(KeptDocument(1));
    const auto places = LinePlaces(sheets, 1);
    EXPECT_EQ(places.size(), std::size_t(lines)) << "every line of the new file is printed";
    int tails = 0;
    for (const SheetWords& sheet : sheets)
        for (const Word& w : sheet.words)
            tails += w.text == "replacement" ? 1 : 0;
    EXPECT_EQ(tails, lines) << "no page starts inside a line";
    EXPECT_GT(sheets.size(), seen.records.size());
    EXPECT_EQ(told.caption, "Printing");
    EXPECT_EQ(told.message, wxString::Format("The file %s changed after its pages were counted.\n"
                                             "It is printed as it is now: %d pages instead of %d.",
                                             file, int(sheets.size()), int(seen.records.size())));
    EXPECT_EQ(JobsOf("Keep", 1, 1).size(), 1u);

    // Page 2 chosen: not the page it was when chosen, so nothing is printed
    // and the user is told once.
    ChooseFile(NumberedText(150));
    told = Asked();
    wxTEST_DIALOG(Print(), ConfirmPrint(&seen, [&](wxPrintDialogData& data) {
                      data.SetAllPages(false);
                      data.SetFromPage(2);
                      data.SetToPage(2);
                      replaceFile();
                  }),
                  AnswerMessage(wxID_OK, &told));
    EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_ERROR);
    EXPECT_EQ(KeptDocuments().size(), 1u) << "nothing more was printed";
    EXPECT_EQ(told.message,
              wxString::Format("The file %s changed after its pages were counted: "
                               "it now has %d pages instead of %d.\n"
                               "Nothing was printed. Print it again to choose its pages.",
                               file, int(sheets.size()), int(seen.records.size())));
}

// The orientation of two pages per sheet stays in the print data after the
// print, and a later print of one page per sheet turns it back.
TEST_F(PrintCommand, TheLayoutsOrientationStaysInThePrintData)
{
    ChooseFile(NumberedText(100));
    struct Step {
        long layout;
        wxPrintOrientation orientation;
    };
    for (const Step& step : {Step{LAYOUT_TWO_UP, wxLANDSCAPE}, Step{LAYOUT_ONE_UP, wxPORTRAIT},
                             Step{LAYOUT_TWO_UP, wxLANDSCAPE}, Step{LAYOUT_FOUR_UP, wxPORTRAIT}}) {
        PrefInt(PREF_N_UP_PAGES) = step.layout;
        PrintDialogSeen seen;
        wxTEST_DIALOG(Print(), ConfirmPrint(&seen));
        EXPECT_EQ(seen.openedWith.GetPrintData().GetOrientation(), step.orientation);
        EXPECT_EQ(g_printData->GetOrientation(), step.orientation) << "layout " << step.layout;
    }
    const wxString last = KeptDocument(4);
    EXPECT_NE(private_cups::PdfInfo(KeptDocument(3), "Page size").find("792 x 612"),
              std::string::npos);
    EXPECT_NE(private_cups::PdfInfo(last, "Page size").find("612 x 792"), std::string::npos);
}

// Print and Preview without a file say only that, over the main dialog.
TEST_F(PrintCommand, WithoutAFileThereIsNothingToPrintOrPreview)
{
    MainDialog().m_fileName.clear();
    wxCommandEvent event;
    wxTEST_DIALOG(MainDialog().OnPrint(event),
                  ExpectMessage("No file selected for printing", "Error",
                                    wxOK | wxICON_INFORMATION, wxID_OK, &MainDialog()));
    wxTEST_DIALOG(MainDialog().OnPreview(event),
                  ExpectMessage("No file selected for printing", "Error",
                                    wxOK | wxICON_INFORMATION, wxID_OK, &MainDialog()));
    EXPECT_TRUE(KeptDocuments().empty());
    EXPECT_EQ(wxTopLevelWindows.size(), 1u) << "no preview frame";
}

namespace {

// Presses the abort window's Cancel button once the job has drawn page
// `page` or a later one: it runs from a timer, so it acts only when the job
// lets the GUI process events, on whichever page that is.
class CancelAfterPage : public wxTimer {
public:
    explicit CancelAfterPage(int page) : m_page(page) { Start(1); }
    bool Pressed() const { return m_pressed; }

    void Notify() override
    {
        wxWindow* abortWindow = wxPrinterBase::sm_abortWindow;
        wxWindow* progress = wxWindow::FindWindowById(XRCID("XRCID_PROCESSING"));
        long shown = 0;
        if (m_pressed || abortWindow == nullptr || progress == nullptr ||
            !progress->GetLabel().StartsWith("Printing Page: ") ||
            !progress->GetLabel().AfterFirst(':').Trim(false).ToLong(&shown) || shown < m_page)
            return;
        wxWindow* button = abortWindow->FindWindow(wxID_CANCEL);
        if (button == nullptr)
            return;
        m_pressed = true;
        wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }

private:
    int m_page;
    bool m_pressed = false;
};

} // namespace

// The abort window's Cancel, pressed while the first of two copies is
// printed: the job stops, and nothing of it reaches the queue, not even the
// sheets drawn before Cancel. The user is told once, over the main dialog,
// and the progress line is cleared.
TEST_F(PrintCommand, ACancelledJobSendsNothingAndSaysSoOnce)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    // Hundreds of pages, so that the job lets the GUI run many times while
    // it draws the first copy.
    const wxString file = ChooseFile(NumberedText(30000));
    CancelAfterPage cancel(3);
    PrintDialogSeen seen;
    wxTEST_DIALOG(Print(), ConfirmPrint(&seen, [](wxPrintDialogData& data) {
                      data.SetNoCopies(2);
                  }),
                  ExpectMessage("You cancelled printing", "Printing", kOkBox, wxID_OK,
                                &MainDialog()));
    cancel.Stop();
    EXPECT_TRUE(cancel.Pressed());
    EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_CANCELLED);
    ASSERT_GT(seen.records.size(), 20u);
    EXPECT_TRUE(KeptDocuments().empty()) << "a cancelled document was delivered";
    EXPECT_EQ(JobsTitledFor("Keep", file), 0) << "the queue received a cancelled document";
    EXPECT_EQ(wxPrinterBase::sm_abortWindow, nullptr);
    EXPECT_TRUE(MainDialog().IsEnabled());
    EXPECT_EQ(wxWindow::FindWindowById(XRCID("XRCID_PROCESSING"))->GetLabel(), "");
}

// A count that takes a while shows the progress window over the main
// dialog, with the file and the pages counted so far; it goes when the
// count ends, and the print dialog follows.
TEST_F(PrintCommand, ALongCountShowsItsProgressWindowUntilItEnds)
{
    const ProgressWindowAtOnce atOnce;
    const wxString file = ChooseFile(NumberedText(20000));
    wxString seenText;
    wxWindow* seenParent = nullptr;
    bool mainDialogEnabled = true;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (ProgressWindow* window = ShownProgressWindow()) {
            seenParent = window->GetParent();
            mainDialogEnabled = MainDialog().IsEnabled();
            for (wxWindow* child : window->GetChildren())
                if (child->GetLabel().StartsWith("Preparing Page: "))
                    seenText = child->GetLabel();
        }
    });
    watch.Start(1);
    std::vector<PageRecord> records;
    wxTEST_DIALOG(Print(),
                  AnswerPrintDialog(
                      [&records](wxPrintDialogData&) {
                          records = PageRecords();
                          EXPECT_EQ(ShownProgressWindow(), nullptr) << "shown with the dialog";
                      },
                      wxID_CANCEL),
                  ExpectMessage("You cancelled printing", "Printing", kOkBox, wxID_OK,
                                &MainDialog()));
    watch.Stop();
    EXPECT_EQ(seenParent, &MainDialog());
    EXPECT_FALSE(mainDialogEnabled) << "the main dialog took input during the count";
    EXPECT_TRUE(seenText.StartsWith("Preparing Page: ")) << seenText;
    EXPECT_FALSE(records.empty());
    EXPECT_TRUE(MainDialog().IsEnabled());
}

// Cancel in the progress window stops the count at once: no page records,
// no print dialog, no message (nothing failed), nothing printed, and the
// main dialog takes input again.
TEST_F(PrintCommand, StoppingTheCountEndsThePrintQuietly)
{
    const ProgressWindowAtOnce atOnce;
    const wxString file = ChooseFile(NumberedText(200000));
    bool pressed = false;
    wxTimer press;
    press.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ProgressWindow* window = ShownProgressWindow();
        wxWindow* button = window != nullptr ? window->FindWindow(wxID_CANCEL) : nullptr;
        if (pressed || button == nullptr)
            return;
        pressed = true;
        wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    });
    press.Start(1);
    Print(); // any dialog or message box fails the test
    press.Stop();
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(PageRecords().empty());
    EXPECT_TRUE(KeptDocuments().empty());
    EXPECT_EQ(JobsTitledFor("Keep", file), 0);
    EXPECT_EQ(ShownProgressWindow(), nullptr);
    EXPECT_TRUE(MainDialog().IsEnabled());
}

// After a file was chosen, a refused choice (a wildcard in the name) or a
// refused drop (a FIFO, a missing file) leaves that file in force: the
// field still shows it, and Print and Preview use it.
TEST_F(PrintCommand, AfterARefusedChoicePrintAndPreviewUseTheFileAcceptedBefore)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    m_sandbox.WriteFile("good.txt", NumberedText(40));
    const wxString good = m_sandbox.Path("good.txt");
    m_sandbox.WriteFile("c[1].txt", "int x;\n");
    const wxString wild = m_sandbox.Path("c[1].txt");
    const wxString fifo = m_sandbox.Path("pipe");
    ASSERT_EQ(mkfifo(fifo.fn_str(), 0600), 0);
    const wxString gone = m_sandbox.Path("gone.txt");
    wxTEST_DIALOG(ClickSelectFile(), AnswerChooser(good));
    ASSERT_EQ(MainDialog().m_fileName, good);

    // (The chooser offers only existing files that are not FIFOs; other
    // names come by drops.)
    wxTEST_DIALOG(ClickSelectFile(), AnswerChooser(wild),
                  ExpectMessage("No Wildcards allowed", "Error", kOkBox, wxID_OK, &MainDialog()));
    EXPECT_EQ(MainDialog().m_fileName, good);
    EXPECT_EQ(ControlText(MainDialog(), "XRCID_FILENAME"), good);
    wxArrayString dropped;
    dropped.Add(fifo);
    dropped.Add(gone);
    auto* target = dynamic_cast<DnDFile*>(MainDialog().GetDropTarget());
    ASSERT_NE(target, nullptr);
    wxTEST_DIALOG(target->OnDropFiles(10, 10, dropped),
                  ExpectMessage("File " + fifo + " is not a disk file", "Error", kOkBox, wxID_OK,
                                &MainDialog()),
                  ExpectMessage("Can't find file " + gone, "Error", kOkBox, wxID_OK,
                                &MainDialog()));
    EXPECT_EQ(MainDialog().m_fileName, good);
    EXPECT_EQ(ControlText(MainDialog(), "XRCID_FILENAME"), good);

    PrintDialogSeen seen;
    wxTEST_DIALOG(Print(), ConfirmPrint(&seen));
    ASSERT_EQ(KeptDocuments().size(), 1u);
    EXPECT_NE(private_cups::PdfText(KeptDocument(1), 1).find(LineWord(40)), std::string::npos)
        << "the accepted file was not the one printed";

    wxCommandEvent event;
    MainDialog().OnPreview(event);
    wxPreviewFrame* frame = OpenPreviewFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetControlBar()->GetPrintPreview()->GetPrintout()->GetTitle(), good);
    frame->Close(true);
}

// A file dropped on the main dialog goes through the print dialog and is
// printed, and the file name field is emptied afterwards.
TEST_F(PrintCommand, ADroppedFileIsPrinted)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_TWO_UP;
    m_sandbox.WriteFile("dropped.txt", NumberedText(200));
    wxArrayString names;
    names.Add(m_sandbox.Path("dropped.txt"));
    auto* target = dynamic_cast<DnDFile*>(MainDialog().GetDropTarget());
    ASSERT_NE(target, nullptr);
    PrintDialogSeen seen;
    wxTEST_DIALOG(EXPECT_TRUE(target->OnDropFiles(10, 10, names)), ConfirmPrint(&seen));
    ASSERT_EQ(KeptDocuments().size(), 1u);
    const auto jobs = JobsOf("Keep", 1, 1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(private_cups::PdfInfo(jobs.front(), "Pages"),
              std::to_string(SheetsFor(int(seen.records.size()), 2)));
    const auto places = LinePlaces(WordsOf(jobs.front()), 2);
    EXPECT_EQ(places.size(), 200u);
    EXPECT_EQ(ControlText(MainDialog(), "XRCID_FILENAME"), "");
}

namespace {

// The program on a machine without a print server: no queue to list, none
// to print on.
class PrintWithoutAServer : public testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("LPDEST");
        unsetenv("PRINTER");
        private_cups::UseServer(m_sandbox.Root() + "/no-server.sock");
        ASSERT_TRUE(StartProgram());
        m_refuser = std::make_unique<job_test::RefuseUnexpectedDialogs>();
    }
    void TearDown() override { m_refuser.reset(); }

    ProgramSandbox m_sandbox;
    std::unique_ptr<job_test::RefuseUnexpectedDialogs> m_refuser;
};

} // namespace

// The pages are counted on Letter paper, the print dialog offers them, and
// its "Print to File" writes them into the PDF the user named, without a
// question about another printer.
TEST_F(PrintWithoutAServer, PrintToFileWritesThePdf)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    EXPECT_EQ(g_printData->GetPrinterName(), "");
    m_sandbox.WriteFile("listing.txt", NumberedText(150));
    MainDialog().m_fileName = m_sandbox.Path("listing.txt");
    const wxString pdf = m_sandbox.Path("out.pdf");
    PrintDialogSeen seen;
    wxCommandEvent event;
    wxTEST_DIALOG(MainDialog().OnPrint(event),
                  ConfirmPrint(&seen, [pdf](wxPrintDialogData& data) {
                      data.GetPrintData().SetPrinterName("Print to File");
                      data.GetPrintData().SetPrintMode(wxPRINT_MODE_FILE);
                      data.GetPrintData().SetFilename(pdf);
                  }));
    EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_NO_ERROR);
    ASSERT_GT(seen.records.size(), 2u);
    EXPECT_EQ(seen.openedWith.GetToPage(), int(seen.records.size()));
    EXPECT_EQ(private_cups::PdfInfo(pdf, "Pages"), std::to_string(seen.records.size()));
    EXPECT_NE(private_cups::PdfInfo(pdf, "Page size").find("612 x 792"), std::string::npos);
    EXPECT_EQ(LinePlaces(WordsOf(pdf), 1).size(), 150u) << "every line is printed once";
}
