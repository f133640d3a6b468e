// The configuration file's reader on files of any size, far beyond what
// the program writes: the heap it takes at its peak grows in proportion to
// what it reads, which is at most the first megabyte, and a file read in
// part is told of once.
//
// The heap is counted through the sanitizer allocator's hooks, which see
// every allocation of the process, the toolkit's included.
#include <atomic>
#include <cstdint>
#include <string>

#include <wx/log.h>

#include "fuzz_toolkit.h"
#include "settings/config_file.h"
#include "settings/ini_config.h"
#include "settings/pref_table.h"

// The sanitizer allocator's interface, declared here as its runtime gives
// it (every compiler's runtime has it, not every compiler's headers).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*));
size_t __sanitizer_get_allocated_size(const volatile void* pointer);
}

namespace {

std::atomic<long> g_live{0};
std::atomic<long> g_peak{0};

void CountMalloc(const volatile void*, size_t size)
{
    const long live = g_live += long(size);
    long peak = g_peak;
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
}

void CountFree(const volatile void* pointer)
{
    g_live -= long(__sanitizer_get_allocated_size(pointer));
}

// Counts what is logged.
class CountingLog : public wxLog {
public:
    int Count() const { return m_count; }

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString&) override { ++m_count; }

private:
    int m_count = 0;
};

const long kMiB = 1024 * 1024;

// What a read may take: in proportion to what it reads, and a fixed part.
long AllowedBytes(size_t size)
{
    return 48 * std::min(long(size), long(IniConfig::kMaxFileBytes)) + 16 * kMiB;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    StartToolkitForFuzzing(argc, argv);
    __sanitizer_install_malloc_and_free_hooks(CountMalloc, CountFree);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const MemoryFile file(std::string(reinterpret_cast<const char*>(data), size));
    CountingLog log;
    wxLog* former = wxLog::SetActiveTarget(&log);
    const long start = g_live;
    g_peak = start;
    {
        IniConfig config(file.Path(), IniConfig::READ_ONLY);
        ReadPrefs(config);
    }
    const long taken = g_peak - start;
    wxLog::SetActiveTarget(former);
    if (taken > AllowedBytes(size))
        FuzzFailure("reading " + std::to_string(size) + " bytes took " + std::to_string(taken)
                    + " bytes of heap");
    if (log.Count() > 1)
        FuzzFailure("a read told of " + std::to_string(log.Count()) + " things");
    if (size > IniConfig::kMaxFileBytes && log.Count() != 1)
        FuzzFailure("a file beyond the size read was not told of");
    return 0;
}
