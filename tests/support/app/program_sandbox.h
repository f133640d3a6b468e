// Running the program inside a test process: each start gets its own home
// directory (where the single-instance lock lives) and its own working
// directory (main.xrc and vellor.ini), so that tests never share either.
#pragma once

#include <string>
#include <vector>

#include <wx/log.h>
#include <wx/string.h>

class MyDialog;
class wxDialog;

class ProgramSandbox {
public:
    // Makes the directories, points HOME at one and enters the other, and
    // puts the project's main.xrc there unless told not to.
    explicit ProgramSandbox(bool withMainXrc = true);
    // Ends the program if it is still running, returns to the former
    // working directory and HOME, and removes everything.
    ~ProgramSandbox();
    ProgramSandbox(const ProgramSandbox&) = delete;
    ProgramSandbox& operator=(const ProgramSandbox&) = delete;

    const wxString& Root() const { return m_root; }
    const wxString& Home() const { return m_home; }
    const wxString& WorkDir() const { return m_work; }
    // A path inside the working directory.
    wxString Path(const wxString& name) const;

    // Lets other users reach the working directory (its folders become
    // 0755), as a shared folder lets them; the home stays private.
    void OpenToOthers() const;

    void WriteFile(const wxString& name, const std::string& content) const;
    std::string ReadFile(const wxString& name) const;
    bool Exists(const wxString& name) const;

private:
    wxString m_root, m_home, m_work;
    wxString m_formerDir;
    std::string m_formerHome;
    bool m_hadHome = false;
};

class MyApp;
class wxFileDialog;
// The process's application object.
MyApp& TheApp();

// Runs MyApp::OnInit and gives its result.
bool StartProgram();
// The same, failing the test on any modal dialog it shows.
bool StartQuietly();
// Closes the main dialog (which saves the settings), checks that no window
// is left, and ends the program.
void CloseProgram();
// The main dialog of the running program.
MyDialog& MainDialog();
// A click on the main dialog's Select file button, as the button delivers it.
void ClickSelectFile();
// Lets the toolkit finish what a teardown left for its idle time (the
// dialog's deletion); true when no top-level window is left.
bool ProgramWindowsGone();
// Releases what a start left behind so that the program can start again
// in this process: the dialog, the lock, the configuration object, the
// loaded resources and the settings.
void EndProgram();

// Lets the GTK file chooser take `path` (it does so in its own time), for
// ten seconds at most; a chooser that never shows it fails the test.
void WaitForChooserPath(wxFileDialog& chooser, const wxString& path);

// Collects what is logged while it lives.
class LogCapture : public wxLog {
public:
    LogCapture();
    ~LogCapture() override;
    const std::vector<wxString>& Messages() const { return m_messages; }
    bool Contains(const wxString& part) const;

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& msg) override;

private:
    std::vector<wxString> m_messages;
    wxLog* m_former;
};

// The text of a control of a dialog, found by XRC name.
wxString ControlText(const wxDialog& dialog, const char* name);
