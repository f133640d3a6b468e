// Whether two names, or a name and an open file, are one file: the same
// device and the same inode, whatever names, hard links or symbolic links
// lead there.
#pragma once

#include <sys/stat.h>

#include <wx/string.h>

// True when the two status records describe one file.
bool IsSameFile(const struct stat& a, const struct stat& b);

// True when `a` and `b` name one file (links followed); false when either
// cannot be looked at.
bool IsSameFile(const wxString& a, const wxString& b);

// True when `path` names the file open at `fd`.
bool IsSameFileAs(const wxString& path, int fd);
