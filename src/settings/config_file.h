// The configuration file, read without the application object: printing
// from a terminal takes its settings from the file but never writes it.
#pragma once

#include <wx/string.h>

// Loads every setting from `fileName` as start-up does when the file's
// layout is accepted (an older layout is read as it is, without the
// question start-up asks). With no file, an unreadable one, or one whose
// layout is missing or newer, every setting takes its default. Nothing is
// written, whatever the file holds.
void LoadSettingsReadOnly(const wxString& fileName);
