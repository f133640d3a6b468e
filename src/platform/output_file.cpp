#include "platform/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>

#include "platform/file_descriptor.h"

namespace {

wxString SystemError(int code)
{
    return wxString(std::strerror(code));
}

bool IsFolder(const wxString& path)
{
    struct stat info;
    return stat(path.fn_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

OutputFile::OutputFile(const wxString& path) : m_path(path)
{
    m_toStandardOutput = path == "-";
    if (!m_toStandardOutput && IsFolder(path)) {
        m_error = SystemError(EISDIR);
        return;
    }
    // Beside the final name, so that the rename stays within one file
    // system; hidden, so that nobody takes it for the finished file.
    const wxFileName final(path);
    const wxString pattern =
        m_toStandardOutput
            ? wxFileName::GetTempDir() + "/vellor-output-XXXXXX"
            : wxFileName(final.GetPath(), "." + final.GetFullName() + ".XXXXXX").GetFullPath();
    wxCharBuffer name = pattern.fn_str();
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        m_error = SystemError(errno);
        return;
    }
    close(fd);
    m_temporary = wxString(name.data(), *wxConvFileName);
}

OutputFile::~OutputFile()
{
    Discard();
}

bool OutputFile::Commit()
{
    if (!IsOk())
        return false;
    if (m_toStandardOutput) {
        const bool copied = CopyToStandardOutput();
        Discard();
        return copied;
    }
    if (chmod(m_temporary.fn_str(), NewFileMode()) != 0 ||
        rename(m_temporary.fn_str(), m_path.fn_str()) != 0) {
        m_error = SystemError(errno);
        Discard();
        return false;
    }
    m_temporary.clear();
    return true;
}

bool OutputFile::CopyToStandardOutput()
{
    const FileDescriptor in(open(m_temporary.fn_str(), O_RDONLY | O_CLOEXEC));
    if (in.Get() < 0) {
        m_error = SystemError(errno);
        return false;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(in.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 || !WriteAll(STDOUT_FILENO, buffer, got)) {
            m_error = SystemError(errno);
            return false;
        }
        if (got == 0)
            return true;
    }
}

void OutputFile::Discard()
{
    if (!m_temporary.empty())
        unlink(m_temporary.fn_str());
    m_temporary.clear();
}
