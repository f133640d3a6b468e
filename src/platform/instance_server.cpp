/*
 * Runs a Unix socket server on one background thread that polls a wake pipe, the listening socket
 * and its open connections together. A connection is accepted, read piece by piece until its peer
 * ends its side, decoded, handed to the callback, answered and closed. The list of connections
 * belongs to the thread alone, so it needs no lock; the destructor reaches the thread only through
 * the wake pipe.
 */
#include "platform/instance_server.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/retry_interrupted.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBacklog = 16;

// One client being heard.
struct Peer {
    // Owns `fd` from here on. The deadline is set once and not moved by arriving bytes, so a
    // client that trickles its message gains no time.
    explicit Peer(int fd) : socket(fd), deadline(Clock::now() + kInstanceMessageTimeout) {}
    FileDescriptor socket;
    std::string bytes;
    Clock::time_point deadline;
};

// The kernel recorded these credentials when the peer connected; the peer does not send them
// itself.
bool SameUser(int fd)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           credentials.uid == getuid();
}

int Listen(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for its closing NUL, which the copy below includes.
    if (path.size() >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    FileDescriptor fd(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (fd.Get() < 0)
        return -1;
    // The caller holds the user's lock: a socket of ours at the path is
    // what an instance that ended badly left.
    struct stat status;
    // lstat looks at the path itself, so a link there is not taken for a socket; whatever is not
    // removed makes bind fail.
    if (lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) && status.st_uid == getuid())
        unlink(path.c_str());
    if (bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd.Get(), kBacklog) != 0)
        return -1;
    return fd.Release();
}

enum class Heard { More, Whole, Dropped };

// Reads what `peer` has sent so far. A message is whole once the peer
// has ended its side; one longer than a message may be is dropped.
Heard Hear(Peer& peer)
{
    char buffer[4096];
    for (;;) {
        const ssize_t got =
            RetryInterrupted([&] { return recv(peer.socket.Get(), buffer, sizeof buffer, 0); });
        if (got == 0)
            return Heard::Whole;
        if (got < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK ? Heard::More : Heard::Dropped;
        peer.bytes.append(buffer, std::size_t(got));
        // Checked after each piece, so a flooding peer can exceed the limit by one buffer at most:
        // 4160 + 4096 bytes.
        if (peer.bytes.size() > kMostInstanceMessageBytes)
            return Heard::Dropped;
    }
}

} // namespace

InstanceServer::InstanceServer(const std::string& path,
                               std::function<void(const InstanceMessage&)> take)
    : m_path(path), m_take(std::move(take)), m_listener(Listen(path)), m_wakeRead(-1),
      m_wakeWrite(-1)
{
    int wake[2];
    if (m_listener.Get() < 0 || pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_wakeRead.Reset(wake[0]);
    m_wakeWrite.Reset(wake[1]);
    // Started last, because Serve uses the listener and the pipe at once. On an earlier return no
    // thread exists, which is what IsOk reports.
    m_thread = std::thread([this] { Serve(); });
}

InstanceServer::~InstanceServer()
{
    if (m_thread.joinable()) {
        const char stop = 's';
        WriteAll(m_wakeWrite.Get(), &stop, 1);
        // Waits for a callback that is still running, so the callback must neither destroy the
        // server nor wait for the thread that does.
        m_thread.join();
    }
    if (m_listener.Get() >= 0)
        unlink(m_path.c_str());
}

void InstanceServer::Serve()
{
    std::deque<std::unique_ptr<Peer>> peers;   // the oldest first
    std::vector<pollfd> watched;
    for (;;) {
        // Rebuilt each round: entry 0 is the wake pipe, 1 the listener, and i + 2 belongs to
        // peers[i].
        watched.assign({{m_wakeRead.Get(), POLLIN, 0}, {m_listener.Get(), POLLIN, 0}});
        Clock::time_point next = Clock::now() + std::chrono::hours(1);
        for (const auto& peer : peers) {
            watched.push_back({peer->socket.Get(), POLLIN, 0});
            next = std::min(next, peer->deadline);
        }
        const int ready = RetryInterrupted([&] {
            const auto wait =
                std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now());
            // The cast cuts fractions off: with 1.7 ms left it gives 1, and adding 1 makes poll
            // wait 2, past the deadline instead of waking just before it. The wait is worked out
            // anew after an interruption.
            return poll(watched.data(), watched.size(), int(std::max<long>(0, wait.count()) + 1));
        });
        if (ready < 0)
            return;
        if (watched[0].revents != 0)
            return;
        // What each peer sent; a whole message is answered, anything else
        // ends its connection without a word.
        for (std::size_t i = 0; i < peers.size();) {
            Peer& peer = *peers[i];
            const short events = watched.size() > i + 2 ? watched[i + 2].revents : 0;
            // Tested before reading, so a message that becomes whole after the deadline is not
            // taken.
            bool keep = Clock::now() < peer.deadline;
            if (keep && events != 0) {
                const Heard heard = Hear(peer);
                keep = heard == Heard::More;
                InstanceMessage message;
                if (heard == Heard::Whole && DecodeInstanceMessage(peer.bytes, message)) {
                    // Runs on this thread: until it returns, no other connection is read or
                    // accepted.
                    m_take(message);
                    // The NUL of the literal is left out. The result is not looked at, since the
                    // message is already taken even if the peer has gone.
                    send(peer.socket.Get(), kInstanceTaken, sizeof kInstanceTaken - 1,
                         MSG_NOSIGNAL | MSG_DONTWAIT);
                }
            }
            if (keep) {
                ++i;
            } else {
                // Both lists shrink together to keep the i + 2 pairing. With peers A, B, C,
                // dropping B at i = 1 moves C to peers[1] and watched[3], so i stays put.
                peers.erase(peers.begin() + long(i));
                watched.erase(watched.begin() + long(i) + 2);
            }
        }
        if (watched[1].revents == 0)
            continue;
        for (;;) {
            const int fd = accept4(m_listener.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0)
                break;
            // Made before the user check, so that a refused connection is closed as the Peer goes.
            auto peer = std::make_unique<Peer>(fd);
            if (!SameUser(fd))
                continue;
            if (peers.size() == kMostInstanceConnections)
                peers.pop_front();
            // Not in `watched` yet; it is first polled, and its bytes read, in the next round.
            peers.push_back(std::move(peer));
        }
    }
}
