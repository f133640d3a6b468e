// Long pagination the user can follow and stop. While an object of this
// class lives, the print engine's stop hook answers whether the user asked
// to stop: a pagination that takes longer than the show delay (half a
// second) brings up a progress window with the page count and a Cancel
// button over `parent`, and Cancel stops the pagination at its next page.
// Only that window takes input meanwhile; the program's other windows stay
// disabled, so nothing can close or change what is being paginated.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <wx/string.h>
#include <wx/utils.h>

#include "print/engine_hooks.h"

class ProgressWindow;
class wxWindow;

class PaginationProgress {
public:
    // `document` is what the window names (the file being paginated).
    PaginationProgress(wxWindow* parent, const wxString& document);
    ~PaginationProgress();
    PaginationProgress(const PaginationProgress&) = delete;
    PaginationProgress& operator=(const PaginationProgress&) = delete;

    // Whether the user asked to stop.
    bool CancelRequested() const;

    // How long pagination runs before the window appears (half a second
    // unless set); returns the former delay. Tests use 0, so that the window
    // is there from the first page.
    static std::chrono::milliseconds SetShowDelay(std::chrono::milliseconds delay);

private:
    using Clock = std::chrono::steady_clock;

    struct WindowCloser {
        void operator()(ProgressWindow* window) const;
    };

    EngineHooks MakeHooks();
    bool OnStopPoll();
    void OnYield();
    void OnProgress(const wxString& text);
    void ShowWindowWhenDue();
    void Refresh();

    wxWindow* m_parent;
    wxString m_document;
    wxString m_progressText;
    std::function<void(const wxString&)> m_formerProgress;
    const Clock::time_point m_start;
    Clock::time_point m_lastRefresh;
    wxWindowDisabler m_disabler; // before the window: it must stay enabled
    std::unique_ptr<ProgressWindow, WindowCloser> m_window;
    ScopedEngineHooks m_hooks;   // last: in force only while the rest exists
};
