// The configuration object of the program: the toolkit's file-based
// configuration, with the file read and written here.
//
// Reading decodes whatever encoding the file's byte-order mark announces
// and hands the toolkit only text it takes without a warning or an
// assertion (IniDocument). Writing is always UTF-8, and replaces the file
// as a whole or not at all. Failures are told through the toolkit's log in
// the toolkit's own words, and the program goes on with what it holds.
#pragma once

#include <wx/fileconf.h>

class IniConfig : public wxFileConfig {
public:
    // Reads the file at `path` (relative to the current directory); a
    // missing file reads as empty.
    explicit IniConfig(const wxString& path);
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
    // The file's content as the toolkit is to read it.
    static Loaded Load(const wxString& path);
    IniConfig(const wxString& path, const Loaded& loaded);

    wxString m_path;      // empty when the file must not be written
    bool m_changed = false;
};
