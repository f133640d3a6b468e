#include "app/my_dialog.h"

#include <wx/checkbox.h>
#include <wx/cmndata.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>
#include <wx/xrc/xmlres.h>

#include "app/app_globals.h"
#include "app/my_app.h"
#include "app/preferences_dialog.h"
#include "jobs/print_setup.h"
#include "platform/xrc_lookup.h"
#include "settings/pref_table.h"

// The identifiers come from the resource library's name table, which gives
// the controls of these names the same identifiers when MAIN_DIALOG is built.
wxBEGIN_EVENT_TABLE(MyDialog, wxDialog)
    EVT_BUTTON(XRCID("XRCID_SELECT_FILE"), MyDialog::OnSelectFile)
    EVT_BUTTON(XRCID("XRCID_PRINT"), MyDialog::OnPrint)
    EVT_BUTTON(XRCID("XRCID_SETUP"), MyDialog::OnPageSetup)
    EVT_BUTTON(XRCID("XRCID_PREVIEW"), MyDialog::OnPreview)
    EVT_BUTTON(XRCID("XRCID_PREFERENCES"), MyDialog::OnPreferences)
    EVT_BUTTON(XRCID("XRCID_ABOUT"), MyDialog::OnAbout)
    EVT_BUTTON(XRCID("XRCID_CLOSE"), MyDialog::OnCloseButton)
    EVT_CLOSE(MyDialog::OnClose)
    EVT_RADIOBOX(XRCID("XRCID_RB_LAYOUT"), MyDialog::OnLayout)
    EVT_UPDATE_UI(XRCID("XRCID_RB_LAYOUT"), MyDialog::OnUpdateLayout)
    EVT_CHECKBOX(XRCID("XRCID_LINE_NUMBERS"), MyDialog::OnLineNumbers)
    EVT_CHECKBOX(XRCID("XRCID_BORDER"), MyDialog::OnBorder)
    EVT_CHECKBOX(XRCID("XRCID_HEADER"), MyDialog::OnHeader)
    EVT_CHECKBOX(XRCID("XRCID_FOOTER"), MyDialog::OnFooter)
    EVT_SPINCTRL(XRCID("XRCID_N_TABS"), MyDialog::OnTabs)
    EVT_CHECKBOX(XRCID("XRCID_TAB_STOPS"), MyDialog::OnTabStops)
    EVT_CHOICE(XRCID("XRCID_SEL_PRINTER"), MyDialog::OnSelectPrinter)
wxEND_EVENT_TABLE()

// The window itself is built later from MAIN_DIALOG. The dialog keeps the
// system's default icon: the program has no icon of its own for it.
MyDialog::MyDialog() = default;

// Saves nothing; the application stops pointing at a dialog that is gone.
MyDialog::~MyDialog()
{
    if (g_app != nullptr && g_app->m_dialog == this)
        g_app->m_dialog = nullptr;
}

namespace {

bool CheckboxValue(const wxWindow* dialog, const char* name)
{
    return FindXrcControl<wxCheckBox>(dialog, name)->GetValue();
}

} // namespace

void MyDialog::OnLayout(wxCommandEvent&)
{
    PrefInt(PREF_N_UP_PAGES) = FindXrcControl<wxRadioBox>(this, "XRCID_RB_LAYOUT")->GetSelection();
}

void MyDialog::OnUpdateLayout(wxUpdateUIEvent& event)
{
    event.Enable(!PrefBool(PREF_BOOKLET_WANTED));
}

void MyDialog::OnLineNumbers(wxCommandEvent&)
{
    PrefBool(PREF_LINE_NO_WANTED) = CheckboxValue(this, "XRCID_LINE_NUMBERS");
}

void MyDialog::OnBorder(wxCommandEvent&)
{
    PrefBool(PREF_BORDER_WANTED) = CheckboxValue(this, "XRCID_BORDER");
}

void MyDialog::OnHeader(wxCommandEvent&)
{
    PrefBool(PREF_HEADER_WANTED) = CheckboxValue(this, "XRCID_HEADER");
}

void MyDialog::OnFooter(wxCommandEvent&)
{
    PrefBool(PREF_FOOTER_WANTED) = CheckboxValue(this, "XRCID_FOOTER");
}

void MyDialog::OnTabs(wxSpinEvent&)
{
    PrefInt(PREF_TABS_SPACES) = FindXrcControl<wxSpinCtrl>(this, "XRCID_N_TABS")->GetValue();
}

void MyDialog::OnTabStops(wxCommandEvent&)
{
    PrefBool(PREF_TABS_STOPS) = CheckboxValue(this, "XRCID_TAB_STOPS");
}

void MyDialog::OnPreferences(wxCommandEvent&)
{
    PreferencesDialog dialog(this);
    dialog.ShowModal();
}

// The print-setup objects end with the dialog; the position, the client
// size and every setting go to the configuration file.
void MyDialog::TearDown()
{
    ReleasePrintSetup();
    g_app->SaveConfig();
    Destroy();
}

void MyDialog::OnCloseButton(wxCommandEvent&)
{
    TearDown();
}

// Never vetoed: closing the window always ends the program.
void MyDialog::OnClose(wxCloseEvent&)
{
    TearDown();
}
