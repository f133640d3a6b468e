#include "platform/output_file.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <wx/filename.h>

#include "platform/interrupt_guard.h"
#include "platform/trusted_links.h"

const char OutputFile::kOthersLink[] = "it is another user's link";

namespace {

// Names tried for a hidden temporary before giving up.
constexpr int kNameTries = 100;

// A FIFO or a pipe is written as its reader takes the content: the
// program waits this long for a reader to open it, and for a reader that
// takes nothing, before it gives up; an interrupt ends the wait at once.
constexpr std::chrono::milliseconds kReaderTimeout(10000);
constexpr int kWaitStepMs = 100;

wxString SystemError(int code)
{
    if (code == ETIMEDOUT)
        return "no program reads it";
    return wxString(std::strerror(code));
}

// Lets time pass in steps, up to the reader's time; false, with errno
// ETIMEDOUT or EINTR, once it is up or the user interrupted.
class ReaderWait {
public:
    bool Step(int fd, short events)
    {
        if (InterruptGuard::Requested()) {
            errno = EINTR;
            return false;
        }
        if (m_waited >= kReaderTimeout.count()) {
            errno = ETIMEDOUT;
            return false;
        }
        pollfd watched{fd, events, 0};
        const int ready = poll(&watched, fd < 0 ? 0 : 1, kWaitStepMs);
        m_waited += kWaitStepMs;
        if (ready > 0)
            m_waited = 0;
        return true;
    }
    bool Ready(int fd)
    {
        pollfd watched{fd, POLLOUT, 0};
        return poll(&watched, 1, 0) > 0;
    }

private:
    long m_waited = 0;
};

// Opens a special file for writing without waiting in the system: a FIFO
// without a reader is tried again until one comes.
int OpenSpecialFile(const std::string& path)
{
    ReaderWait wait;
    for (;;) {
        const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0 || errno != ENXIO)
            return fd;
        if (!wait.Step(-1, 0))
            return -1;
    }
}

// Writes all of `data` as the reader takes it, a pipe's atomic piece at a
// time once the descriptor can take more (it may block or not); false
// with errno's value when it fails or the wait ends.
bool WriteAsTaken(int fd, const char* data, std::size_t size)
{
    ReaderWait wait;
    while (size > 0) {
        if (!wait.Ready(fd)) {
            if (!wait.Step(fd, POLLOUT))
                return false;
            continue;
        }
        const ssize_t written = write(fd, data, std::min<std::size_t>(size, PIPE_BUF));
        if (written < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= std::size_t(written);
        wait = ReaderWait();
    }
    return true;
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name that nobody is likely to use: `prefix` and six random letters.
std::string RandomName(const std::string& prefix)
{
    static const char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 random{std::random_device{}()};
    std::string name = prefix;
    for (int i = 0; i < 6; ++i)
        name.push_back(kLetters[random() % (sizeof kLetters - 1)]);
    return name;
}

bool HasProc()
{
    return access("/proc/self/fd", X_OK) == 0;
}

// Whether the system lets this process link a file by its descriptor alone
// (AT_EMPTY_PATH), which takes the right to read any folder.
bool MayLinkByDescriptor()
{
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    return (data[CAP_DAC_READ_SEARCH / 32].effective & (1u << (CAP_DAC_READ_SEARCH % 32))) != 0;
}

// A file without a name is linked into a folder through its descriptor's
// entry in /proc, or by the descriptor alone where the system allows it;
// it is read by a name only through /proc. Without either it could never
// be given a name or read by one.
bool CanHaveNamelessFiles(ScratchFile::Reading reading)
{
    return HasProc() || (reading == ScratchFile::Reading::ByDescriptor && MayLinkByDescriptor());
}

int OpenNameless(const std::string& folder, ScratchFile::Reading reading)
{
    if (!CanHaveNamelessFiles(reading)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

// The errors of a kernel or a file system without nameless files.
bool NamelessUnsupported(int code)
{
    return code == EOPNOTSUPP || code == EISDIR || code == EINVAL;
}

std::string DescriptorPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

// Gives the nameless file open at `fd` the name `path`; 0, or errno's value.
int LinkDescriptor(int fd, const std::string& path)
{
    const int linked =
        HasProc() ? linkat(AT_FDCWD, DescriptorPath(fd).c_str(), AT_FDCWD, path.c_str(),
                           AT_SYMLINK_FOLLOW)
                  : linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH);
    return linked == 0 ? 0 : errno;
}

} // namespace

bool IsUntrustedLink(const wxString& path)
{
    return FollowTrustedLinks(std::string(path.fn_str())).walk == LinkWalk::Refused;
}

bool IsSameFileAs(const wxString& path, int fd)
{
    struct stat named, open;
    return stat(path.fn_str(), &named) == 0 && fstat(fd, &open) == 0 &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

bool IsSameFile(const wxString& a, const wxString& b)
{
    struct stat first, second;
    return stat(a.fn_str(), &first) == 0 && stat(b.fn_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool HoldsOtherThanPdf(const wxString& path)
{
    static const char kPdfStart[] = "%PDF-";
    const FileDescriptor fd(open(path.fn_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat status;
    if (fd.Get() < 0 || fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    // An empty file holds nothing that could be lost.
    if (status.st_size == 0)
        return false;
    char start[sizeof kPdfStart - 1] = {};
    const ssize_t got = pread(fd.Get(), start, sizeof start, 0);
    return got != ssize_t(sizeof start) || std::memcmp(start, kPdfStart, sizeof start) != 0;
}

ScratchFile::ScratchFile(const std::string& folder, Reading reading)
    : m_fd(OpenNameless(folder, reading))
{
    if (m_fd.Get() >= 0)
        return;
    m_error = errno;
    if (!NamelessUnsupported(m_error))
        return;
    // Hidden, so that nobody takes it for a finished file.
    std::string name = folder + "/.vellor-XXXXXX";
    m_fd.Reset(mkostemp(&name[0], O_CLOEXEC));
    if (m_fd.Get() < 0) {
        m_error = errno;
        return;
    }
    m_name = name;
    m_error = 0;
}

ScratchFile::~ScratchFile()
{
    m_fd.Close();
    if (!m_name.empty())
        unlink(m_name.c_str());
}

std::string ScratchFile::ReadPath() const
{
    if (!m_name.empty())
        return m_name;
    return HasProc() ? DescriptorPath(m_fd.Get()) : std::string();
}

bool ScratchFile::NameAs(const std::string& path)
{
    if (!m_name.empty()) {
        if (rename(m_name.c_str(), path.c_str()) != 0) {
            m_error = errno;
            return false;
        }
        m_name.clear();
        return true;
    }
    // Where nothing is in the way, the link itself is the whole change.
    const int linked = LinkDescriptor(m_fd.Get(), path);
    if (linked == 0)
        return true;
    if (linked != EEXIST) {
        m_error = linked;
        return false;
    }
    return LinkUnderName(path);
}

// Links the content under a hidden name beside `path` and renames that over
// `path`, which is replaced in one step.
bool ScratchFile::LinkUnderName(const std::string& path)
{
    const std::string prefix = FolderOfPath(path) + "/." + NameOf(path) + ".";
    for (int i = 0; i < kNameTries; ++i) {
        const std::string name = RandomName(prefix);
        const int linked = LinkDescriptor(m_fd.Get(), name);
        if (linked != 0) {
            if (linked == EEXIST)
                continue;
            m_error = linked;
            return false;
        }
        if (rename(name.c_str(), path.c_str()) != 0) {
            m_error = errno;
            unlink(name.c_str());
            return false;
        }
        return true;
    }
    m_error = EEXIST;
    return false;
}

bool ScratchFile::CopyTo(int fd)
{
    char buffer[65536];
    for (off_t offset = 0;;) {
        const ssize_t got = pread(m_fd.Get(), buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 || !WriteAsTaken(fd, buffer, std::size_t(got))) {
            m_error = errno;
            return false;
        }
        if (got == 0)
            return true;
        offset += got;
    }
}

OutputFile::OutputFile(const wxString& path)
{
    const std::string temporaryFolder(wxFileName::GetTempDir().fn_str());
    // The content is read through its descriptor only.
    const ScratchFile::Reading reading = ScratchFile::Reading::ByDescriptor;
    if (path == "-") {
        m_kind = Kind::StandardOutput;
        m_content = std::make_unique<ScratchFile>(temporaryFolder, reading);
    } else {
        const std::string given(path.fn_str());
        // A special file is opened by its name, whose links the system
        // follows (also those of /proc, like /dev/stdout's, which name no
        // path); a file to replace is replaced where its links lead, as
        // far as they are followed (trusted_links.h).
        const LinkEnd end = FollowTrustedLinks(given);
        if (end.walk == LinkWalk::Refused) {
            m_error = kOthersLink;
            return;
        }
        m_target = end.path;
        struct stat status;
        if (stat(given.c_str(), &status) == 0) {
            if (S_ISDIR(status.st_mode)) {
                Fail(EISDIR);
                return;
            }
            m_kind = S_ISREG(status.st_mode) ? Kind::Regular : Kind::Special;
            m_mode = status.st_mode & 07777;
            m_owner = status.st_uid;
            m_group = status.st_gid;
            if (m_kind == Kind::Special)
                m_target = given;
        } else if (errno == ENOENT) {
            m_mode = NewFileMode();
        } else {
            Fail(errno);
            return;
        }
        // Beside the final file, so that it can take the final name; a
        // special file is only written into.
        m_content = std::make_unique<ScratchFile>(
            m_kind == Kind::Regular ? FolderOfPath(m_target) : temporaryFolder, reading);
    }
    if (!m_content->IsOk())
        Fail(m_content->Error());
}

OutputFile::~OutputFile() = default;

bool OutputFile::Commit()
{
    if (!IsOk())
        return false;
    switch (m_kind) {
    case Kind::StandardOutput:
        if (!m_content->CopyTo(STDOUT_FILENO))
            return Fail(m_content->Error());
        return true;
    case Kind::Special: {
        // As a shell's redirection writes: neither made nor truncated.
        FileDescriptor out(OpenSpecialFile(m_target));
        if (out.Get() < 0)
            return Fail(errno);
        if (!m_content->CopyTo(out.Get()))
            return Fail(m_content->Error());
        return out.Close() || Fail(errno);
    }
    case Kind::Regular:
        // A file replaced stays its owner's (root replacing it would
        // otherwise make it root's); others may not give files away.
        if (m_owner != uid_t(-1) &&
            fchown(m_content->Descriptor(), m_owner, m_group) != 0 && errno != EPERM)
            return Fail(errno);
        // After the owner, which clears the set-user bits.
        if (fchmod(m_content->Descriptor(), m_mode) != 0)
            return Fail(errno);
        if (!m_content->NameAs(m_target))
            return Fail(m_content->Error());
        return true;
    }
    return false;
}

wxString OutputFile::Problem(const wxString& path)
{
    const OutputFile probe(path);
    return probe.IsOk() ? wxString() : probe.Error();
}

bool OutputFile::Fail(int code)
{
    m_error = SystemError(code);
    return false;
}
