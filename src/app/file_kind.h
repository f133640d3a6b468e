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

FileKind KindOfFile(const wxString& name);

// Where the file chooser starts for a stored location: a directory opens as
// itself; any other path opens in its directory with its name preselected.
void SplitChooserStart(const wxString& location, wxString& directory, wxString& file);
