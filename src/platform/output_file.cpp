#include "platform/output_file.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>

#include "platform/interrupt_guard.h"
#include "platform/retry_interrupted.h"
#include "platform/trusted_links.h"

const char OutputFile::kOthersLink[] = "it is another user's link";

namespace {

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
        const int fd = RetryInterrupted(
            [&] { return open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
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
        const ssize_t written = RetryInterrupted(
            [&] { return write(fd, data, std::min<std::size_t>(size, PIPE_BUF)); });
        if (written < 0 && errno == EAGAIN)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= std::size_t(written);
        wait = ReaderWait();
    }
    return true;
}

// Copies the whole content open at `from` to `to`; false with errno's
// value when that fails.
bool CopyContent(int from, int to)
{
    char buffer[65536];
    for (off_t offset = 0;;) {
        const ssize_t got =
            RetryInterrupted([&] { return pread(from, buffer, sizeof buffer, offset); });
        if (got < 0 || !WriteAsTaken(to, buffer, std::size_t(got)))
            return false;
        if (got == 0)
            return true;
        offset += got;
    }
}

} // namespace

bool HoldsOtherThanPdf(const wxString& path)
{
    static const char kPdfStart[] = "%PDF-";
    const FileDescriptor fd(RetryInterrupted(
        [&] { return open(path.fn_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY); }));
    struct stat status;
    if (fd.Get() < 0 || fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    // An empty file holds nothing that could be lost.
    if (status.st_size == 0)
        return false;
    char start[sizeof kPdfStart - 1] = {};
    const ssize_t got = RetryInterrupted([&] { return pread(fd.Get(), start, sizeof start, 0); });
    return got != ssize_t(sizeof start) || std::memcmp(start, kPdfStart, sizeof start) != 0;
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
        // path); a file to replace is replaced where its links lead. Either
        // way the links are first walked by the one rule (trusted_links.h).
        const LinkEnd end = FollowTrustedLinks(given);
        if (end.walk == LinkWalk::Refused) {
            m_error = kOthersLink;
            return;
        }
        if (end.walk == LinkWalk::Broken) {
            Fail(LinkWalkError(end.walk));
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
        return CopyContent(m_content->Descriptor(), STDOUT_FILENO) || Fail(errno);
    case Kind::Special: {
        // As a shell's redirection writes: neither made nor truncated.
        FileDescriptor out(OpenSpecialFile(m_target));
        if (out.Get() < 0 || !CopyContent(m_content->Descriptor(), out.Get()))
            return Fail(errno);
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
