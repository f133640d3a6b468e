// The configuration file: the settings table and the main dialog's place,
// kept between runs in "<application name>.ini" in the current directory.
#include <memory>

#include <wx/filename.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/wfstream.h>

#include "app/my_app.h"
#include "app/my_dialog.h"
#include "settings/config_file.h"
#include "settings/pref_table.h"

namespace {

const long kDefaultX = 50;
const long kDefaultY = 50;
const long kDefaultW = 350;
const long kDefaultH = 200;

// The stored layout version, when the file has one that reads as an integer.
bool ReadLayoutVersion(wxConfigBase& config, long& version)
{
    return config.Read("/PrefVersion", &version);
}

void WriteValue(wxConfigBase& config, const PrefEntry& entry, const PrefValue& value)
{
    const wxString path = PrefPath(entry);
    switch (entry.type) {
    case PREF_BOOL: config.Write(path, value.boolValue); break;
    case PREF_INT: config.Write(path, value.intValue); break;
    case PREF_STRING: config.Write(path, value.stringValue); break;
    case PREF_REAL: config.Write(path, double(value.realValue)); break;
    }
}

// Missing or malformed values take the default; a real keeps its value
// when the key is missing.
void ReadValue(const wxConfigBase& config, PrefEntry& entry)
{
    const wxString path = PrefPath(entry);
    switch (entry.type) {
    case PREF_BOOL: config.Read(path, &entry.cur.boolValue, entry.def.boolValue); break;
    case PREF_INT: config.Read(path, &entry.cur.intValue, entry.def.intValue); break;
    case PREF_STRING: config.Read(path, &entry.cur.stringValue, entry.def.stringValue); break;
    case PREF_REAL: {
        double value = 0.0;
        if (config.Read(path, &value))
            entry.cur.realValue = float(value);
        break;
    }
    }
}

// Writes the defaults of a fresh file of the current layout.
void WriteDefaults(wxConfigBase& config)
{
    config.Write("/PrefVersion", long(PREF_LAYOUT_VERSION));
    for (const PrefEntry& entry : prefTable.entries)
        WriteValue(config, entry, entry.def);
    config.Flush();
}

} // namespace

void MyApp::InitConfig()
{
    const wxString fileName = GetAppName() + ".ini";
    // The previous object, if any, writes what it still holds before the
    // new one reads the file.
    delete wxConfigBase::Set(nullptr);
    m_config = new wxFileConfig(GetAppName(), wxString(), fileName, wxString(),
                                wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_RELATIVE_PATH, wxConvAuto());
    wxConfigBase::Set(m_config);

    long version = 0;
    if (ReadLayoutVersion(*m_config, version) && version <= PREF_LAYOUT_VERSION) {
        prefTable.version = int(version);
        return;
    }
    prefTable.version = PREF_LAYOUT_VERSION;
    m_config->DeleteAll();
    WriteDefaults(*m_config);
}

void MyApp::LoadConfig(MyDialog* dialog)
{
    m_config = dynamic_cast<wxFileConfig*>(wxConfigBase::Get(false));
    if (m_config == nullptr)
        InitConfig();

    long version = 0;
    if (ReadLayoutVersion(*m_config, version) && version < PREF_LAYOUT_VERSION) {
        prefTable.version = int(version);
        const int answer = wxMessageBox(
            "The configuration file version is incompatible\nwith the current application.\n"
            "OK to overwrite?",
            "Confirm", wxYES_NO);
        if (answer == wxYES) {
            m_config->DeleteAll();
            InitConfig();
        }
    }

    long x = kDefaultX, y = kDefaultY, w = kDefaultW, h = kDefaultH;
    m_config->Read("/MainFrame/x", &x, kDefaultX);
    m_config->Read("/MainFrame/y", &y, kDefaultY);
    // The stored client size is kept in the file but not applied: the
    // dialog keeps the size its layout gives it.
    m_config->Read("/MainFrame/w", &w, kDefaultW);
    m_config->Read("/MainFrame/h", &h, kDefaultH);
    dialog->Move(int(x), int(y));

    for (PrefEntry& entry : prefTable.entries)
        ReadValue(*m_config, entry);
}

void MyApp::SaveConfig()
{
    if (m_config == nullptr || m_dialog == nullptr)
        return;
    const wxPoint position = m_dialog->GetPosition();
    const wxSize client = m_dialog->GetClientSize();
    m_config->Write("/MainFrame/x", long(position.x));
    m_config->Write("/MainFrame/y", long(position.y));
    m_config->Write("/MainFrame/w", long(client.x));
    m_config->Write("/MainFrame/h", long(client.y));
    for (const PrefEntry& entry : prefTable.entries)
        WriteValue(*m_config, entry, entry.cur);
    m_config->Flush();
}

void LoadSettingsReadOnly(const wxString& fileName)
{
    ResetPrefsToDefaults();
    prefTable.version = PREF_LAYOUT_VERSION;
    // A missing or unreadable file means the defaults, quietly: this reader
    // tells nobody, and writes nothing back.
    wxLogNull quiet;
    if (!wxFileName::FileExists(fileName))
        return;
    wxFileInputStream in(fileName);
    if (!in.IsOk())
        return;
    // A configuration read from a stream has no file to write to.
    wxFileConfig config(in, wxConvAuto());
    long version = 0;
    if (!ReadLayoutVersion(config, version) || version > PREF_LAYOUT_VERSION)
        return;
    prefTable.version = int(version);
    for (PrefEntry& entry : prefTable.entries)
        ReadValue(config, entry);
}
