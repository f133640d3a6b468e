// The program's own version block: the file and product versions, the
// translation and the string table that the build gives the executable.
//
// Only the running executable carries a block. A build without a version
// (VELLOR_EMBED_VERSION off) has none: Open fails and every number is 0.
#pragma once

#include <cstdint>
#include <memory>

#include <wx/string.h>

struct VersionBlock;

class VersionInfo {
public:
    VersionInfo();
    ~VersionInfo();
    VersionInfo(const VersionInfo&) = delete;
    VersionInfo& operator=(const VersionInfo&) = delete;

    // Loads the block of `fileName`; an empty name means the running
    // executable, whose full path is then written into it. True when a
    // block with a translation was found (only the running executable has
    // one); the four numbers then come from the file version.
    bool Open(wxString& fileName);

    // "%u,%u,%u,%u" of the fixed file or product version; empty when no
    // block is loaded.
    wxString FileVersionText() const;
    wxString ProductVersionText() const;

    // An entry of the string table ("ProductName", "FileVersion", ...) for
    // a language and code page (language in the high 16 bits); 0 means the
    // translation found by Open. Empty when there is no such entry.
    wxString StringValue(const wxString& name, std::uint32_t langCodePage = 0) const;

    int Major() const { return m_major; }
    int Minor() const { return m_minor; }
    int Build() const { return m_build; }
    int Revision() const { return m_revision; }

private:
    void Release();

    std::unique_ptr<VersionBlock> m_data;   // null when nothing is loaded
    std::uint32_t m_langCodePage = 0;
    int m_major = 0;
    int m_minor = 0;
    int m_build = 0;
    int m_revision = 0;
};
