// The configuration file: the settings table and the main dialog's place,
// kept between runs in "<application name>.ini" in the current directory.
#include <cmath>
#include <cstdint>
#include <limits>

#include <wx/filename.h>
#include <wx/log.h>

#include "settings/config_file.h"
#include "settings/ini_config.h"
#include "settings/pref_table.h"

namespace {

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
bool ReadLayoutVersion(const wxConfigBase& config, long& version)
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

bool InitConfigLayout(wxConfigBase& config)
{
    long version = 0;
    if (ReadLayoutVersion(config, version) && version <= PREF_LAYOUT_VERSION) {
        prefTable.version = int(version);
        return false;
    }
    prefTable.version = PREF_LAYOUT_VERSION;
    config.DeleteAll();
    WriteDefaults(config);
    return true;
}

bool TakeOlderConfigLayout(wxConfigBase& config)
{
    long version = 0;
    if (!ReadLayoutVersion(config, version) || version >= PREF_LAYOUT_VERSION)
        return false;
    prefTable.version = int(version);
    return true;
}

StoredWindowPlace ReadWindowPlace(const wxConfigBase& config)
{
    wxLogNull quiet;  // as for the settings
    StoredWindowPlace place;
    long x = place.position.x, y = place.position.y;
    long w = place.clientSize.x, h = place.clientSize.y;
    ReadInt32(config, "/MainFrame/x", x);
    ReadInt32(config, "/MainFrame/y", y);
    ReadInt32(config, "/MainFrame/w", w);
    ReadInt32(config, "/MainFrame/h", h);
    place.position = wxPoint(int(x), int(y));
    place.clientSize = wxSize(int(w), int(h));
    return place;
}

void WriteWindowPlace(wxConfigBase& config, const wxPoint& position, const wxSize& clientSize)
{
    config.Write("/MainFrame/x", long(position.x));
    config.Write("/MainFrame/y", long(position.y));
    config.Write("/MainFrame/w", long(clientSize.x));
    config.Write("/MainFrame/h", long(clientSize.y));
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
