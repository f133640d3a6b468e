// Paginates files the way the counting pass of a print job does, and with
// --render also draws every sheet into a PDF file through the program's
// printer device context, as Print to File does. Prints for each file:
// bytes, pages, sheets, seconds of pagination and of rendering, MB/s, pages
// per second and memory.
//
//   vellor_bench [--layout 0|1|2] [--face NAME] [--render OUT.pdf] [--preview] FILE...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include <wx/app.h>
#include <wx/cmndata.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include "jobs/engine_inputs.h"
#include "platform/pdf_printer_dc.h"
#include "print/engine_hooks.h"
#include "print/my_printout.h"
#include "print/page_list.h"
#include "settings/pref_table.h"

namespace {

struct Options {
    long layout = LAYOUT_ONE_UP;
    wxString face;
    wxString renderTo;
    bool preview = false;
};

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

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What a print job gives the printout, for the context `dc`.
void Attach(MyPrintout& printout, wxDC& dc)
{
    printout.SetPPIScreen(LAYOUT_PPI, LAYOUT_PPI);
    printout.SetPPIPrinter(dc.GetPPI());
    printout.SetDC(&dc);
    const wxSize size = dc.GetSize();
    printout.SetPageSizePixels(size.x, size.y);
    const wxSize mm = dc.GetSizeMM();
    printout.SetPageSizeMM(mm.x, mm.y);
}

// Draws every sheet into the context's document; the seconds it took.
double Render(MyPrintout& printout, wxDC& dc, int perSheet)
{
    const auto start = std::chrono::steady_clock::now();
    dc.StartDoc("bench");
    for (int page = 1; page <= printout.m_numPages; page += perSheet) {
        dc.StartPage();
        for (int k = 0; k < perSheet && page + k <= printout.m_numPages; ++k)
            printout.OnPrintPage(page + k);
        dc.EndPage();
    }
    dc.EndDoc();
    return SecondsSince(start);
}

// Draws the first pages, one at a time, into a bitmap as large as the
// preview's at 100 %, as the preview does on every page change; the
// milliseconds per page.
double PreviewMilliseconds(MyPrintout& printout, wxSize pagePixels)
{
    const wxSize size(pagePixels.x * 96 / 600, pagePixels.y * 96 / 600);
    wxBitmap bitmap(size);
    const int pages = std::min(printout.m_numPages, 100);
    const auto start = std::chrono::steady_clock::now();
    for (int page = 1; page <= pages; ++page) {
        wxMemoryDC memory(bitmap);
        memory.Clear();
        printout.SetDC(&memory);
        printout.OnPrintPage(page);
    }
    return pages > 0 ? SecondsSince(start) * 1000.0 / pages : 0.0;
}

int RunOne(const Options& options, const char* path)
{
    ResetPrefsToDefaults();
    PrefInt(PREF_N_UP_PAGES) = options.layout;
    if (!options.face.empty())
        PrefString(PREF_FONT_NAME) = options.face;
    const int perSheet = options.layout == LAYOUT_TWO_UP ? 2 : options.layout == LAYOUT_FOUR_UP ? 4 : 1;
    wxPrintData data;
    data.SetOrientation(options.layout == LAYOUT_TWO_UP ? wxLANDSCAPE : wxPORTRAIT);
    data.SetPrintMode(wxPRINT_MODE_FILE);
    data.SetFilename(options.renderTo.empty() ? wxString("/dev/null") : options.renderTo);
    PdfPrinterDC dc(data);
    MyPrintout printout(wxString::FromUTF8(path));
    Attach(printout, dc);
    printout.m_countOnly = true;
    const auto start = std::chrono::steady_clock::now();
    printout.OnPreparePrinting();
    const double seconds = SecondsSince(start);
    const double rendering = options.renderTo.empty() ? 0.0 : Render(printout, dc, perSheet);
    const double previewMs = options.preview ? PreviewMilliseconds(printout, dc.GetSize()) : 0.0;
    const double megabytes = double(printout.m_textSize) / 1e6;
    std::printf("%s\tbytes %lld\tpages %d\tseconds %.3f\tMB/s %.1f\trender_seconds %.3f\t"
                "pages/s %.0f\tpreview_ms %.2f\tpeak_rss_kib %ld\tanon_kib %ld\n",
                path, static_cast<long long>(printout.m_textSize), printout.m_numPages, seconds,
                seconds > 0 ? megabytes / seconds : 0.0, rendering,
                rendering > 0 ? printout.m_numPages / rendering : 0.0, previewMs, StatusKiB("VmHWM"),
                StatusKiB("RssAnon"));
    return printout.m_numPages > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    int first = 1;
    for (; first + 1 < argc && std::strncmp(argv[first], "--", 2) == 0; first += 2) {
        const std::string name = argv[first];
        if (name == "--preview") {
            options.preview = true;
            --first;
            continue;
        }
        if (name == "--layout")
            options.layout = std::atol(argv[first + 1]);
        else if (name == "--face")
            options.face = wxString::FromUTF8(argv[first + 1]);
        else if (name == "--render")
            options.renderTo = wxString::FromUTF8(argv[first + 1]);
        else
            break;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: vellor_bench [--layout 0|1|2] [--face NAME] "
                             "[--render OUT.pdf] [--preview] FILE...\n");
        return 2;
    }
    InstallEngineInputs();
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot initialise the toolkit (is DISPLAY set?)\n");
        return 2;
    }
    int failures = 0;
    {
        // Progress goes nowhere and yields do nothing: only the engine is timed.
        ScopedEngineHooks hooks(EngineHooks{[](const wxString&, const wxString&) {},
                                            [](const wxString&) {}, [] {}, {}});
        for (int i = first; i < argc; ++i)
            failures += RunOne(options, argv[i]);
    }
    wxEntryCleanup();
    return failures == 0 ? 0 : 1;
}
