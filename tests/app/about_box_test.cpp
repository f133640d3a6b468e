/*
 * Each test starts the program in a sandbox, presses the main dialog's About button and expects
 * one message box whose text and title carry the application name.
 */
#include <gtest/gtest.h>

#include <wx/xrc/xmlres.h>

#include "app/my_app.h"
#include "app/my_dialog.h"
#include "support/app/dialog_controls.h"
#include "support/app/modal_expectations.h"
#include "support/app/program_sandbox.h"

namespace {

void ClickAbout()
{
    Press(MainDialog(), "XRCID_ABOUT");
}

wxString AboutText(const wxString& name)
{
    // Only the release digit follows the wxWidgets headers the test is built with: release 4 gives
    // "3.2.4".
    return name + " - prints plain-text files\n"
                  "           Version 0.5 - Build: 890\n"
                  "        linked with wxWidgets 3.2." + wxString::Format("%d", wxRELEASE_NUMBER) + "\n"
                  "               Unicode version";
}

} // namespace

TEST(AboutBox, ShowsNameVersionAndToolkitInItsFourLines)
{
    ProgramSandbox sandbox;
    ASSERT_TRUE(StartProgram());
    wxTEST_DIALOG(ClickAbout(),
                  ExpectMessage(AboutText("vellor"), "About vellor", wxOK | wxICON_INFORMATION));
}

// The name is the executable's: a program started under another name says so
// (and keeps its settings in a file of that name).
TEST(AboutBox, FollowsTheApplicationName)
{
    ProgramSandbox sandbox;
    wxTheApp->SetAppName("listing");
    const bool started = StartProgram();
    // Restored before the assertion, which leaves the test on failure and would let "listing"
    // reach later tests.
    wxTheApp->SetAppName("vellor");
    ASSERT_TRUE(started);
    EXPECT_TRUE(sandbox.Exists("listing.ini"));
    EXPECT_FALSE(sandbox.Exists("vellor.ini"));
    // The application name is "vellor" again by now, so the box must show the one in force at
    // start-up.
    wxTEST_DIALOG(ClickAbout(),
                  ExpectMessage(AboutText("listing"), "About listing", wxOK | wxICON_INFORMATION));
}
