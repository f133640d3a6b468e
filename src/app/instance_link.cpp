#include "app/instance_link.h"

#include <chrono>
#include <cstdint>
#include <string>

#include <wx/app.h>
#include <wx/utils.h>

#include "platform/instance_socket.h"

namespace {

// How long a start waits for the window: to connect, and for the whole
// exchange. The window answers from a thread of its own, at once.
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

// Says `message` at the socket of the running window; false when nobody
// there takes it. A socket nobody listens on any more is removed.
bool SayToRunningWindow(const InstanceMessage& message)
{
    const wxString socketPath = InstanceSocketPath();
    if (socketPath.empty())
        return false;
    const std::string where(socketPath.fn_str());
    switch (ProbeInstanceSocket(where, kConnectTimeout)) {
    case InstanceSocketState::Listening:
        return SendInstanceMessage(where, message, kExchangeTimeout);
    case InstanceSocketState::Stale:
        RemoveStaleInstanceSocket(where);
        return false;
    default:
        return false;
    }
}

} // namespace

wxString InstanceSocketPath()
{
    const std::string folder = FindInstanceSocketFolder().path;
    if (folder.empty())
        return wxString();
    return wxString::Format("%s/Vellor-%s-%08x.sock", wxString::FromUTF8(folder.c_str()),
                            wxGetUserId(), unsigned(NameHash(wxGetHomeDir())));
}

wxString InstanceSocketProblem()
{
    const std::string refused = FindInstanceSocketFolder().refused;
    if (refused.empty())
        return wxString();
    return wxString::Format("Files named at a later start cannot reach this window: "
                            "%s is not a private folder of yours",
                            wxString(refused.c_str(), *wxConvFileName));
}

std::unique_ptr<InstanceServer> ListenForFiles(std::function<void(const wxString&)> take,
                                               std::function<void()> raise)
{
    const wxString path = InstanceSocketPath();
    if (path.empty())
        return nullptr;
    // The server's thread hands each message to the event loop; the
    // server goes before the application object.
    auto server = std::make_unique<InstanceServer>(
        std::string(path.fn_str()), [take, raise](const InstanceMessage& message) {
            if (wxTheApp == nullptr)
                return;
            if (message.kind == InstanceMessage::Kind::Raise) {
                wxTheApp->CallAfter([raise] { raise(); });
                return;
            }
            const wxString file(message.file.c_str(), *wxConvFileName);
            if (!file.empty())
                wxTheApp->CallAfter([take, file] { take(file); });
        });
    if (!server->IsOk())
        return nullptr;
    return server;
}

bool HandFileToRunningWindow(const wxString& path)
{
    InstanceMessage message;
    message.kind = InstanceMessage::Kind::Open;
    message.file = std::string(path.fn_str());
    return !message.file.empty() && SayToRunningWindow(message);
}

bool HandFileToWindowAt(const wxString& socketPath, const wxString& path)
{
    InstanceMessage message;
    message.kind = InstanceMessage::Kind::Open;
    message.file = std::string(path.fn_str());
    return SendInstanceMessage(std::string(socketPath.fn_str()), message, kExchangeTimeout);
}

bool RaiseRunningWindow()
{
    return SayToRunningWindow(InstanceMessage());
}
