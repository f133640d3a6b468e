// The configuration file's reader on files of any size, far beyond what
// the program writes: the heap it takes at its peak grows in proportion to
// what it reads, which is at most the first megabyte, and a file read in
// part is told of once.
//
// The heap is counted through the sanitizer allocator's hooks, which see
// every allocation of the process, the toolkit's included.
#include <cstdint>
#include <string>

#include <wx/log.h>

#include "fuzz_toolkit.h"
#include "settings/config_file.h"
#include "settings/ini_config.h"
#include "settings/pref_table.h"
#include "support/memory_count.h"

#ifndef VELLOR_TEST_ASAN
#error "the heap is counted through the address sanitizer's allocator"
#endif

namespace {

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
    CountHeap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const MemoryFile file(std::string(reinterpret_cast<const char*>(data), size));
    CountingLog log;
    wxLog* former = wxLog::SetActiveTarget(&log);
    RestartHeapPeak();
    {
        IniConfig config(file.Path(), IniConfig::READ_ONLY);
        ReadPrefs(config);
    }
    const long taken = HeapPeakGrowth();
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
