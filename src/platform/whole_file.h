// Reading and replacing a small file as a whole.
//
// A replacement never leaves a half-written file: the new content goes to a
// temporary file beside the old one, which is renamed over it only once it
// is complete and on disk. Whatever fails on the way, the old file stays
// as it was and no temporary file is left behind.
#pragma once

#include <string>

enum ReadStatus {
    READ_DONE = 0,
    READ_NO_FILE = 1,     // nothing at the path, or not a regular file
    READ_FAILED = 2       // a regular file that could not be read
};

// Reads the whole regular file at `path` into `bytes`. Whatever else the
// path names (a directory, a FIFO, a device) counts as no file and is not
// waited on.
ReadStatus ReadWholeFile(const std::string& path, std::string& bytes);

enum ReplaceStatus {
    REPLACE_DONE = 0,
    REPLACE_NOT_CREATED = 1,   // no temporary file could be made (read-only folder)
    REPLACE_NOT_WRITTEN = 2,   // writing it failed (full disk, size limit)
    REPLACE_NOT_RENAMED = 3    // it could not take the file's place (a directory there)
};

// Makes `bytes` the content of the file at `path`. A file that is replaced
// keeps its permissions; a new one gets those the umask allows.
ReplaceStatus ReplaceWholeFile(const std::string& path, const std::string& bytes);

// Removes the regular file at `path`. True when it is gone or was never
// there; a directory or other non-file is left alone (and counts as gone).
bool RemoveRegularFile(const std::string& path);
