#include "app/file_kind.h"

#include <sys/stat.h>

#include <wx/filename.h>

FileKind KindOfFile(const wxString& name)
{
    struct stat info;
    if (name.empty() || stat(name.fn_str(), &info) != 0)
        return FileKind::Missing;
    if (S_ISDIR(info.st_mode))
        return FileKind::Directory;
    if (S_ISREG(info.st_mode))
        return FileKind::Regular;
    return FileKind::Special;
}

void SplitChooserStart(const wxString& location, wxString& directory, wxString& file)
{
    if (KindOfFile(location) == FileKind::Directory) {
        directory = location;
        file.clear();
        return;
    }
    const wxFileName name(location);
    directory = name.GetPath();
    file = name.GetFullName();
}
