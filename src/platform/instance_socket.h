// Where the running window listens for files from later starts, and what a
// later start finds there: a Unix socket in the user's runtime folder
// ($XDG_RUNTIME_DIR, else a folder of the user's own under /tmp with mode
// 0700). A socket left by an instance that crashed, or one that is not the
// user's own, must neither hang nor crash a start.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// The folder the socket lives in, made when missing; empty when there is
// none that only this user can enter (then no file is handed over).
std::string InstanceSocketFolder();

enum class InstanceSocketState {
    Absent,    // nothing at the path
    Stale,     // a socket of this user that nobody listens on any more
    Foreign,   // not a socket, another user's, or one that does not answer
    Listening  // a socket of this user that accepts connections
};

// Looks at `path` and tries to connect, waiting at most `timeout`.
InstanceSocketState ProbeInstanceSocket(const std::string& path,
                                        std::chrono::milliseconds timeout);

// Removes `path` when it is a stale socket of this user; true when nothing
// is left there.
bool RemoveStaleInstanceSocket(const std::string& path);

// While it lives, connections of this process to the socket at `path` that
// are still open once `timeout` has passed are shut down, so that a peer
// that accepted but never answers ends the exchange instead of holding the
// start. The wait ends early when the guard goes.
class InstanceSocketDeadline {
public:
    InstanceSocketDeadline(const std::string& path, std::chrono::milliseconds timeout);
    ~InstanceSocketDeadline();
    InstanceSocketDeadline(const InstanceSocketDeadline&) = delete;
    InstanceSocketDeadline& operator=(const InstanceSocketDeadline&) = delete;

    // Whether the deadline passed and connections were shut down.
    bool Expired() const;

private:
    void Watch(std::chrono::milliseconds timeout);

    std::string m_path;
    mutable std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    bool m_expired = false;
    std::thread m_watcher;
};
