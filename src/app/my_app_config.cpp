// The application's configuration file: "<application name>.ini" in the
// current directory, holding the settings table and the main dialog's place.
#include <wx/msgdlg.h>

#include "app/my_app.h"
#include "app/my_dialog.h"
#include "settings/config_file.h"
#include "settings/ini_config.h"

void MyApp::InitConfig()
{
    const wxString fileName = GetAppName() + ".ini";
    // The previous object, if any, writes what it still holds before the
    // new one reads the file.
    delete wxConfigBase::Set(nullptr);
    m_config = new IniConfig(fileName);
    wxConfigBase::Set(m_config);
    InitConfigLayout(*m_config);
}

void MyApp::LoadConfig(MyDialog* dialog)
{
    m_config = dynamic_cast<wxFileConfig*>(wxConfigBase::Get(false));
    if (m_config == nullptr)
        InitConfig();

    if (TakeOlderConfigLayout(*m_config)) {
        const int answer = wxMessageBox(
            "The configuration file version is incompatible\nwith the current application.\n"
            "OK to overwrite?",
            "Confirm", wxYES_NO);
        if (answer == wxYES) {
            m_config->DeleteAll();
            InitConfig();
        }
    }

    // The stored client size is kept in the file but not applied: the
    // dialog keeps the size its layout gives it.
    dialog->Move(ReadWindowPlace(*m_config).position);
    ReadPrefs(*m_config);
}

void MyApp::SaveConfig()
{
    if (m_config == nullptr || m_dialog == nullptr)
        return;
    WriteWindowPlace(*m_config, m_dialog->GetPosition(), m_dialog->GetClientSize());
    WritePrefs(*m_config);
    m_config->Flush();
}
