#include "app/message_parent.h"

#include <wx/app.h>
#include <wx/toplevel.h>

// Every window the program opens stays in front of the one it was opened
// from (a dialog over the main dialog, the abort window over the preview
// frame), so the newest shown window is the one in front. Whether it is
// enabled says nothing: long work disables every window but its own.
wxWindow* MessageParent()
{
    for (auto node = wxTopLevelWindows.GetLast(); node; node = node->GetPrevious()) {
        wxWindow* window = node->GetData();
        if (window->IsShown() && !window->IsBeingDeleted())
            return window;
    }
    const wxApp* app = dynamic_cast<wxApp*>(wxAppConsole::GetInstance());
    return app != nullptr ? app->GetTopWindow() : nullptr;
}
