/*
 * Brings up GTK and wxWidgets for a fuzz process and serves inputs as in-memory files. Failed
 * assertions and memory files that cannot be made both end in FuzzFailure, which aborts; a toolkit
 * that will not start exits with status 2 instead.
 */
#include "fuzz_toolkit.h"

#include <cstdio>
#include <cstdlib>

#include <gtk/gtk.h>
#include <sys/mman.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include "jobs/engine_inputs.h"

namespace {

class FuzzApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

void AbortOnWxAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                     const wxString& msg)
{
    FuzzFailure(wxString::Format("wx assertion failed at %s:%d in %s: %s %s", file, line, func,
                                 cond, msg)
                    .ToStdString());
}

} // namespace

void FuzzFailure(const std::string& what)
{
    std::fprintf(stderr, "FUZZ FAILURE: %s\n", what.c_str());
    std::abort();
}

void StartToolkitForFuzzing(int* argc, char*** argv)
{
    // Set before the toolkit starts, so that an assertion during start-up aborts too.
    wxSetAssertHandler(AbortOnWxAssert);
    InstallEngineInputs();
    if (!gtk_init_check(argc, argv)) {
        std::fprintf(stderr, "cannot open the display (is DISPLAY set?)\n");
        std::exit(2);
    }
    // Must precede wxEntryStart, which works with the instance already set.
    wxApp::SetInstance(new FuzzApp);
    if (!wxEntryStart(*argc, *argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "cannot initialise the toolkit\n");
        std::exit(2);
    }
    wxLog::SetActiveTarget(new wxLogStderr);
}

MemoryFile::MemoryFile(const std::string& bytes) : m_fd(memfd_create("fuzz-input", MFD_CLOEXEC))
{
    size_t done = 0;
    while (m_fd >= 0 && done < bytes.size()) {
        const ssize_t n = write(m_fd, bytes.data() + done, bytes.size() - done);
        // A short write resumes at `done`; zero counts as failure, or the loop could spin forever.
        if (n <= 0)
            FuzzFailure("cannot fill a memory file");
        done += static_cast<size_t>(n);
    }
    if (m_fd < 0)
        FuzzFailure("cannot make a memory file");
}

MemoryFile::~MemoryFile()
{
    close(m_fd);
}

wxString MemoryFile::Path() const
{
    // Opening this path gives a new offset at the start of the file, though m_fd itself stands at
    // the end after the writes.
    return wxString::Format("/proc/self/fd/%d", m_fd);
}
