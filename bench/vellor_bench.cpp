// Paginates files on a real device context (a memory context with the page
// font, as the preview uses) with the default layout settings, one page per
// sheet, and prints for each: bytes, pages, seconds, MB/s and memory.
//
//   vellor_bench FILE...
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include "platform/font_setup.h"
#include "print/engine_hooks.h"
#include "print/my_printout.h"
#include "print/page_list.h"
#include "settings/pref_table.h"

namespace {

// A figure from /proc/self/status, in KiB.
long StatusKiB(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(line.find(':') + 1));
    return -1;
}

int RunOne(const char* path)
{
    ResetPrefsToDefaults();
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    wxBitmap bitmap(850, 1100);
    wxMemoryDC dc(bitmap);
    MyPrintout printout(wxString::FromUTF8(path));
    printout.SetPPIScreen(96, 96);
    printout.SetPPIPrinter(96, 96);
    printout.SetDC(&dc);
    printout.SetPageSizePixels(850, 1100);
    printout.SetPageSizeMM(216, 279);
    printout.m_countOnly = true;
    const auto start = std::chrono::steady_clock::now();
    printout.OnPreparePrinting();
    const double seconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double megabytes = double(printout.m_textSize) / 1e6;
    std::printf("%s\tbytes %lld\tpages %d\tseconds %.3f\tMB/s %.1f\tpeak_rss_kib %ld\t"
                "anon_kib %ld\n",
                path, static_cast<long long>(printout.m_textSize), printout.m_numPages, seconds,
                seconds > 0 ? megabytes / seconds : 0.0, StatusKiB("VmHWM"),
                StatusKiB("RssAnon"));
    return printout.m_numPages > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: vellor_bench FILE...\n");
        return 2;
    }
    DisableFontLigatures();
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot initialise the toolkit (is DISPLAY set?)\n");
        return 2;
    }
    // Progress goes nowhere and yields do nothing: only the engine is timed.
    ScopedEngineHooks hooks(EngineHooks{[](const wxString&, const wxString&) {},
                                        [](const wxString&) {}, [] {}});
    int failures = 0;
    for (int i = 1; i < argc; ++i)
        failures += RunOne(argv[i]);
    wxEntryCleanup();
    return failures == 0 ? 0 : 1;
}
