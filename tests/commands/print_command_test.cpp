// The print command end to end: the main dialog's Print on a file, the
// counting pass, the print dialog (answered here), the job, and what the
// private CUPS server received.
#include "commands/commands_test_support.h"

#include <wx/choice.h>
#include <wx/timer.h>
#include <wx/xrc/xmlres.h>

#include "app/dnd_file.h"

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

// Picks `name` in the main dialog's printer choice, as a user does.
void SelectPrinter(const wxString& name)
{
    auto* choice = dynamic_cast<wxChoice*>(MainDialog().FindWindow(XRCID("XRCID_SEL_PRINTER")));
    ASSERT_NE(choice, nullptr);
    ASSERT_TRUE(choice->SetStringSelection(name)) << name << " is not listed";
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(choice->GetSelection());
    event.SetString(name);
    choice->GetEventHandler()->ProcessEvent(event);
}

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

// A printer that vanished after it was chosen: the counting pass cannot
// print on it and says nothing, the dialog offers no pages, and the job
// reports the printing problem, whether the user keeps that printer or
// picks a real one (there is nothing paginated for it).
TEST_F(PrintCommand, AVanishedPrinterEndsInThePrintingProblem)
{
    ChooseFile(NumberedText(100));
    for (const char* chosen : {"Vanished", "Keep"}) {
        SCOPED_TRACE(chosen);
        g_printData->SetPrinterName("Vanished");
        PrintDialogSeen seen;
        wxTEST_DIALOG(Print(),
                      ConfirmPrint(&seen, [chosen](wxPrintDialogData& data) {
                          data.GetPrintData().SetPrinterName(chosen);
                      }),
                      ExpectMessage(PrintingProblem(), "Printing", kOkBox, wxID_OK, nullptr));
        EXPECT_EQ(seen.openedWith.GetToPage(), 0);
        EXPECT_TRUE(seen.records.empty());
        EXPECT_EQ(seen.openedWith.GetPrintData().GetPrinterName(), "Vanished");
        EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_ERROR);
        EXPECT_TRUE(KeptDocuments().empty()) << "nothing was printed";
        EXPECT_EQ(g_printData->GetPrinterName(), "Vanished") << "a failed print changes nothing";
        EXPECT_TRUE(PageRecords().empty());
    }
}

// An empty file cannot be read: each pass says so, the dialog still opens
// with no pages, and the printing pass ends in the printing problem.
TEST_F(PrintCommand, AnEmptyFileIsReportedInEachPassAndNotPrinted)
{
    const wxString file = ChooseFile("");
    const wxString notice = "Can't map file " + file;
    PrintDialogSeen seen;
    wxTEST_DIALOG(Print(), ExpectMessage(notice, "Notice", wxOK, wxID_OK, nullptr),
                  ConfirmPrint(&seen),
                  ExpectMessage(notice, "Notice", wxOK, wxID_OK, nullptr),
                  ExpectMessage(PrintingProblem(), "Printing", kOkBox, wxID_OK, nullptr));
    EXPECT_EQ(seen.openedWith.GetToPage(), 0);
    EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_ERROR);
    EXPECT_TRUE(KeptDocuments().empty());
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
// Yes prints there and makes it the printer of the next command, while the
// main dialog's choice and the remembered printer stay; No is a printing
// problem, not a cancellation.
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
                  ExpectMessage(PrintingProblem(), "Printing", kOkBox, wxID_OK, nullptr));
    EXPECT_EQ(asked.message, question);
    EXPECT_EQ(asked.caption, "Continue");
    EXPECT_EQ(MessageBoxKind(asked.style), kYesNoBox);
    EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_ERROR);
    EXPECT_TRUE(KeptDocuments().empty());
    EXPECT_EQ(g_printData->GetPrinterName(), "Keep");

    asked = Asked();
    wxTEST_DIALOG(Print(), ConfirmPrint(nullptr, toOther), AnswerMessage(wxID_YES, &asked));
    EXPECT_EQ(asked.message, question);
    EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_NO_ERROR);
    ASSERT_EQ(KeptDocuments().size(), 1u);
    EXPECT_EQ(JobsOf("Other", 1, 1).size(), 1u);
    EXPECT_EQ(g_printData->GetPrinterName(), "Other");
    EXPECT_EQ(choice->GetStringSelection(), "Keep");
    EXPECT_EQ(MainDialog().m_printerName, "");
    EXPECT_EQ(PrefString(PREF_LAST_PRINTER_NAME), "");

    // The next print starts on the printer chosen last, and asks nothing.
    PrintDialogSeen seen;
    wxTEST_DIALOG(Print(), ConfirmPrint(&seen));
    EXPECT_EQ(seen.openedWith.GetPrintData().GetPrinterName(), "Other");
    ASSERT_EQ(KeptDocuments().size(), 2u);
    EXPECT_EQ(JobsOf("Other", 2, 2).size(), 1u);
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
// `page`: it runs from a timer, so it acts only when the job lets the GUI
// process events.
class CancelAfterPage : public wxTimer {
public:
    explicit CancelAfterPage(int page) : m_label(wxString::Format("Printing Page: %d", page))
    {
        Start(1);
    }
    bool Pressed() const { return m_pressed; }

    void Notify() override
    {
        wxWindow* abortWindow = wxPrinterBase::sm_abortWindow;
        wxWindow* progress = wxWindow::FindWindowById(XRCID("XRCID_PROCESSING"));
        if (m_pressed || abortWindow == nullptr || progress == nullptr ||
            progress->GetLabel() != m_label)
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
    wxString m_label;
    bool m_pressed = false;
};

} // namespace

// The abort window's Cancel button is heard while the sheets are printed:
// the job stops between sheets and says it was cancelled. The sheets done
// before it are the document that is handed to the printer.
TEST_F(PrintCommand, TheAbortWindowsCancelStopsTheJobBetweenSheets)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    ChooseFile(NumberedText(2500));
    CancelAfterPage cancel(3);
    PrintDialogSeen seen;
    wxTEST_DIALOG(Print(), ConfirmPrint(&seen),
                  ExpectMessage("You cancelled printing", "Printing", kOkBox, wxID_OK, nullptr));
    cancel.Stop();
    EXPECT_TRUE(cancel.Pressed());
    EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_CANCELLED);
    const int pages = int(seen.records.size());
    ASSERT_GT(pages, 20);
    ASSERT_EQ(KeptDocuments().size(), 1u);
    const int sheets = std::stoi("0" + private_cups::PdfInfo(KeptDocument(1), "Pages"));
    EXPECT_GE(sheets, 3) << "Cancel was pressed after the third page";
    EXPECT_LT(sheets, pages) << "the job went on after Cancel";
    EXPECT_EQ(wxPrinterBase::sm_abortWindow, nullptr);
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
