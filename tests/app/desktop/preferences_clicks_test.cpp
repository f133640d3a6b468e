// The preferences dialog under a window manager, with real clicks: a box
// ticked or unticked stores its setting at once, and Cancel keeps what was
// stored. On a display of their own, so that no other test's window lies
// over the boxes.
#include <vector>

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "app/my_app.h"
#include "app/my_dialog.h"
#include "app/preferences_dialog.h"
#include "settings/pref_table.h"
#include "support/app/dialog_controls.h"
#include "support/app/program_sandbox.h"
#include "support/app/real_click.h"

namespace {

wxString FontText(wxWindow& dialog)
{
    return Control<wxTextCtrl>(dialog, "XRCID_CURRENT_FONT")->GetValue();
}

class PreferencesClicks : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(StartProgram()); }
    ProgramSandbox m_sandbox;
};

} // namespace

// Ticking and unticking store the setting at once; Cancel keeps it.
TEST_F(PreferencesClicks, ARealClickOnTheUtf8BoxStoresTheSettingAtOnce)
{
    ASSERT_TRUE(PrefBool(PREF_UTF8_WANTED)) << "on by default";
    PreferencesDialog dialog(&MainDialog());
    std::vector<bool> stored;
    dialog.CallAfter([&dialog, &stored] {
        wxCheckBox* box = Control<wxCheckBox>(dialog, "XRCID_UTF8");
        const auto becomes = [](bool value) {
            return [value] { return PrefBool(PREF_UTF8_WANTED) == value; };
        };
        EXPECT_TRUE(ClickUntil(*box, becomes(false)));
        stored.push_back(PrefBool(PREF_UTF8_WANTED));
        stored.push_back(box->GetValue());
        EXPECT_TRUE(ClickUntil(*box, becomes(true)));
        stored.push_back(PrefBool(PREF_UTF8_WANTED));
        EXPECT_TRUE(ClickUntil(*box, becomes(false)));
        stored.push_back(PrefBool(PREF_UTF8_WANTED));
        Press(dialog, "XRCID_PREF_CANCEL");
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(stored, (std::vector<bool>{false, false, true, false}));
    EXPECT_FALSE(PrefBool(PREF_UTF8_WANTED)) << "Cancel keeps the change";
    PreferencesDialog again(&MainDialog());
    EXPECT_FALSE(Control<wxCheckBox>(again, "XRCID_UTF8")->GetValue());
}

// Each choice about both sides of the paper shows what is stored, and a
// real click on a box stores its setting at once; the bundles of a booklet
// can be chosen only for a booklet.
TEST_F(PreferencesClicks, BothSidesOfThePaperAreStoredAsTheyAreClicked)
{
    const struct {
        const char* name;
        PrefIndex setting;
    } boxes[] = {
        {"XRCID_BOOKLET", PREF_BOOKLET_WANTED},
        {"XRCID_MAN_DUPLEX", PREF_MAN_DUPLEX_WANTED},
        {"XRCID_REVERSE_BACKS", PREF_MAN_DUPLEX_REVERSE},
        {"XRCID_TURN_BACKS", PREF_MAN_DUPLEX_TURN},
    };
    PrefInt(PREF_BOOKLET_SIGNATURE) = 3;
    PreferencesDialog dialog(&MainDialog());
    wxChoice* bundles = Control<wxChoice>(dialog, "XRCID_SIGNATURE");
    ASSERT_NE(bundles, nullptr);
    EXPECT_EQ(bundles->GetSelection(), 3);
    dialog.CallAfter([&dialog, &boxes, bundles] {
        dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_FALSE(bundles->IsEnabled()) << "no booklet, no bundles";
        for (const auto& box : boxes) {
            wxCheckBox* control = Control<wxCheckBox>(dialog, box.name);
            ASSERT_NE(control, nullptr) << box.name;
            EXPECT_TRUE(control->IsEnabled()) << box.name;
            EXPECT_FALSE(control->GetValue()) << box.name;
            EXPECT_TRUE(ClickUntil(*control, [&box] { return PrefBool(box.setting); }))
                << box.name;
        }
        dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_TRUE(bundles->IsEnabled());
        bundles->SetSelection(8);
        wxCommandEvent chosen(wxEVT_CHOICE, bundles->GetId());
        chosen.SetEventObject(bundles);
        chosen.SetInt(8);
        bundles->GetEventHandler()->ProcessEvent(chosen);
        Press(dialog, "XRCID_PREF_OK");
    });
    dialog.ShowModal();
    EXPECT_EQ(PrefInt(PREF_BOOKLET_SIGNATURE), 8);
    // A booklet prints two pages to a side: the font shown is that mode's.
    EXPECT_EQ(FontText(dialog), "Courier, Size:8");
    PreferencesDialog again(&MainDialog());
    for (const auto& box : boxes)
        EXPECT_TRUE(Control<wxCheckBox>(again, box.name)->GetValue()) << box.name;
}
