// The main function of the desktop tests: the program's own MyApp, as in
// the application tests, but on a display of the process's own that a real
// window manager (openbox) runs, started here and stopped at the end.
#include <cstdio>

#include <gtest/gtest.h>

#include "support/app/program_tests_run.h"
#include "support/desktop/desktop_session.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS(); // listing needs no display
    DesktopSession desktop;
    if (!desktop.Ok()) {
        std::fprintf(stderr, "no desktop for the tests: %s\n", desktop.Error().c_str());
        return 2;
    }
    return RunProgramTests(argc, argv);
}
