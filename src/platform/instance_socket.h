// Where the running window listens for later starts, what they say to it,
// and what a later start finds there: a Unix socket in the user's runtime
// folder ($XDG_RUNTIME_DIR when it is the user's own and private, else a
// folder vellor-UID of the user's own, mode 0700, in $TMPDIR or /tmp). A
// socket left by an instance that crashed, or one that is not the user's
// own, must neither hang nor crash a start.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

struct InstanceSocketFolder {
    std::string path;     // empty when there is no private folder for it
    std::string refused;  // a folder in the way: someone else's, a link, open to others
};

// The folder the socket lives in, made when missing.
InstanceSocketFolder FindInstanceSocketFolder();

// What a later start says: bring the window to the user, or open a file
// there too.
struct InstanceMessage {
    enum class Kind { Raise, Open } kind = Kind::Raise;
    std::string file;   // with Open: a full path
};

// The most bytes a message may have: a file name of the longest the system
// allows, and its kind.
constexpr std::size_t kMostInstanceMessageBytes = 4096 + 64;
// The window's answer once it has a message.
constexpr char kInstanceTaken[] = "taken\n";

std::string EncodeInstanceMessage(const InstanceMessage& message);
// False for anything but a message of a known kind (a file name with a NUL
// byte, or an empty one, is none).
bool DecodeInstanceMessage(const std::string& bytes, InstanceMessage& message);

// Says `message` to the window listening at `path` (a socket of this user,
// served by a process of this user) and waits for its answer, all within
// `timeout`; true once the window has taken it.
bool SendInstanceMessage(const std::string& path, const InstanceMessage& message,
                         std::chrono::milliseconds timeout);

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
