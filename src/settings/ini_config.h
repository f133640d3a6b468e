// The configuration object of the program: the toolkit's file-based
// configuration, with the file read and written here.
//
// The toolkit's reader reads the file's text once, as IniText hands it on:
// decoded from whatever encoding the file's byte-order mark announces,
// bounded, each group in one piece. What it makes nothing of it passes
// over quietly. Writing is always UTF-8, and replaces the file as a whole
// or not at all; through a symbolic link, the file it leads to. Failures
// are told through the toolkit's log in the toolkit's own words, and the
// program goes on with what it holds.
//
// Only the first kMaxFileBytes of the file are read, and only what lies
// within IniText's bounds; when anything is left out, the log says so once
// and the file is never written, so that nothing of it is lost. What is
// written stays within those bounds too: a save that would go beyond them
// is not written. Nor is a file that ReplaceRefusal (whole_file.h)
// refuses: read-only, another user's, not a regular file, or behind
// another user's link in a shared folder (which is not read either). The
// first save that is not written says why, once.
#pragma once

#include <wx/fileconf.h>

class IniConfig : public wxFileConfig {
public:
    static constexpr size_t kMaxFileBytes = 1024 * 1024;

    enum Use {
        READ_AND_WRITE,
        // Reading alone: the file is never written, and a missing or
        // unreadable file is no news.
        READ_ONLY
    };

    // Reads the file at `path` (relative to the current directory); a
    // missing file reads as empty.
    explicit IniConfig(const wxString& path, Use use = READ_AND_WRITE);
    // Writes what was changed and not yet written.
    ~IniConfig() override;

    // Writes the whole content back when anything changed since it was read
    // or last written.
    bool Flush(bool currentOnly = false) override;

    // Empties the object and deletes the file.
    bool DeleteAll() override;

protected:
    bool DoWriteString(const wxString& key, const wxString& value) override;

private:
    struct Loaded;
    // The file's text as the toolkit is to read it.
    static Loaded Load(const wxString& path, Use use);
    IniConfig(const wxString& path, const Loaded& loaded);
    // Stops writing the file, for `reason`, which the next save tells.
    void StopSaving(const wxString& reason);
    // Says, once, why the settings were not saved.
    void TellNotSaved();

    wxString m_path;      // empty when the file must not be written
    wxString m_notSaved;  // why it is not written, until a save has said so
    bool m_changed = false;
};
