// Cancel under a window manager, with real clicks: the abort window's
// Cancel while a job prints, in every wrap mode, and the progress window's
// Cancel while the pages are counted. Each stops the work, and nothing of
// it reaches the queue.
#include <gtest/gtest.h>

#include "jobs/commands/commands_test_support.h"
#include "app/desktop/desktop_test_support.h"
#include "print/engine_hooks.h"
#include "support/desktop/x_window_state.h"

using namespace commands_test;
using desktop::When;

namespace {

// Lines of words that no page width holds: each is cut, or wrapped into
// several rows, by the wrap mode.
std::string LongLines(int lines)
{
    std::string text;
    for (int i = 1; i <= lines; ++i) {
        text += LineWord(i);
        for (int word = 0; word < 40; ++word)
            text += " wrapping";
        text += '\n';
    }
    return text;
}

// The pages the job drew, from the progress texts, while it lives.
class PagesDrawn {
public:
    PagesDrawn() : m_hooks(Hooks()) {}
    int Last() const { return m_last; }

private:
    EngineHooks Hooks()
    {
        EngineHooks hooks = GetEngineHooks();
        const auto former = hooks.progress;
        hooks.progress = [this, former](const wxString& text) {
            long page = 0;
            if (text.StartsWith("Printing Page: ") && text.AfterLast(' ').ToLong(&page))
                m_last = int(page);
            if (former)
                former(text);
            else if (wxWindow* label = wxWindow::FindWindowById(XRCID("XRCID_PROCESSING")))
                label->SetLabel(text);
        };
        return hooks;
    }

    int m_last = 0;
    ScopedEngineHooks m_hooks;
};

class RealCancel : public ProgramOnPrivateCups {};

} // namespace

TEST_F(RealCancel, TheAbortWindowsCancelStopsTheJobInEveryWrapMode)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    const struct {
        const char* name;
        long wrap;
    } modes[] = {{"cut", 0}, {"wrap at a character", 1}, {"wrap before a word", 2}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.name);
        PrefInt(PREF_LINE_WRAP) = mode.wrap;
        const wxString file =
            ChooseFile(LongLines(mode.wrap == 0 ? 12000 : 3000), wxString("long-") + mode.name);
        const PagesDrawn drawn;
        When click([&drawn] { return wxPrinterBase::sm_abortWindow != nullptr &&
                                     wxPrinterBase::sm_abortWindow->IsShownOnScreen() &&
                                     drawn.Last() >= 3; },
                   [] { desktop::RealClick(wxPrinterBase::sm_abortWindow->FindWindow(wxID_CANCEL)); });
        PrintDialogSeen seen;
        wxTEST_DIALOG(Print(), ConfirmPrint(&seen),
                      ExpectMessage("You cancelled printing", "Printing", kOkBox, wxID_OK,
                                    &MainDialog()));
        EXPECT_TRUE(click.Done());
        EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_CANCELLED);
        ASSERT_GT(seen.records.size(), 150u);
        EXPECT_LT(drawn.Last(), int(seen.records.size())) << "the job ran to its end";
        EXPECT_TRUE(KeptDocuments().empty()) << "a cancelled document was delivered";
        EXPECT_EQ(JobsTitledFor("Keep", file), 0) << "the queue received a cancelled document";
        EXPECT_EQ(wxPrinterBase::sm_abortWindow, nullptr);
    }
}

TEST_F(RealCancel, TheProgressWindowsCancelStopsTheCount)
{
    const ProgressWindowAtOnce atOnce;
    const wxString file = ChooseFile(NumberedText(4000000));
    When click([] { return ShownProgressWindow() != nullptr &&
                           ShownProgressWindow()->IsShownOnScreen(); },
               [] { desktop::RealClick(ShownProgressWindow()->FindWindow(wxID_CANCEL)); });
    Print(); // any dialog or message box fails the test
    EXPECT_TRUE(click.Done());
    EXPECT_TRUE(PageRecords().empty()) << "the count ran to its end";
    EXPECT_TRUE(KeptDocuments().empty());
    EXPECT_EQ(JobsTitledFor("Keep", file), 0);
    EXPECT_EQ(ShownProgressWindow(), nullptr);
    EXPECT_TRUE(MainDialog().IsEnabled());
}

// The preview's count has the same window over the preview frame; its
// Cancel ends the preview, without a message.
TEST_F(RealCancel, TheProgressWindowsCancelEndsThePreview)
{
    const ProgressWindowAtOnce atOnce;
    ChooseFile(NumberedText(4000000));
    bool overThePreview = false;
    When click([] { return ShownProgressWindow() != nullptr &&
                           ShownProgressWindow()->IsShownOnScreen(); },
               [&overThePreview] {
                   ProgressWindow* window = ShownProgressWindow();
                   overThePreview = dynamic_cast<wxPreviewFrame*>(window->GetParent()) != nullptr;
                   desktop::RealClick(window->FindWindow(wxID_CANCEL));
               });
    auto previewOpen = [] { return OpenPreviewFrame() != nullptr; };
    wxCommandEvent event;
    MainDialog().OnPreview(event);
    for (int i = 0; i < 500 && (!click.Done() || previewOpen()); ++i)
        desktop::Pump(20);
    EXPECT_TRUE(click.Done());
    EXPECT_TRUE(overThePreview) << "the progress window is not over the preview frame";
    EXPECT_FALSE(previewOpen()) << "the preview is still open";
    EXPECT_TRUE(PageRecords().empty());
    EXPECT_TRUE(MainDialog().IsEnabled());
}
