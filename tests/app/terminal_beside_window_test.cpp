// Printing from a terminal while the main window runs for the same user in
// the same folder: the terminal takes no instance lock, so it is not
// refused, and it leaves the window's configuration file as it was.
#include <gtest/gtest.h>

#include "support/app/program_sandbox.h"
#include "support/program_run.h"

TEST(TerminalBesideWindow, PrintsWithoutTheLockAndLeavesTheSettingsFileAlone)
{
    ProgramSandbox sandbox;
    ASSERT_TRUE(StartProgram());
    sandbox.WriteFile("listing.txt", "Beside the window\n");
    const std::string settings = sandbox.ReadFile("vellor.ini");
    ASSERT_FALSE(settings.empty());

    RunOptions options;
    options.workDir = std::string(sandbox.WorkDir().utf8_str());
    options.home = std::string(sandbox.Home().utf8_str());
    const ProgramRun run =
        RunProgram(VellorExecutable(), {"--pdf", "out.pdf", "listing.txt"}, options);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "vellor: " + std::string(sandbox.Path("listing.txt").utf8_str()) +
                           " was read as UTF-8\n");
    EXPECT_TRUE(sandbox.Exists("out.pdf"));
    EXPECT_EQ(sandbox.ReadFile("vellor.ini"), settings);
}
