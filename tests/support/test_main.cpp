// The main function of every test program: a wx application for the test
// process (GTK is initialised, so real fonts and device contexts work), and
// failed wx assertions reported as test failures rather than as a modal
// dialog that nobody under Xvfb would answer.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include "jobs/engine_inputs.h"

#include "support/test_process.h"

namespace {

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS(); // listing needs no display
    wxSetAssertHandler(FailTestOnWxAssert);
    InstallEngineInputs();
    if (!OpenDisplayForTests(argc, argv))
        return 2;
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        fprintf(stderr, "cannot initialise the toolkit (is DISPLAY set?)\n");
        return 2;
    }
    wxLog::SetActiveTarget(new wxLogStderr);
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
