#include "platform/toolkit_session.h"

#include <cstdio>

#include <wx/app.h>
#include <wx/font.h>
#include <wx/init.h>
#include <wx/log.h>

namespace {

// An application object that opens no window.
class WindowlessApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// Every drawing context starts with the toolkit's default GUI font, which
// the toolkit takes from GTK's theme, and GTK's theme needs a display. A
// default font given beforehand is used instead; the toolkit deletes it
// with its other stock objects when it ends. Pages never draw in this
// font: they set the page font first.
class StockFontSeed : public wxStockGDI {
public:
    static void GiveNormalFont()
    {
        if (ms_stockObject[FONT_NORMAL] == nullptr)
            ms_stockObject[FONT_NORMAL] = new wxFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS));
    }
};

// A failed check inside the toolkit is reported, not shown in a dialog
// that nobody in a terminal would see.
void ReportAssertion(const wxString& file, int line, const wxString& func,
                     const wxString& cond, const wxString& msg)
{
    std::fprintf(stderr, "%s:%d: %s: check failed: %s %s\n",
                 static_cast<const char*>(file.utf8_str()), line,
                 static_cast<const char*>(func.utf8_str()),
                 static_cast<const char*>(cond.utf8_str()),
                 static_cast<const char*>(msg.utf8_str()));
}

} // namespace

ToolkitSession::ToolkitSession(int& argc, char** argv)
{
    wxSetAssertHandler(ReportAssertion);
    // From the start: a log target of the toolkit's choosing could be the
    // GUI's, whose message box cannot open without a display.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    bool display = false;
    {
        // No display, or one that cannot be opened: the toolkit says so
        // in its log, which is no news here.
        wxLogNull quiet;
        wxApp::SetInstance(new WindowlessApp);
        display = wxEntryStart(argc, argv);
    }
    if (display) {
        m_started = true;
    } else {
        wxApp::SetInstance(new wxAppConsole);
        m_started = wxEntryStart(argc, argv);
        if (!m_started)
            return;
        StockFontSeed::GiveNormalFont();
    }
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxLog::DisableTimestamp();
}

ToolkitSession::~ToolkitSession()
{
    if (m_started)
        wxEntryCleanup();
}
