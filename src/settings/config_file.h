// The settings' side of the configuration file (the file itself is the
// application's): its layout, the settings and the main dialog's place as
// stored, and a reader for printing from a terminal, which takes its
// settings from the file but never writes it.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxConfigBase;

// Readies `config` for this program's settings: a layout the program reads
// (one no newer than its own) is kept, and the settings table takes its
// version; anything else (no layout, one that does not read, a newer one)
// is replaced by the defaults of the current layout, written at once.
// True when it was replaced.
bool InitConfigLayout(wxConfigBase& config);

// Whether `config` holds a layout older than the program's; the settings
// table then takes that layout's version.
bool TakeOlderConfigLayout(wxConfigBase& config);

// Where the main dialog was, as stored: its position and client size, each
// value that is missing or does not read taking its default.
struct StoredWindowPlace {
    wxPoint position{50, 50};
    wxSize clientSize{350, 200};
};
StoredWindowPlace ReadWindowPlace(const wxConfigBase& config);
void WriteWindowPlace(wxConfigBase& config, const wxPoint& position, const wxSize& clientSize);

// Loads every setting from `config` by the rules of its type: a missing or
// malformed value takes the entry's default, quietly.
void ReadPrefs(const wxConfigBase& config);

// Writes every setting's current value into `config`.
void WritePrefs(wxConfigBase& config);

// Loads every setting from `fileName` as start-up does when the file's
// layout is accepted (an older layout is read as it is, without the
// question start-up asks). With no file, an unreadable one, or one whose
// layout is missing or newer, every setting takes its default. Nothing is
// written, whatever the file holds.
void LoadSettingsReadOnly(const wxString& fileName);
