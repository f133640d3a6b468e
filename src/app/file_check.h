// The one check a named file passes before it is printed or offered for
// printing, from the main window as from the terminal. The two uses differ
// in a few rules, each named below; the messages are the same texts.
#pragma once

#include <wx/string.h>

struct FileCheckRules {
    // Wildcard characters in the name refuse it ("No Wildcards allowed").
    // A shell has already expanded the terminal's patterns, so a name
    // there that still holds one is a real file's.
    bool refuseWildcards = false;
    // A folder is told as not found ("Can't find file %s"), the window's
    // message for it; otherwise it is not a disk file.
    bool folderIsNotFound = false;
    // A name that is there but cannot be looked at (no access to its
    // folder, a loop of links) says why ("Can't open file %s: %s");
    // otherwise it is not found, like a name that is not there.
    bool sayWhyNotFound = false;
    // The name is opened for reading, and why it could not be is reported
    // in the toolkit's own words; a disk file that does not open is then
    // not a disk file. Never opened: folders, devices, FIFOs and sockets,
    // as opening a FIFO waits for a writer and opening a device may act on
    // it; what is opened is the file that was looked at, never another put
    // at its name since. Without this rule a file that cannot be read is left to the
    // engine, which says so when it opens it.
    bool openThroughToolkit = false;
    // An empty file ("File %s is empty") and a file that gives no size
    // because the kernel makes its content as it is read are refused.
    // Otherwise they pass, and each printing pass says it cannot map them.
    bool refuseNoSize = false;
};

// The file chooser, a drop and a file named at start-up.
extern const FileCheckRules kWindowFileRules;
// A file named to the terminal mode (--pdf, --print).
extern const FileCheckRules kTerminalFileRules;

// Why `name` cannot be printed under `rules`, or empty when it can.
wxString FileProblem(const wxString& name, const FileCheckRules& rules);
