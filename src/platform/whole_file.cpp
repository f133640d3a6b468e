/*
 * Reads regular files up to a limit, and replaces or removes them by name. Replacing and removing
 * first pass through one check that follows the links and yields either a refusal or the resolved
 * path, and all later steps use that path. New content is written in full to a scratch file in the
 * target's folder, which then takes the target's name.
 */
#include "platform/whole_file.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_descriptor.h"
#include "platform/retry_interrupted.h"
#include "platform/scratch_file.h"
#include "platform/trusted_links.h"

namespace {

bool IsReadOnly(const std::string& path, const struct stat& status)
{
    // The mode bits are tested first because access() can grant root writing whatever they say:
    // 0444 & 0222 is 0, so such a file is read-only for root too.
    return (status.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0;
}

// The permissions of the file at `path`, or those a new file gets.
mode_t ModeFor(const std::string& path)
{
    struct stat status;
    // The mask keeps the set-user-ID, set-group-ID and sticky bits besides the nine permission
    // bits, and drops the file type.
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
    // A missing name and a directory both pass this block and count as allowed; callers deal with
    // them later.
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
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO. The type is
    // then tested on the open descriptor, so it is the type of the very file that is read.
    FileDescriptor fd(RetryInterrupted(
        [&] { return open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY); }));
    struct stat status;
    if (fd.Get() < 0)
        return errno == ENOENT || errno == ENOTDIR ? READ_NO_FILE : READ_FAILED;
    if (fstat(fd.Get(), &status) != 0)
        return READ_FAILED;
    if (!S_ISREG(status.st_mode))
        return READ_NO_FILE;
    char buffer[65536];
    for (;;) {
        // ReadWholeFile passes npos, a size no string reaches, so this branch serves real limits
        // only. A limit of 0 comes here at once and reads nothing but the probe byte, which is not
        // added to the result.
        if (bytes.size() == limit) {
            // One byte more tells whether the file goes on.
            char more;
            const ssize_t n = RetryInterrupted([&] { return read(fd.Get(), &more, 1); });
            return n < 0 ? READ_FAILED : n == 0 ? READ_DONE : READ_CUT;
        }
        // With a limit of 100000 and full reads, the first asks for 65536 bytes and the second for
        // 34464, so the size meets the limit exactly and never passes it.
        const size_t wanted = std::min(sizeof buffer, limit - bytes.size());
        const ssize_t n = RetryInterrupted([&] { return read(fd.Get(), buffer, wanted); });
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
    // Only the status matters here; replacing and removing run the check again for themselves.
    return TrustedTarget(path, target);
}

ReplaceStatus ReplaceWholeFile(const std::string& linkOrFile, const std::string& bytes)
{
    std::string path;
    const ReplaceStatus refusal = TrustedTarget(linkOrFile, path);
    if (refusal != REPLACE_DONE)
        return refusal;
    // Read from the resolved path before the rename, while the old file still holds the name.
    const mode_t mode = ModeFor(path);
    ScratchFile replacement(FolderOfPath(path), ScratchFile::Reading::ByDescriptor);
    if (!replacement.IsOk())
        return REPLACE_NOT_CREATED;
    // On disk before it takes the name, so that a crash leaves the old
    // file or the new one, never an empty one.
    const int fd = replacement.Descriptor();
    // The mode is set on the descriptor, which the umask does not affect, and before fsync, so
    // that content and permissions are both in place when the name changes.
    if (!WriteAll(fd, bytes.data(), bytes.size()) || fchmod(fd, mode) != 0 || fsync(fd) != 0)
        return REPLACE_NOT_WRITTEN;
    if (!replacement.NameAs(path))
        return REPLACE_NOT_RENAMED;
    return REPLACE_DONE;
}

bool RemoveRegularFile(const std::string& linkOrFile)
{
    std::string path;
    if (TrustedTarget(linkOrFile, path) != REPLACE_DONE)
        return false;
    struct stat status;
    // A missing file or a directory ends here as success without being touched.
    if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return true;
    // ENOENT means the file went away after the check above, which is the result wanted.
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}
