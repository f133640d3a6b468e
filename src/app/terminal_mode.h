// Printing from a terminal: `vellor --pdf OUT FILE` and `vellor --print
// FILE`. No window, no dialog, no single-instance guard; the settings come
// from the configuration file of the working directory, which is read and
// never written, and from the command line. Works without a display.
#pragma once

#include <string>

#include "app/command_line.h"

// Runs the print the command line asks for and returns the exit status:
// 0 when it was printed, 1 when it was not (told on standard error after
// `program`, the name the program was started under). The arguments are
// those of `line`; the toolkit is started with `argv0` alone.
int RunTerminalMode(const CommandLine& line, const std::string& program, char* argv0);
