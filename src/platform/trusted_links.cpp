#include "platform/trusted_links.h"

#include <cerrno>
#include <climits>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the system itself follows in one name (MAXSYMLINKS).
constexpr int kMaxLinkHops = 40;

// Whether the link `status` describes, lying in `folder`, is one the
// system's rule for shared folders follows.
bool MayFollow(const struct stat& link, const std::string& folder)
{
    struct stat place;
    if (stat(folder.c_str(), &place) != 0)
        return false;
    const bool shared = (place.st_mode & S_ISVTX) != 0 && (place.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == geteuid() || link.st_uid == place.st_uid;
}

} // namespace

std::string FolderOfPath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

LinkEnd FollowTrustedLinks(const std::string& path)
{
    std::string at = path;
    for (int hops = 0;; ++hops) {
        struct stat status;
        if (lstat(at.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return LinkEnd{LinkWalk::Followed, at};
        // One link more than the system follows: it would say ELOOP too.
        if (hops == kMaxLinkHops)
            return LinkEnd{LinkWalk::Broken, at};
        const std::string folder = FolderOfPath(at);
        if (!MayFollow(status, folder))
            return LinkEnd{LinkWalk::Refused, at};
        std::vector<char> target(PATH_MAX);
        const ssize_t length = readlink(at.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size())
            return LinkEnd{LinkWalk::Broken, at};
        const std::string next(target.data(), static_cast<std::size_t>(length));
        at = next[0] == '/' ? next : folder + "/" + next;
    }
}

int LinkWalkError(LinkWalk walk)
{
    return walk == LinkWalk::Refused ? EACCES : walk == LinkWalk::Broken ? ELOOP : 0;
}
