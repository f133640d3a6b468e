// The application object and the version numbers read at start-up, and
// what a printout takes from them.
#pragma once

#include <wx/string.h>

#include "print/page_settings.h"

class MyApp;

extern MyApp* g_app;                            // set first thing in OnInit
extern int g_versionMajor;                      // 0 until start-up reads them
extern int g_versionMinor;
extern int g_versionBuild;

// The application name the print line shows: the one the main dialog
// holds (m_appName); without a main dialog (printing from a terminal, tests
// of the engine) the application object's, which is the same name; empty
// without either.
wxString MainDialogAppName();

// What a printout made now takes from the program: the page setup's
// margins (none before start-up made them), the print line's name and the
// version numbers.
ProgramInputs CurrentProgramInputs();

// Reads the program's own version into g_versionMajor, g_versionMinor and
// g_versionBuild; on failure every number is 0.
void ReadVersionNumbers();
