// The application object: start-up, configuration file and shutdown.
#pragma once

#include <wx/app.h>

class wxFileConfig;
class wxSingleInstanceChecker;
class MyDialog;

class MyApp : public wxApp {
public:
    MyApp();
    ~MyApp() override;

    bool OnInit() override;

    wxFileConfig* m_config = nullptr;
    MyDialog* m_dialog = nullptr;
    wxSingleInstanceChecker* m_checker = nullptr;
    wxString m_defaultPrinter;
};
