// Both sides of the paper from the main dialog: a manual duplex prints its
// fronts, asks for the stack back and prints its backs, each pass a job
// without the queue's two-sided options; Cancel between them sends no
// more; a booklet on a queue with a duplexer is one job flipped on the
// short edge; the preview shows each side as it will print, with its pass.
#include "jobs/commands/commands_test_support.h"

#include <unistd.h>

#include <wx/print.h>

#include "jobs/duplex_test_sheet.h"
#include "jobs/second_pass_dialog.h"
#include "jobs/sheet_preview.h"
#include "jobs/side_order.h"
#include "support/printed_sides.h"

using namespace commands_test;

namespace {

// Answers the question between the passes, keeping what it said.
class AnswerSecondPass : public wxExpectModalBase<SecondPassDialog, AnswerSecondPass> {
public:
    AnswerSecondPass(int id, int* asked) : m_id(id), m_asked(asked) {}

protected:
    int OnInvoked(SecondPassDialog*) const override
    {
        ++*m_asked;
        return m_id;
    }

private:
    int m_id;
    int* m_asked;
};

// What each pass of a manual duplex of `pages` pages, one to a side,
// carries: the odd pages ascending; the even ones descending, behind a
// blank back when the count is odd (the last front has none of its own).
std::string Fronts(int pages)
{
    std::string text;
    for (int page = 1; page <= pages; page += 2)
        text += (text.empty() ? "" : " ") + std::to_string(page);
    return text;
}

std::string Backs(int pages)
{
    std::string text = pages % 2 != 0 ? "-" : "";
    for (int page = pages / 2 * 2; page >= 2; page -= 2)
        text += (text.empty() ? "" : " ") + std::to_string(page);
    return text;
}

std::string OptionsOf(const wxString& job)
{
    return private_cups::ReadAll(job.BeforeLast('.') + ".opts");
}

class BothSidesCommand : public ProgramOnPrivateCups {
protected:
    // A file of five pages at one page per sheet, counted for `queue`.
    void ChooseFivePages(const wxString& queue)
    {
        PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
        SelectPrinter(queue);
        ChooseFile(NumberedText(5 * 50));
    }

    // The print dialog's answer: a two-sided long-edge choice and the odd
    // sheets, which a manual duplex must not pass on.
    // The pages counted go into `pages`.
    static AnswerPrintDialog ConfirmTwoSided(int* pages)
    {
        return AnswerPrintDialog(
            [pages](wxPrintDialogData& data) {
                *pages = int(PageRecords().size());
                data.SetAllPages(true);
            },
            wxID_OK, nullptr,
            [](PrintChoices& choices) {
                choices.jobOptions = {{"sides", "two-sided-long-edge"},
                                      {"Duplex", "DuplexNoTumble"},
                                      {"print-color-mode", "monochrome"}};
            });
    }
};

} // namespace

TEST_F(BothSidesCommand, AManualDuplexPrintsTheFrontsAsksAndPrintsTheBacks)
{
    PrefBool(PREF_MAN_DUPLEX_WANTED) = true;
    ChooseFivePages("Options");
    int asked = 0, pages = 0;
    wxTEST_DIALOG(Print(), ConfirmTwoSided(&pages), AnswerSecondPass(wxID_OK, &asked));
    EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_NO_ERROR);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(KeptDocuments().size(), 2u) << "two jobs";
    const std::vector<wxString> jobs = JobsOf("Options", 1, 2);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(FooterSides(jobs[0], 1), Fronts(pages));
    EXPECT_EQ(FooterSides(jobs[1], 1), Backs(pages));
    for (const wxString& job : jobs) {
        const std::string options = OptionsOf(job);
        EXPECT_FALSE(options.find("sides") != std::string::npos) << options;
        EXPECT_FALSE(options.find("Duplex") != std::string::npos) << options;
        EXPECT_TRUE(options.find("print-color-mode=monochrome") != std::string::npos)
            << "every other choice reaches both jobs: " << options;
    }
}

TEST_F(BothSidesCommand, CancelBetweenThePassesSendsNothingMoreAndSaysSo)
{
    PrefBool(PREF_MAN_DUPLEX_WANTED) = true;
    ChooseFivePages("Options");
    int asked = 0, pages = 0;
    Asked told;
    wxTEST_DIALOG(Print(), ConfirmTwoSided(&pages), AnswerSecondPass(wxID_CANCEL, &asked),
                  AnswerMessage(wxID_OK, &told));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(told.message,
              "Only the front sides were printed: nothing more was sent to the printer.");
    EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_CANCELLED);
    ASSERT_EQ(KeptDocuments().size(), 1u) << "the fronts alone";
    const std::vector<wxString> jobs = JobsOf("Options", 1, 1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(FooterSides(jobs[0], 1), Fronts(pages));
}

// A booklet on a queue with a duplexer: one job of the imposed sides,
// asking for the short edge whatever the print dialog chose.
TEST_F(BothSidesCommand, ABookletOnADuplexerIsOneJobFlippedOnTheShortEdge)
{
    PrefBool(PREF_BOOKLET_WANTED) = true;
    SelectPrinter("TwoSided");
    // The queue's filters rewrite the document: its job is found by a word
    // of this test's own.
    const std::string mark = "Booklet" + std::to_string(getpid());
    ChooseFile(mark + "\n" + NumberedText(5 * 60));
    int pages = 0;
    wxTEST_DIALOG(Print(), ConfirmTwoSided(&pages));
    EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_NO_ERROR);
    ASSERT_GT(pages, 2);
    std::vector<wxString> jobs;
    for (int tries = 0; tries < 300 && jobs.empty(); ++tries) {
        for (const wxString& job : private_cups::FilesIn(QueueDir("TwoSided"), "job-*.pdf"))
            if (CommandOutput("pdftotext " + private_cups::Quote(job) + " - 2>/dev/null")
                    .find(mark) != std::string::npos)
                jobs.push_back(job);
        wxMilliSleep(100);
    }
    ASSERT_EQ(jobs.size(), 1u);
    // The queue's filters turn the sheets onto its paper; the document
    // spooled is what the program made.
    ASSERT_EQ(KeptDocuments().size(), 1u);
    EXPECT_EQ(private_cups::PdfInfo(KeptDocument(1), "Page size").substr(0, 9), "792 x 612")
        << "landscape Letter";
    EXPECT_EQ(FooterSides(KeptDocument(1), 2), ExpectedBooklet(pages, 0));
    EXPECT_EQ(private_cups::PdfInfo(jobs[0], "Pages"), private_cups::PdfInfo(KeptDocument(1), "Pages"));
    const std::string options = OptionsOf(jobs[0]);
    EXPECT_TRUE(options.find("sides=two-sided-short-edge") != std::string::npos) << options;
    EXPECT_TRUE(options.find("two-sided-long-edge") == std::string::npos) << options;
}

// The preview shows the sides in the order they print, each captioned with
// its pass; a booklet for a duplexer shows its sheets' fronts and backs.
TEST_F(BothSidesCommand, ThePreviewShowsEachSideWithItsPass)
{
    for (const bool booklet : {false, true}) {
        SCOPED_TRACE(booklet ? "booklet" : "manual duplex");
        PrefBool(PREF_BOOKLET_WANTED) = booklet;
        PrefBool(PREF_MAN_DUPLEX_WANTED) = !booklet;
        // A booklet on a queue with a duplexer: one pass of every side.
        ChooseFivePages(booklet ? "TwoSided" : "Keep");
        wxCommandEvent event;
        MainDialog().OnPreview(event);
        LetTheGuiRun();
        wxPreviewFrame* frame = OpenPreviewFrame();
        ASSERT_NE(frame, nullptr);
        auto* preview = dynamic_cast<SheetPreview*>(frame->GetControlBar()->GetPrintPreview());
        ASSERT_NE(preview, nullptr);
        const int pages = int(PageRecords().size());
        ASSERT_GT(pages, 2);
        // Every side of one copy: a booklet's pages padded to a multiple of
        // four, two to a side; a duplex's pages made even, one to a side.
        const int sides = booklet ? (pages + 3) / 4 * 2 : (pages + 1) / 2 * 2;
        ASSERT_EQ(preview->GetMaxPage(), sides);
        std::vector<std::pair<int, wxString>> captions;
        if (booklet) {
            captions = {{1, "sheet 1, front"}, {2, "sheet 1, back"},
                        {sides, wxString::Format("sheet %d, back", sides / 2)}};
        } else {
            captions = {{1, "first pass: front 1"},
                        {sides / 2, wxString::Format("first pass: front %d", sides / 2)},
                        {sides / 2 + 1, "second pass: back 1"},
                        {sides, wxString::Format("second pass: back %d", sides / 2)}};
        }
        for (const auto& [side, caption] : captions) {
            ASSERT_TRUE(preview->RenderPage(side));
            EXPECT_EQ(frame->GetStatusBar()->GetStatusText(),
                      wxString::Format("Page %d of %d - ", side, sides) + caption);
        }
        frame->Close(true);
        LetTheGuiRun();
    }
}

// The test sheet: a front that names the edge that goes in first, then the
// question, then a back with "2" at the same edge, or at the other one when
// the backs are turned; Cancel leaves the back out.
TEST_F(BothSidesCommand, TheTestSheetShowsHowTheBackLandsBehindItsFront)
{
    SelectPrinter("Options");
    for (const bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "backs turned" : "backs as they are");
        const std::size_t before = KeptDocuments().size();
        SidesChoice sides;
        sides.manualDuplex = true;
        sides.turnBacks = turned;
        int asked = 0;
        wxTEST_DIALOG(EXPECT_TRUE(PrintDuplexTestSheet(&MainDialog(), *g_printData, sides)),
                      AnswerSecondPass(wxID_OK, &asked));
        EXPECT_EQ(asked, 1);
        ASSERT_EQ(KeptDocuments().size(), before + 2);
        const std::vector<SheetWords> front = WordsOf(KeptDocument(int(before) + 1));
        const std::vector<SheetWords> back = WordsOf(KeptDocument(int(before) + 2));
        ASSERT_EQ(front.size(), 1u);
        ASSERT_EQ(back.size(), 1u);
        std::string frontText;
        for (const Word& word : front[0].words)
            frontText += (frontText.empty() ? "" : " ") + word.text;
        EXPECT_EQ(frontText, DUPLEX_TEST_FRONT);
        EXPECT_LT(front[0].words.front().yMax, front[0].height / 4) << "along the top edge";
        ASSERT_EQ(back[0].words.size(), 1u);
        EXPECT_EQ(back[0].words[0].text, DUPLEX_TEST_BACK);
        const bool atTheBottom = back[0].words[0].yMin > back[0].height * 3 / 4;
        EXPECT_EQ(atTheBottom, turned);
    }
    const std::size_t before = KeptDocuments().size();
    int asked = 0;
    wxTEST_DIALOG(EXPECT_FALSE(PrintDuplexTestSheet(&MainDialog(), *g_printData, SidesChoice())),
                  AnswerSecondPass(wxID_CANCEL, &asked));
    EXPECT_EQ(KeptDocuments().size(), before + 1) << "the front alone";
}
