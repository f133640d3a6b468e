// The file a document is written into before it is delivered to a name.
//
// An OutputFile takes the place of a named file whole or not at all: its
// content is written into a scratch file beside the final file (so the PDF
// is written once, and only the final folder needs room) and given the
// final name once complete. A symbolic link at that name is followed (by
// the rule of trusted_links.h: another user's link in a shared folder is
// refused, links that go round are) and the file it names is replaced, its
// owner and permissions kept; a device, a FIFO or another special file
// there is written into as it is, never replaced. The name "-" stands for
// the standard output, which gets the content once it is complete.
#pragma once

#include <memory>
#include <string>

#include <wx/string.h>

#include "platform/scratch_file.h"

class OutputFile {
public:
    // Opens the scratch file for the content that is to go to `path`.
    // IsOk() false, with the reason in Error(), when it cannot be made (no
    // such folder, no right to write there) or when `path` names a folder.
    explicit OutputFile(const wxString& path);
    // Removes the content unless it was committed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool IsOk() const { return m_content && m_content->IsOk(); }
    // What went wrong last, from the system's description of the error.
    const wxString& Error() const { return m_error; }

    // Where the content is to be written: a seekable descriptor.
    int Descriptor() const { return m_content->Descriptor(); }
    // A name that opens the content written so far, where there is one
    // (see ScratchFile::ReadPath).
    std::string ReadPath() const { return m_content->ReadPath(); }

    // Gives the complete content its final place: a regular file keeps the
    // permissions of the one it replaces, a new file gets those of a new
    // file; a special file and the standard output get a copy. False, with
    // the reason in Error(), when that fails.
    bool Commit();

    // Why the content for `path` could not be written, or "" when it can.
    static wxString Problem(const wxString& path);

    // The reason given for a link refused.
    static const char kOthersLink[];

private:
    enum class Kind { StandardOutput, Regular, Special };

    bool Fail(int code);

    Kind m_kind = Kind::Regular;
    std::string m_target;  // the file written, links followed
    mode_t m_mode = 0;     // of the replaced file, or of a new one
    uid_t m_owner = uid_t(-1);  // of the replaced file; -1 for a new one
    gid_t m_group = gid_t(-1);
    std::unique_ptr<ScratchFile> m_content;
    wxString m_error;
};

// True when `path` is a regular file with content that is not a PDF (does
// not begin with "%PDF-"), links followed.
bool HoldsOtherThanPdf(const wxString& path);
