// The question between the passes of a manual duplex under a window
// manager, answered with real clicks: the dialog shows over the main
// window with its picture, OK prints the backs and Cancel sends nothing
// more.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/statbmp.h>

#include "app/desktop/desktop_test_support.h"
#include "jobs/commands/commands_test_support.h"
#include "jobs/second_pass_dialog.h"
#include "support/app/real_click.h"
#include "support/desktop/x_window_state.h"

using namespace commands_test;

namespace {

// Shows the dialog for real (not as a modal loop of its own, which the
// test's dialog hook would take again) and answers with whichever button a
// real click presses on it.
class ClickSecondPass : public wxExpectModalBase<SecondPassDialog, ClickSecondPass> {
public:
    ClickSecondPass(int button, bool* seenOnScreen) : m_button(button), m_seen(seenOnScreen) {}

protected:
    int OnInvoked(SecondPassDialog* dialog) const override
    {
        int pressed = wxID_NONE;
        for (const int id : {wxID_OK, wxID_CANCEL})
            dialog->FindWindow(id)->Bind(wxEVT_BUTTON,
                                         [&pressed, id](wxCommandEvent&) { pressed = id; });
        dialog->Show();
        *m_seen = desktop::PumpUntil([dialog] { return dialog->IsShownOnScreen(); }, 5000);
        EXPECT_TRUE(ClickUntil(*dialog->FindWindow(m_button),
                               [&pressed] { return pressed != wxID_NONE; }));
        dialog->Hide();
        return pressed == wxID_NONE ? wxID_CANCEL : pressed;
    }

private:
    int m_button;
    bool* m_seen;
};

class SecondPassOnTheDesktop : public ProgramOnPrivateCups {};

} // namespace

TEST_F(SecondPassOnTheDesktop, ARealClickOnOkPrintsTheBacksAndOnCancelNothingMore)
{
    PrefBool(PREF_MAN_DUPLEX_WANTED) = true;
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    SelectPrinter("Options");
    for (const int button : {wxID_OK, wxID_CANCEL}) {
        SCOPED_TRACE(button == wxID_OK ? "OK" : "Cancel");
        ChooseFile(NumberedText(3 * 50), button == wxID_OK ? "ok.txt" : "cancel.txt");
        const std::size_t before = KeptDocuments().size();
        bool seen = false;
        if (button == wxID_OK) {
            wxTEST_DIALOG(Print(), ConfirmPrint(nullptr), ClickSecondPass(button, &seen));
        } else {
            wxTEST_DIALOG(Print(), ConfirmPrint(nullptr), ClickSecondPass(button, &seen),
                          ExpectMessage("Only the front sides were printed: nothing more was "
                                        "sent to the printer.",
                                        "Printing", kOkBox, wxID_OK, &MainDialog()));
        }
        EXPECT_TRUE(seen) << "the question was on the screen";
        EXPECT_EQ(KeptDocuments().size(), before + (button == wxID_OK ? 2 : 1));
    }
}

// The dialog is a window of the program's own: its picture, its message
// and its two buttons, over the main window.
TEST_F(SecondPassOnTheDesktop, TheQuestionShowsItsPictureAndMessage)
{
    SecondPassDialog dialog(&MainDialog(), 7);
    dialog.Show();
    ASSERT_TRUE(desktop::PumpUntil([&dialog] { return dialog.IsShownOnScreen(); }, 5000));
    // The text is wrapped to the dialog's width: its words are compared.
    const auto words = [](wxString text) {
        text.Replace("\n", "");
        text.Replace(" ", "");
        return text;
    };
    bool picture = false, message = false;
    for (wxWindow* child : dialog.GetChildren()) {
        if (auto* bitmap = dynamic_cast<wxStaticBitmap*>(child))
            picture = bitmap->GetBitmap().IsOk() && bitmap->GetSize().x > 100;
        if (words(child->GetLabel()) == words(SecondPassMessage(7)))
            message = true;
    }
    EXPECT_TRUE(picture);
    EXPECT_TRUE(message);
    EXPECT_NE(dialog.FindWindow(wxID_OK), nullptr);
    EXPECT_NE(dialog.FindWindow(wxID_CANCEL), nullptr);
    EXPECT_EQ(desktop::TransientFor(desktop::XidOf(&dialog)), desktop::XidOf(&MainDialog()));
    dialog.Hide();
}
