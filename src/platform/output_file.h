// A file that appears whole or not at all: its content is written under a
// temporary name in the folder of its final name and renamed over it only
// once complete, so that a failure or an interruption leaves whatever was
// there before. The name "-" stands for the standard output, which gets
// the content once it is complete.
#pragma once

#include <wx/string.h>

class OutputFile {
public:
    // Makes the temporary file. IsOk() false, with the reason in Error(),
    // when it cannot be made (no such folder, no right to write there) or
    // when `path` names a folder.
    explicit OutputFile(const wxString& path);
    // Removes the temporary file unless it was committed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool IsOk() const { return !m_temporary.empty(); }
    // What went wrong last, from the system's description of the error.
    const wxString& Error() const { return m_error; }

    // Where the content is to be written.
    const wxString& WritePath() const { return m_temporary; }

    // Gives the complete content its final name (with the permissions a
    // new file gets), or copies it to the standard output. False, with the
    // reason in Error(), when that fails; the temporary file is then removed.
    bool Commit();

private:
    bool CopyToStandardOutput();
    void Discard();

    wxString m_path;
    wxString m_temporary;
    wxString m_error;
    bool m_toStandardOutput = false;
};
