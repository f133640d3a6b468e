// Ctrl-C, a hang-up or a request to terminate while printing from a
// terminal: caught while the guard lives, so that the work stops between
// pages and removes what it had begun, and then passed on, so that the
// process ends by that signal as the shell expects. The program's waits on
// others (the print server, a FIFO's reader) look at Requested() and end
// at once.
#pragma once

class InterruptGuard {
public:
    // Catches SIGINT, SIGTERM and SIGHUP, unless they are ignored.
    InterruptGuard();
    // Restores the former handlers.
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

    // Whether one of them came.
    static bool Requested();
};

// Ends the process by the signal the last guard caught, if any; does
// nothing otherwise. For the very end of the program, once everything it
// made is cleaned up.
void PassOnCaughtSignal();
