/*
 * Lets MyApp start and end many times in one process. ProgramSandbox moves the process into a
 * temporary HOME and working directory, StartProgram calls OnInit directly, and EndProgram undoes
 * by hand the global state a start leaves. HOME and the working directory belong to the whole
 * process, so sandboxes that overlap must end in reverse order. These helpers enter no main loop:
 * pending work gets its turn when WaitForChooserPath yields or ProcessIdle is called.
 */
#include "support/app/program_sandbox.h"

#include "support/app/dialog_controls.h"
#include "support/app/modal_expectations.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <wx/cmndata.h>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/ipc.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/window.h>
#include <wx/xrc/xmlres.h>

#include "app/app_globals.h"
#include "app/my_app.h"
#include "app/my_dialog.h"
#include "jobs/print_setup.h"
#include "settings/pref_table.h"

ProgramSandbox::ProgramSandbox(bool withMainXrc)
{
    char pattern[] = "/tmp/vellor-app-XXXXXX";
    const char* made = mkdtemp(pattern);
    EXPECT_NE(made, nullptr);
    m_root = made;
    m_home = m_root + "/home";
    m_work = m_root + "/work";
    wxMkdir(m_home);
    wxMkdir(m_work);

    // Copied before setenv, which may invalidate the pointer from getenv. The flag tells an unset
    // HOME from an empty one, so the destructor can unset it again.
    if (const char* home = getenv("HOME")) {
        m_hadHome = true;
        m_formerHome = home;
    }
    setenv("HOME", m_home.fn_str(), 1);
    m_formerDir = wxGetCwd();
    wxSetWorkingDirectory(m_work);
    if (withMainXrc)
        wxCopyFile(VELLOR_SOURCE_DIR "/resources/main.xrc", Path("main.xrc"));
}

ProgramSandbox::~ProgramSandbox()
{
    // The program ends while its own HOME and directory are still in place, and the process leaves
    // the directory before it is removed.
    EndProgram();
    wxSetWorkingDirectory(m_formerDir);
    if (m_hadHome)
        setenv("HOME", m_formerHome.c_str(), 1);
    else
        unsetenv("HOME");
    wxFileName::Rmdir(m_root, wxPATH_RMDIR_RECURSIVE);
}

wxString ProgramSandbox::Path(const wxString& name) const
{
    return m_work + "/" + name;
}

void ProgramSandbox::OpenToOthers() const
{
    // mkdtemp makes the root 0700, and others need search permission on it to reach the folder
    // below.
    EXPECT_EQ(chmod(m_root.fn_str(), 0755), 0);
    EXPECT_EQ(chmod(m_work.fn_str(), 0755), 0);
}

void ProgramSandbox::WriteFile(const wxString& name, const std::string& content) const
{
    std::ofstream out(std::string(Path(name).fn_str()), std::ios::binary);
    out << content;
}

std::string ProgramSandbox::ReadFile(const wxString& name) const
{
    // A file that cannot be opened reads as an empty string; Exists tells the two apart.
    std::ifstream in(std::string(Path(name).fn_str()), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool ProgramSandbox::Exists(const wxString& name) const
{
    return wxFileName::Exists(Path(name));
}

MyApp& TheApp()
{
    return *static_cast<MyApp*>(wxTheApp);
}

bool StartProgram()
{
    return TheApp().OnInit();
}

bool StartQuietly()
{
    ExpectNoModal none;
    const bool started = StartProgram();
    none.CheckUnmetExpectations();
    return started;
}

void CloseProgram()
{
    MainDialog().Close();
    // Checked before EndProgram, which destroys leftover windows itself and would hide one that
    // failed to close.
    EXPECT_TRUE(ProgramWindowsGone());
    EndProgram();
}

MyDialog& MainDialog()
{
    return *TheApp().m_dialog;
}

void ClickSelectFile()
{
    Press(MainDialog(), "XRCID_SELECT_FILE");
}

void WaitForChooserPath(wxFileDialog& chooser, const wxString& path)
{
    for (int i = 0; i < 2000 && chooser.GetPath() != path; ++i) {
        wxYield();
        wxMilliSleep(5);
    }
    EXPECT_EQ(chooser.GetPath(), path) << "the file chooser did not take the name";
}

bool ProgramWindowsGone()
{
    wxTheApp->ProcessIdle();
    return wxTopLevelWindows.empty();
}

void EndProgram()
{
    MyApp& app = TheApp();
    if (!wxTopLevelWindows.empty()) {
        // A window the test left open: destroy it without the teardown,
        // which would write the configuration.
        for (wxWindow* window : wxTopLevelWindows)
            window->Destroy();
        // Destroy queues a top-level window for deletion at idle time, so the list is emptied here
        // and not during the loop.
        wxTheApp->ProcessIdle();
    }
    // An object never built into a window (start-up ended early) is no
    // top-level window yet.
    delete app.m_dialog;
    app.m_fileServer.reset();
    app.m_checker.reset();
    // Set returns the former global object; when there is none, deleting null does nothing.
    delete wxConfigBase::Set(nullptr);
    app.m_config = nullptr;
    wxXmlResource::Get()->Unload("main.xrc");
    ReleasePrintSetup();
    ResetPrefsToDefaults();
    prefTable.version = PREF_LAYOUT_VERSION;
}

// SetActiveTarget returns the target it replaces, kept so that the destructor can put it back.
LogCapture::LogCapture() : m_former(wxLog::SetActiveTarget(this)) {}

LogCapture::~LogCapture()
{
    wxLog::SetActiveTarget(m_former);
}

bool LogCapture::Contains(const wxString& part) const
{
    for (const wxString& message : m_messages)
        if (message.Contains(part))
            return true;
    return false;
}

void LogCapture::DoLogTextAtLevel(wxLogLevel, const wxString& msg)
{
    m_messages.push_back(msg);
}

wxString ControlText(const wxDialog& dialog, const char* name)
{
    // The cast gives null both for an unknown name and for a control that is not a text control.
    const wxTextCtrl* text = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(XRCID(name)));
    return text != nullptr ? text->GetValue() : wxString("<no such control>");
}
