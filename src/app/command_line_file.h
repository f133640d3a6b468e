// A file name as the command line gives it, as the full path the file
// chooser would give for the same file.
#pragma once

#include <string>

#include <wx/string.h>

// `argument` is in the file names' encoding; a relative name is taken from
// the working directory.
wxString CommandLineFilePath(const std::string& argument);
