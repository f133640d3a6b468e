// Reading and replacing a small file as a whole.
//
// A replacement never leaves a half-written file: the new content goes to a
// scratch file (scratch_file.h) beside the old one, which takes its name
// only once it is complete and on disk. Whatever fails on the way, the old
// file stays as it was and no temporary file is left behind.
//
// A path that is a symbolic link names the file the link leads to: that
// file is replaced or removed, beside it, and the link stays a link. Links
// are followed only by the rule of trusted_links.h, and only a regular file
// of the user's own is ever replaced or removed.
#pragma once

#include <string>

enum ReadStatus {
    READ_DONE = 0,
    READ_NO_FILE = 1,     // nothing at the path, or not a regular file
    READ_FAILED = 2,      // a regular file that could not be read
    READ_CUT = 3          // more than the limit: only the limit was read
};

// Reads the whole regular file at `path` into `bytes`. Whatever else the
// path names (a directory, a FIFO, a device) counts as no file and is not
// waited on.
ReadStatus ReadWholeFile(const std::string& path, std::string& bytes);

// Reads at most `limit` bytes of the regular file at `path` into `bytes`,
// as ReadWholeFile does; READ_CUT when the file holds more.
ReadStatus ReadFileHead(const std::string& path, size_t limit, std::string& bytes);

// True when the file at `path` is there and the user may not write it:
// no write permission for this user, or none for anyone (which even root
// respects here).
bool IsReadOnlyFile(const std::string& path);

enum ReplaceStatus {
    REPLACE_DONE = 0,
    REPLACE_NOT_CREATED = 1,   // no temporary file could be made (read-only folder)
    REPLACE_NOT_WRITTEN = 2,   // writing it failed (full disk, size limit)
    REPLACE_NOT_RENAMED = 3,   // it could not take the file's place (a directory there)
    REPLACE_READ_ONLY = 4,     // the file is read-only (IsReadOnlyFile): left alone
    REPLACE_OTHERS_LINK = 5,   // a link of another user's in a shared folder: not followed
    REPLACE_OTHERS_FILE = 6,   // the file is another user's: left alone
    REPLACE_NOT_REGULAR = 7    // a FIFO, a device or a socket: left alone
};

// Why the file at `path` may be neither replaced nor removed, or
// REPLACE_DONE when it may (there is nothing there yet, or a folder, which
// no rename replaces). Only the refusals above and REPLACE_NOT_CREATED (the
// links go round) come back.
ReplaceStatus ReplaceRefusal(const std::string& path);

// Makes `bytes` the content of the file at `path`. A file that is replaced
// keeps its permissions; a new one gets those the umask allows. A link that
// leads nowhere yet makes the file it names.
ReplaceStatus ReplaceWholeFile(const std::string& path, const std::string& bytes);

// Removes the regular file at `path`. True when it is gone or was never
// there; a directory is left alone (and counts as gone); a file that
// ReplaceRefusal refuses is left alone: false.
bool RemoveRegularFile(const std::string& path);
