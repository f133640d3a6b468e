#include "platform/cups_session.h"

namespace {

// Called by libcups when the server has not answered within the reply
// timeout: returning 0 makes the pending call fail instead of waiting on.
int GiveUpWaiting(http_t*, void*)
{
    return 0;
}

} // namespace

HttpPtr ConnectToCupsServer()
{
    const char* server = cupsServer();
    if (server == nullptr || *server == '\0')
        return nullptr;
    int cancel = 0;
    HttpPtr http(httpConnect2(server, ippPort(), nullptr, AF_UNSPEC,
                              cupsEncryption(), 1, CUPS_CONNECT_TIMEOUT_MS,
                              &cancel));
    if (http)
        httpSetTimeout(http.get(), CUPS_REPLY_TIMEOUT_S, GiveUpWaiting, nullptr);
    return http;
}

CupsDestList::CupsDestList(http_t* http)
{
    if (http == nullptr)
        return;
    const int count = cupsGetDests2(http, &m_dests);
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
