/*
 * Drives the main dialog with built events and real clicks, then checks the settings table, the
 * print data and the saved settings file. Setting a control from code raises no event, so a test
 * first sets the value and then sends the event a user's action would have raised. Handlers write
 * to the settings table in memory, and closing the dialog writes the table to the file. Each
 * sandbox is made before the program starts in it, and a restart within one sandbox needs
 * EndProgram before the next StartProgram.
 */
#include <gtest/gtest.h>

#include <array>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/cmndata.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include "app/app_globals.h"
#include "app/my_app.h"
#include "app/my_dialog.h"
#include "app/preferences_dialog.h"
#include "jobs/print_setup.h"
#include "print/engine_hooks.h"
#include "settings/pref_table.h"
#include "support/app/modal_expectations.h"
#include "support/app/program_sandbox.h"
#include "support/app/real_click.h"

namespace {

// Gives null both when no such control exists and when it is of another type, so a caller may
// assert on the result before using it.
template <class T>
T* Control(const char* name)
{
    return dynamic_cast<T*>(MainDialog().FindWindow(XRCID(name)));
}

// What a click on a control delivers to the dialog.
void Send(wxEventType type, const char* name)
{
    wxWindow* control = MainDialog().FindWindow(XRCID(name));
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    // Checkbox handlers can read the new state from the event, so it is copied from the control.
    // Other types go out without a value, and a handler must ask the control for the selection.
    if (type == wxEVT_CHECKBOX)
        event.SetInt(static_cast<wxCheckBox*>(control)->GetValue());
    // Command events that the control does not handle travel up to its parents, which is how the
    // dialog's handlers get this one.
    control->GetEventHandler()->ProcessEvent(event);
}

// The value goes into both the control and the event, so it does not matter which of them the
// handler reads.
void SendSpin(const char* name, int value)
{
    wxSpinCtrl* spin = Control<wxSpinCtrl>(name);
    spin->SetValue(value);
    wxSpinEvent event(wxEVT_SPINCTRL, spin->GetId());
    event.SetEventObject(spin);
    event.SetPosition(value);
    spin->GetEventHandler()->ProcessEvent(event);
}

// The condition tells when the click has had its effect. If it never does, the failure names the
// control and the test goes on.
void Click(const char* name, const std::function<bool()>& done)
{
    EXPECT_TRUE(ClickUntil(*MainDialog().FindWindow(XRCID(name)), done)) << name;
}

// Thirty rounds of 10 ms give the window system about 300 ms to carry out a move or raise, with
// events handled in between.
void WaitForWindow()
{
    for (int i = 0; i < 30; ++i) {
        wxYield();
        wxMilliSleep(10);
    }
}

// The current values of every setting, to show that a handler changed one.
std::vector<wxString> Snapshot()
{
    std::vector<wxString> values;
    // Writes all three value members of an entry whatever its type, so a change to the wrong
    // member shows too. Positions match PrefIndex, which lets callers index the result by setting.
    for (const PrefEntry& e : prefTable.entries)
        values.push_back(wxString::Format("%d/%ld/%s", e.cur.boolValue, e.cur.intValue,
                                          e.cur.stringValue));
    return values;
}

} // namespace

TEST(MainDialog, EachCheckboxStoresItsSettingAndNothingElse)
{
    // Each away from its default.
    const struct {
        const char* control;
        PrefIndex setting;
        bool value;
    } cases[] = {
        {"XRCID_LINE_NUMBERS", PREF_LINE_NO_WANTED, false},
        {"XRCID_BORDER", PREF_BORDER_WANTED, false},
        {"XRCID_HEADER", PREF_HEADER_WANTED, false},
        {"XRCID_FOOTER", PREF_FOOTER_WANTED, false},
        {"XRCID_TAB_STOPS", PREF_TABS_STOPS, true},
    };
    ProgramSandbox sandbox;
    ASSERT_TRUE(StartProgram());
    for (const auto& c : cases) {
        // Taken before the control changes, so that it holds the old values of all the other
        // settings.
        std::vector<wxString> expected = Snapshot();
        ASSERT_NE(Control<wxCheckBox>(c.control), nullptr) << c.control;
        Control<wxCheckBox>(c.control)->SetValue(c.value);
        Send(wxEVT_CHECKBOX, c.control);
        EXPECT_EQ(PrefBool(c.setting), c.value) << c.control;
        // Takes over just the entry under test from the new state. The whole lists then match only
        // if no other setting moved.
        expected[c.setting] = Snapshot()[c.setting];
        EXPECT_EQ(Snapshot(), expected) << c.control << " changed another setting";
    }
}

TEST(MainDialog, TabsAndLayoutAreStoredAsTheControlsDeliverThem)
{
    ProgramSandbox sandbox;
    ASSERT_TRUE(StartProgram());
    SendSpin("XRCID_N_TABS", 9);
    EXPECT_EQ(PrefInt(PREF_TABS_SPACES), 9);
    // Each layout differs from the one before it, so a handler that stored nothing would be
    // caught.
    for (int layout : {2, 0, 1}) {
        Control<wxRadioBox>("XRCID_RB_LAYOUT")->SetSelection(layout);
        Send(wxEVT_RADIOBOX, "XRCID_RB_LAYOUT");
        EXPECT_EQ(PrefInt(PREF_N_UP_PAGES), layout);
    }
}

TEST(MainDialog, ARealClickOnACheckboxChangesTheSettingAtOnce)
{
    const struct {
        const char* control;
        PrefIndex setting;
        const char* clickedLines;  // what the file would hold after the click
    } cases[] = {
        {"XRCID_BORDER", PREF_BORDER_WANTED, "[BORDER]\nWanted=0"},
        // beside the tab width
        {"XRCID_TAB_STOPS", PREF_TABS_STOPS, "Stops=1"},
    };
    for (const auto& c : cases) {
        // Each case gets its own sandbox and program, so the first click cannot influence the
        // second.
        ProgramSandbox sandbox;
        ASSERT_TRUE(StartProgram());
        // Away from where other tests on the same display put their windows.
        MainDialog().Move(760, 660);
        MainDialog().Raise();
        WaitForWindow();
        const bool before = PrefBool(c.setting);
        // Waits for the stored setting and not for the look of the control, because the setting is
        // what the handler changes. The old value is captured by copy for the comparison.
        Click(c.control, [&c, before] { return PrefBool(c.setting) != before; });
        EXPECT_EQ(Control<wxCheckBox>(c.control)->GetValue(), !before) << c.control;
        EXPECT_EQ(PrefBool(c.setting), !before) << c.control;
        EXPECT_EQ(sandbox.ReadFile("vellor.ini").find(c.clickedLines), std::string::npos)
            << c.control << ": nothing is written before the dialog closes";
        EndProgram();
    }
}

// Closing by the Close button and by the window's own close both write the
// position, the client size and every setting, and end the program; the
// next start shows the same options.
TEST(MainDialog, BothWaysOfClosingPersistTheOptions)
{
    // The lambdas capture nothing and so convert to plain function pointers.
    const struct {
        const char* name;
        void (*close)();
    } ways[] = {
        {"Close button (event)", [] { Send(wxEVT_BUTTON, "XRCID_CLOSE"); }},
        {"Close button (click)",
         [] { Click("XRCID_CLOSE", [] {
             // The pointer is tested for null before use. A dialog already marked for deletion
             // counts as closed as well, since it may be destroyed later.
             return TheApp().m_dialog == nullptr || TheApp().m_dialog->IsBeingDeleted();
         }); }},
        {"close box", [] { MainDialog().Close(); }},
    };
    for (const auto& way : ways) {
        ProgramSandbox sandbox;
        ASSERT_TRUE(StartProgram());
        MainDialog().Move(140, 160);
        // The move must have taken effect before closing, as the position is read back from the
        // saved file.
        WaitForWindow();
        Control<wxCheckBox>("XRCID_HEADER")->SetValue(false);
        Send(wxEVT_CHECKBOX, "XRCID_HEADER");
        SendSpin("XRCID_N_TABS", 3);
        Control<wxCheckBox>("XRCID_TAB_STOPS")->SetValue(true);
        Send(wxEVT_CHECKBOX, "XRCID_TAB_STOPS");
        Control<wxRadioBox>("XRCID_RB_LAYOUT")->SetSelection(2);
        Send(wxEVT_RADIOBOX, "XRCID_RB_LAYOUT");
        PrefInt(PREF_LINE_NO_DIGITS) = 6;   // as the preferences dialog would
        // Has to be read now, because the dialog is gone after the close.
        const wxSize client = MainDialog().GetClientSize();

        way.close();
        EXPECT_TRUE(ProgramWindowsGone()) << way.name << ": the program ends";
        EXPECT_EQ(g_printData, nullptr) << way.name;
        EXPECT_EQ(g_pageSetupData, nullptr) << way.name;
        const std::string ini = sandbox.ReadFile("vellor.ini");
        // The exact text expected at the end of the file. A client area of 500 by 300 would give
        // the last lines w=500 and h=300.
        const std::string frame = wxString::Format("[MainFrame]\nx=140\ny=160\nw=%d\nh=%d\n",
                                                   client.x, client.y).ToStdString();
        // the group the first save adds comes after the settings
        ASSERT_GT(ini.size(), frame.size()) << way.name;
        // The sizes are unsigned, so the assertion above keeps this subtraction from wrapping
        // round on a short file.
        EXPECT_EQ(ini.substr(ini.size() - frame.size()), frame) << way.name;
        // The first and last places found are the same only if the group was written once.
        EXPECT_EQ(ini.find("[MainFrame]"), ini.rfind("[MainFrame]")) << way.name;
        EXPECT_NE(ini.find("[HEADER]\nWanted=0\n"), std::string::npos) << way.name;
        EXPECT_NE(ini.find("[TABS]\nSpaces=3\nStops=1\n"), std::string::npos) << way.name;
        EXPECT_NE(ini.find("[N-UP]\nPages=2\n"), std::string::npos) << way.name;
        EXPECT_NE(ini.find("Digits=6\n"), std::string::npos) << way.name;

        // The sandbox stays while the program restarts, so the values checked next can come only
        // from the saved file.
        EndProgram();
        ASSERT_TRUE(StartProgram()) << way.name;
        EXPECT_FALSE(Control<wxCheckBox>("XRCID_HEADER")->GetValue()) << way.name;
        EXPECT_EQ(Control<wxSpinCtrl>("XRCID_N_TABS")->GetValue(), 3) << way.name;
        EXPECT_TRUE(Control<wxCheckBox>("XRCID_TAB_STOPS")->GetValue()) << way.name;
        EXPECT_EQ(Control<wxRadioBox>("XRCID_RB_LAYOUT")->GetSelection(), 2) << way.name;
        EXPECT_EQ(PrefInt(PREF_LINE_NO_DIGITS), 6) << way.name;
        EXPECT_EQ(MainDialog().GetPosition(), wxPoint(140, 160)) << way.name;
    }
}

TEST(MainDialog, PrintAndPreviewWithoutAFileSayOnlySo)
{
    ProgramSandbox sandbox;
    ASSERT_TRUE(StartProgram());
    for (const char* command : {"XRCID_PRINT", "XRCID_PREVIEW"}) {
        // The event goes straight to the handler, so a disabled button does not hold it back. One
        // box is expected, and a print dialog after it would fail the test.
        wxTEST_DIALOG(Send(wxEVT_BUTTON, command),
                      ExpectMessage("No file selected for printing", "Error",
                                    wxOK | wxICON_INFORMATION));
    }
}

// Layouts 7 and -1 lie outside the choices and fall back to one portrait page. Layout 1 stands
// before 0 and before -1, so portrait must be set again after landscape and cannot be left over.
TEST(MainDialog, TheLayoutModeGivesPagesPerSheetAndOrientation)
{
    const struct {
        long layout;
        int pages;
        wxPrintOrientation orientation;
    } cases[] = {
        {1, 2, wxLANDSCAPE}, {0, 1, wxPORTRAIT}, {2, 4, wxPORTRAIT}, {7, 1, wxPORTRAIT},
        {1, 2, wxLANDSCAPE}, {-1, 1, wxPORTRAIT},
    };
    ProgramSandbox sandbox;
    ASSERT_TRUE(StartProgram());
    for (const auto& c : cases) {
        PrefInt(PREF_N_UP_PAGES) = c.layout;
        // No case expects 0, so a call that left the count untouched would be noticed.
        int pages = 0;
        MainDialog().ApplyPageLayout(&pages);
        EXPECT_EQ(pages, c.pages) << "layout " << c.layout;
        EXPECT_EQ(g_printData->GetOrientation(), c.orientation) << "layout " << c.layout;
    }
}

// A booklet lays its pages out two to a landscape side whatever layout is
// stored, and the layout is no choice meanwhile.
TEST(MainDialog, ABookletTakesTwoPagesPerSheetAndTheLayoutWaits)
{
    ProgramSandbox sandbox;
    ASSERT_TRUE(StartProgram());
    wxWindow* layout = MainDialog().FindWindow(XRCID("XRCID_RB_LAYOUT"));
    // Both layouts are portrait and neither has two pages, so the booklet's effect shows. For
    // stored 2 the results are 2 pages landscape with the booklet, then 4 pages portrait without
    // it.
    for (const long stored : {0L, 2L}) {
        PrefInt(PREF_N_UP_PAGES) = stored;
        for (const bool booklet : {true, false}) {
            PrefBool(PREF_BOOKLET_WANTED) = booklet;
            int pages = 0;
            MainDialog().ApplyPageLayout(&pages);
            EXPECT_EQ(pages, booklet ? 2 : (stored == 0 ? 1 : 4)) << stored;
            EXPECT_EQ(g_printData->GetOrientation(),
                      booklet ? wxLANDSCAPE : wxPORTRAIT) << stored;
            // Runs the update handlers at once, where the program would otherwise wait for idle
            // time to enable or disable the layout box.
            MainDialog().UpdateWindowUI(wxUPDATE_UI_RECURSE);
            EXPECT_EQ(layout->IsEnabled(), !booklet) << stored;
            EXPECT_EQ(PrefInt(PREF_N_UP_PAGES), stored) << "the stored layout stays";
        }
    }
}

TEST(MainDialog, ChoosingAPrinterRemembersItAndPrintsOnIt)
{
    ProgramSandbox sandbox;
    ASSERT_TRUE(StartProgram());
    wxChoice* choice = Control<wxChoice>("XRCID_SEL_PRINTER");
    ASSERT_NE(choice, nullptr);
    // Two made-up names replace the real list, so the test does not depend on the printers of the
    // machine.
    choice->Clear();
    choice->Append(wxArrayString(2, std::array<wxString, 2>{"Keep", "Other"}.data()));
    // Starts from the printer not chosen, so that the change to "Other" can be seen.
    g_printData->SetPrinterName("Keep");
    choice->SetSelection(1);
    Send(wxEVT_CHOICE, "XRCID_SEL_PRINTER");
    EXPECT_EQ(MainDialog().m_printerName, "Other");
    EXPECT_EQ(PrefString(PREF_LAST_PRINTER_NAME), "Other");
    EXPECT_EQ(g_printData->GetPrinterName(), "Other");
}

TEST(MainDialog, PreferencesOpensTheModalPreferencesDialog)
{
    ProgramSandbox sandbox;
    ASSERT_TRUE(StartProgram());
    wxTEST_DIALOG(Send(wxEVT_BUTTON, "XRCID_PREFERENCES"),
                  wxExpectDismissableModal<PreferencesDialog>(wxID_CANCEL));
    // The one window left is the main dialog.
    EXPECT_EQ(wxTopLevelWindows.size(), 1u) << "and destroys it when it returns";
}

TEST(MainDialog, TheEnginesNoticesArePlainMessageBoxes)
{
    ProgramSandbox sandbox;
    ASSERT_TRUE(StartProgram());
    // The expected style is wxOK without an icon, unlike the error boxes of the dialog itself.
    wxTEST_DIALOG(EngineNotice("Cannot map file /tmp/x", "Notice"),
                  ExpectMessage("Cannot map file /tmp/x", "Notice", wxOK));
}
