// Owned handles of libcups: a connection to the print server that gives up
// quickly, and the list of destinations it reports. Every call made through
// them is bounded in time, so a missing or silent server never hangs the GUI.
#pragma once

#include <cups/cups.h>
#include <wx/string.h>

#include "platform/unique_handle.h"

// How long a connection attempt, and each later wait for the server, may
// take before the call gives up.
constexpr int CUPS_CONNECT_TIMEOUT_MS = 3000;
constexpr double CUPS_REPLY_TIMEOUT_S = 2.0;

using HttpPtr = Owned<http_t, httpClose>;

// Connects to the server libcups would use (CUPS_SERVER, client.conf or the
// local socket). Null when there is no server to talk to.
HttpPtr ConnectToCupsServer();

// The destinations of one server, freed with the object.
class CupsDestList {
public:
    // Reads the destinations through `http`; empty when it is null or the
    // server has none.
    explicit CupsDestList(http_t* http);
    ~CupsDestList();
    CupsDestList(const CupsDestList&) = delete;
    CupsDestList& operator=(const CupsDestList&) = delete;

    int Count() const { return m_count; }
    const cups_dest_t& At(int i) const { return m_dests[i]; }
    // The default destination as libcups picks it (the user's lpoptions and
    // environment first, then the server's default), or null.
    const cups_dest_t* Default() const;
    // The destination whose queue name is `name` (an instance is not a
    // separate queue), or null.
    const cups_dest_t* Find(const wxString& name) const;

private:
    cups_dest_t* m_dests = nullptr;
    int m_count = 0;
};

// The queue name of a destination, as the program shows it.
wxString DestName(const cups_dest_t& dest);
