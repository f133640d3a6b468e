#include "app/main_dialog_hooks.h"

#include <wx/prntbase.h>
#include <wx/utils.h>
#include <wx/window.h>
#include <wx/xrc/xmlres.h>

#include "print/engine_hooks.h"

void ShowProgressInMainDialog(const wxString& text)
{
    if (wxWindow* label = wxWindow::FindWindowById(XRCID("XRCID_PROCESSING")))
        label->SetLabel(text);
}

void YieldToAbortWindow()
{
    // Input goes to no window while the engine yields, so that nothing can
    // pull the work from under it; but a print job's abort window keeps
    // taking clicks, or its Cancel would wait for the end of the sheet.
    wxSafeYield(wxPrinterBase::sm_abortWindow, true);
}

void InstallMainDialogHooks()
{
    EngineHooks& hooks = GetEngineHooks();
    hooks.progress = ShowProgressInMainDialog;
    hooks.yield = YieldToAbortWindow;
}
