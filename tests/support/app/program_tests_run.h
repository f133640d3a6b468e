// Runs the tests of a test program whose application object is the
// program's own MyApp.
#pragma once

// Installs MyApp, starts the toolkit on $DISPLAY under the installed
// program's name, runs every test and ends the toolkit; returns the tests'
// result, or 2 when the toolkit cannot start. Call after the tests are
// initialised (testing::InitGoogleTest).
int RunProgramTests(int& argc, char** argv);
