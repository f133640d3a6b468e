// The application object: start-up, configuration file and shutdown.
#pragma once

#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/snglinst.h>

#include "platform/instance_server.h"

class wxFileConfig;
class MyDialog;

class MyApp : public wxApp {
public:
    MyApp();
    ~MyApp() override;

    // Start-up: true when the main dialog is up, or when the window
    // already open took the command line's file or was brought back (the
    // run then ends at once, with status 0); false to end at once.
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
    std::unique_ptr<InstanceServer> m_fileServer;   // hears later starts

private:
    bool BuildMainDialog();
    void ShowSettingsInDialog();
    void TakeStartFile();
    // Takes `path` as if chosen in the file chooser.
    void TakeFile(const wxString& path);
    // A file from a later start: taken, and the window brought to the user.
    void TakeHandedFile(const wxString& path);
    // The window in front, out of its icon; false once it is going.
    bool BringToUser();
    void ListenForLaterStarts();
    // With another instance running: true when its window took the
    // command line's file, or was asked to come back when there is none.
    bool HandOverToRunningWindow();

    bool m_handedOver = false;   // the running window answered this start

    std::string m_startFile;
};
