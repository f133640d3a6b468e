/*
 * Passes window roles to the window manager through each window's GTK widget, and does nothing
 * while that widget is missing.
 */
#include "platform/window_stacking.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>

void MakeMainWindow(wxTopLevelWindow& window)
{
    if (window.m_widget != nullptr)
        gtk_window_set_type_hint(GTK_WINDOW(window.m_widget), GDK_WINDOW_TYPE_HINT_NORMAL);
}

void KeepInFrontOf(wxTopLevelWindow& window, wxWindow* owner)
{
    // An owner may be any child control.
    wxWindow* top = owner != nullptr ? wxGetTopLevelParent(owner) : nullptr;
    if (window.m_widget == nullptr || top == nullptr || top->m_widget == nullptr)
        return;
    gtk_window_set_transient_for(GTK_WINDOW(window.m_widget), GTK_WINDOW(top->m_widget));
}
