/*
 * Looks up status records for names or a descriptor and compares them; a failed lookup gives
 * false.
 */
#include "platform/same_file.h"

bool IsSameFile(const struct stat& a, const struct stat& b)
{
    // Inode numbers are unique only within one device.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsSameFile(const wxString& a, const wxString& b)
{
    struct stat first, second;
    return stat(a.fn_str(), &first) == 0 && stat(b.fn_str(), &second) == 0 &&
           IsSameFile(first, second);
}

bool IsSameFileAs(const wxString& path, int fd)
{
    struct stat named, open;
    // A file replaced at `path` since `fd` was opened compares unequal.
    return stat(path.fn_str(), &named) == 0 && fstat(fd, &open) == 0 && IsSameFile(named, open);
}
