// The main function of the application and settings tests: the process's
// application object is the program's own MyApp, which each test starts
// and ends itself (ProgramSandbox, StartProgram). Failed wx assertions, and
// so unexpected modal dialogs under wxTEST_DIALOG, become test failures.
#include <gtest/gtest.h>

#include <wx/init.h>
#include <wx/log.h>

#include "app/my_app.h"
#include "support/test_process.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS(); // listing needs no display
    wxSetAssertHandler(FailTestOnWxAssert);
    wxApp::SetInstance(new MyApp); // turns ligatures off before GTK starts
    if (!OpenDisplayForTests(argc, argv))
        return 2;
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "cannot initialise the toolkit (is DISPLAY set?)\n");
        return 2;
    }
    // The name the installed program has: vellor.ini, "About vellor".
    wxTheApp->SetAppName("vellor");
    wxLog::SetActiveTarget(new wxLogStderr);
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
