// A file that takes the place of another whole or not at all.
//
// A ScratchFile is open for reading and writing in a folder and has no
// name there where the file system allows it (so that nothing is left
// behind when the program is killed), else a hidden temporary name that is
// removed with the object. Once its content is complete it is given its
// final name in one step, over whatever regular file had it, so that
// nobody ever sees a half-written file there; until then, and whatever
// fails, the file that had the name stays as it was.
#pragma once

#include <string>

#include "platform/file_descriptor.h"

class ScratchFile {
public:
    // How the content is read back: through ReadPath(), or only through
    // Descriptor(). Without /proc a file without a name has no name to be
    // read by; it can still be given a name where the system lets the
    // program link a file by its descriptor (root may).
    enum class Reading { ByName, ByDescriptor };

    // Makes the file in `folder`. IsOk() false, with errno's value in
    // Error(), when it cannot be made.
    explicit ScratchFile(const std::string& folder, Reading reading = Reading::ByName);
    // Removes the file unless it was given a name.
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    bool IsOk() const { return m_fd.Get() >= 0; }
    int Error() const { return m_error; }
    // Where the content is written and read: a seekable descriptor.
    int Descriptor() const { return m_fd.Get(); }

    // A name that opens the content while the object lives; empty for a
    // file read by its descriptor that has no name (without /proc).
    std::string ReadPath() const;

    // Gives the content the name `path`, over whatever regular file is
    // there. False with the reason in Error(); the content is then kept
    // and still removed with the object.
    bool NameAs(const std::string& path);

private:
    bool LinkUnderName(const std::string& path);

    std::string m_name;  // empty while the file has no name
    FileDescriptor m_fd;
    int m_error = 0;
};
