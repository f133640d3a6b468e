#include "print/engine_hooks.h"

#include <utility>

#include <wx/log.h>
#include <wx/prntbase.h>
#include <wx/utils.h>
#include <wx/window.h>
#include <wx/xrc/xmlres.h>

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
    if (hooks.progress) {
        hooks.progress(text);
        return;
    }
    ShowProgressInMainDialog(text);
}

void ShowProgressInMainDialog(const wxString& text)
{
    if (wxWindow* label = wxWindow::FindWindowById(XRCID("XRCID_PROCESSING")))
        label->SetLabel(text);
}

void EngineYield()
{
    const EngineHooks& hooks = GetEngineHooks();
    if (hooks.yield) {
        hooks.yield();
        return;
    }
    // Input goes to no window while the engine yields, so that nothing can
    // pull the work from under it; but a print job's abort window keeps
    // taking clicks, or its Cancel would wait for the end of the sheet.
    wxSafeYield(wxPrinterBase::sm_abortWindow, true);
}

bool EngineStopRequested()
{
    const EngineHooks& hooks = GetEngineHooks();
    return hooks.stopRequested && hooks.stopRequested();
}
