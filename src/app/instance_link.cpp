#include "app/instance_link.h"

#include <chrono>
#include <cstdint>
#include <cstring>

#include <wx/app.h>
#include <wx/ipc.h>
#include <wx/utils.h>

#include "platform/instance_socket.h"

namespace {

// The topic of a connection that brings a file, and the window's answer.
const char kOpenTopic[] = "open file";
const char kTaken[] = "taken";

// How long a start waits for the window: to connect, and for the whole
// exchange. The window answers from its event loop, at once when idle.
constexpr std::chrono::milliseconds kConnectTimeout(1000);
constexpr std::chrono::milliseconds kExchangeTimeout(5000);

// A short fixed hash (FNV-1a) of the home folder, so that the name is the
// same for every build of the program.
std::uint32_t NameHash(const wxString& text)
{
    std::uint32_t hash = 2166136261u;
    for (const char byte : std::string(text.utf8_str()))
        hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619u;
    return hash;
}

// The window's side of one connection: a request whose item is a file's
// path gives the file to the window, after the answer has gone out.
class FileConnection : public wxConnection {
public:
    explicit FileConnection(std::function<void(const wxString&)> take) : m_take(std::move(take)) {}

    const void* OnRequest(const wxString& WXUNUSED(topic), const wxString& item, size_t* size,
                          wxIPCFormat WXUNUSED(format)) override
    {
        if (item.empty() || wxTheApp == nullptr)
            return nullptr;
        auto take = m_take;
        wxTheApp->CallAfter([take, item] { take(item); });
        *size = sizeof kTaken;
        return kTaken;
    }

private:
    std::function<void(const wxString&)> m_take;
};

class FileServer : public wxServer {
public:
    explicit FileServer(std::function<void(const wxString&)> take) : m_take(std::move(take)) {}

    wxConnectionBase* OnAcceptConnection(const wxString& topic) override
    {
        return topic == kOpenTopic ? new FileConnection(m_take) : nullptr;
    }

private:
    std::function<void(const wxString&)> m_take;
};

} // namespace

wxString InstanceSocketPath()
{
    const std::string folder = InstanceSocketFolder();
    if (folder.empty())
        return wxString();
    return wxString::Format("%s/Vellor-%s-%08x.sock", wxString::FromUTF8(folder.c_str()),
                            wxGetUserId(), unsigned(NameHash(wxGetHomeDir())));
}

std::unique_ptr<wxServer> ListenForFiles(std::function<void(const wxString&)> take)
{
    const wxString path = InstanceSocketPath();
    if (path.empty())
        return nullptr;
    // The lock is ours, so whatever is at the path was left by an instance
    // that ended without removing it: the server puts its own in its place.
    auto server = std::make_unique<FileServer>(std::move(take));
    if (!server->Create(path))
        return nullptr;
    return server;
}

bool HandFileToRunningWindow(const wxString& path)
{
    const wxString socketPath = InstanceSocketPath();
    if (socketPath.empty())
        return false;
    const std::string where(socketPath.fn_str());
    switch (ProbeInstanceSocket(where, kConnectTimeout)) {
    case InstanceSocketState::Listening:
        break;
    case InstanceSocketState::Stale:
        RemoveStaleInstanceSocket(where);
        return false;
    default:
        return false;
    }
    // The toolkit's client waits for its answers far longer than a start
    // may: a peer that accepted but does not answer is cut off in time.
    const InstanceSocketDeadline deadline(where, kExchangeTimeout);
    wxClient client;
    std::unique_ptr<wxConnectionBase> connection(
        client.MakeConnection(wxString(), socketPath, kOpenTopic));
    if (!connection)
        return false;
    size_t size = 0;
    const void* answer = connection->Request(path, &size, wxIPC_UTF8TEXT);
    const bool taken = answer != nullptr && size == sizeof kTaken &&
                       std::memcmp(answer, kTaken, sizeof kTaken) == 0;
    connection->Disconnect();
    return taken && !deadline.Expired();
}
