// The configuration file: the settings table and the main dialog's place,
// kept between runs in "<application name>.ini" in the current directory.
#include <cmath>
#include <cstdint>
#include <limits>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include "app/my_app.h"
#include "app/my_dialog.h"
#include "settings/config_file.h"
#include "settings/ini_config.h"
#include "settings/pref_table.h"

namespace {

const long kDefaultX = 50;
const long kDefaultY = 50;
const long kDefaultW = 350;
const long kDefaultH = 200;

// A stored integer: the key's text without trailing blanks, as a decimal
// number that fits in 32 bits. Anything else counts as missing.
bool ReadInt32(const wxConfigBase& config, const wxString& path, long& value)
{
    long read = 0;
    if (!config.Read(path, &read) || read < INT32_MIN || read > INT32_MAX)
        return false;
    value = read;
    return true;
}

// A stored boolean: any integer, true when it is not 0.
bool ReadBool(const wxConfigBase& config, const wxString& path, bool& value)
{
    long read = 0;
    if (!config.Read(path, &read))
        return false;
    value = read != 0;
    return true;
}

// The stored layout version, when the file has one that reads as an integer.
bool ReadLayoutVersion(wxConfigBase& config, long& version)
{
    // What a hand-edited file holds is no news for a message box.
    wxLogNull quiet;
    return ReadInt32(config, "/PrefVersion", version);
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
    case PREF_BOOL:
        if (!ReadBool(config, path, entry.cur.boolValue))
            entry.cur.boolValue = entry.def.boolValue;
        break;
    case PREF_INT:
        if (!ReadInt32(config, path, entry.cur.intValue))
            entry.cur.intValue = entry.def.intValue;
        break;
    case PREF_STRING: config.Read(path, &entry.cur.stringValue, entry.def.stringValue); break;
    case PREF_REAL: {
        // A number beyond the single-precision range does not narrow.
        double value = 0.0;
        if (config.Read(path, &value) && std::isfinite(value)
            && std::fabs(value) <= std::numeric_limits<float>::max())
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

void ReadPrefs(const wxConfigBase& config)
{
    // What a hand-edited file holds is no news for a message box: a value
    // that does not read takes its default, quietly.
    wxLogNull quiet;
    for (PrefEntry& entry : prefTable.entries)
        ReadValue(config, entry);
}

void WritePrefs(wxConfigBase& config)
{
    for (const PrefEntry& entry : prefTable.entries)
        WriteValue(config, entry, entry.cur);
}

void MyApp::InitConfig()
{
    const wxString fileName = GetAppName() + ".ini";
    // The previous object, if any, writes what it still holds before the
    // new one reads the file.
    delete wxConfigBase::Set(nullptr);
    m_config = new IniConfig(fileName);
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

    wxLogNull quiet;  // as for the settings
    long x = kDefaultX, y = kDefaultY, w = kDefaultW, h = kDefaultH;
    ReadInt32(*m_config, "/MainFrame/x", x);
    ReadInt32(*m_config, "/MainFrame/y", y);
    // The stored client size is kept in the file but not applied: the
    // dialog keeps the size its layout gives it.
    ReadInt32(*m_config, "/MainFrame/w", w);
    ReadInt32(*m_config, "/MainFrame/h", h);
    dialog->Move(int(x), int(y));
    ReadPrefs(*m_config);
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
    WritePrefs(*m_config);
    m_config->Flush();
}

void LoadSettingsReadOnly(const wxString& fileName)
{
    ResetPrefsToDefaults();
    prefTable.version = PREF_LAYOUT_VERSION;
    // A missing or unreadable file means the defaults, quietly: this reader
    // writes nothing back. Only a file read in part is told of.
    if (!wxFileName::FileExists(fileName))
        return;
    // Read by the same reader as at start-up; only reading, which leaves
    // the file as it is.
    IniConfig config(fileName, IniConfig::READ_ONLY);
    long version = 0;
    if (!ReadLayoutVersion(config, version) || version > PREF_LAYOUT_VERSION)
        return;
    prefTable.version = int(version);
    ReadPrefs(config);
}
