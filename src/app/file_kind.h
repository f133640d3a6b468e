// What a file name names, as the file checks need to know it before the
// file is opened.
#pragma once

#include <sys/stat.h>

#include <wx/string.h>

#include "platform/file_descriptor.h"

enum class FileKind {
    Missing,    // nothing of that name (or a dangling link)
    Directory,
    Regular,    // an ordinary disk file
    Special,    // a device, FIFO or socket
};

// With `error`, the system's error number of a failed look (Missing), or 0.
FileKind KindOfFile(const wxString& name, int* error = nullptr);

// A file name looked at once: the file it names is held without being
// opened for reading (a FIFO gets no reader to wait for a writer, a device
// no open that could act on it), and every later question is asked of that
// one file, whatever is put at the name meanwhile.
class LookedAtFile {
public:
    explicit LookedAtFile(const wxString& name);

    FileKind Kind() const { return m_kind; }
    // The system's error number of a failed look (Missing), or 0.
    int Error() const { return m_error; }
    long long Size() const { return m_kind == FileKind::Regular ? m_status.st_size : 0; }

    // Opens this very file, when it is a regular one, for reading and
    // without waiting. False with the system's error number in `error`
    // when it cannot be (0 when the name no longer names this file).
    bool OpenForReading(FileDescriptor& opened, int& error) const;

    // Whether a regular file whose size the system gives as 0 still has
    // content: the files the kernel makes as they are read (/proc, /sys).
    // Reads at most one byte, never waiting.
    bool HasContentBeyondItsSize() const;

private:
    wxString m_name;
    FileDescriptor m_held{-1};
    struct stat m_status = {};
    FileKind m_kind = FileKind::Missing;
    int m_error = 0;
};

// Where the file chooser starts for a stored location: a directory opens as
// itself; any other path opens in its directory with its name preselected.
void SplitChooserStart(const wxString& location, wxString& directory, wxString& file);
