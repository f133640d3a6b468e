// What printing from a terminal tells its user, on standard error: each
// problem on a line of its own after the program's name, as terminal
// programs do, and, when standard error is a terminal, the progress of the
// work on one line that is rewritten as it goes and erased at the end.
#pragma once

#include <chrono>
#include <string>

#include <wx/string.h>

#include "print/engine_hooks.h"

class TerminalReport {
public:
    // `program`: the name the program was started under; `showProgress`:
    // whether the progress line is wanted (standard error is a terminal).
    TerminalReport(std::string program, bool showProgress);
    // Erases the progress line.
    ~TerminalReport();
    TerminalReport(const TerminalReport&) = delete;
    TerminalReport& operator=(const TerminalReport&) = delete;

    // "program: message", on one line: control characters and bytes of
    // names that are not UTF-8 are shown escaped (EscapedForTerminal).
    void Problem(const wxString& message);

    // What the user may want to know of a job that went well, in the same
    // form as a problem; not counted as one.
    void Note(const wxString& message);

    // Rewrites the progress line: the first text at once, later ones at
    // most ten times a second.
    void Progress(const wxString& text);

    // How the print engine reaches this report: notices as problems,
    // progress as progress, no yields (there is no window to repaint), and
    // a stop when the user interrupts.
    EngineHooks Hooks();

    // How many problems have been told.
    int ProblemsTold() const { return m_problemsTold; }

private:
    void EraseProgress();

    std::string m_program;
    bool m_showProgress;
    bool m_progressShown = false;
    int m_problemsTold = 0;
    std::chrono::steady_clock::time_point m_lastProgress;
};
