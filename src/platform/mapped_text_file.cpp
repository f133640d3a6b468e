#include "platform/mapped_text_file.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <map>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_descriptor.h"

namespace {

// Live views, readable from the signal handler: fixed slots, lock-free.
// A slot is in use while its base is not 0.
struct ViewSlot {
    std::atomic<std::uintptr_t> base{0};
    std::atomic<std::uint64_t> length{0};
    std::atomic<std::int64_t> lostFrom{-1};  // first lost offset, -1 while intact
};

constexpr int kSlotCount = 256;
ViewSlot g_slots[kSlotCount];
std::atomic<unsigned> g_lossCount{0};

// What the handler does not need: where the view came from, to ask the
// file's current size.
struct ViewOrigin {
    std::string path;
    dev_t device;
    ino_t inode;
};
std::map<std::uintptr_t, ViewOrigin>& Origins()
{
    static std::map<std::uintptr_t, ViewOrigin> origins;
    return origins;
}

struct sigaction g_previousAction;

void ForwardToPrevious(int sig, siginfo_t* info, void* context)
{
    if (g_previousAction.sa_flags & SA_SIGINFO) {
        if (g_previousAction.sa_sigaction != nullptr) {
            g_previousAction.sa_sigaction(sig, info, context);
            return;
        }
    } else if (g_previousAction.sa_handler != SIG_DFL && g_previousAction.sa_handler != SIG_IGN) {
        g_previousAction.sa_handler(sig);
        return;
    }
    // Not ours and nobody else's: let the fault happen again with the
    // default action.
    signal(sig, SIG_DFL);
}

// Notes that the view lost everything from `offset` on. Safe in the signal
// handler: atomics only.
void RecordLoss(ViewSlot& slot, std::int64_t offset)
{
    std::int64_t lost = slot.lostFrom.load(std::memory_order_relaxed);
    while ((lost < 0 || offset < lost) && !slot.lostFrom.compare_exchange_weak(lost, offset)) {
    }
    g_lossCount.fetch_add(1);
}

void OnBusError(int sig, siginfo_t* info, void* context)
{
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    for (ViewSlot& slot : g_slots) {
        const std::uintptr_t base = slot.base.load(std::memory_order_acquire);
        const std::uint64_t length = slot.length.load(std::memory_order_acquire);
        if (base == 0 || address < base || address - base >= length)
            continue;
        // Cover everything from the faulting page to the end of the view
        // with zeros: the rest of the file is gone as well.
        const std::uintptr_t from = address & ~(page - 1);
        const std::uintptr_t end = base + length;
        void* patch = mmap(reinterpret_cast<void*>(from), end - from, PROT_READ,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (patch == MAP_FAILED)
            break;
        RecordLoss(slot, static_cast<std::int64_t>(from - base));
        return;
    }
    ForwardToPrevious(sig, info, context);
}

void InstallHandlerOnce()
{
    static bool installed = [] {
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        return sigaction(SIGBUS, &action, &g_previousAction) == 0;
    }();
    (void)installed;
}

ViewSlot* FindSlot(std::uintptr_t base)
{
    for (ViewSlot& slot : g_slots)
        if (slot.base.load(std::memory_order_acquire) == base)
            return &slot;
    return nullptr;
}

bool Register(const unsigned char* data, std::int64_t size)
{
    const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(data);
    for (ViewSlot& slot : g_slots) {
        std::uintptr_t expected = 0;
        // Length first, so the handler never sees a base with a stale length.
        if (slot.base.load() != 0)
            continue;
        slot.length.store(static_cast<std::uint64_t>(size));
        slot.lostFrom.store(-1);
        if (slot.base.compare_exchange_strong(expected, base))
            return true;
    }
    return false;
}

// The current size of the file a view was made from, while that same file
// (not one put in its place) is still at its path.
bool CurrentFileSize(std::uintptr_t base, std::int64_t& size)
{
    auto origin = Origins().find(base);
    struct stat status;
    if (origin == Origins().end() || stat(origin->second.path.c_str(), &status) != 0
        || status.st_dev != origin->second.device || status.st_ino != origin->second.inode)
        return false;
    size = status.st_size;
    return true;
}

} // namespace

MapStatus MapFileReadOnly(const char* path, MappedView& view)
{
    view = MappedView();
    // Non-blocking: opening a FIFO for reading would otherwise wait for a
    // writer, and a terminal must not become ours. What is not a regular
    // file is refused below, before anything is read from it.
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return MAP_OPEN_FAILED;
    const FileDescriptor closer(fd);
    struct stat status;
    if (fstat(fd, &status) != 0)
        return MAP_NOT_MAPPABLE;
    if (S_ISDIR(status.st_mode))
        return MAP_OPEN_FAILED;
    if (!S_ISREG(status.st_mode) || status.st_size <= 0)
        return MAP_NOT_MAPPABLE;
    if (static_cast<std::uint64_t>(status.st_size) > SIZE_MAX)
        return MAP_NOT_MAPPABLE;
    InstallHandlerOnce();
    void* data = mmap(nullptr, static_cast<size_t>(status.st_size), PROT_READ, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED)
        return MAP_NOT_MAPPABLE;
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (!Register(bytes, status.st_size)) {
        munmap(data, static_cast<size_t>(status.st_size));
        return MAP_NOT_MAPPABLE;
    }
    Origins()[reinterpret_cast<std::uintptr_t>(bytes)] = {path, status.st_dev, status.st_ino};
    view.data = bytes;
    view.size = status.st_size;
    view.identity = FileIdentity{status.st_dev, status.st_ino, status.st_size,
                                 status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
    return MAP_DONE;
}

bool UnmapFile(const unsigned char* data)
{
    const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(data);
    ViewSlot* slot = data != nullptr ? FindSlot(base) : nullptr;
    if (slot == nullptr)
        return false;
    const std::uint64_t length = slot->length.load();
    slot->base.store(0, std::memory_order_release);
    Origins().erase(base);
    return munmap(const_cast<unsigned char*>(data), static_cast<size_t>(length)) == 0;
}

unsigned MappedFileLossCount()
{
    return g_lossCount.load(std::memory_order_relaxed);
}

std::int64_t MappedFileReadableSize(const unsigned char* data)
{
    const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(data);
    ViewSlot* slot = data != nullptr ? FindSlot(base) : nullptr;
    if (slot == nullptr)
        return 0;
    std::int64_t readable = static_cast<std::int64_t>(slot->length.load());
    const std::int64_t lost = slot->lostFrom.load();
    if (lost < 0)
        return readable;
    if (lost < readable)
        readable = lost;
    // The page where the loss was noticed may hold the file's last bytes
    // followed by zeros: the file's own size, when it can still be asked,
    // is more precise.
    std::int64_t current = 0;
    if (CurrentFileSize(base, current) && current < readable)
        readable = current;
    return readable;
}

void RecheckMappedFileSize(const unsigned char* data)
{
    const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(data);
    ViewSlot* slot = data != nullptr ? FindSlot(base) : nullptr;
    std::int64_t current = 0;
    if (slot == nullptr || !CurrentFileSize(base, current))
        return;
    // Compared with what is recorded, not with the readable size: that one
    // asks the file's size too, and would never see a second cut.
    const std::int64_t length = static_cast<std::int64_t>(slot->length.load());
    const std::int64_t lost = slot->lostFrom.load();
    const std::int64_t known = lost < 0 ? length : std::min(lost, length);
    if (current < known)
        RecordLoss(*slot, current);
}
