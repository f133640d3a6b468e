#include "app/my_app.h"

#include <wx/checkbox.h>
#include <wx/cmndata.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include "app/app_globals.h"
#include "app/dnd_file.h"
#include "app/main_dialog_hooks.h"
#include "app/command_line_file.h"
#include "app/instance_link.h"
#include "app/message_parent.h"
#include "app/my_dialog.h"
#include "app/parented_log.h"
#include "app/required_controls.h"
#include "app/resource_location.h"
#include "platform/xrc_lookup.h"
#include "jobs/engine_inputs.h"
#include "jobs/print_setup.h"
#include "platform/window_stacking.h"
#include "print/engine_hooks.h"
#include "settings/pref_table.h"

// Before the toolkit loads any font.
MyApp::MyApp()
{
    InstallEngineInputs();
}

// Releasing the guard frees the instance name for the next start.
MyApp::~MyApp() = default;

namespace {

// The print engine's notices appear as a plain message box with OK only,
// over whatever window the user is looking at while the engine works.
void InstallNoticeBox()
{
    GetEngineHooks().notice = [](const wxString& message, const wxString& caption) {
        wxMessageDialog box(MessageParent(), message, caption, wxOK);
        box.ShowModal();
    };
}

// Loads main.xrc (from the working directory, else from beside the
// executable or from the installed data folder); the resource library
// reports a file it cannot read. A file without a control the program needs
// is refused here, before anything is written, with a message that names it.
bool LoadResources()
{
    wxXmlResource* resources = wxXmlResource::Get();
    resources->InitAllHandlers();
    const wxString path = MainXrcPath();
    if (!resources->Load(path))
        return false;
    const wxString missing = DescribeMissingControl(*resources, path);
    if (missing.empty())
        return true;
    wxMessageBox(missing, "Error", wxOK | wxICON_ERROR);
    return false;
}

// A radio box keeps the selection its resource gave it when the stored
// value names no item.
void SelectIfInRange(wxRadioBox* box, long item)
{
    if (box != nullptr && item >= 0 && item < long(box->GetCount()))
        box->SetSelection(int(item));
}

} // namespace

bool MyApp::OnInit()
{
    g_app = this;
    g_printData = nullptr;

    const wxString instanceName = wxString::Format("Vellor-%s", wxGetUserId());
    m_checker = std::make_unique<wxSingleInstanceChecker>(instanceName, wxString());
    m_handedOver = false;
    if (m_checker->IsAnotherRunning()) {
        if (HandOverToRunningWindow())
            return true;
        const wxString problem = InstanceSocketProblem();
        if (!problem.empty())
            wxLogError(problem);
        wxLogError("Another program instance is already running, aborting.");
        return false;
    }

    InstallParentedLog();
    InstallNoticeBox();
    InstallMainDialogHooks();
    ReadVersionNumbers();
    if (!LoadResources())
        return false;
    m_dialog = new MyDialog;
    m_dialog->SetAppName(GetAppName());
    InitConfig();
    if (!BuildMainDialog())
        return false;

    LoadConfig(m_dialog);
    ShowSettingsInDialog();
    m_dialog->SetDropTarget(new DnDFile);

    const PrinterChoiceSetup printers = m_dialog->SetUpPrinters();
    CreatePrintSetup(printers.initial);
    ListenForLaterStarts();
    TakeStartFile();
    return true;
}

int MyApp::OnRun()
{
    return m_handedOver ? 0 : wxApp::OnRun();
}

// The listening socket goes while the toolkit still runs.
int MyApp::OnExit()
{
    m_fileServer.reset();
    return wxApp::OnExit();
}

bool MyApp::HandOverToRunningWindow()
{
    m_handedOver = m_startFile.empty()
                       ? RaiseRunningWindow()
                       : HandFileToRunningWindow(CommandLineFilePath(m_startFile));
    return m_handedOver;
}

// A later start gives its file to this window, or brings it back. Where
// that cannot be, the user hears why once, here.
void MyApp::ListenForLaterStarts()
{
    m_fileServer = ListenForFiles([this](const wxString& path) { TakeHandedFile(path); },
                                  [this] { BringToUser(); });
    if (!m_fileServer) {
        const wxString problem = InstanceSocketProblem();
        if (!problem.empty())
            wxLogWarning(problem);
    }
}

// A file named on the command line is taken as if chosen in the file
// chooser, once the dialog is up: the same check and messages, the same
// remembered folder, Print and Preview enabled when it passes.
void MyApp::TakeStartFile()
{
    if (!m_startFile.empty())
        TakeFile(CommandLineFilePath(m_startFile));
}

void MyApp::TakeFile(const wxString& path)
{
    if (!m_dialog->TakeChosenFile(path))
        return;
    m_dialog->FindWindow(XRCID("XRCID_PRINT"))->Enable();
    m_dialog->FindWindow(XRCID("XRCID_PREVIEW"))->Enable();
}

// The user asked for this file from elsewhere (a terminal, a file
// manager): the window comes to the front before anything it says about
// the file.
void MyApp::TakeHandedFile(const wxString& path)
{
    if (BringToUser())
        TakeFile(path);
}

bool MyApp::BringToUser()
{
    if (m_dialog == nullptr || m_dialog->IsBeingDeleted())
        return false;
    if (m_dialog->IsIconized())
        m_dialog->Iconize(false);
    m_dialog->Raise();
    return true;
}

// Builds MAIN_DIALOG into the dialog object; the resource library reports
// its own errors. The dialog comes up with nothing to print, shown and as
// the top window.
bool MyApp::BuildMainDialog()
{
    if (!wxXmlResource::Get()->LoadDialog(m_dialog, nullptr, "MAIN_DIALOG"))
        return false;

    m_dialog->FindWindow(XRCID("XRCID_PRINT"))->Disable();
    m_dialog->FindWindow(XRCID("XRCID_PREVIEW"))->Disable();
    m_dialog->SetTitle(GetAppName());
    MakeMainWindow(*m_dialog);
    m_dialog->Show(true);
    SetTopWindow(m_dialog);
    return true;
}

// Settings into the controls, once; the optional controls only when the
// layout has them.
void MyApp::ShowSettingsInDialog()
{
    MyDialog* d = m_dialog;
    FindXrcControl<wxSpinCtrl>(d, "XRCID_N_TABS")->SetValue(PrefInt(PREF_TABS_SPACES));
    FindXrcControl<wxCheckBox>(d, "XRCID_LINE_NUMBERS")->SetValue(PrefBool(PREF_LINE_NO_WANTED));
    FindXrcControl<wxCheckBox>(d, "XRCID_BORDER")->SetValue(PrefBool(PREF_BORDER_WANTED));
    FindXrcControl<wxCheckBox>(d, "XRCID_HEADER")->SetValue(PrefBool(PREF_HEADER_WANTED));
    FindXrcControl<wxCheckBox>(d, "XRCID_FOOTER")->SetValue(PrefBool(PREF_FOOTER_WANTED));
    if (wxCheckBox* stops = FindXrcControl<wxCheckBox>(d, "XRCID_TAB_STOPS"))
        stops->SetValue(PrefBool(PREF_TABS_STOPS));
    SelectIfInRange(FindXrcControl<wxRadioBox>(d, "XRCID_RB_LAYOUT"), PrefInt(PREF_N_UP_PAGES));
    SelectIfInRange(FindXrcControl<wxRadioBox>(d, "XRCID_RB_LINE_WRAP"), PrefInt(PREF_LINE_WRAP));

    d->m_lastDir = PrefString(PREF_LAST_DIR_PATH);
    d->m_filterIndex = PrefInt(PREF_LAST_PAT_PATTERN);
    if (wxWindow* setup = d->FindWindow(XRCID("XRCID_SETUP")))
        setup->Disable();
}
