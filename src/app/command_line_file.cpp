#include "app/command_line_file.h"

#include <wx/filename.h>

wxString CommandLineFilePath(const std::string& argument)
{
    wxFileName name(wxString(argument.c_str(), *wxConvFileName));
    name.MakeAbsolute();
    return name.GetFullPath();
}
