// What every fuzz target needs before its first input: the toolkit started
// as the test programs start it (fonts without ligatures, a display), a
// failed toolkit assertion made a crash the fuzzer reports, and files made
// from inputs without touching the disk.
#pragma once

#include <string>

#include <wx/string.h>

// Call from LLVMFuzzerInitialize.
void StartToolkitForFuzzing(int* argc, char*** argv);

// Stops the run with `what` on standard error: a broken property is a
// finding like a crash.
[[noreturn]] void FuzzFailure(const std::string& what);

// A file in memory holding `bytes`, reachable by its path while the object
// lives.
class MemoryFile {
public:
    explicit MemoryFile(const std::string& bytes);
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    wxString Path() const;

private:
    int m_fd;
};
