#include "app/file_kind.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>

#include "platform/file_descriptor.h"

FileKind KindOfFile(const wxString& name, int* error)
{
    struct stat info;
    if (error != nullptr)
        *error = 0;
    if (name.empty() || stat(name.fn_str(), &info) != 0) {
        if (error != nullptr)
            *error = name.empty() ? ENOENT : errno;
        return FileKind::Missing;
    }
    if (S_ISDIR(info.st_mode))
        return FileKind::Directory;
    if (S_ISREG(info.st_mode))
        return FileKind::Regular;
    return FileKind::Special;
}

bool HasContentBeyondItsSize(const wxString& name)
{
    const FileDescriptor file(open(name.fn_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat info;
    if (file.Get() < 0 || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != 0)
        return false;
    char byte = 0;
    return read(file.Get(), &byte, 1) == 1;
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
