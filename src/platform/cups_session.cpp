#include "platform/cups_session.h"

#include <sys/socket.h>

#include "platform/interrupt_guard.h"

namespace {

// How often the watch looks at the clock and for an interrupt.
constexpr std::chrono::milliseconds kWatchStep(50);

// Called by libcups when the server has not answered within the reply
// timeout: returning 0 makes the pending call fail instead of waiting on.
int GiveUpWaiting(http_t*, void*)
{
    return 0;
}

} // namespace

CupsConnection::CupsConnection()
    : m_deadline(std::chrono::steady_clock::now() + kCupsExchangeTimeout +
                 std::chrono::milliseconds(CUPS_CONNECT_TIMEOUT_MS)),
      m_watcher([this] { Watch(); })
{
    const char* server = cupsServer();
    if (server == nullptr || *server == '\0')
        return;
    http_t* http = httpConnect2(server, ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                CUPS_CONNECT_TIMEOUT_MS, &m_cancel);
    if (http == nullptr)
        return;
    httpSetTimeout(http, CUPS_REPLY_TIMEOUT_S, GiveUpWaiting, nullptr);
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_http = http;
    m_deadline = std::chrono::steady_clock::now() + kCupsExchangeTimeout;
    if (m_cut)
        shutdown(httpGetFd(m_http), SHUT_RDWR);
}

CupsConnection::~CupsConnection()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_finished = true;
    }
    m_changed.notify_all();
    m_watcher.join();
    if (m_http != nullptr)
        httpClose(m_http);
}

void CupsConnection::Renew()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_cut)
        m_deadline = std::chrono::steady_clock::now() + kCupsExchangeTimeout;
}

bool CupsConnection::Silent() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_http == nullptr || m_cut;
}

// Until the connection goes: once the exchange runs late or the user
// interrupts, the connection is cut, and cut again should libcups connect
// anew on its own.
void CupsConnection::Watch()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_changed.wait_for(lock, kWatchStep, [this] { return m_finished; })) {
        if (m_cut || std::chrono::steady_clock::now() >= m_deadline ||
            InterruptGuard::Requested())
            Cut();
    }
}

void CupsConnection::Cut()
{
    m_cut = true;
    m_cancel = 1;
    if (m_http != nullptr)
        shutdown(httpGetFd(m_http), SHUT_RDWR);
}

wxString CupsServerName()
{
    const char* server = cupsServer();
    return wxString::FromUTF8(server != nullptr ? server : "");
}

wxString SilentServerMessage()
{
    return wxString::Format("The print server %s did not answer", CupsServerName());
}

CupsDestList::CupsDestList(CupsConnection& connection)
{
    if (connection.get() == nullptr)
        return;
    connection.Renew();
    const int count = cupsGetDests2(connection.get(), &m_dests);
    m_count = count > 0 ? count : 0;
}

CupsDestList::~CupsDestList()
{
    if (m_dests != nullptr)
        cupsFreeDests(m_count, m_dests);
}

const cups_dest_t* CupsDestList::Default() const
{
    return cupsGetDest(nullptr, nullptr, m_count, m_dests);
}

const cups_dest_t* CupsDestList::Find(const wxString& name) const
{
    const wxScopedCharBuffer utf8 = name.utf8_str();
    return cupsGetDest(utf8.data(), nullptr, m_count, m_dests);
}

wxString DestName(const cups_dest_t& dest)
{
    return wxString::FromUTF8(dest.name);
}
