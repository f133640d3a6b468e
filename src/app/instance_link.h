// One window for the user: a start with a file while the program's window
// is open hands the file to that window and ends; the window takes it as
// if chosen there. The two talk through the toolkit's IPC (sockets on
// GTK) over a Unix socket of the user's own.
#pragma once

#include <functional>
#include <memory>

#include <wx/ipc.h>
#include <wx/string.h>

// The socket of the instance that holds the single-instance lock of this
// user and home folder (the lock lives there, so two homes are two
// instances); empty when the user has no private folder for it.
wxString InstanceSocketPath();

// Listens at InstanceSocketPath() for files from later starts and gives
// each one to `take` from the event loop, once the exchange is over. A
// stale socket there is replaced. Null when it cannot listen: the window
// then works as before, and later starts say that it runs.
std::unique_ptr<wxServer> ListenForFiles(std::function<void(const wxString&)> take);

// Hands `path` (a full path) to the running window; true once the window
// has it. A socket nobody listens on is removed; one that is not ours, or
// a window that does not answer within a few seconds, gives false.
bool HandFileToRunningWindow(const wxString& path);
