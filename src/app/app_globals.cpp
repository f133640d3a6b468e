/*
 * Holds the program-wide application pointer and version numbers, and gathers what a printout
 * needs into one ProgramInputs value. ReadVersionNumbers has to run before CurrentProgramInputs,
 * or that value carries zeros for the version.
 */
#include "app/app_globals.h"

#include <wx/app.h>
#include <wx/cmndata.h>

#include "app/my_app.h"
#include "app/my_dialog.h"
#include "jobs/print_setup.h"
#include "platform/version_info.h"

MyApp* g_app = nullptr;
int g_versionMajor = 0;
int g_versionMinor = 0;
int g_versionBuild = 0;

wxString MainDialogAppName()
{
    if (g_app != nullptr && g_app->m_dialog != nullptr)
        return g_app->m_dialog->m_appName;
    // A run from a terminal may have only the console application object.
    const wxAppConsole* app = wxAppConsole::GetInstance();
    return app != nullptr ? app->GetAppName() : wxString();
}

ProgramInputs CurrentProgramInputs()
{
    ProgramInputs inputs;
    // Without page setup data the margins keep what ProgramInputs starts with.
    if (g_pageSetupData != nullptr) {
        inputs.marginTopLeft = g_pageSetupData->GetMarginTopLeft();
        inputs.marginBottomRight = g_pageSetupData->GetMarginBottomRight();
    }
    inputs.appName = MainDialogAppName();
    inputs.versionMajor = g_versionMajor;
    inputs.versionMinor = g_versionMinor;
    inputs.versionBuild = g_versionBuild;
    return inputs;
}

void ReadVersionNumbers()
{
    VersionInfo info;
    wxString self;
    info.Open(self);
    // The three globals are written together and copied by value later, so a ProgramInputs made
    // earlier keeps the old numbers.
    g_versionMajor = info.Major();
    g_versionMinor = info.Minor();
    g_versionBuild = info.Build();
}
