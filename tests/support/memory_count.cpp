/*
 * Measures peak memory growth in one of two ways, chosen at compile time. With the sanitizer,
 * hooks keep a running total of live bytes and push a peak up behind it; otherwise the kernel's
 * peak resident size is compared with its value at the start. In both, growth means something only
 * after counting has started.
 */
#include "support/memory_count.h"

#include <atomic>
#include <cstddef>
#include <fstream>

#include <sys/resource.h>
#include <unistd.h>

#ifdef VELLOR_TEST_ASAN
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
std::atomic<long> g_base{0};

void CountMalloc(const volatile void*, size_t size)
{
    const long live = g_live += long(size);
    long peak = g_peak;
    // Another thread may move the peak first: a failed exchange reloads it, and the loop ends once
    // it is no lower than live.
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
}

void CountFree(const volatile void* pointer)
{
    g_live -= long(__sanitizer_get_allocated_size(pointer));
}

} // namespace

void CountHeap()
{
    __sanitizer_install_malloc_and_free_hooks(CountMalloc, CountFree);
}

void RestartHeapPeak()
{
    g_base = long(g_live);
    g_peak = long(g_base);
}

long HeapPeakGrowth()
{
    return g_peak - g_base;
}

void StartCountingMemory()
{
    CountHeap();
    RestartHeapPeak();
}

long MemoryGrowthKb()
{
    return HeapPeakGrowth() / 1024;
}
#else
namespace {

const long kMiB = 1024 * 1024;
long g_startKb = 0;

long PeakKb()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

void StartCountingMemory()
{
    g_startKb = PeakKb();
    struct rlimit limit;
    getrlimit(RLIMIT_AS, &limit);
    std::ifstream status("/proc/self/statm");
    long pages = 0;
    status >> pages;
    // The first field of statm is the address space in pages, so the soft limit becomes the
    // present size plus 2 GiB.
    limit.rlim_cur = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + 2048 * rlim_t(kMiB);
    setrlimit(RLIMIT_AS, &limit);
}

long MemoryGrowthKb()
{
    return PeakKb() - g_startKb;
}
#endif
