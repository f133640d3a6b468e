#include "platform/instance_socket.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/file_descriptor.h"

namespace {

// A folder that only this user can enter: ours, a real folder (not a link
// to one), with no access for group or others.
bool IsPrivateFolder(const std::string& path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == getuid() && (status.st_mode & 077) == 0;
}

bool FillAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool IsOwnSocket(const struct stat& status)
{
    return S_ISSOCK(status.st_mode) && status.st_uid == getuid();
}

// Waits for a non-blocking connect to end; its outcome as errno would give.
int ConnectOutcome(int fd, std::chrono::milliseconds timeout)
{
    pollfd watched{fd, POLLOUT, 0};
    int ready;
    do
        ready = poll(&watched, 1, int(timeout.count()));
    while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        return ETIMEDOUT;
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return errno;
    return error;
}

// Whether `fd` is a socket connected to the socket at `path`.
bool IsConnectedTo(int fd, const std::string& path)
{
    sockaddr_un peer;
    socklen_t length = sizeof peer;
    std::memset(&peer, 0, sizeof peer);
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 ||
        peer.sun_family != AF_UNIX)
        return false;
    const std::size_t pathBytes = length > offsetof(sockaddr_un, sun_path)
                                      ? length - offsetof(sockaddr_un, sun_path)
                                      : 0;
    return std::string(peer.sun_path, strnlen(peer.sun_path, pathBytes)) == path;
}

// Shuts down, without closing, every descriptor of this process connected
// to `path`: a read that waits on one returns at once.
void ShutDownConnectionsTo(const std::string& path)
{
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr)
        return;
    while (const dirent* entry = readdir(folder)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == dirfd(folder))
            continue;
        if (IsConnectedTo(int(fd), path))
            shutdown(int(fd), SHUT_RDWR);
    }
    closedir(folder);
}

} // namespace

std::string InstanceSocketFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && IsPrivateFolder(runtime))
        return runtime;
    const std::string own = "/tmp/vellor-" + std::to_string(getuid());
    if (mkdir(own.c_str(), 0700) != 0 && errno != EEXIST)
        return std::string();
    // A folder someone else made there first, or a link, is not ours.
    return IsPrivateFolder(own) ? own : std::string();
}

InstanceSocketState ProbeInstanceSocket(const std::string& path,
                                        std::chrono::milliseconds timeout)
{
    struct stat status;
    if (lstat(path.c_str(), &status) != 0)
        return errno == ENOENT ? InstanceSocketState::Absent : InstanceSocketState::Foreign;
    sockaddr_un address;
    if (!IsOwnSocket(status) || !FillAddress(path, address))
        return InstanceSocketState::Foreign;
    const FileDescriptor socketFd(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socketFd.Get() < 0)
        return InstanceSocketState::Foreign;
    int error = 0;
    if (connect(socketFd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        error = errno == EINPROGRESS ? ConnectOutcome(socketFd.Get(), timeout) : errno;
    if (error == 0)
        return InstanceSocketState::Listening;
    // Nobody listens on it: what is left of an instance that ended badly.
    if (error == ECONNREFUSED)
        return InstanceSocketState::Stale;
    return InstanceSocketState::Foreign;
}

bool RemoveStaleInstanceSocket(const std::string& path)
{
    if (ProbeInstanceSocket(path, std::chrono::milliseconds(200)) != InstanceSocketState::Stale)
        return false;
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}

InstanceSocketDeadline::InstanceSocketDeadline(const std::string& path,
                                               std::chrono::milliseconds timeout)
    : m_path(path), m_watcher([this, timeout] { Watch(timeout); })
{
}

InstanceSocketDeadline::~InstanceSocketDeadline()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_finished = true;
    }
    m_done.notify_all();
    m_watcher.join();
}

bool InstanceSocketDeadline::Expired() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_expired;
}

void InstanceSocketDeadline::Watch(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_done.wait_for(lock, timeout, [this] { return m_finished; }))
        return;
    m_expired = true;
    ShutDownConnectionsTo(m_path);
}
