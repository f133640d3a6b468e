// The application object: start-up, configuration file and shutdown.
#pragma once

#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/ipc.h>
#include <wx/snglinst.h>

class wxFileConfig;
class MyDialog;

class MyApp : public wxApp {
public:
    MyApp();
    ~MyApp() override;

    // Start-up: true when the main dialog is up, or when the file of the
    // command line went to the window already open (the run then ends at
    // once, with status 0); false to end at once.
    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;

    // The configuration file (the application name with ".ini", in the
    // current directory). InitConfig opens it and rebuilds it from the
    // defaults when its layout is missing, unreadable or too new;
    // LoadConfig asks before replacing an older layout, places the dialog
    // and loads every setting; SaveConfig writes the dialog's position and
    // client size and every setting.
    void InitConfig();
    void LoadConfig(MyDialog* dialog);
    void SaveConfig();

    // The file the command line names, as given there; taken at the end
    // of start-up. Empty: none.
    void SetStartFile(const std::string& file) { m_startFile = file; }

    wxFileConfig* m_config = nullptr;   // installed as the global config; the toolkit deletes it
    MyDialog* m_dialog = nullptr;       // a window: destroyed through the toolkit
    std::unique_ptr<wxSingleInstanceChecker> m_checker;   // the per-user lock
    std::unique_ptr<wxServer> m_fileServer;   // takes the files of later starts

private:
    bool BuildMainDialog();
    void ShowSettingsInDialog();
    void TakeStartFile();
    // Takes `path` as if chosen in the file chooser.
    void TakeFile(const wxString& path);
    // A file from a later start: taken, and the window brought to the user.
    void TakeHandedFile(const wxString& path);
    // With another instance running: true when the command line's file
    // went to its window.
    bool HandStartFileOver();

    bool m_handedOver = false;   // this start gave its file to the running window

    std::string m_startFile;
};
