// Where a link stands and who owns it, against whether the system's rule
// for shared folders (everyone may write, sticky bit) lets it be followed:
// only the user's own links there and those of the folder's owner. Every
// caller that follows links is checked against the same table.
#pragma once

#include <sys/types.h>

#include "support/unprivileged_user.h"

struct SharedFolderLinkCase {
    const char* name;
    mode_t folderMode;
    uid_t folderOwner;
    uid_t linkOwner;
    bool followed;
};

inline constexpr SharedFolderLinkCase kSharedFolderLinkCases[] = {
    {"another user's link in a shared folder", 01777, 0, kUnprivilegedUser, false},
    {"the user's own link there", 01777, 0, 0, true},
    {"the link of the folder's owner", 01777, kUnprivilegedUser, kUnprivilegedUser, true},
    {"another user's link, folder without the sticky bit", 0777, 0, kUnprivilegedUser, true},
    {"another user's link, folder not writable by all", 01775, 0, kUnprivilegedUser, true},
};
