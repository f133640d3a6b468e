// Arguments of the command line as the program keeps them. Names on Linux
// are bytes: an argument that is not UTF-8 (a Latin-1 name from an old
// archive) is kept byte for byte, each byte that is not UTF-8 held as a
// character of its own that turns back into that byte, so that the file is
// opened by the name it was given.
#pragma once

#include <string>

#include <wx/string.h>

// `argument` with every byte kept, as described above.
wxString ArgumentText(const std::string& argument);

// The bytes ArgumentText was made from.
std::string ArgumentBytes(const wxString& text);

// A file name as the command line gives it, as the full path the file
// chooser would give for the same file. A relative name is taken from the
// working directory.
wxString CommandLineFilePath(const std::string& argument);

// For its lifetime, the toolkit's file-name conversion keeps every byte as
// ArgumentText does, so that names reach the system as they were given.
class ByteFileNames {
public:
    ByteFileNames();
    ~ByteFileNames();
    ByteFileNames(const ByteFileNames&) = delete;
    ByteFileNames& operator=(const ByteFileNames&) = delete;

private:
    wxMBConv* m_previous;
};
