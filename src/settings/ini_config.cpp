#include "settings/ini_config.h"

#include <string>
#include <utility>

#include <wx/log.h>
#include <wx/mstream.h>

#include "platform/whole_file.h"
#include "settings/ini_text.h"

// The file's text as the toolkit is to read it (UTF-8), whether the file
// may be written later, and why not when a save is to say so.
struct IniConfig::Loaded {
    std::string text;
    bool writable;
    wxString notSaved;
};

namespace {

std::string NativePath(const wxString& path)
{
    return std::string(path.fn_str());
}

// Text for the toolkit's reader, which reads it while this lives. The
// reader tells of every line it makes nothing of and of every key it meets
// again: in a hand-edited file that is no news for a message box. (Its word
// on a stray quote in a value even fails the toolkit's own check of its
// format; with the log off, it is not formed at all.)
class QuietInput {
public:
    explicit QuietInput(const std::string& text) : m_stream(text.data(), text.size()) {}
    wxInputStream& Stream() { return m_stream; }

private:
    wxLogNull m_quiet;
    wxMemoryInputStream m_stream;
};

// What a read left out, in words; empty when it left nothing out.
wxString LeftOut(bool cut, int excess)
{
    wxString words;
    const auto add = [&words](const wxString& reason) {
        words << (words.empty() ? "" : ", ") << reason;
    };
    if (cut)
        add(wxString::Format("it is larger than %u MB",
                             unsigned(IniConfig::kMaxFileBytes / (1024 * 1024))));
    if (excess & IniText::EXCESS_UNDECODED)
        add("it is not in the encoding its byte-order mark names");
    if (excess & IniText::EXCESS_PATH_PARTS)
        add(wxString::Format("a group path has more than %u parts",
                             unsigned(IniText::kMaxPathParts)));
    if (excess & IniText::EXCESS_PATH_LENGTH)
        add(wxString::Format("a path is longer than %u characters",
                             unsigned(IniText::kMaxPathLength)));
    if (excess & IniText::EXCESS_LINES)
        add(wxString::Format("it has more than %u lines", unsigned(IniText::kMaxLines)));
    if (excess & IniText::EXCESS_GROUPS)
        add(wxString::Format("it has more than %u groups", unsigned(IniText::kMaxGroups)));
    return words;
}

// Why the settings are not saved to `path`, which ReplaceRefusal refused
// for `refusal`.
wxString NotSavedReason(ReplaceStatus refusal, const wxString& path)
{
    switch (refusal) {
    case REPLACE_READ_ONLY: return wxString::Format("the file '%s' is read-only.", path);
    case REPLACE_OTHERS_LINK: return wxString::Format("'%s' is another user's link.", path);
    case REPLACE_OTHERS_FILE: return wxString::Format("the file '%s' is another user's.", path);
    case REPLACE_NOT_REGULAR: return wxString::Format("'%s' is not a regular file.", path);
    default: return wxString();
    }
}

// What a read of `bytes`, as written, would leave out; empty when nothing.
wxString LeftOutOfWritten(const std::string& bytes)
{
    if (bytes.size() > IniConfig::kMaxFileBytes)
        return LeftOut(true, IniText::EXCESS_NONE);
    const wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    return LeftOut(false, IniTextWithinBounds(text).excess);
}

} // namespace

IniConfig::IniConfig(const wxString& path, Use use) : IniConfig(path, Load(path, use))
{
}

IniConfig::Loaded IniConfig::Load(const wxString& path, Use use)
{
    std::string bytes;
    const ReplaceStatus refusal = ReplaceRefusal(NativePath(path));
    // Another user's link is not followed, and what is not a regular file
    // is not opened: that could act on a device.
    const bool readable = refusal != REPLACE_OTHERS_LINK && refusal != REPLACE_NOT_REGULAR;
    const ReadStatus status =
        readable ? ReadFileHead(NativePath(path), kMaxFileBytes, bytes) : READ_NO_FILE;
    if (status == READ_FAILED && use == READ_AND_WRITE) {
        // As the toolkit does: a file that is there but cannot be read is
        // not overwritten either.
        wxLogWarning(_("can't open user configuration file '%s'."), path);
        wxLogWarning(_("Changes won't be saved to avoid overwriting the existing file \"%s\""),
                     path);
    }
    IniText text = IniTextOfBytes(std::move(bytes), status == READ_CUT);
    const wxString leftOut = LeftOut(status == READ_CUT, text.excess);
    if (!leftOut.empty())
        wxLogWarning("Only part of the settings file '%s' was read (%s); the rest is "
                     "ignored, and the file is left as it is.",
                     path, leftOut);
    const bool whole = status == READ_DONE || status == READ_NO_FILE;
    const bool mayWrite = use == READ_AND_WRITE && whole && leftOut.empty();
    const wxString notSaved = mayWrite ? NotSavedReason(refusal, path) : wxString();
    return Loaded{std::move(text.utf8), mayWrite && notSaved.empty(), notSaved};
}

IniConfig::IniConfig(const wxString& path, const Loaded& loaded)
    // The input lives until the toolkit's reader is done with it.
    : wxFileConfig(QuietInput(loaded.text).Stream(), wxConvUTF8),
      m_path(loaded.writable ? path : wxString()), m_notSaved(loaded.notSaved)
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
    if (!m_changed)
        return true;
    if (!m_notSaved.empty()) {
        TellNotSaved();
        return false;
    }
    if (m_path.empty())
        return true;
    wxMemoryOutputStream text;
    if (!Save(text, wxConvUTF8)) {
        wxLogError(_("can't write user configuration file."));
        return false;
    }
    std::string bytes(text.GetLength(), '\0');
    text.CopyTo(&bytes[0], bytes.size());
    // A file that the next start would read only in part would never be
    // saved again, and what lay beyond would be lost to it.
    const wxString leftOut = LeftOutOfWritten(bytes);
    if (!leftOut.empty()) {
        StopSaving(wxString::Format("the file '%s' would be read only in part (%s).", m_path,
                                    leftOut));
        TellNotSaved();
        return false;
    }
    const ReplaceStatus status = ReplaceWholeFile(NativePath(m_path), bytes);
    switch (status) {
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
    case REPLACE_READ_ONLY:
    case REPLACE_OTHERS_LINK:
    case REPLACE_OTHERS_FILE:
    case REPLACE_NOT_REGULAR:
        // Changed so while the program ran.
        StopSaving(NotSavedReason(status, m_path));
        TellNotSaved();
        return false;
    }
    return false;
}

void IniConfig::StopSaving(const wxString& reason)
{
    m_notSaved = reason;
    m_path.clear();
}

void IniConfig::TellNotSaved()
{
    wxLogWarning("The settings were not saved: %s", m_notSaved);
    m_notSaved.clear();
}

bool IniConfig::DeleteAll()
{
    wxFileConfig::DeleteAll();
    m_changed = false;
    if (m_path.empty())
        return true;
    const ReplaceStatus refusal = ReplaceRefusal(NativePath(m_path));
    if (refusal != REPLACE_DONE && refusal != REPLACE_NOT_CREATED) {
        // Changed so while the program ran: the next save tells.
        StopSaving(NotSavedReason(refusal, m_path));
        m_changed = true;
        return true;
    }
    if (RemoveRegularFile(NativePath(m_path)))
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

