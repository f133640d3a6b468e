// The preview command end to end: the frame it opens, the pages it shows,
// and printing from the frame's own print button.
#include "jobs/commands/commands_test_support.h"

#include <wx/choice.h>
#include <wx/display.h>
#include <wx/print.h>
#include <wx/utils.h>

using namespace commands_test;

namespace {

// A button of the frame's control bar pressed, as a click delivers it.
void PressControlBarButton(wxPreviewFrame& frame, int id)
{
    wxPreviewControlBar* bar = frame.GetControlBar();
    ASSERT_NE(bar, nullptr);
    wxWindow* button = bar->FindWindow(id);
    ASSERT_NE(button, nullptr) << "no button " << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

class PreviewCommand : public ProgramOnPrivateCups {
protected:
    wxPreviewFrame* Preview()
    {
        wxCommandEvent event;
        MainDialog().OnPreview(event);
        LetTheGuiRun();
        return OpenPreviewFrame();
    }
};

} // namespace

// Whether the whole sheet, with its shadow, lies inside the canvas at the
// preview's zoom.
bool SheetFits(wxPrintPreviewBase& preview)
{
    wxRect pageRect, paperRect;
    preview.CalcRects(preview.GetCanvas(), pageRect, paperRect);
    const wxSize room = preview.GetCanvas()->GetClientSize();
    return paperRect.x >= 0 && paperRect.y >= 0 && paperRect.GetRight() + 4 < room.x &&
           paperRect.GetBottom() + 4 < room.y;
}

// The frame: its title, size and name, over the main dialog; the main
// dialog is disabled until the frame closes, and the preview's printouts
// take their pages with them.
TEST_F(PreviewCommand, OpensTheFrameOverTheDisabledMainDialog)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_TWO_UP;
    ChooseFile(NumberedText(300));
    wxPreviewFrame* frame = Preview();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Vellor Print Preview - UTF-8");
    EXPECT_EQ(frame->GetName(), "frame");
    // As large as the work area.
    EXPECT_EQ(frame->GetRect(), wxDisplay(0u).GetClientArea());
    EXPECT_EQ(frame->GetParent(), &MainDialog());
    EXPECT_TRUE(frame->IsShown());
    EXPECT_FALSE(MainDialog().IsEnabled());
    EXPECT_EQ(g_printData->GetOrientation(), wxLANDSCAPE);
    EXPECT_FALSE(PageRecords().empty()) << "the shown printout paginated";

    frame->Close(true);
    LetTheGuiRun();
    EXPECT_EQ(OpenPreviewFrame(), nullptr);
    EXPECT_TRUE(MainDialog().IsEnabled());
    EXPECT_TRUE(PageRecords().empty());
    EXPECT_TRUE(KeptDocuments().empty()) << "a preview prints nothing";
}

// The frame's title goes on to say how the file's bytes were read.
TEST_F(PreviewCommand, TheTitleSaysHowTheFileWasRead)
{
    const struct {
        const char* name;
        std::string text;
        bool utf8;  // the stored UTF-8 setting
        const char* title;
    } cases[] = {
        {"ASCII", "plain\n", true, "Vellor Print Preview - UTF-8"},
        {"UTF-8", "caf\xC3\xA9\n", true, "Vellor Print Preview - UTF-8"},
        {"a byte-order mark", "\xEF\xBB\xBF" "caf\xC3\xA9\n", true,
         "Vellor Print Preview - UTF-8 (BOM)"},
        {"Latin-1", "caf\xE9\n", true, "Vellor Print Preview - ISO 8859-1"},
        {"UTF-8 with the setting off", "caf\xC3\xA9\n", false,
         "Vellor Print Preview - ISO 8859-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrefBool(PREF_UTF8_WANTED) = c.utf8;
        ChooseFile(c.text);
        wxPreviewFrame* frame = Preview();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetTitle(), c.title);
        frame->Close(true);
        LetTheGuiRun();
    }
}

// The first zoom shows the whole sheet, in every layout, and it is the
// largest the zoom list offers that does: the next one up does not fit.
TEST_F(PreviewCommand, OpensOnTheWholeSheet)
{
    for (long layout : {LAYOUT_ONE_UP, LAYOUT_TWO_UP, LAYOUT_FOUR_UP}) {
        SCOPED_TRACE(layout);
        PrefInt(PREF_N_UP_PAGES) = layout;
        ChooseFile(NumberedText(300));
        wxPreviewFrame* frame = Preview();
        ASSERT_NE(frame, nullptr);
        wxPrintPreviewBase* preview = frame->GetControlBar()->GetPrintPreview();
        const int zoom = preview->GetZoom();
        EXPECT_TRUE(SheetFits(*preview)) << "zoom " << zoom;
        EXPECT_EQ(frame->GetControlBar()->GetZoomControl(), zoom) << "the list shows the zoom";
        auto* list = dynamic_cast<wxChoice*>(frame->GetControlBar()->FindWindow(wxID_PREVIEW_ZOOM));
        ASSERT_NE(list, nullptr);
        int larger = 0;
        for (unsigned i = 0; i < list->GetCount() && larger == 0; ++i) {
            long percent = 0;
            if (list->GetString(i).BeforeFirst('%').ToLong(&percent) && percent > zoom)
                larger = int(percent);
        }
        if (larger > 0) {
            preview->SetZoom(larger);
            EXPECT_FALSE(SheetFits(*preview)) << "zoom " << larger << " fits too";
        }
        frame->Close(true);
        LetTheGuiRun();
    }
}

// The frame's print button prints the previewed file, paginated for the
// printer exactly as the preview shows it, with the print dialog and its
// messages working while the frame keeps the main dialog disabled. The
// preview still has its pages afterwards.
TEST_F(PreviewCommand, ItsPrintButtonPrintsThePagesItShows)
{
    PlaceFourUpCells();
    for (long layout : {LAYOUT_ONE_UP, LAYOUT_TWO_UP, LAYOUT_FOUR_UP}) {
        SCOPED_TRACE(layout);
        PrefInt(PREF_N_UP_PAGES) = layout;
        const int perSheet = layout == LAYOUT_TWO_UP ? 2 : layout == LAYOUT_FOUR_UP ? 4 : 1;
        ChooseFile(NumberedText(450));
        wxPreviewFrame* frame = Preview();
        ASSERT_NE(frame, nullptr);
        const std::vector<PageRecord> shown = PageRecords();
        ASSERT_GT(shown.size(), 4u);

        const int document = int(KeptDocuments().size()) + 1;
        PrintDialogSeen seen;
        wxTEST_DIALOG(PressControlBarButton(*frame, wxID_PREVIEW_PRINT), ConfirmPrint(&seen));
        EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_NO_ERROR);
        EXPECT_EQ(seen.records, shown) << "printing paginated otherwise than the preview";
        EXPECT_EQ(seen.openedWith.GetToPage(), int(shown.size()));

        ASSERT_EQ(KeptDocuments().size(), std::size_t(document));
        const auto jobs = JobsOf("Keep", document, document);
        ASSERT_EQ(jobs.size(), 1u);
        const auto places = LinePlaces(WordsOf(jobs.front()), perSheet);
        EXPECT_EQ(places.size(), 450u);
        for (const PageRecord& page : shown) {
            const auto found = places.find(page.firstLine);
            ASSERT_NE(found, places.end());
            EXPECT_EQ(found->second, (Place{(page.pageNo - 1) / perSheet + 1,
                                            (page.pageNo - 1) % perSheet}))
                << "page " << page.pageNo;
        }

        EXPECT_EQ(PageRecords(), shown) << "the preview lost its pages to the print";
        EXPECT_FALSE(MainDialog().IsEnabled()) << "the frame is still open";
        // Another page of the preview is drawn from its records (a missing
        // record would show a notice, which fails the test).
        PressControlBarButton(*frame, wxID_PREVIEW_NEXT);
        LetTheGuiRun();
        EXPECT_EQ(frame->GetControlBar()->GetPrintPreview()->GetCurrentPage(), 2);

        frame->Close(true);
        LetTheGuiRun();
        EXPECT_TRUE(MainDialog().IsEnabled());
    }
}

// A preview page is a sheet: with two or four pages per sheet the counter
// counts sheets, and the pages do not change with the zoom.
TEST_F(PreviewCommand, ShowsWholeSheetsAtEveryZoom)
{
    for (long layout : {LAYOUT_ONE_UP, LAYOUT_TWO_UP, LAYOUT_FOUR_UP}) {
        SCOPED_TRACE(layout);
        PrefInt(PREF_N_UP_PAGES) = layout;
        const int perSheet = layout == LAYOUT_TWO_UP ? 2 : layout == LAYOUT_FOUR_UP ? 4 : 1;
        ChooseFile(NumberedText(450));
        wxPreviewFrame* frame = Preview();
        ASSERT_NE(frame, nullptr);
        wxPrintPreviewBase* preview = frame->GetControlBar()->GetPrintPreview();
        const std::vector<PageRecord> shown = PageRecords();
        const int sheets = (int(shown.size()) + perSheet - 1) / perSheet;
        EXPECT_EQ(preview->GetMaxPage(), sheets);
        for (int zoom : {10, 75, 90, 200}) {
            preview->SetZoom(zoom);
            ASSERT_TRUE(preview->RenderPage(sheets));
            EXPECT_EQ(frame->GetStatusBar()->GetStatusText(),
                      wxString::Format("Page %d of %d", sheets, sheets)) << zoom;
            EXPECT_EQ(PageRecords(), shown) << "zoom " << zoom;
        }
        frame->Close(true);
        LetTheGuiRun();
    }
}

// Cancelling the print dialog of the frame says so, over the frame, and the
// preview goes on.
TEST_F(PreviewCommand, CancellingItsPrintDialogSaysSo)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    ChooseFile(NumberedText(200));
    wxPreviewFrame* frame = Preview();
    ASSERT_NE(frame, nullptr);
    const std::vector<PageRecord> shown = PageRecords();
    wxTEST_DIALOG(PressControlBarButton(*frame, wxID_PREVIEW_PRINT),
                  AnswerPrintDialog({}, wxID_CANCEL),
                  ExpectMessage("You cancelled printing", "Printing", kOkBox, wxID_OK, frame));
    EXPECT_TRUE(KeptDocuments().empty());
    EXPECT_EQ(PageRecords(), shown);
    EXPECT_EQ(OpenPreviewFrame(), frame);
    frame->Close(true);
    LetTheGuiRun();
}
