// One window for the user: a start while the program's window is open
// hands its file to that window, or brings the window back when it names
// none, and ends; the window takes a file as if chosen there. The two talk
// over a Unix socket of the user's own (platform/instance_socket).
#pragma once

#include <functional>
#include <memory>

#include <wx/string.h>

#include "platform/instance_server.h"

// The socket of the instance that holds the single-instance lock of this
// user and home folder (the lock lives there, so two homes are two
// instances); empty when the user has no private folder for it.
wxString InstanceSocketPath();

// Why there is no socket: the folder in its place is not a private folder
// of the user's; empty when there is one, or no reason to tell.
wxString InstanceSocketProblem();

// Listens at InstanceSocketPath() for later starts: a file goes to `take`,
// a start without one to `raise`, each from the event loop. A stale
// socket there is replaced. Null when it cannot listen: the window then
// works on its own, and later starts say that it runs.
std::unique_ptr<InstanceServer> ListenForFiles(std::function<void(const wxString&)> take,
                                               std::function<void()> raise);

// Hands `path` (a full path) to the running window; true once the window
// has it. A socket nobody listens on is removed; one that is not ours, or
// a window that does not answer within a few seconds, gives false.
bool HandFileToRunningWindow(const wxString& path);

// The same at the socket `socketPath`, whoever's it is.
bool HandFileToWindowAt(const wxString& socketPath, const wxString& path);

// Asks the running window to come to the user; true once it has the
// request.
bool RaiseRunningWindow();
