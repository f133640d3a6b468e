// Message boxes under a window manager: each is a modal dialog of the
// window the user is looking at (the main dialog, the preview frame, the
// progress window of a count, the abort window of a job), in front of
// every other window and with the focus, and a real click answers it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <map>

#include <wx/modalhook.h>

#include "jobs/commands/commands_test_support.h"
#include "platform/print_dialog.h"
#include "print/engine_hooks.h"
#include "app/desktop/desktop_test_support.h"
#include "support/desktop/x_window_state.h"

using namespace commands_test;
using desktop::When;

namespace {

// What a box must be: a modal dialog of `owner`, on top of the stack, with
// the focus.
void ExpectInFrontOf(GtkWidget* box, const wxWindow* owner)
{
    ASSERT_NE(owner, nullptr) << "no window for \"" << desktop::MessageBoxText(box) << "\"";
    const desktop::XWindow boxWindow = desktop::XidOf(box);
    SCOPED_TRACE("\"" + desktop::MessageBoxText(box) + "\"");
    EXPECT_EQ(desktop::TransientFor(boxWindow), desktop::XidOf(owner))
        << "the box belongs to another window";
    EXPECT_TRUE(desktop::IsModal(boxWindow));
    const auto stack = desktop::Stacking();
    ASSERT_FALSE(stack.empty());
    EXPECT_EQ(stack.back(), boxWindow) << "the box is not in front";
    EXPECT_EQ(desktop::ActiveWindow(), boxWindow) << "the box has not the focus";
}

// Answers the print dialog alone, with `answer`; every other dialog comes
// up for real. Remembers the parent each message box was made with.
class AnswerPrintDialogOnly : public wxModalDialogHook {
public:
    explicit AnswerPrintDialogOnly(int answer = wxID_CANCEL) : m_answer(answer) { Register(); }
    ~AnswerPrintDialogOnly() override { Unregister(); }

    // The parent of the box whose message starts with `text`, or null.
    wxWindow* ParentOf(const wxString& text) const
    {
        for (const auto& made : m_parents)
            if (made.first.StartsWith(text))
                return made.second;
        return nullptr;
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* print = dynamic_cast<SystemPrintDialog*>(dialog)) {
            print->GetPrintDialogData().SetAllPages(true);
            return m_answer;
        }
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
            m_parents.emplace_back(box->GetMessage(), box->GetParent());
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    int m_answer;
    std::vector<std::pair<wxString, wxWindow*>> m_parents;
};

bool ProgressLabelStartsWith(const wxString& text)
{
    wxWindow* label = wxWindow::FindWindowById(XRCID("XRCID_PROCESSING"));
    return label != nullptr && label->GetLabel().StartsWith(text);
}

class MessageBoxes : public ProgramOnPrivateCups {
protected:
    void SetUp() override
    {
        ProgramOnPrivateCups::SetUp();
        m_refuser.reset(); // real boxes come up here, and real clicks answer them
    }

    // Watches every box that comes up and checks it against the window
    // expected for its text.
    std::unique_ptr<desktop::MessageBoxWatch> Watch()
    {
        return std::make_unique<desktop::MessageBoxWatch>([this](GtkWidget* box) {
            const std::string text = desktop::MessageBoxText(box);
            m_seen.push_back(text);
            for (const auto& expected : m_owners)
                if (text.rfind(expected.first, 0) == 0) {
                    ExpectInFrontOf(box, expected.second());
                    return;
                }
            ADD_FAILURE() << "unexpected box \"" << text << "\"";
        });
    }

    // The window that a box whose text starts with `text` must be in front of.
    void Expect(const std::string& text, std::function<wxWindow*()> owner)
    {
        m_owners[text] = std::move(owner);
    }

    std::map<std::string, std::function<wxWindow*()>> m_owners;
    std::vector<std::string> m_seen;
};

} // namespace

TEST_F(MessageBoxes, OverTheMainDialog)
{
    Expect("No file selected for printing", [] { return &MainDialog(); });
    const auto watch = Watch();
    const AnswerPrintDialogOnly boxes;
    MainDialog().m_fileName.clear();
    Print();
    EXPECT_EQ(m_seen, std::vector<std::string>{"No file selected for printing"});
    EXPECT_EQ(boxes.ParentOf("No file"), &MainDialog());
}

// The main dialog must not cover the frame either: it is an ordinary
// window, not a dialog of the whole program.
TEST_F(MessageBoxes, OverThePreviewFrame)
{
    ChooseFile(NumberedText(200));
    wxCommandEvent event;
    MainDialog().OnPreview(event);
    desktop::PumpUntil([] { return OpenPreviewFrame() != nullptr; }, 3000);
    wxPreviewFrame* frame = OpenPreviewFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(desktop::PumpUntil([frame] { return desktop::IsInFront(desktop::XidOf(frame)); },
                                   3000))
        << "the frame is covered";

    Expect("You cancelled printing", [frame] { return frame; });
    {
        const auto watch = Watch();
        const AnswerPrintDialogOnly cancel(wxID_CANCEL);
        wxWindow* print = frame->GetControlBar()->FindWindow(wxID_PREVIEW_PRINT);
        ASSERT_NE(print, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, wxID_PREVIEW_PRINT);
        click.SetEventObject(print);
        print->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(cancel.ParentOf("You cancelled"), frame);
    }
    EXPECT_EQ(m_seen, std::vector<std::string>{"You cancelled printing"});
    frame->Close(true);
}

// A file that loses its end while a job prints it: the engine's notice
// comes up over the abort window, the window the user looks at then; once
// the job has stopped at the new end, what was printed over the main
// dialog.
TEST_F(MessageBoxes, OverTheAbortWindow)
{
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    // Long enough that the job is still drawing pages when the file is cut,
    // whichever page the watcher comes upon first.
    const wxString file = ChooseFile(NumberedText(30000));
    wxWindow* abortWindow = nullptr;
    Expect("The file ", [] { return wxPrinterBase::sm_abortWindow; });
    Expect("Only pages up to page ", [] { return &MainDialog(); });
    When shorten([] { return wxPrinterBase::sm_abortWindow != nullptr &&
                             ProgressLabelStartsWith("Printing Page: "); },
                 [file, &abortWindow] {
                     abortWindow = wxPrinterBase::sm_abortWindow;
                     ASSERT_EQ(truncate(file.fn_str(), 3000), 0);
                 });
    {
        const auto watch = Watch();
        const AnswerPrintDialogOnly confirm(wxID_OK);
        Print();
        EXPECT_EQ(confirm.ParentOf("The file "), abortWindow);
        EXPECT_EQ(confirm.ParentOf("Only pages up to page "), &MainDialog());
    }
    EXPECT_TRUE(shorten.Done());
    ASSERT_EQ(m_seen.size(), 2u);
    EXPECT_EQ(m_seen.front().rfind("The file " + std::string(file.utf8_str()), 0), 0u);
    EXPECT_EQ(m_seen.back().rfind("Only pages up to page ", 0), 0u) << m_seen.back();
}

// A file that loses its end while its pages are counted: the notice comes
// up over the progress window; the cancelled print dialog's message, after
// the count, over the main dialog.
TEST_F(MessageBoxes, OverTheProgressWindowAndThenTheMainDialog)
{
    const ProgressWindowAtOnce atOnce;
    const wxString file = ChooseFile(NumberedText(400000));
    Expect("The file ", [] { return static_cast<wxWindow*>(ShownProgressWindow()); });
    Expect("You cancelled printing", [] { return &MainDialog(); });
    wxWindow* progressWindow = nullptr;
    When shorten([] { return ShownProgressWindow() != nullptr; },
                 [file, &progressWindow] {
                     progressWindow = ShownProgressWindow();
                     ASSERT_EQ(truncate(file.fn_str(), 300000), 0);
                 });
    {
        const auto watch = Watch();
        const AnswerPrintDialogOnly cancel(wxID_CANCEL);
        Print();
        EXPECT_EQ(cancel.ParentOf("The file "), progressWindow);
        EXPECT_EQ(cancel.ParentOf("You cancelled"), &MainDialog());
    }
    EXPECT_TRUE(shorten.Done());
    ASSERT_EQ(m_seen.size(), 2u);
    EXPECT_EQ(m_seen.back(), "You cancelled printing");
}
