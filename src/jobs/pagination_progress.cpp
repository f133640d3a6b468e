#include "jobs/pagination_progress.h"

#include <utility>

#include <wx/window.h>

#include "jobs/progress_window.h"

namespace {

std::chrono::milliseconds g_showDelay(500);

// How often the window is repainted and its Cancel button heard while
// pages are counted: often enough to answer a click at once, rarely enough
// to cost nothing next to the pagination.
constexpr std::chrono::milliseconds kRefreshInterval(25);

} // namespace

void PaginationProgress::WindowCloser::operator()(ProgressWindow* window) const
{
    window->Hide();
    window->Destroy();
}

PaginationProgress::PaginationProgress(wxWindow* parent, const wxString& document)
    : m_parent(parent),
      m_document(document),
      m_formerProgress(GetEngineHooks().progress),
      m_start(Clock::now()),
      m_lastRefresh(m_start),
      m_hooks(MakeHooks())
{
}

PaginationProgress::~PaginationProgress() = default;

std::chrono::milliseconds PaginationProgress::SetShowDelay(std::chrono::milliseconds delay)
{
    return std::exchange(g_showDelay, delay);
}

bool PaginationProgress::CancelRequested() const
{
    return m_window && m_window->CancelRequested();
}

// The hooks in force, with the stop poll, the yield and the progress text
// of this object.
EngineHooks PaginationProgress::MakeHooks()
{
    EngineHooks hooks = GetEngineHooks();
    hooks.stopRequested = [this] { return OnStopPoll(); };
    hooks.yield = [this] { OnYield(); };
    hooks.progress = [this](const wxString& text) { OnProgress(text); };
    return hooks;
}

bool PaginationProgress::OnStopPoll()
{
    const Clock::time_point now = Clock::now();
    const bool windowDue = !m_window && now - m_start >= g_showDelay;
    if (windowDue || now - m_lastRefresh >= kRefreshInterval)
        Refresh();
    return CancelRequested();
}

void PaginationProgress::OnYield()
{
    Refresh();
}

void PaginationProgress::OnProgress(const wxString& text)
{
    m_progressText = text;
    if (m_formerProgress)
        m_formerProgress(text);
}

void PaginationProgress::ShowWindowWhenDue()
{
    if (m_window || Clock::now() - m_start < g_showDelay)
        return;
    m_window.reset(new ProgressWindow(m_parent, m_document));
    m_window->Show();
}

// Brings the window up once it is due, shows the latest progress and lets
// the GUI process what is pending, with input for the window alone.
void PaginationProgress::Refresh()
{
    ShowWindowWhenDue();
    if (m_window)
        m_window->SetProgressText(m_progressText);
    m_lastRefresh = Clock::now();
    wxSafeYield(m_window.get(), true);
}
