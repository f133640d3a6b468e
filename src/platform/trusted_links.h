// Where a name leads through the symbolic links at its end: the one walk
// every file the program reads or writes by name goes through, so that a
// name is refused, followed or found going round by one rule whoever asks.
//
// A link is followed only where the system's own rule for shared folders
// would (fs.protected_symlinks): in a folder that everyone may write and
// that has the sticky bit (as /tmp), a link is followed only when it
// belongs to the user or to the folder's owner. Anyone may plant a link
// there, so a link of anyone else could make the program write, or print,
// a file the planter chose. The rule is applied here whatever the system's
// own setting is, because the program resolves these links itself.
//
// Links are followed as far as the system follows them in one name (40):
// a name that needs more, as a loop does, goes round.
#pragma once

#include <string>

enum class LinkWalk {
    Followed,  // `path` is where the links lead (a file there or not)
    Refused,   // `path` is a link of another user's in a shared folder
    Broken     // the links go round, or deeper than the system follows
};

struct LinkEnd {
    LinkWalk walk;
    std::string path;
};

// Follows the links at the end of `path` (a relative link counts from the
// folder it lies in) by the rule above.
LinkEnd FollowTrustedLinks(const std::string& path);

// The system's error number for a walk that did not end at a name, as its
// own calls give it: ELOOP for links that go round, EACCES for a link
// refused; 0 for one followed.
int LinkWalkError(LinkWalk walk);

// The folder part of `path` ("." when it has none).
std::string FolderOfPath(const std::string& path);
