// The toolkit for a run without windows (printing from a terminal).
//
// With a display, the toolkit starts as the main window's does, so that the
// page font measures exactly as it does when the main window prints.
// Without one, GTK cannot start at all; the toolkit then starts without its
// GUI part, which is all that measuring and drawing pages need (fonts come
// from Pango and fontconfig, pages are drawn with cairo), once the one
// thing the drawing contexts take from GTK's theme, the default GUI font,
// is given to them beforehand.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class ToolkitSession {
public:
    // Starts the toolkit with the program's arguments. Diagnostics go to
    // standard error from then on, never into a dialog.
    ToolkitSession(int& argc, char** argv);
    // Ends the toolkit.
    ~ToolkitSession();
    ToolkitSession(const ToolkitSession&) = delete;
    ToolkitSession& operator=(const ToolkitSession&) = delete;

    bool IsOk() const { return m_started; }

private:
    bool m_started = false;
};
