// What the X server and the window manager say about the program's windows
// (which is in front, which has the focus, whose dialog a window is), and
// real input to native GTK windows the program shows, such as message boxes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <wx/gdicmn.h>

class wxWindow;

namespace desktop {

using XWindow = unsigned long;

XWindow XidOf(GtkWidget* topLevel);
XWindow XidOf(const wxWindow* topLevel);

// The managed windows, from the bottom of the stack to the top, as the
// window manager lists them.
std::vector<XWindow> Stacking();
// The window that has the focus, as the window manager says.
XWindow ActiveWindow();
// The window `window` is a dialog of (its transient-for), or 0.
XWindow TransientFor(XWindow window);
// Whether the window manager keeps `window` modal.
bool IsModal(XWindow window);

// The message box (a native GTK message dialog) on the screen, or null.
GtkWidget* ShownMessageBox();
// Its text, as GTK shows it.
std::string MessageBoxText(GtkWidget* box);
// The middle of a GTK widget on the screen.
wxPoint ScreenCentre(GtkWidget* widget);

// Lets the toolkit run for about `ms` milliseconds.
void Pump(int ms);
// Lets the toolkit run until `condition` holds, for about `ms` milliseconds
// at most; returns whether it holds. For what the window manager does a
// moment after the program asks (stacking, focus, placement).
bool PumpUntil(const std::function<bool()>& condition, int ms);
// Whether the window manager has put `window` in front of every other.
bool IsInFront(XWindow window);

// While it lives, every real message box that comes up (the call that
// shows it runs meanwhile) is handled in turn: once the window manager
// stacks it, `inspect` is called with it, and a real click on its first
// button answers it. A box that the click does not close fails the test
// and is closed.
class MessageBoxWatch {
public:
    explicit MessageBoxWatch(std::function<void(GtkWidget* box)> inspect);
    ~MessageBoxWatch();
    MessageBoxWatch(const MessageBoxWatch&) = delete;
    MessageBoxWatch& operator=(const MessageBoxWatch&) = delete;

private:
    struct State;
    State* m_state;
};

} // namespace desktop
