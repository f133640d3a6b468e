// Program-wide objects that live from the end of start-up to the teardown
// of the main dialog, and the version numbers read at start-up.
#pragma once

#include <wx/string.h>

class MyApp;
class wxPrintData;
class wxPageSetupDialogData;

extern MyApp* g_app;                            // set first thing in OnInit
extern wxPrintData* g_printData;                // printer settings of every command
extern wxPageSetupDialogData* g_pageSetupData;  // margins the page geometry reads
extern int g_versionMajor;                      // 0 until start-up reads them
extern int g_versionMinor;
extern int g_versionBuild;

// The application name the main dialog holds (m_appName), or an empty
// string while there is no application or main dialog (tests of the engine).
wxString MainDialogAppName();
