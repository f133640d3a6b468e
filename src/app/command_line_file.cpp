/*
 * Converts arguments to toolkit strings and back through one shared converter, which ByteFileNames
 * also makes the global wxConvFileName while it lives, putting the earlier one back at its end.
 */
#include "app/command_line_file.h"

#include <wx/filename.h>
#include <wx/strconv.h>

namespace {

wxMBConv& ByteKeepingUtf8()
{
    // Static, because wxConvFileName may point at it after this call returns.
    static wxMBConvUTF8 conversion(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);
    return conversion;
}

} // namespace

wxString ArgumentText(const std::string& argument)
{
    return wxString(argument.c_str(), ByteKeepingUtf8());
}

std::string ArgumentBytes(const wxString& text)
{
    const wxCharBuffer bytes = text.mb_str(ByteKeepingUtf8());
    return bytes.data() != nullptr ? std::string(bytes.data()) : std::string();
}

wxString CommandLineFilePath(const std::string& argument)
{
    const wxString given = ArgumentText(argument);
    wxFileName name(given);
    // "." and ".." name folders: they are resolved like the rest of a path.
    const bool folder = name.GetFullName() == "." || name.GetFullName() == "..";
    // DirName takes the last part as a folder too: with /home/ann as working directory, ".."
    // becomes /home.
    if (folder)
        name = wxFileName::DirName(given);
    name.MakeAbsolute();
    return folder ? name.GetPath() : name.GetFullPath();
}

ByteFileNames::ByteFileNames() : m_previous(wxConvFileName)
{
    wxConvFileName = &ByteKeepingUtf8();
}

ByteFileNames::~ByteFileNames()
{
    wxConvFileName = m_previous;
}
