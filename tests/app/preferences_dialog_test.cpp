/*
 * Opens the preferences dialog over the main dialog and checks what it shows, what it stores and
 * how it deals with the font dialog. The controls are filled while the dialog is built, so a test
 * writes the settings first and constructs it afterwards. Changes go to the settings table as they
 * are made, which is why Cancel takes nothing back. There is one font size each for one, two and
 * four pages per sheet, and the current layout mode decides which is shown and changed.
 */
#include <vector>

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/fontdlg.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include "app/my_app.h"
#include "app/my_dialog.h"
#include "app/preferences_dialog.h"
#include "settings/pref_table.h"
#include "support/app/dialog_controls.h"
#include "support/app/modal_expectations.h"
#include "support/app/program_sandbox.h"

namespace {

wxString FontText(wxWindow& dialog)
{
    return Control<wxTextCtrl>(dialog, "XRCID_CURRENT_FONT")->GetValue();
}

// The font dialog: checks the font it opens with, then answers with a
// chosen font (or cancels).
class ExpectFontDialog : public wxExpectModalBase<wxFontDialog, ExpectFontDialog> {
public:
    // The chosen font is handed over only with wxID_OK. An empty wxFont is therefore a harmless
    // filler when the answer is cancel.
    ExpectFontDialog(const wxString& initialFace, const wxFont& chosen, int answer = wxID_OK)
        : m_initialFace(initialFace), m_chosen(chosen), m_answer(answer)
    {
    }

protected:
    int OnInvoked(wxFontDialog* dialog) const override
    {
        const wxFont initial = dialog->GetFontData().GetInitialFont();
        EXPECT_EQ(initial.GetFaceName(), m_initialFace);
        // The dialog opens with the stored face but with the toolkit's normal size.
        EXPECT_EQ(initial.GetPointSize(), wxNORMAL_FONT->GetPointSize())
            << "the stored size is not offered";
        // The caller reads its font from this data once ShowModal has returned, so it must be set
        // before the answer is given.
        if (m_answer == wxID_OK)
            dialog->GetFontData().SetChosenFont(m_chosen);
        return m_answer;
    }

private:
    wxString m_initialFace;
    wxFont m_chosen;
    int m_answer;
};

wxFont Face(const wxString& face, int size)
{
    return wxFont(wxFontInfo(size).Family(wxFONTFAMILY_TELETYPE).FaceName(face));
}

// The sandbox member exists before SetUp runs, so the program starts inside it. Tests that write
// no settings rely on the defaults of a new start, Courier with size 8 for two pages per sheet.
class Preferences : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(StartProgram()); }
    ProgramSandbox m_sandbox;
};

} // namespace

TEST_F(Preferences, OpensWithTheStoredSettings)
{
    PrefInt(PREF_LINE_WRAP) = 0;
    PrefInt(PREF_LINE_NO_DIGITS) = 7;
    PrefBool(PREF_LINE_NO_WANTED) = true;
    PreferencesDialog dialog(&MainDialog());
    EXPECT_EQ(dialog.GetParent(), &MainDialog());
    EXPECT_EQ(Control<wxRadioBox>(dialog, "XRCID_RB_LINE_WRAP")->GetSelection(), 0);
    EXPECT_TRUE(Control<wxSpinCtrl>(dialog, "XRCID_N_DIGITS")->IsEnabled());
    EXPECT_EQ(Control<wxSpinCtrl>(dialog, "XRCID_N_DIGITS")->GetValue(), 7);
    EXPECT_EQ(FontText(dialog), "Courier, Size:8") << "two pages per sheet by default";
}

TEST_F(Preferences, WithoutLineNumbersTheDigitsFieldIsDisabledAndShowsTheResourcesValue)
{
    PrefBool(PREF_LINE_NO_WANTED) = false;
    PrefInt(PREF_LINE_NO_DIGITS) = 7;
    PreferencesDialog dialog(&MainDialog());
    EXPECT_FALSE(Control<wxSpinCtrl>(dialog, "XRCID_N_DIGITS")->IsEnabled());
    // The 4 comes from the dialog's resource, as the stored 7 is not loaded into a disabled field.
    // The stored value must survive this.
    EXPECT_EQ(Control<wxSpinCtrl>(dialog, "XRCID_N_DIGITS")->GetValue(), 4);
    EXPECT_EQ(PrefInt(PREF_LINE_NO_DIGITS), 7);
}

TEST_F(Preferences, TheFontTextShowsTheSizeOfTheCurrentLayoutMode)
{
    // Three different sizes, so that reading the wrong entry shows. Modes 7 and -1 match no layout
    // and take the size for one page, 11.
    PrefInt(PREF_1UP_FONTSIZE) = 11;
    PrefInt(PREF_2UP_FONTSIZE) = 7;
    PrefInt(PREF_4UP_FONTSIZE) = 5;
    PrefString(PREF_FONT_NAME) = "Nimbus Mono PS";
    const struct {
        long mode;
        const char* text;
        int size;
    } cases[] = {
        {0, "Nimbus Mono PS, Size:11", 11}, {1, "Nimbus Mono PS, Size:7", 7},
        {2, "Nimbus Mono PS, Size:5", 5},   {7, "Nimbus Mono PS, Size:11", 11},
        {-1, "Nimbus Mono PS, Size:11", 11},
    };
    for (const auto& c : cases) {
        PrefInt(PREF_N_UP_PAGES) = c.mode;
        PreferencesDialog dialog(&MainDialog());
        EXPECT_EQ(FontText(dialog), c.text) << "mode " << c.mode;
        EXPECT_EQ(dialog.GetFontSize(int(c.mode)), c.size) << "mode " << c.mode;
    }
}

TEST_F(Preferences, LineWrapAndDigitsAreStoredAtOnceAndCancelKeepsThem)
{
    PreferencesDialog dialog(&MainDialog());
    wxRadioBox* wrap = Control<wxRadioBox>(dialog, "XRCID_RB_LINE_WRAP");
    wrap->SetSelection(1);
    wxCommandEvent select(wxEVT_RADIOBOX, wrap->GetId());
    select.SetEventObject(wrap);
    select.SetInt(1);
    wrap->GetEventHandler()->ProcessEvent(select);
    EXPECT_EQ(PrefInt(PREF_LINE_WRAP), 1);

    wxSpinCtrl* digits = Control<wxSpinCtrl>(dialog, "XRCID_N_DIGITS");
    digits->SetValue(6);
    // The event is given no position, so the 6 can reach the setting only through the control.
    wxSpinEvent spin(wxEVT_SPINCTRL, digits->GetId());
    spin.SetEventObject(digits);
    digits->GetEventHandler()->ProcessEvent(spin);
    EXPECT_EQ(PrefInt(PREF_LINE_NO_DIGITS), 6);

    // Queued before ShowModal, which blocks until the dialog ends. Its event loop then runs the
    // press, and without that the test would hang.
    dialog.CallAfter([&dialog] { Press(dialog, "XRCID_PREF_CANCEL"); });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(PrefInt(PREF_LINE_WRAP), 1);
    EXPECT_EQ(PrefInt(PREF_LINE_NO_DIGITS), 6);
}

TEST_F(Preferences, OkAndCancelOnlyClose)
{
    for (const auto& c : {std::make_pair("XRCID_PREF_OK", wxID_OK),
                          std::make_pair("XRCID_PREF_CANCEL", wxID_CANCEL)}) {
        PreferencesDialog dialog(&MainDialog());
        // Read before closing, to show that neither button changes the line wrap.
        const long wrap = PrefInt(PREF_LINE_WRAP);
        dialog.CallAfter([&dialog, &c] { Press(dialog, c.first); });
        EXPECT_EQ(dialog.ShowModal(), c.second) << c.first;
        EXPECT_EQ(PrefInt(PREF_LINE_WRAP), wrap);
    }
}

TEST_F(Preferences, AChosenFontSetsTheFaceAndTheSizeOfTheCurrentModeOnly)
{
    const struct {
        long mode;
        PrefIndex changed;
    } cases[] = {{0, PREF_1UP_FONTSIZE}, {1, PREF_2UP_FONTSIZE}, {2, PREF_4UP_FONTSIZE},
                 {5, PREF_1UP_FONTSIZE}};
    for (const auto& c : cases) {
        // The case before left a new face and size behind. The reset must come before the mode is
        // set, or it would undo the mode as well.
        ResetPrefsToDefaults();
        PrefInt(PREF_N_UP_PAGES) = c.mode;
        PreferencesDialog dialog(&MainDialog());
        wxTEST_DIALOG(Press(dialog, "XRCID_SELECT_FONT"),
                      ExpectFontDialog("Courier", Face("DejaVu Sans Mono", 13)));
        EXPECT_EQ(PrefString(PREF_FONT_NAME), "DejaVu Sans Mono") << "mode " << c.mode;
        for (PrefIndex size : {PREF_1UP_FONTSIZE, PREF_2UP_FONTSIZE, PREF_4UP_FONTSIZE}) {
            // In mode 2 the size for four pages must be 13 and the other two must keep their
            // defaults. Mode 5 is no known layout and changes the size for one page.
            const long expected = size == c.changed ? 13 : prefTable.entries[size].def.intValue;
            EXPECT_EQ(PrefInt(size), expected) << "mode " << c.mode << ", entry " << size;
        }
        EXPECT_EQ(FontText(dialog), "DejaVu Sans Mono, Size:13");
    }
}

TEST_F(Preferences, TheStoredFaceSurvivesIntoTheFontDialog)
{
    PrefString(PREF_FONT_NAME) = "Nimbus Mono PS";
    PreferencesDialog dialog(&MainDialog());
    wxTEST_DIALOG(Press(dialog, "XRCID_SELECT_FONT"),
                  ExpectFontDialog("Nimbus Mono PS", wxFont(), wxID_CANCEL));
    EXPECT_EQ(PrefString(PREF_FONT_NAME), "Nimbus Mono PS");
}

TEST_F(Preferences, ACancelledFontDialogChangesNothing)
{
    PreferencesDialog dialog(&MainDialog());
    // Offers a usable font together with a cancel, so nothing but the answer can be the reason
    // that the settings stay.
    wxTEST_DIALOG(Press(dialog, "XRCID_SELECT_FONT"),
                  ExpectFontDialog("Courier", Face("DejaVu Sans Mono", 13), wxID_CANCEL));
    EXPECT_EQ(PrefString(PREF_FONT_NAME), "Courier");
    // Two pages per sheet is the default mode, so this is the entry an accepted font would have
    // changed.
    EXPECT_EQ(PrefInt(PREF_2UP_FONTSIZE), 8);
    EXPECT_EQ(FontText(dialog), "Courier, Size:8");
}

// An empty wxFont has no face name. The font dialog is accepted, the notice follows it, and both
// the face and the size must stay as they were.
TEST_F(Preferences, AFontWithoutAFaceIsRefused)
{
    PreferencesDialog dialog(&MainDialog());
    // (wxOK alone: the message box adds the information icon)
    wxTEST_DIALOG(Press(dialog, "XRCID_SELECT_FONT"),
                  ExpectFontDialog("Courier", wxFont()),
                  ExpectMessage("You must select a font", "Notice", wxOK | wxICON_INFORMATION));
    EXPECT_EQ(PrefString(PREF_FONT_NAME), "Courier");
    EXPECT_EQ(PrefInt(PREF_2UP_FONTSIZE), 8);
    EXPECT_EQ(FontText(dialog), "Courier, Size:8");
}

TEST_F(Preferences, TheUtf8BoxShowsTheStoredSettingAndCanBeChanged)
{
    for (bool stored : {true, false}) {
        PrefBool(PREF_UTF8_WANTED) = stored;
        PreferencesDialog dialog(&MainDialog());
        wxCheckBox* box = Control<wxCheckBox>(dialog, "XRCID_UTF8");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetValue(), stored);
        // Forces the update handlers to run, since one of them could disable the box. It must stay
        // usable for either stored value.
        dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_TRUE(box->IsEnabled()) << "stored " << stored;
    }
}
