// Running the built program as a user runs it from a terminal: as its own
// process, in a chosen folder, with or without a display, its standard
// output and error collected, or with a terminal (a pseudo-terminal) as
// its standard error.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

struct ProgramRun {
    int status = -1;   // the exit status; -1 when a signal ended it
    int signal = 0;    // that signal
    std::string out;   // standard output
    std::string err;   // standard error (with a terminal: all it showed)
};

struct RunOptions {
    std::string workDir;     // empty: the test's own
    bool display = true;     // false: DISPLAY and WAYLAND_DISPLAY unset
    std::string home;        // HOME; empty: as the test's
    bool interruptIgnored = false;  // SIGINT ignored, as under a script's '&'
    std::vector<std::string> environment;  // "NAME=value" set in the child
    // A signal sent once the program has run `signalAfterMs` milliseconds
    // (a user's Ctrl-C or kill while it waits); 0: none.
    int signal = 0;
    int signalAfterMs = 0;
    // A program still running after this many seconds is killed (SIGKILL)
    // and its run says so; 0: it is waited for however long it runs.
    int killAfterSeconds = 0;
};

// The program built beside the tests.
std::string VellorExecutable();

// Runs `program` with `args` and waits for its end.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const RunOptions& options = {});

// Runs it on a pseudo-terminal (standard input, output and error), and
// sends it SIGINT once what it shows contains `interruptAt`, unless that
// is empty. `out` stays empty: everything shown is in `err`.
ProgramRun RunProgramOnTerminal(const std::string& program, const std::vector<std::string>& args,
                                const RunOptions& options = {},
                                const std::string& interruptAt = std::string());

// The same, doing `action` (given the program's process id) once what it
// shows contains `at`.
ProgramRun RunProgramOnTerminal(const std::string& program, const std::vector<std::string>& args,
                                const RunOptions& options, const std::string& at,
                                const std::function<void(pid_t)>& action);
