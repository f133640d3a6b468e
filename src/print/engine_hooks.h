// How the print engine reaches the rest of the program without knowing it:
// what the user must be told, the progress text, and a chance for the GUI
// to repaint during long work. The application installs handlers that show
// message boxes and the main dialog's progress; tests install handlers that
// record.
#pragma once

#include <functional>

#include <wx/string.h>

struct EngineHooks {
    // A message for the user with the caption that names the activity
    // ("Notice"). The caller waits until the user has seen it.
    std::function<void(const wxString& message, const wxString& caption)> notice;
    // The progress text of the main dialog ("Preparing Page: %d", ...).
    std::function<void(const wxString& text)> progress;
    // Lets the GUI process pending events once.
    std::function<void()> yield;
    // Whether the user asked to stop the work in progress (a pagination).
    // Polled between pages; unset means never.
    std::function<bool()> stopRequested;
};

// The hooks in force. Unset members fall back to the defaults: notices go to
// the toolkit's log; progress and yields do nothing (the application
// installs its own).
EngineHooks& GetEngineHooks();

// Replaces the hooks for the lifetime of the object and restores the former
// ones afterwards (tests).
class ScopedEngineHooks {
public:
    explicit ScopedEngineHooks(EngineHooks hooks);
    ~ScopedEngineHooks();
    ScopedEngineHooks(const ScopedEngineHooks&) = delete;
    ScopedEngineHooks& operator=(const ScopedEngineHooks&) = delete;

private:
    EngineHooks m_saved;
};

void EngineNotice(const wxString& message, const wxString& caption);
void EngineProgress(const wxString& text);
void EngineYield();
bool EngineStopRequested();
