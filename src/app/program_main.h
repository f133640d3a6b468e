// The program's entry: the command line decides between the main window,
// printing from a terminal, the help, the version and a usage error.
#pragma once

// Returns the process's exit status.
int ProgramMain(int argc, char** argv);
