// How long Cancel takes to answer a real mouse click: the abort window's
// Cancel while a job prints (each wrap mode, one and four pages per sheet),
// and the progress window's Cancel while the counting pass paginates a large
// file. A second thread clicks through the X server's test extension at a
// random moment; the program notes when the click reaches the button's
// handler ("heard") and when the job or the pagination has stopped
// ("stopped"). Prints the median and the worst case of each, in ms.
//
//   cancel_latency [TRIALS] [DATA_DIR]      (needs a display: Xvfb will do)
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/cmndata.h>
#include <wx/eventfilter.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/toplevel.h>

#include "jobs/engine_inputs.h"
#include "jobs/my_printer.h"
#include "jobs/pagination_progress.h"
#include "jobs/progress_window.h"
#include "print/engine_hooks.h"
#include "print/my_printout.h"
#include "settings/pref_table.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the GUI thread tells the clicking thread.
std::atomic<int> g_buttonX{-1}, g_buttonY{-1};
std::atomic<int> g_page{0};
std::atomic<long long> g_windowShownAt{0}; // Clock ticks; 0: not yet
// What the clicking thread and the GUI thread note.
std::atomic<long long> g_clickedAt{0}, g_heardAt{0};

long long Now()
{
    return Clock::now().time_since_epoch().count();
}

double Ms(long long ticks)
{
    return std::chrono::duration<double, std::milli>(Clock::duration(ticks)).count();
}

// Notes when a Cancel button's click reaches its handler.
class ClickClock : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_BUTTON && event.GetId() == wxID_CANCEL &&
            g_heardAt == 0)
            g_heardAt = Now();
        return Event_Skip;
    }
};

// Where the Cancel button of `window` is, once it is on the screen; kept
// up to date, as a window manager may move the window after showing it.
void PublishCancelButton(wxWindow* window)
{
    wxWindow* button = window != nullptr ? window->FindWindow(wxID_CANCEL) : nullptr;
    if (button == nullptr || !button->IsShownOnScreen())
        return;
    const wxRect r = button->GetScreenRect();
    g_buttonY = r.y + r.height / 2;
    g_buttonX = r.x + r.width / 2;
    if (g_windowShownAt == 0)
        g_windowShownAt = Now();
}

wxWindow* ShownProgressWindow()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (dynamic_cast<ProgressWindow*>(window) != nullptr && window->IsShown())
            return window;
    return nullptr;
}

// The progress texts tell how far the work got and when a window came up.
void OnProgress(const wxString& text)
{
    long page = 0;
    if (text.AfterLast(' ').ToLong(&page))
        g_page = int(page);
    if (text.StartsWith("Printing Page:"))
        PublishCancelButton(wxPrinterBase::sm_abortWindow);
    else
        PublishCancelButton(ShownProgressWindow());
}

// Clicks the published button once `ready` says so, `jitter` later.
void ClickWhen(std::function<bool()> ready, std::chrono::microseconds jitter)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return;
    while (!ready() || g_buttonX < 0)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    // A window manager places a new window in its own time: click where
    // the button has stayed for a moment.
    for (int x = -1, y = -1; x != g_buttonX || y != g_buttonY;) {
        x = g_buttonX;
        y = g_buttonY;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    std::this_thread::sleep_for(jitter);
    XTestFakeMotionEvent(display, -1, g_buttonX, g_buttonY, 0);
    XFlush(display);
    g_clickedAt = Now();
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    XFlush(display);
    XCloseDisplay(display);
}

void ResetTrial()
{
    g_buttonX = -1;
    g_buttonY = -1;
    g_page = 0;
    g_windowShownAt = 0;
    g_clickedAt = 0;
    g_heardAt = 0;
}

// Lines of 150 to 400 characters in words, so that every wrap mode has
// work on every line; `megabytes` of them, made once.
wxString MakeText(const wxString& dir, int megabytes)
{
    const wxString path = wxFileName(dir, wxString::Format("latency-%dMB.txt", megabytes))
                              .GetFullPath();
    if (wxFileName::GetSize(path) == wxULongLong(megabytes) * 1000000)
        return path;
    std::mt19937 random(megabytes);
    std::ofstream out(path.fn_str(), std::ios::binary);
    long long written = 0;
    const long long wanted = megabytes * 1000000LL;
    while (written < wanted) {
        std::string line;
        const size_t length = 150 + random() % 251;
        while (line.size() < length)
            line += std::string(1 + random() % 9, char('a' + random() % 26)) + ' ';
        line += '\n';
        line.resize(std::min<long long>(line.size(), wanted - written));
        out << line;
        written += line.size();
    }
    return path;
}

struct Figures {
    std::vector<double> heard, stopped;
};

void Report(const char* name, Figures& f)
{
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    auto worst = [](const std::vector<double>& v) {
        return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
    };
    std::printf("%-34s %6zu %10.1f %10.1f %10.1f %10.1f\n", name, f.heard.size(),
                median(f.heard), worst(f.heard), median(f.stopped), worst(f.stopped));
}

// One print job cancelled at a random page: false when it did not stop
// as cancelled or left a document behind.
bool PrintTrial(const wxString& text, const wxString& out, long wrap, long layout,
                std::mt19937& random, Figures& figures)
{
    ResetPrefsToDefaults();
    PrefInt(PREF_LINE_WRAP) = wrap;
    PrefInt(PREF_N_UP_PAGES) = layout;
    const int perSheet = layout == LAYOUT_FOUR_UP ? 4 : 1;
    MyPrinter printer;
    wxPrintData& data = printer.GetDialogData().GetPrintData();
    data.SetPrintMode(wxPRINT_MODE_FILE);
    data.SetFilename(out);
    printer.GetDialogData().SetAllPages(true);
    MyPrintout printout(text);
    printout.m_countOnly = true;
    printer.RunJob(nullptr, &printout, false, true, perSheet);
    printout.m_countOnly = false;

    ResetTrial();
    if (wxFileExists(out))
        wxRemoveFile(out);
    const int target = 2 + int(random() % 30);
    const std::chrono::microseconds jitter(random() % 40000);
    std::thread clicker(ClickWhen, [target] { return g_page >= target; }, jitter);
    const bool printed = printer.RunJob(nullptr, &printout, false, false, perSheet);
    const long long stoppedAt = Now();
    clicker.join();
    printout.ReleaseText();
    if (printed || wxPrinter::GetLastError() != wxPRINTER_CANCELLED || wxFileExists(out))
        return false;
    figures.heard.push_back(Ms(g_heardAt - g_clickedAt));
    figures.stopped.push_back(Ms(stoppedAt - g_clickedAt));
    return true;
}

// One counting pass cancelled at a random moment once its window is up.
bool CountTrial(const wxString& text, std::mt19937& random, Figures& figures)
{
    ResetPrefsToDefaults();
    MyPrinter printer;
    wxPrintData& data = printer.GetDialogData().GetPrintData();
    data.SetPrintMode(wxPRINT_MODE_FILE);
    data.SetFilename(wxFileName(wxFileName::GetTempDir(), "unused.pdf").GetFullPath());
    MyPrintout printout(text);
    printout.m_countOnly = true;

    ResetTrial();
    const auto wait = std::chrono::milliseconds(50 + random() % 700);
    auto ready = [wait] {
        return g_windowShownAt != 0 &&
               Clock::now() - Clock::time_point(Clock::duration(g_windowShownAt)) >= wait;
    };
    std::thread clicker(ClickWhen, ready, std::chrono::microseconds(0));
    {
        const PaginationProgress progress(nullptr, text);
        printer.RunJob(nullptr, &printout, false, true, 1);
    }
    const long long stoppedAt = Now();
    clicker.join();
    printout.ReleaseText();
    if (!printout.WasStopped())
        return false;
    figures.heard.push_back(Ms(g_heardAt - g_clickedAt));
    figures.stopped.push_back(Ms(stoppedAt - g_clickedAt));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const int trials = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const wxString dir = argc > 2 ? wxString(argv[2]) : wxString("/tmp/vellor-bench");
    XInitThreads();
    InstallEngineInputs();
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot initialise the toolkit (is DISPLAY set?)\n");
        return 2;
    }
    // What the toolkit logs goes to the terminal, not into a message box
    // that nobody answers.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    ClickClock clock;
    wxEvtHandler::AddFilter(&clock);
    EngineHooks hooks = GetEngineHooks();
    hooks.progress = OnProgress;
    ScopedEngineHooks installed(hooks);

    std::mt19937 random(7);
    const wxString small = MakeText(dir, 4);
    const wxString large = MakeText(dir, 200);
    const wxString out = wxFileName(dir, "latency-out.pdf").GetFullPath();
    int failures = 0;
    std::printf("%-34s %6s %10s %10s %10s %10s\n", "case (ms from the click)", "trials",
                "heard med", "heard max", "stop med", "stop max");
    const struct {
        const char* name;
        long wrap, layout;
    } cases[] = {
        {"abort window, cut, 1 up", 0, LAYOUT_ONE_UP},
        {"abort window, character wrap, 1 up", 1, LAYOUT_ONE_UP},
        {"abort window, word wrap, 1 up", 2, LAYOUT_ONE_UP},
        {"abort window, word wrap, 4 up", 2, LAYOUT_FOUR_UP},
    };
    for (const auto& c : cases) {
        Figures figures;
        for (int i = 0; i < trials; ++i)
            failures += PrintTrial(small, out, c.wrap, c.layout, random, figures) ? 0 : 1;
        Report(c.name, figures);
    }
    Figures counting;
    for (int i = 0; i < trials; ++i)
        failures += CountTrial(large, random, counting) ? 0 : 1;
    Report("progress window, counting pass", counting);

    wxEvtHandler::RemoveFilter(&clock);
    wxEntryCleanup();
    if (failures > 0)
        std::fprintf(stderr, "%d trials did not stop as cancelled\n", failures);
    return failures == 0 ? 0 : 1;
}
