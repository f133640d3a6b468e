// What a file name names, as the file checks need to know it before the
// file is opened.
#pragma once

#include <wx/string.h>

enum class FileKind {
    Missing,    // nothing of that name (or a dangling link)
    Directory,
    Regular,    // an ordinary disk file
    Special,    // a device, FIFO or socket
};

// With `error`, the system's error number of a failed look (Missing), or 0.
FileKind KindOfFile(const wxString& name, int* error = nullptr);

// Whether a regular file whose size the system gives as 0 still has
// content: the files the kernel makes as they are read (/proc, /sys).
// Reads at most one byte, never waiting.
bool HasContentBeyondItsSize(const wxString& name);

// Where the file chooser starts for a stored location: a directory opens as
// itself; any other path opens in its directory with its name preselected.
void SplitChooserStart(const wxString& location, wxString& directory, wxString& file);
