// The settings' side of the configuration file (the file itself is the
// application's: MyApp::InitConfig, LoadConfig, SaveConfig), and a reader
// for printing from a terminal, which takes its settings from the file but
// never writes it.
#pragma once

#include <wx/string.h>

class wxConfigBase;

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
