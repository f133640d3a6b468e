// The main function of the application and settings tests: the process's
// application object is the program's own MyApp, which each test starts
// and ends itself (ProgramSandbox, StartProgram). Failed wx assertions, and
// so unexpected modal dialogs under wxTEST_DIALOG, become test failures.
#include <gtest/gtest.h>

#include "support/app/program_tests_run.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS(); // listing needs no display
    return RunProgramTests(argc, argv);
}
