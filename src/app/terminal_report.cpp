/*
 * Keeps lasting messages and one passing progress line apart on the same stream. Progress leaves
 * its line unfinished and sets m_progressShown; a message, or the destructor, first erases that
 * line and clears the flag. Hooks leads the engine's calls into the same methods, so its notices
 * also raise the count of problems.
 */
#include "app/terminal_report.h"

#include <cstdio>
#include <utility>

#include "app/command_line_file.h"
#include "app/command_line_text.h"
#include "platform/interrupt_guard.h"

namespace {

constexpr auto kProgressInterval = std::chrono::milliseconds(100);

// Back to the start of the line, and everything after it cleared.
const char kEraseLine[] = "\r\033[K";

} // namespace

TerminalReport::TerminalReport(std::string program, bool showProgress)
    : m_program(std::move(program)), m_showProgress(showProgress)
{
}

TerminalReport::~TerminalReport()
{
    EraseProgress();
}

void TerminalReport::Problem(const wxString& message)
{
    Note(message);
    ++m_problemsTold;
}

void TerminalReport::Note(const wxString& message)
{
    EraseProgress();
    // Line breaks and other control characters can only come from a name:
    // they are shown, not obeyed.
    std::fprintf(stderr, "%s: %s\n", m_program.c_str(),
                 EscapedForTerminal(ArgumentBytes(message)).c_str());
}

void TerminalReport::Progress(const wxString& text)
{
    if (!m_showProgress || text.empty())
        return;
    const auto now = std::chrono::steady_clock::now();
    // With texts at 0, 40 and 100 ms, the second is dropped and the third shown, since a dropped
    // text leaves m_lastProgress alone. After an erase the next text shows at once.
    if (m_progressShown && now - m_lastProgress < kProgressInterval)
        return;
    m_lastProgress = now;
    m_progressShown = true;
    std::fprintf(stderr, "%s%s: %s", kEraseLine, m_program.c_str(),
                 static_cast<const char*>(text.utf8_str()));
    std::fflush(stderr);
}

void TerminalReport::EraseProgress()
{
    // Without this test, escape codes would reach a standard error that is not a terminal.
    if (!m_progressShown)
        return;
    std::fputs(kEraseLine, stderr);
    std::fflush(stderr);
    m_progressShown = false;
}

EngineHooks TerminalReport::Hooks()
{
    EngineHooks hooks;
    // The lambdas hold this report by pointer, so it must outlive the hooks.
    hooks.notice = [this](const wxString& message, const wxString&) { Problem(message); };
    hooks.progress = [this](const wxString& text) { Progress(text); };
    hooks.yield = [] {};
    hooks.stopRequested = [] { return InterruptGuard::Requested(); };
    return hooks;
}
