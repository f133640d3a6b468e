// What the program gives the print engine once it is up: the page setup's
// margins, the print line's name and version, and the main dialog's
// progress line as the engine's progress.
#include <gtest/gtest.h>

#include <wx/cmndata.h>
#include <wx/window.h>
#include <wx/xrc/xmlres.h>

#include "app/app_globals.h"
#include "app/my_app.h"
#include "app/my_dialog.h"
#include "jobs/print_setup.h"
#include "print/engine_hooks.h"
#include "support/app/program_sandbox.h"

namespace {

TEST(ProgramInputs, APrintoutTakesTheMarginsNameAndVersionOfTheRunningProgram)
{
    ProgramSandbox sandbox;
    ASSERT_TRUE(StartProgram());
    ASSERT_NE(g_pageSetupData, nullptr);
    g_pageSetupData->SetMarginTopLeft(wxPoint(12, 34));
    g_pageSetupData->SetMarginBottomRight(wxPoint(56, 7));
    TheApp().m_dialog->SetAppName("renamed");

    const ProgramInputs inputs = CurrentProgramInputs();
    EXPECT_EQ(inputs.marginTopLeft, wxPoint(12, 34));
    EXPECT_EQ(inputs.marginBottomRight, wxPoint(56, 7));
    EXPECT_EQ(inputs.appName, "renamed");
    EXPECT_EQ(inputs.versionMajor, 0);
    EXPECT_EQ(inputs.versionMinor, 5);
    EXPECT_EQ(inputs.versionBuild, 890);
}

TEST(ProgramInputs, TheEnginesProgressShowsInTheMainDialog)
{
    ProgramSandbox sandbox;
    ASSERT_TRUE(StartProgram());
    wxWindow* line = TheApp().m_dialog->FindWindow(XRCID("XRCID_PROCESSING"));
    ASSERT_NE(line, nullptr);
    EngineProgress("Preparing Page: 7");
    EXPECT_EQ(line->GetLabel(), "Preparing Page: 7");
    EngineProgress(wxString());
    EXPECT_EQ(line->GetLabel(), "");
}

} // namespace
