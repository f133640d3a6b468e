#include "app/file_kind.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>

#include "platform/file_descriptor.h"
#include "platform/same_file.h"
#include "platform/trusted_links.h"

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

namespace {

FileKind KindOf(const struct stat& status)
{
    if (S_ISDIR(status.st_mode))
        return FileKind::Directory;
    if (S_ISREG(status.st_mode))
        return FileKind::Regular;
    return FileKind::Special;
}

const int kReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

} // namespace

LookedAtFile::LookedAtFile(const wxString& name) : m_name(name)
{
    if (name.empty()) {
        m_error = ENOENT;
        return;
    }
    // The links at the name are walked by the rule every file name goes
    // through (another user's link in a shared folder, links that go round);
    // the system then follows them itself, also those of /proc that name
    // no path (/dev/stdin).
    const int refused = LinkWalkError(FollowTrustedLinks(std::string(name.fn_str())).walk);
    if (refused != 0) {
        m_error = refused;
        return;
    }
    // O_PATH opens neither for reading nor for writing: nothing of the
    // file's own opening is done, whatever the file is.
    m_held.Reset(open(name.fn_str(), O_PATH | O_CLOEXEC));
    if (m_held.Get() < 0 || fstat(m_held.Get(), &m_status) != 0) {
        m_error = errno;
        m_held.Close();
        return;
    }
    m_kind = KindOf(m_status);
}

bool LookedAtFile::OpenForReading(FileDescriptor& opened, int& error) const
{
    error = 0;
    if (m_kind != FileKind::Regular) {
        error = m_kind == FileKind::Missing ? m_error : EINVAL;
        return false;
    }
    // The held file itself, through its descriptor's entry in /proc.
    const std::string held = "/proc/self/fd/" + std::to_string(m_held.Get());
    opened.Reset(open(held.c_str(), kReadFlags));
    if (opened.Get() < 0 && errno == ENOENT && access("/proc/self/fd", X_OK) != 0)
        opened.Reset(open(m_name.fn_str(), kReadFlags));
    if (opened.Get() < 0) {
        error = errno;
        return false;
    }
    // Without /proc the name is opened again: it must still be this file.
    struct stat status;
    if (fstat(opened.Get(), &status) != 0 || !IsSameFile(status, m_status)) {
        opened.Close();
        return false;
    }
    return true;
}

bool LookedAtFile::HasContentBeyondItsSize() const
{
    FileDescriptor file(-1);
    int error = 0;
    if (m_status.st_size != 0 || !OpenForReading(file, error))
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
