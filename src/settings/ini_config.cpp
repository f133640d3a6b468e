#include "settings/ini_config.h"

#include <memory>
#include <string>

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/sstream.h>

#include "platform/whole_file.h"
#include "settings/ini_decoding.h"
#include "settings/ini_document.h"

// The file's content as the toolkit is to read it, and whether the file
// may be written later.
struct IniConfig::Loaded {
    std::unique_ptr<wxStringInputStream> text;
    bool writable;
};

namespace {

std::string NativePath(const wxString& path)
{
    return std::string(path.fn_str());
}

} // namespace

IniConfig::IniConfig(const wxString& path) : IniConfig(path, Load(path))
{
}

IniConfig::Loaded IniConfig::Load(const wxString& path)
{
    std::string bytes;
    const ReadStatus status = ReadWholeFile(NativePath(path), bytes);
    if (status == READ_FAILED) {
        // As the toolkit does: a file that is there but cannot be read is
        // not overwritten either.
        wxLogWarning(_("can't open user configuration file '%s'."), path);
        wxLogWarning(_("Changes won't be saved to avoid overwriting the existing file \"%s\""),
                     path);
    }
    const wxString text = IniDocument(DecodeIniBytes(bytes)).Text();
    return Loaded{std::make_unique<wxStringInputStream>(text), status != READ_FAILED};
}

IniConfig::IniConfig(const wxString& path, const Loaded& loaded)
    : wxFileConfig(*loaded.text, wxConvUTF8), m_path(loaded.writable ? path : wxString())
{
    // The toolkit's own saving knows no file here; this object saves.
    DisableAutoSave();
}

IniConfig::~IniConfig()
{
    Flush();
}

bool IniConfig::Flush(bool)
{
    if (!m_changed || m_path.empty())
        return true;
    wxMemoryOutputStream text;
    if (!Save(text, wxConvUTF8)) {
        wxLogError(_("can't write user configuration file."));
        return false;
    }
    std::string bytes(text.GetLength(), '\0');
    text.CopyTo(&bytes[0], bytes.size());
    switch (ReplaceWholeFile(NativePath(m_path), bytes)) {
    case REPLACE_DONE:
        m_changed = false;
        return true;
    case REPLACE_NOT_CREATED:
        wxLogError(_("can't open user configuration file."));
        return false;
    case REPLACE_NOT_WRITTEN:
        wxLogError(_("can't write user configuration file."));
        return false;
    case REPLACE_NOT_RENAMED:
        wxLogError(_("Failed to update user configuration file."));
        return false;
    }
    return false;
}

bool IniConfig::DeleteAll()
{
    wxFileConfig::DeleteAll();
    m_changed = false;
    if (m_path.empty() || RemoveRegularFile(NativePath(m_path)))
        return true;
    wxLogSysError(_("can't delete user configuration file '%s'"), m_path);
    return false;
}

bool IniConfig::DoWriteString(const wxString& key, const wxString& value)
{
    const bool written = wxFileConfig::DoWriteString(key, value);
    m_changed = m_changed || written;
    return written;
}

