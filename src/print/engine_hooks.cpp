/*
 * Holds one set of callbacks for the whole program; the Engine calls look it up anew each time, so
 * replaced hooks take effect at the next call.
 */
#include "print/engine_hooks.h"

#include <utility>

#include <wx/log.h>

EngineHooks& GetEngineHooks()
{
    static EngineHooks hooks;
    return hooks;
}

ScopedEngineHooks::ScopedEngineHooks(EngineHooks hooks)
    : m_saved(std::exchange(GetEngineHooks(), std::move(hooks)))
{
}

ScopedEngineHooks::~ScopedEngineHooks()
{
    // Nested scopes must end in reverse order, or an outer set comes back too early.
    GetEngineHooks() = std::move(m_saved);
}

void EngineNotice(const wxString& message, const wxString& caption)
{
    const EngineHooks& hooks = GetEngineHooks();
    if (hooks.notice)
        hooks.notice(message, caption);
    else
        wxLogWarning("%s: %s", caption, message);
}

void EngineProgress(const wxString& text)
{
    const EngineHooks& hooks = GetEngineHooks();
    if (hooks.progress)
        hooks.progress(text);
}

void EngineYield()
{
    const EngineHooks& hooks = GetEngineHooks();
    if (hooks.yield)
        hooks.yield();
}

bool EngineStopRequested()
{
    const EngineHooks& hooks = GetEngineHooks();
    // Calling an empty std::function throws, hence the test first.
    return hooks.stopRequested && hooks.stopRequested();
}
