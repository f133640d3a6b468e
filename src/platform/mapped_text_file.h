// A read-only view of a whole file, made with mmap. The descriptor is closed
// as soon as the view exists, so only the view remains until it is
// released. Sizes and offsets are 64-bit.
//
// A file that another program truncates while it is mapped would make every
// read past its new end raise SIGBUS. Views made here are protected: the
// signal handler covers the lost part of the view with zero pages and notes
// where the loss starts, so the reader sees zeros instead of dying, and can
// ask how much of the view is still backed by the file.
#pragma once

#include <cstdint>

enum MapStatus {
    MAP_DONE = 0,         // the view exists
    MAP_OPEN_FAILED = 1,  // the file could not be opened (missing, no access, a directory)
    MAP_NOT_MAPPABLE = 2  // opened, but not mappable (length 0, FIFO, device, socket, no memory)
};

// Which file a view shows, as it was when mapped: another file put at the
// path, or the same file written since, is told apart by these.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = -1;
    std::int64_t modifiedSeconds = 0;
    long modifiedNanoseconds = 0;

    bool operator==(const FileIdentity& o) const
    {
        return device == o.device && inode == o.inode && size == o.size &&
               modifiedSeconds == o.modifiedSeconds &&
               modifiedNanoseconds == o.modifiedNanoseconds;
    }
    bool operator!=(const FileIdentity& o) const { return !(*this == o); }
};

struct MappedView {
    const unsigned char* data = nullptr;
    std::int64_t size = 0;
    FileIdentity identity;
};

// Maps the whole file at `path` read-only. On success fills `view` and
// returns MAP_DONE; otherwise leaves `view` empty. Only a regular file is
// mapped; whatever else the path names is refused without waiting on it (a
// FIFO with no writer does not block). No descriptor stays open.
MapStatus MapFileReadOnly(const char* path, MappedView& view);

// Releases a view that MapFileReadOnly made. Returns false for a pointer
// that is not such a view.
bool UnmapFile(const unsigned char* data);

// A number that grows every time a protected view loses pages because its
// file shrank. Cheap to read; compare with an earlier value to learn that
// something happened.
unsigned MappedFileLossCount();

// How many bytes at the start of the view are still the file's own: the
// smaller of the mapped size, the file's current size (when the same file
// is still at its path) and the first offset where a read failed. Equal to
// the mapped size while nothing was lost.
std::int64_t MappedFileReadableSize(const unsigned char* data);

// Reads the file's current size (when the same file is still at its path)
// and, when it is below what is still readable, records the loss from
// there: the loss count moves on and MappedFileReadableSize falls to it.
// A file cut inside a memory page reads as zeros up to that page's end
// without any fault, so only asking tells such zeros from the file's own.
void RecheckMappedFileSize(const unsigned char* data);
