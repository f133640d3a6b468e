// The settings' side of the configuration file (the file itself is the
// application's: MyApp::InitConfig, LoadConfig, SaveConfig).
#pragma once

class wxConfigBase;

// Loads every setting from `config` by the rules of its type: a missing or
// malformed value takes the entry's default, quietly.
void ReadPrefs(const wxConfigBase& config);

// Writes every setting's current value into `config`.
void WritePrefs(wxConfigBase& config);
