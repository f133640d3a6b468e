/*
 * Closes descriptors, writes whole buffers and derives the permissions of new files.
 */
#include "platform/file_descriptor.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/retry_interrupted.h"

bool FileDescriptor::Close()
{
    const int fd = m_fd;
    // Cleared first, so that the destructor never closes the same number again.
    m_fd = -1;
    return fd < 0 || close(fd) == 0;
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = RetryInterrupted([&] { return write(fd, data, size); });
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

mode_t NewFileMode()
{
    // umask() tells the mask only by replacing it, hence the second call; 022 gives 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}
