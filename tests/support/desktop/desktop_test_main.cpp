// The main function of the desktop tests: the program's own MyApp, as in
// the application tests, but on a display of the process's own that a real
// window manager (openbox) runs, started here and stopped at the end.
#include <gtest/gtest.h>

#include <wx/init.h>
#include <wx/log.h>

#include "app/my_app.h"
#include "support/desktop/desktop_session.h"
#include "support/test_process.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS(); // listing needs no display
    wxSetAssertHandler(FailTestOnWxAssert);
    DesktopSession desktop;
    if (!desktop.Ok()) {
        fprintf(stderr, "no desktop for the tests: %s\n", desktop.Error().c_str());
        return 2;
    }
    wxApp::SetInstance(new MyApp); // turns ligatures off before GTK starts
    if (!OpenDisplayForTests(argc, argv))
        return 2;
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "cannot initialise the toolkit\n");
        return 2;
    }
    wxTheApp->SetAppName("vellor");
    wxLog::SetActiveTarget(new wxLogStderr);
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
