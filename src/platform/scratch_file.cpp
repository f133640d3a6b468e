#include "platform/scratch_file.h"

#include <cerrno>
#include <random>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/trusted_links.h"

namespace {

// Names tried for a hidden temporary before giving up.
constexpr int kNameTries = 100;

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
            // Once named, a file made without a name can never be linked
            // again: it keeps this name, removed with the object, so that
            // it can still be given the final one.
            m_error = errno;
            m_name = name;
            return false;
        }
        return true;
    }
    m_error = EEXIST;
    return false;
}
