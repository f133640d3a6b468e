#include "platform/whole_file.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_descriptor.h"
#include "platform/trusted_links.h"

namespace {

// A temporary file beside `path`, removed when the scope ends unless it
// took the place of the file.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& path)
        : m_name(path + ".XXXXXX"), m_fd(mkostemp(&m_name[0], O_CLOEXEC))
    {
        if (m_fd.Get() < 0)
            m_name.clear();
    }
    ~TemporaryFile()
    {
        m_fd.Close();
        if (!m_name.empty())
            unlink(m_name.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool IsOpen() const { return m_fd.Get() >= 0; }

    bool WriteAll(const std::string& bytes, mode_t mode)
    {
        return ::WriteAll(m_fd.Get(), bytes.data(), bytes.size()) &&
               fchmod(m_fd.Get(), mode) == 0 && fsync(m_fd.Get()) == 0 && m_fd.Close();
    }

    bool RenameTo(const std::string& path)
    {
        if (rename(m_name.c_str(), path.c_str()) != 0)
            return false;
        m_name.clear();
        return true;
    }

private:
    std::string m_name;
    FileDescriptor m_fd;
};

bool IsReadOnly(const std::string& path, const struct stat& status)
{
    return (status.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0;
}

// The permissions of the file at `path`, or those a new file gets.
mode_t ModeFor(const std::string& path)
{
    struct stat status;
    if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode))
        return status.st_mode & 07777;
    return NewFileMode();
}

// Where the links at `path` lead (empty when they are not followed), and
// why nothing may be done there.
ReplaceStatus TrustedTarget(const std::string& path, std::string& target)
{
    target.clear();
    const LinkEnd end = FollowTrustedLinks(path);
    if (end.walk == LinkWalk::Refused)
        return REPLACE_OTHERS_LINK;
    if (end.walk == LinkWalk::Broken)
        return REPLACE_NOT_CREATED;
    struct stat status;
    if (lstat(end.path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode)) {
        if (!S_ISREG(status.st_mode))
            return REPLACE_NOT_REGULAR;
        if (status.st_uid != geteuid())
            return REPLACE_OTHERS_FILE;
        if (IsReadOnly(end.path, status))
            return REPLACE_READ_ONLY;
    }
    target = end.path;
    return REPLACE_DONE;
}

} // namespace

ReadStatus ReadWholeFile(const std::string& path, std::string& bytes)
{
    return ReadFileHead(path, std::string::npos, bytes);
}

ReadStatus ReadFileHead(const std::string& path, size_t limit, std::string& bytes)
{
    bytes.clear();
    FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat status;
    if (fd.Get() < 0)
        return errno == ENOENT || errno == ENOTDIR ? READ_NO_FILE : READ_FAILED;
    if (fstat(fd.Get(), &status) != 0)
        return READ_FAILED;
    if (!S_ISREG(status.st_mode))
        return READ_NO_FILE;
    char buffer[65536];
    for (;;) {
        if (bytes.size() == limit) {
            // One byte more tells whether the file goes on.
            char more;
            const ssize_t n = read(fd.Get(), &more, 1);
            if (n < 0 && errno == EINTR)
                continue;
            return n < 0 ? READ_FAILED : n == 0 ? READ_DONE : READ_CUT;
        }
        const size_t wanted = std::min(sizeof buffer, limit - bytes.size());
        const ssize_t n = read(fd.Get(), buffer, wanted);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return READ_FAILED;
        if (n == 0)
            return READ_DONE;
        bytes.append(buffer, static_cast<size_t>(n));
    }
}

bool IsReadOnlyFile(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)
           && IsReadOnly(path, status);
}

ReplaceStatus ReplaceRefusal(const std::string& path)
{
    std::string target;
    return TrustedTarget(path, target);
}

ReplaceStatus ReplaceWholeFile(const std::string& linkOrFile, const std::string& bytes)
{
    std::string path;
    const ReplaceStatus refusal = TrustedTarget(linkOrFile, path);
    if (refusal != REPLACE_DONE)
        return refusal;
    const mode_t mode = ModeFor(path);
    TemporaryFile temporary(path);
    if (!temporary.IsOpen())
        return REPLACE_NOT_CREATED;
    if (!temporary.WriteAll(bytes, mode))
        return REPLACE_NOT_WRITTEN;
    if (!temporary.RenameTo(path))
        return REPLACE_NOT_RENAMED;
    return REPLACE_DONE;
}

bool RemoveRegularFile(const std::string& linkOrFile)
{
    std::string path;
    if (TrustedTarget(linkOrFile, path) != REPLACE_DONE)
        return false;
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return true;
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}
