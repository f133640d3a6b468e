#include "app/preferences_dialog.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/fontdlg.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "jobs/duplex_test_sheet.h"
#include "jobs/print_setup.h"
#include "jobs/table_page_settings.h"
#include "platform/xrc_lookup.h"
#include "settings/layout_entries.h"
#include "settings/pref_table.h"

wxBEGIN_EVENT_TABLE(PreferencesDialog, wxDialog)
    EVT_BUTTON(XRCID("XRCID_SELECT_FONT"), PreferencesDialog::OnSelectFont)
    EVT_CHECKBOX(XRCID("XRCID_BOOKLET"), PreferencesDialog::OnBooklet)
    EVT_CHOICE(XRCID("XRCID_SIGNATURE"), PreferencesDialog::OnSignature)
    EVT_CHECKBOX(XRCID("XRCID_MAN_DUPLEX"), PreferencesDialog::OnManDuplex)
    EVT_CHECKBOX(XRCID("XRCID_REVERSE_BACKS"), PreferencesDialog::OnReverseBacks)
    EVT_CHECKBOX(XRCID("XRCID_TURN_BACKS"), PreferencesDialog::OnTurnBacks)
    EVT_BUTTON(XRCID("XRCID_DUPLEX_TEST"), PreferencesDialog::OnDuplexTest)
    EVT_UPDATE_UI(XRCID("XRCID_SIGNATURE"), PreferencesDialog::OnUpdateSides)
    EVT_CHECKBOX(XRCID("XRCID_UTF8"), PreferencesDialog::OnUtf8)
    EVT_RADIOBOX(XRCID("XRCID_RB_LINE_WRAP"), PreferencesDialog::OnLineWrap)
    EVT_SPINCTRL(XRCID("XRCID_N_DIGITS"), PreferencesDialog::OnDigits)
    EVT_BUTTON(XRCID("XRCID_PREF_OK"), PreferencesDialog::OnPrefOk)
    EVT_BUTTON(XRCID("XRCID_PREF_CANCEL"), PreferencesDialog::OnPrefCancel)
wxEND_EVENT_TABLE()

PreferencesDialog::PreferencesDialog(wxWindow* parent)
{
    wxXmlResource::Get()->LoadDialog(this, parent, "PREFS_DIALOG");
    // The buttons carry ids of their own: without this, Escape would look
    // for a wxID_CANCEL button and find none. The close box ends the dialog
    // through the same button.
    SetEscapeId(XRCID("XRCID_PREF_CANCEL"));

    wxRadioBox* wrap = FindXrcControl<wxRadioBox>(this, "XRCID_RB_LINE_WRAP");
    const long mode = PrefInt(PREF_LINE_WRAP);
    if (mode >= 0 && mode < long(wrap->GetCount()))
        wrap->SetSelection(int(mode));

    // Without line numbers the width is kept but not shown.
    wxSpinCtrl* digits = FindXrcControl<wxSpinCtrl>(this, "XRCID_N_DIGITS");
    const bool wanted = PrefBool(PREF_LINE_NO_WANTED);
    digits->Enable(wanted);
    if (wanted)
        digits->SetValue(int(PrefInt(PREF_LINE_NO_DIGITS)));

    // A resource file of an older layout has the box disabled.
    if (wxCheckBox* utf8 = FindXrcControl<wxCheckBox>(this, "XRCID_UTF8")) {
        utf8->Enable();
        utf8->SetValue(PrefBool(PREF_UTF8_WANTED));
    }

    ShowSides();
    ShowCurrentFont(LayoutInEffect());
}

void PreferencesDialog::ShowSides()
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
    // A resource file of an older layout has the first two disabled and
    // none of the others.
    for (const auto& box : boxes) {
        if (wxCheckBox* control = FindXrcControl<wxCheckBox>(this, box.name)) {
            control->Enable();
            control->SetValue(PrefBool(box.setting));
        }
    }
    if (wxChoice* bundle = FindXrcControl<wxChoice>(this, "XRCID_SIGNATURE"))
        bundle->SetSelection(BoundedSignatureSheets(PrefInt(PREF_BOOKLET_SIGNATURE)));
}

int PreferencesDialog::GetFontSize(int mode)
{
    return int(PrefInt(LayoutEntriesOf(mode).fontSize));
}

void PreferencesDialog::SetFontSize(int mode, int size)
{
    PrefInt(LayoutEntriesOf(mode).fontSize) = size;
}

void PreferencesDialog::ShowCurrentFont(long mode)
{
    FindXrcControl<wxTextCtrl>(this, "XRCID_CURRENT_FONT")
        ->SetValue(wxString::Format("%s, Size:%d", PrefString(PREF_FONT_NAME),
                                    GetFontSize(int(mode))));
}

// The font dialog opens on the stored face (not its size); the size the
// user confirms becomes the size of the current layout mode only.
void PreferencesDialog::OnSelectFont(wxCommandEvent&)
{
    const long mode = LayoutInEffect();
    // Built in one go, so that a face that is not a family of its own (such
    // as "Courier") survives instead of falling back to another font.
    const wxFont initial(wxFontInfo().Family(wxFONTFAMILY_TELETYPE)
                             .FaceName(PrefString(PREF_FONT_NAME)));
    wxFontData data;
    data.SetInitialFont(initial);
    wxFontDialog dialog(this, data);
    if (dialog.ShowModal() != wxID_OK)
        return;

    const wxFont chosen = dialog.GetFontData().GetChosenFont();
    // A dialog that comes back without a usable font is treated as one
    // without a face.
    if (!chosen.IsOk() || chosen.GetFaceName().empty()) {
        wxMessageBox("You must select a font", "Notice", wxOK);
        return;
    }
    PrefString(PREF_FONT_NAME) = chosen.GetFaceName();
    SetFontSize(int(mode), chosen.GetPointSize());
    ShowCurrentFont(mode);
}

void PreferencesDialog::OnBooklet(wxCommandEvent& event)
{
    PrefBool(PREF_BOOKLET_WANTED) = event.IsChecked();
    // A booklet prints two pages to a side: the font shown is that mode's.
    ShowCurrentFont(LayoutInEffect());
}

void PreferencesDialog::OnSignature(wxCommandEvent& event)
{
    PrefInt(PREF_BOOKLET_SIGNATURE) = BoundedSignatureSheets(event.GetSelection());
}

void PreferencesDialog::OnManDuplex(wxCommandEvent& event)
{
    PrefBool(PREF_MAN_DUPLEX_WANTED) = event.IsChecked();
}

void PreferencesDialog::OnReverseBacks(wxCommandEvent& event)
{
    PrefBool(PREF_MAN_DUPLEX_REVERSE) = event.IsChecked();
}

void PreferencesDialog::OnTurnBacks(wxCommandEvent& event)
{
    PrefBool(PREF_MAN_DUPLEX_TURN) = event.IsChecked();
}

void PreferencesDialog::OnDuplexTest(wxCommandEvent&)
{
    if (g_printData != nullptr)
        PrintDuplexTestSheet(this, *g_printData, TableSidesChoice());
}

// The bundles of a booklet mean something only for a booklet.
void PreferencesDialog::OnUpdateSides(wxUpdateUIEvent& event)
{
    event.Enable(PrefBool(PREF_BOOKLET_WANTED));
}

void PreferencesDialog::OnUtf8(wxCommandEvent&)
{
    PrefBool(PREF_UTF8_WANTED) = FindXrcControl<wxCheckBox>(this, "XRCID_UTF8")->GetValue();
}

void PreferencesDialog::OnLineWrap(wxCommandEvent&)
{
    PrefInt(PREF_LINE_WRAP) = FindXrcControl<wxRadioBox>(this, "XRCID_RB_LINE_WRAP")->GetSelection();
}

void PreferencesDialog::OnDigits(wxSpinEvent&)
{
    PrefInt(PREF_LINE_NO_DIGITS) = FindXrcControl<wxSpinCtrl>(this, "XRCID_N_DIGITS")->GetValue();
}

void PreferencesDialog::OnPrefOk(wxCommandEvent&)
{
    EndModal(wxID_OK);
}

void PreferencesDialog::OnPrefCancel(wxCommandEvent&)
{
    EndModal(wxID_CANCEL);
}
