#include "support/desktop/x_window_state.h"

#include <gtest/gtest.h>

#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

// Last: the X headers define names (None, Status) that others use.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace desktop {

namespace {

Display* XDisplay()
{
    return gdk_x11_display_get_xdisplay(gdk_display_get_default());
}

// The values of a property of `window` that holds windows or atoms.
std::vector<unsigned long> ListProperty(XWindow window, const char* name, Atom type)
{
    Display* display = XDisplay();
    const Atom property = XInternAtom(display, name, False);
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(display, window, property, 0, 4096, False, type, &actual, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && format == 32) {
        const unsigned long* items = reinterpret_cast<const unsigned long*>(data);
        values.assign(items, items + count);
    }
    if (data != nullptr)
        XFree(data);
    return values;
}

XWindow Root()
{
    return DefaultRootWindow(XDisplay());
}

// The first of the buttons a message box has: OK, Yes or Cancel.
GtkWidget* FirstButton(GtkWidget* box)
{
    for (int response : {GTK_RESPONSE_OK, GTK_RESPONSE_YES, GTK_RESPONSE_CLOSE,
                         GTK_RESPONSE_CANCEL, GTK_RESPONSE_NO})
        if (GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), response))
            return button;
    return nullptr;
}

// Whether the window manager has put `window` in front and given it the
// focus.
bool HasSettled(XWindow window)
{
    return IsInFront(window) && ActiveWindow() == window;
}

} // namespace

XWindow XidOf(GtkWidget* topLevel)
{
    GdkWindow* window = topLevel != nullptr ? gtk_widget_get_window(topLevel) : nullptr;
    return window != nullptr ? gdk_x11_window_get_xid(window) : 0;
}

XWindow XidOf(const wxWindow* topLevel)
{
    return topLevel != nullptr ? XidOf(topLevel->m_widget) : 0;
}

std::vector<XWindow> Stacking()
{
    return ListProperty(Root(), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
}

XWindow ActiveWindow()
{
    const auto active = ListProperty(Root(), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return active.empty() ? 0 : active.front();
}

XWindow TransientFor(XWindow window)
{
    Window parent = 0;
    return XGetTransientForHint(XDisplay(), window, &parent) ? parent : 0;
}

bool IsModal(XWindow window)
{
    const Atom modal = XInternAtom(XDisplay(), "_NET_WM_STATE_MODAL", False);
    for (unsigned long state : ListProperty(window, "_NET_WM_STATE", XA_ATOM))
        if (state == modal)
            return true;
    return false;
}

GtkWidget* ShownMessageBox()
{
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* item = windows; item != nullptr; item = item->next) {
        GtkWidget* widget = GTK_WIDGET(item->data);
        if (GTK_IS_MESSAGE_DIALOG(widget) && gtk_widget_get_mapped(widget))
            found = widget;
    }
    g_list_free(windows);
    return found;
}

std::string MessageBoxText(GtkWidget* box)
{
    gchar* text = nullptr;
    g_object_get(G_OBJECT(box), "text", &text, nullptr);
    std::string result = text != nullptr ? text : "";
    g_free(text);
    return result;
}

wxPoint ScreenCentre(GtkWidget* widget)
{
    GtkAllocation area;
    gtk_widget_get_allocation(widget, &area);
    gint x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
    // A widget without a window of its own is placed in its parent's.
    if (gtk_widget_get_has_window(widget))
        area.x = area.y = 0;
    return wxPoint(x + area.x + area.width / 2, y + area.y + area.height / 2);
}

void Pump(int ms)
{
    for (int i = 0; i < ms / 10; ++i) {
        wxYield();
        wxMilliSleep(10);
    }
}

bool PumpUntil(const std::function<bool()>& condition, int ms)
{
    for (int i = 0; i < ms / 10 && !condition(); ++i)
        Pump(10);
    return condition();
}

bool IsInFront(XWindow window)
{
    const std::vector<XWindow> stack = Stacking();
    return !stack.empty() && stack.back() == window;
}

struct MessageBoxWatch::State : wxTimer {
    std::function<void(GtkWidget*)> inspect;
    GtkWidget* box = nullptr;
    GtkWidget* pending = nullptr; // a new box, not yet stacked and focused
    int ticksWaiting = 0;
    int ticksSinceClick = 0;

    void Notify() override
    {
        GtkWidget* shown = ShownMessageBox();
        if (shown == nullptr) {
            box = nullptr;
            return;
        }
        if (shown != box) {
            // A new box: the window manager stacks it and gives it the
            // focus a moment after GTK maps it. Wait for both (a few
            // seconds at most), then let the test judge what it sees.
            if (shown != pending) {
                pending = shown;
                ticksWaiting = 0;
            }
            if (!HasSettled(XidOf(shown)) && ++ticksWaiting < 250)
                return;
            box = shown;
            pending = nullptr;
            inspect(box);
            Click(box);
            ticksSinceClick = 0;
            return;
        }
        // The click did not close it: close it, and say so.
        if (++ticksSinceClick == 100) {
            ADD_FAILURE() << "a real click did not close \"" << MessageBoxText(box) << "\"";
            gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
        }
    }

    void Click(GtkWidget* shownBox)
    {
        GtkWidget* button = FirstButton(shownBox);
        if (button == nullptr) {
            ADD_FAILURE() << "a message box without a button";
            gtk_dialog_response(GTK_DIALOG(shownBox), GTK_RESPONSE_OK);
            return;
        }
        wxUIActionSimulator sim;
        sim.MouseMove(ScreenCentre(button));
        wxMilliSleep(50);
        sim.MouseClick();
    }
};

MessageBoxWatch::MessageBoxWatch(std::function<void(GtkWidget* box)> inspect)
    : m_state(new State)
{
    m_state->inspect = std::move(inspect);
    m_state->Start(20);
}

MessageBoxWatch::~MessageBoxWatch()
{
    m_state->Stop();
    delete m_state;
}

} // namespace desktop
