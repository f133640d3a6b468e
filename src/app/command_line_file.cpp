#include "app/command_line_file.h"

#include <wx/filename.h>

wxString CommandLineFilePath(const std::string& argument)
{
    const wxString given(argument.c_str(), *wxConvFileName);
    wxFileName name(given);
    // "." and ".." name folders: they are resolved like the rest of a path.
    const bool folder = name.GetFullName() == "." || name.GetFullName() == "..";
    if (folder)
        name = wxFileName::DirName(given);
    name.MakeAbsolute();
    return folder ? name.GetPath() : name.GetFullPath();
}
