#include "support/app/program_tests_run.h"

#include <cstdio>

#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/log.h>

#include "app/my_app.h"
#include "support/test_process.h"

int RunProgramTests(int& argc, char** argv)
{
    wxSetAssertHandler(FailTestOnWxAssert);
    wxApp::SetInstance(new MyApp); // turns ligatures off before GTK starts
    if (!OpenDisplayForTests(argc, argv))
        return 2;
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot initialise the toolkit (is DISPLAY set?)\n");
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
