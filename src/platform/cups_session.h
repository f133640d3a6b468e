// Owned handles of libcups: a connection to the print server and the list
// of destinations it reports. Every exchange through a connection is
// bounded in time as a whole, not only each wait in it, and ends at once
// when the user interrupts the program (InterruptGuard): a missing, silent
// or trickling server never hangs the program.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <cups/cups.h>
#include <wx/string.h>

// How long a connection attempt, each wait for the server, and a whole
// exchange (a request and its answer, or a piece of a document) may take.
constexpr int CUPS_CONNECT_TIMEOUT_MS = 3000;
constexpr double CUPS_REPLY_TIMEOUT_S = 2.0;
constexpr std::chrono::milliseconds kCupsExchangeTimeout(5000);

// A connection to the server libcups would use (CUPS_SERVER, client.conf
// or the local socket), closed with the object. Once the exchange has run
// past its time, or an interrupt came, the connection is cut: every call
// on it then fails at once.
class CupsConnection {
public:
    CupsConnection();
    ~CupsConnection();
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    // Null when the server could not be reached.
    http_t* get() const { return m_http; }
    // Starts the clock of the exchange again: before each request, and
    // for each piece of a document that the server takes.
    void Renew();
    // Whether the server could not be reached or did not answer in time
    // (or the user interrupted the wait).
    bool Silent() const;

private:
    void Watch();
    void Cut();

    http_t* m_http = nullptr;
    int m_cancel = 0;   // read by libcups while it connects
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_cut = false;
    bool m_finished = false;
    std::thread m_watcher;
};

// The server libcups talks to, as the user would name it.
wxString CupsServerName();

// "The print server NAME did not answer".
wxString SilentServerMessage();

// The destinations of one server, freed with the object.
class CupsDestList {
public:
    // Reads the destinations through `connection`; empty when it is not
    // connected or the server has none.
    explicit CupsDestList(CupsConnection& connection);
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
