/*
 * Finds a private folder for the socket, turns messages into bytes and back, and carries out the
 * client's side of the exchange. Sending runs through connecting, checking who serves, writing,
 * ending the write side and reading the answer, all against one deadline. Probing makes a
 * connection without sending a byte and sorts the result into states, on which the removal of a
 * stale socket relies. The sockets are non-blocking, so waiting happens in poll, where it can be
 * limited.
 */
#include "platform/instance_socket.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/file_descriptor.h"
#include "platform/retry_interrupted.h"

namespace {

// A folder that only this user can enter: ours, a real folder (not a link
// to one), with no access for group or others.
bool IsPrivateFolder(const std::string& path)
{
    struct stat status;
    // The mask 077 covers all bits of group and others: 0700 passes, 0750 leaves 050 and is
    // refused.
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

// `status` must come from lstat; stat would follow a link and describe its target.
bool IsOwnSocket(const struct stat& status)
{
    return S_ISSOCK(status.st_mode) && status.st_uid == getuid();
}

// Waits for a non-blocking connect to end; its outcome as errno would give.
int ConnectOutcome(int fd, std::chrono::milliseconds timeout)
{
    // A connect that failed makes the socket writable too, so readiness alone says nothing about
    // success; SO_ERROR tells the two apart.
    pollfd watched{fd, POLLOUT, 0};
    const int ready = RetryInterrupted([&] { return poll(&watched, 1, int(timeout.count())); });
    if (ready <= 0)
        return ETIMEDOUT;
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return errno;
    return error;
}

using Clock = std::chrono::steady_clock;

// A raise message is exactly this header; an open message is its header with the path right after
// it, ended only by the end of the stream.
constexpr char kRaiseHeader[] = "vellor raise\n";
constexpr char kOpenHeader[] = "vellor open\n";

// Never negative, because poll takes a negative timeout as waiting without end.
int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

// Waits for `events` on `fd` until `deadline`; false when it passed.
bool WaitFor(int fd, short events, Clock::time_point deadline)
{
    pollfd watched{fd, events, 0};
    // The time left is worked out again on each retry, so signals cannot stretch the wait. After
    // the deadline poll still looks once, without waiting.
    return RetryInterrupted([&] { return poll(&watched, 1, MillisecondsLeft(deadline)); }) > 0;
}

// On a connected client socket these are the credentials of the process that called listen, so
// this has meaning only after the connect.
bool ServedBySameUser(int fd)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           credentials.uid == getuid();
}

// Connects without blocking; a window whose queue of connections is full
// is tried again until the deadline.
bool ConnectBy(int fd, const sockaddr_un& address, Clock::time_point deadline)
{
    for (;;) {
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return true;
        // An interrupted connect goes on by itself (a second one would
        // only say it is under way): it is waited for as one in progress.
        if (errno == EINPROGRESS || errno == EINTR)
            return WaitFor(fd, POLLOUT, deadline) && ConnectOutcome(fd, std::chrono::milliseconds(0)) == 0;
        // For a Unix socket EAGAIN means the listener's queue is full; other errors will not pass
        // by waiting.
        if (errno != EAGAIN)
            return false;
        if (MillisecondsLeft(deadline) == 0)
            return false;
        // With no descriptors to watch, poll is just a pause of 20 ms between attempts.
        poll(nullptr, 0, 20);
    }
}

// A send may take only part of the bytes; `sent` marks where the next one goes on. When the buffer
// is full it waits for room until the deadline.
bool SendAll(int fd, const std::string& bytes, Clock::time_point deadline)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = RetryInterrupted(
            [&] { return send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL); });
        if (n > 0)
            sent += std::size_t(n);
        else if (n < 0 && errno != EAGAIN)
            return false;
        else if (!WaitFor(fd, POLLOUT, deadline))
            return false;
    }
    return true;
}

// The answer, up to the peer's end or the deadline; a few bytes at most.
std::string Answer(int fd, Clock::time_point deadline)
{
    std::string answer;
    char buffer[64];
    // Stops once 64 bytes are in, so a peer that keeps talking cannot hold the caller. On a
    // timeout or an error, what came so far is returned and the caller's comparison decides.
    while (answer.size() < sizeof buffer) {
        const ssize_t n = RetryInterrupted([&] { return recv(fd, buffer, sizeof buffer, 0); });
        if (n == 0)
            break;
        if (n > 0)
            answer.append(buffer, std::size_t(n));
        else if (errno != EAGAIN || !WaitFor(fd, POLLIN, deadline))
            break;
    }
    return answer;
}

} // namespace

InstanceSocketFolder FindInstanceSocketFolder()
{
    InstanceSocketFolder folder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A relative, missing or not private runtime folder is passed over silently; only the fallback
    // folder is reported in `refused`.
    if (runtime != nullptr && runtime[0] == '/' && IsPrivateFolder(runtime)) {
        folder.path = runtime;
        return folder;
    }
    const char* temporary = std::getenv("TMPDIR");
    const std::string base = temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
    // For user id 1000 without TMPDIR this is /tmp/vellor-1000.
    const std::string own = base + "/vellor-" + std::to_string(getuid());
    // An existing folder goes on to the check below. Any other failure returns with both fields
    // empty.
    if (mkdir(own.c_str(), 0700) != 0 && errno != EEXIST)
        return folder;
    // A folder someone else made there first, or a link, is not ours.
    if (IsPrivateFolder(own))
        folder.path = own;
    else
        folder.refused = own;
    return folder;
}

// Does not check the file name; a relative or empty one is encoded all the same and refused by
// DecodeInstanceMessage.
std::string EncodeInstanceMessage(const InstanceMessage& message)
{
    if (message.kind == InstanceMessage::Kind::Raise)
        return kRaiseHeader;
    return kOpenHeader + message.file;
}

// Leaves `message` untouched when it returns false.
bool DecodeInstanceMessage(const std::string& bytes, InstanceMessage& message)
{
    if (bytes.size() > kMostInstanceMessageBytes)
        return false;
    if (bytes == kRaiseHeader) {
        message = InstanceMessage();
        return true;
    }
    const std::string open = kOpenHeader;
    // After the header there must be a full path: "vellor open\n/a/b.txt" gives "/a/b.txt", while
    // "vellor open\nb.txt" is refused. With the limit of 4160 bytes and a header of 12, a path can
    // have 4148.
    if (bytes.compare(0, open.size(), open) != 0 || bytes.size() == open.size() ||
        bytes.find('\0') != std::string::npos || bytes[open.size()] != '/')
        return false;
    message.kind = InstanceMessage::Kind::Open;
    message.file = bytes.substr(open.size());
    return true;
}

// False does not prove that nothing happened: the window acts before it answers, so an answer that
// is late or lost also ends in false.
bool SendInstanceMessage(const std::string& path, const InstanceMessage& message,
                         std::chrono::milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    const std::string bytes = EncodeInstanceMessage(message);
    sockaddr_un address;
    if (bytes.size() > kMostInstanceMessageBytes || !FillAddress(path, address))
        return false;
    const FileDescriptor fd(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    // The order matters: the server's user is checked before the file name is sent, and the write
    // side is ended last, because the window treats a message as whole only at the end of the
    // stream.
    if (fd.Get() < 0 || !ConnectBy(fd.Get(), address, deadline) || !ServedBySameUser(fd.Get()) ||
        !SendAll(fd.Get(), bytes, deadline) || shutdown(fd.Get(), SHUT_WR) != 0)
        return false;
    return Answer(fd.Get(), deadline) == kInstanceTaken;
}

InstanceSocketState ProbeInstanceSocket(const std::string& path,
                                        std::chrono::milliseconds timeout)
{
    struct stat status;
    // Only ENOENT counts as absent; a path that cannot be examined, for lack of access for
    // instance, is Foreign.
    if (lstat(path.c_str(), &status) != 0)
        return errno == ENOENT ? InstanceSocketState::Absent : InstanceSocketState::Foreign;
    sockaddr_un address;
    if (!IsOwnSocket(status) || !FillAddress(path, address))
        return InstanceSocketState::Foreign;
    const FileDescriptor socketFd(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socketFd.Get() < 0)
        return InstanceSocketState::Foreign;
    int error = 0;
    // A full queue gives EAGAIN here and is not tried again: it ends as Foreign, as a timeout
    // does, so a busy window's socket is not called stale.
    if (connect(socketFd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        error = errno == EINPROGRESS ? ConnectOutcome(socketFd.Get(), timeout) : errno;
    // The connection closes without a byte sent; the window reads an empty message, which does not
    // decode, and drops it.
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
    // ENOENT counts as success: another process removed the socket between the probe and this
    // call.
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}
