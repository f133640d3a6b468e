// The window's side of the single-window socket: it listens at a path and
// serves later starts of the same user, one short message each, on a
// thread of its own, so that nothing a client does (say nothing, say too
// much, hold many connections) can make the window wait or grow.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>

#include "platform/file_descriptor.h"
#include "platform/instance_socket.h"

// Connections served at once; a new one then takes the place of the oldest.
constexpr std::size_t kMostInstanceConnections = 16;
// How long a connection may take to deliver its whole message.
constexpr std::chrono::milliseconds kInstanceMessageTimeout(2000);

class InstanceServer {
public:
    // Listens at `path`, replacing a socket of this user left there.
    // `take` gets each well-formed message of a peer with this user's id,
    // on the server's thread, before the peer is told it was taken.
    InstanceServer(const std::string& path, std::function<void(const InstanceMessage&)> take);
    // Stops serving and removes the socket.
    ~InstanceServer();
    InstanceServer(const InstanceServer&) = delete;
    InstanceServer& operator=(const InstanceServer&) = delete;

    // Whether it listens.
    bool IsOk() const { return m_thread.joinable(); }

private:
    void Serve();

    std::string m_path;
    std::function<void(const InstanceMessage&)> m_take;
    FileDescriptor m_listener;
    FileDescriptor m_wakeRead;
    FileDescriptor m_wakeWrite;
    std::thread m_thread;
};
