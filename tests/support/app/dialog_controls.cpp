/*
 * Finds controls by XRC name and sends the button's command event straight to its handler, so the
 * pointer and the control's screen position play no part.
 */
#include "support/app/dialog_controls.h"

#include <wx/event.h>
#include <wx/window.h>
#include <wx/xrc/xmlres.h>

#include "app/my_dialog.h"
#include "support/app/program_sandbox.h"

void Press(wxWindow& dialog, const char* name)
{
    wxWindow* button = dialog.FindWindow(XRCID(name));
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

bool Enabled(const char* name)
{
    return MainDialog().FindWindow(XRCID(name))->IsEnabled();
}
