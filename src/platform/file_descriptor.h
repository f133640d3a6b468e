// Small pieces of POSIX file handling that several of our files need: a
// descriptor closed with its owner, a write that goes on until everything
// is written, and the permissions a newly made file gets.
#pragma once

#include <cstddef>

#include <sys/types.h>

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return m_fd; }
    // Closes the one held and holds `fd` instead.
    void Reset(int fd)
    {
        Close();
        m_fd = fd;
    }
    // Gives the descriptor up to the caller, who closes it.
    int Release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    // Closes it now; false when closing failed (a write not completed).
    bool Close();

private:
    int m_fd;
};

// Writes all `size` bytes, resuming after interruptions; false on an error
// (errno tells which).
bool WriteAll(int fd, const char* data, std::size_t size);

// The permissions a file created now gets: read and write for all, less
// what the process's mask removes.
mode_t NewFileMode();
