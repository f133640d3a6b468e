#include "platform/version_info.h"

#include <unistd.h>

#include <map>

#include "platform/same_file.h"

// The block as the build describes it. The translation entry is kept as it
// is stored, language in the low half and code page in the high half.
struct VersionBlock {
    std::uint16_t fileVersion[4];
    std::uint16_t productVersion[4];
    std::uint32_t translation;
    // string tables by sub-block name ("04090000"), then by entry name
    std::map<wxString, std::map<wxString, wxString>> strings;
};

namespace {

#if defined(VELLOR_VERSION_MAJOR) && defined(VELLOR_VERSION_MINOR) \
    && defined(VELLOR_VERSION_BUILD) && defined(VELLOR_VERSION_REVISION)
#define VELLOR_TEXT_(x) #x
#define VELLOR_TEXT(x) VELLOR_TEXT_(x)
#define VELLOR_VERSION_TEXT VELLOR_TEXT(VELLOR_VERSION_MAJOR) "." VELLOR_TEXT(VELLOR_VERSION_MINOR) \
    "." VELLOR_TEXT(VELLOR_VERSION_BUILD) "." VELLOR_TEXT(VELLOR_VERSION_REVISION)

// US English (0x0409), code page 0.
const std::uint32_t kTranslation = 0x0409;

std::unique_ptr<VersionBlock> LoadEmbeddedBlock()
{
    const std::uint16_t version[4] = {VELLOR_VERSION_MAJOR, VELLOR_VERSION_MINOR,
                                      VELLOR_VERSION_BUILD, VELLOR_VERSION_REVISION};
    auto block = std::make_unique<VersionBlock>();
    for (int i = 0; i < 4; ++i)
        block->fileVersion[i] = block->productVersion[i] = version[i];
    block->translation = kTranslation;
    block->strings["04090000"] = {
        {"FileDescription", "Vellor: prints plain-text files"},
        {"FileVersion", VELLOR_VERSION_TEXT},
        {"InternalName", "vellor"},
        {"OriginalFilename", "vellor"},
        {"ProductName", "Vellor"},
        {"ProductVersion", VELLOR_VERSION_TEXT},
    };
    return block;
}
#else
// Built without a version: the executable carries no block.
std::unique_ptr<VersionBlock> LoadEmbeddedBlock()
{
    return nullptr;
}
#endif

const char kSelfExe[] = "/proc/self/exe";

// The full path of the running executable.
wxString ExecutablePath()
{
    char path[4096];
    const ssize_t length = readlink(kSelfExe, path, sizeof path - 1);
    if (length <= 0)
        return kSelfExe;
    return wxString(path, *wxConvFileName, size_t(length));
}

wxString VersionText(const std::uint16_t (&v)[4])
{
    return wxString::Format("%u,%u,%u,%u", unsigned(v[0]), unsigned(v[1]), unsigned(v[2]),
                            unsigned(v[3]));
}

// A piece of the version text that reads completely as a decimal number.
int ReadNumber(const wxString& piece)
{
    unsigned long value = 0;
    return piece.ToULong(&value) ? int(value) : 0;
}

} // namespace

VersionInfo::VersionInfo() = default;

VersionInfo::~VersionInfo() = default;

void VersionInfo::Release()
{
    m_data.reset();
    m_langCodePage = 0;
}

bool VersionInfo::Open(wxString& fileName)
{
    if (fileName.empty())
        fileName = ExecutablePath();

    // Only the running executable has a block to give.
    if (!IsSameFile(fileName, kSelfExe))
        return false;
    m_data = LoadEmbeddedBlock();
    if (!m_data)
        return false;

    const std::uint32_t t = m_data->translation;
    m_langCodePage = (t << 16) | (t >> 16);

    const wxString text = FileVersionText();
    int* numbers[4] = {&m_major, &m_minor, &m_build, &m_revision};
    size_t start = 0;
    for (int k = 0; k < 4 && start <= text.length(); ++k) {
        const size_t comma = text.find(',', start);
        const size_t end = comma == wxString::npos ? text.length() : comma;
        *numbers[k] = ReadNumber(text.substr(start, end - start));
        if (comma == wxString::npos)
            break;
        start = comma + 1;
    }
    return true;
}

wxString VersionInfo::FileVersionText() const
{
    return m_data ? VersionText(m_data->fileVersion) : wxString();
}

wxString VersionInfo::ProductVersionText() const
{
    return m_data ? VersionText(m_data->productVersion) : wxString();
}

wxString VersionInfo::StringValue(const wxString& name, std::uint32_t langCodePage) const
{
    if (!m_data)
        return wxString();
    const std::uint32_t which = langCodePage != 0 ? langCodePage : m_langCodePage;
    const auto table = m_data->strings.find(wxString::Format("%08lx", (unsigned long)which));
    if (table == m_data->strings.end())
        return wxString();
    const auto entry = table->second.find(name);
    return entry == table->second.end() ? wxString() : entry->second;
}
