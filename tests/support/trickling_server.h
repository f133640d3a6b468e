// A print server that never finishes its answer, for tests of the waits
// on a server: it takes every connection on a Unix socket and sends each
// one byte of an HTTP answer every 1.5 seconds.
#pragma once

#include <cerrno>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/file_descriptor.h"

// The constructor starts one thread that serves all connections; the destructor stops it through a
// pipe.
class TricklingServer {
public:
    explicit TricklingServer(const std::string& path)
        : m_path(path), m_fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)), m_stop{-1, -1}
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // At most one byte less than the array is copied, so the zeroed address keeps its
        // terminator.
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        if (bind(m_fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(m_fd.Get(), 16) != 0 || pipe2(m_stop, O_CLOEXEC) != 0)
            return;
        // Started last, once socket and pipe exist. After an earlier failure there is no thread,
        // which is what Ok() reports.
        m_thread = std::thread([this] { Serve(); });
    }
    ~TricklingServer()
    {
        if (m_thread.joinable()) {
            // Closing the write end makes poll report a hang-up on the read end, which ends Serve.
            // The read end is closed only after the join, while no thread polls it any more.
            close(m_stop[1]);
            m_thread.join();
            close(m_stop[0]);
        }
        unlink(m_path.c_str());
    }
    bool Ok() const { return m_thread.joinable(); }

private:
    void Serve()
    {
        static const char kAnswer[] = "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n";
        std::vector<int> clients;
        std::size_t sent = 0;
        for (;;) {
            pollfd watched[2] = {{m_stop[0], POLLIN, 0}, {m_fd.Get(), POLLIN, 0}};
            // The timeout is also the sending rhythm: bytes go out when 1.5 seconds pass without a
            // new connection.
            if (poll(watched, 2, 1500) < 0 && errno != EINTR)
                break;
            if (watched[0].revents != 0)
                break;
            if (watched[1].revents != 0) {
                clients.push_back(accept4(m_fd.Get(), nullptr, nullptr, SOCK_CLOEXEC));
                continue;
            }
            for (const int client : clients)
                send(client, kAnswer + sent % (sizeof kAnswer - 1), 1, MSG_NOSIGNAL);
            ++sent;
        }
        for (const int client : clients)
            close(client);
    }

    std::string m_path;
    FileDescriptor m_fd;
    int m_stop[2];
    std::thread m_thread;
};
