#include "settings/ini_text.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include <wx/convauto.h>
#include <wx/wxcrt.h>

namespace {

constexpr size_t kLeftOut = static_cast<size_t>(-1);

// A code the text can hold and UTF-8 can write: U+0000 is left out, a
// surrogate or a code beyond U+10FFFF becomes U+FFFD.
void AppendCharacter(wxString& text, wchar_t code)
{
    const auto value = static_cast<unsigned long>(code);
    if (value == 0)
        return;
    const bool valid = value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
    text += valid ? code : wchar_t(0xFFFD);
}

// The toolkit's decoding of `bytes`, all at once; false when they do not
// decode in the encoding their mark names.
bool Decode(const std::string& bytes, wxString& text)
{
    const wxBOM mark = wxConvAuto::DetectBOM(bytes.data(), bytes.size());
    size_t markLength = 0;
    if (mark != wxBOM_None && mark != wxBOM_Unknown)
        wxConvAuto::GetBOMChars(mark, &markLength);
    // Nothing, or a mark alone (UTF-16 LE's is where UTF-32 LE's begins).
    if (bytes.size() == markLength || bytes == "\xFF\xFE")
        return true;
    // ISO 8859-1 is named here rather than left to the toolkit's global
    // choice. Bytes too few to tell a mark from text are text without one.
    const wxConvAuto detecting(wxFONTENCODING_ISO8859_1);
    const wxMBConv& conv = mark == wxBOM_Unknown ? static_cast<const wxMBConv&>(wxConvISO8859_1)
                                                 : detecting;
    const size_t length = conv.ToWChar(nullptr, 0, bytes.data(), bytes.size());
    if (length == wxCONV_FAILED)
        return false;
    std::vector<wchar_t> wide(length);
    conv.ToWChar(wide.data(), length, bytes.data(), bytes.size());
    text.reserve(length);
    for (wchar_t code : wide)
        AppendCharacter(text, code);
    return true;
}

// Whether `bytes` are read a byte at a time, so that a line end is a byte.
bool IsByteEncoded(const std::string& bytes)
{
    switch (wxConvAuto::DetectBOM(bytes.data(), bytes.size())) {
    case wxBOM_UTF16BE:
    case wxBOM_UTF16LE:
    case wxBOM_UTF32BE:
    case wxBOM_UTF32LE: return false;
    default: return true;
    }
}

size_t SkipSpace(const wxString& line, size_t at)
{
    while (at < line.length() && wxIsspace(line[at]))
        ++at;
    return at;
}

// The position of the first unescaped `stop` at or after `from`, or the
// line's length.
size_t FindUnescaped(const wxString& line, size_t from, wxUniChar stop)
{
    size_t at = from;
    while (at < line.length() && line[at] != stop) {
        if (line[at] == '\\')
            ++at;
        if (at < line.length())
            ++at;
    }
    return std::min(at, line.length());
}

// A name as the toolkit reads it: a backslash keeps the next character,
// whatever it is; one at the end is dropped.
wxString Unescaped(const wxString& text)
{
    wxString name;
    name.reserve(text.length());
    for (auto i = text.begin(); i != text.end(); ++i) {
        if (*i == '\\' && ++i == text.end())
            break;
        name += *i;
    }
    return name;
}

// A group path's parts, with "." and empty parts dropped and ".." taking
// the part before it away, as the toolkit resolves it.
std::vector<wxString> ResolvedParts(const wxString& path)
{
    std::vector<wxString> parts;
    size_t from = 0;
    while (from <= path.length()) {
        size_t to = path.find('/', from);
        if (to == wxString::npos)
            to = path.length();
        const wxString part = path.substr(from, to - from);
        from = to + 1;
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
    }
    return parts;
}

size_t JoinedLength(const std::vector<wxString>& parts)
{
    size_t length = parts.empty() ? 0 : parts.size() - 1;
    for (const wxString& part : parts)
        length += part.length();
    return length;
}

// Hands each line of `text`, split at LF, CR LF or CR, to `read`, until it
// returns false.
template <typename Reader>
void ForEachLine(const wxString& text, Reader read)
{
    size_t start = 0;
    const size_t end = text.length();
    for (size_t at = 0; at < end; ++at) {
        const wxUniChar c = text[at];
        if (c != '\r' && c != '\n')
            continue;
        if (!read(text.substr(start, at - start)))
            return;
        if (c == '\r' && at + 1 < end && text[at + 1] == '\n')
            ++at;
        start = at + 1;
    }
    if (start < end)
        read(text.substr(start));
}

// Reads lines into the groups they stand in: each group once, in the order
// the toolkit makes them, with the lines of all its headers under its first
// one; a key met again takes the place of its first line.
class Gathering {
public:
    Gathering() : m_groups(1) {}

    // False once no more lines are read.
    bool Read(const wxString& line);
    IniText Text() const;

private:
    struct Group {
        wxString header;  // its first header; empty for the root
        std::vector<wxString> lines;
        std::map<wxString, size_t> keys;  // each key's line, by its name in lower case
    };

    // False when `line` is no header (it has no closing bracket).
    bool ReadHeader(const wxString& line, size_t open);
    // The line of a key, or of anything the toolkit passes over.
    void ReadOther(const wxString& line, size_t start);
    // The group `parts` names, made with the groups of its parts when new;
    // kLeftOut when that would make too many groups.
    size_t GroupFor(const std::vector<wxString>& parts);

    // Every group the toolkit makes, by its number: the root is 0 and is
    // not counted.
    std::vector<Group> m_groups;
    // The number of each group but the root, by the number of the group it
    // lies in and its name in lower case (the toolkit compares names so).
    std::map<std::pair<size_t, wxString>, size_t> m_numbers;
    size_t m_current = 0;  // the group read into, or kLeftOut
    size_t m_lines = 0;    // lines read that are not blank
    int m_excess = IniText::EXCESS_NONE;
};

bool Gathering::Read(const wxString& line)
{
    const size_t start = SkipSpace(line, 0);
    if (start == line.length())
        return true;  // blank
    if (++m_lines > IniText::kMaxLines) {
        m_excess |= IniText::EXCESS_LINES;
        return false;
    }
    if (line[start] == '[' && ReadHeader(line, start))
        return true;
    if (m_current != kLeftOut)
        ReadOther(line, start);
    return true;
}

bool Gathering::ReadHeader(const wxString& line, size_t open)
{
    const size_t close = FindUnescaped(line, open + 1, ']');
    if (close == line.length())
        return false;
    const std::vector<wxString> parts =
        ResolvedParts(Unescaped(line.substr(open + 1, close - open - 1)));
    const int excess = (parts.size() > IniText::kMaxPathParts ? IniText::EXCESS_PATH_PARTS : 0)
                       | (JoinedLength(parts) > IniText::kMaxPathLength
                              ? IniText::EXCESS_PATH_LENGTH
                              : 0);
    m_current = excess == IniText::EXCESS_NONE ? GroupFor(parts) : kLeftOut;
    if (m_current == kLeftOut)
        m_excess |= excess == IniText::EXCESS_NONE ? int(IniText::EXCESS_GROUPS) : excess;
    else if (m_current != 0 && m_groups[m_current].header.empty())
        m_groups[m_current].header = line;
    return true;
}

void Gathering::ReadOther(const wxString& line, size_t start)
{
    Group& group = m_groups[m_current];
    const wxUniChar first = line[start];
    const size_t equals = FindUnescaped(line, start, '=');
    if (first == '[' || first == ';' || first == '#' || equals == line.length()) {
        group.lines.push_back(line);  // no key: the toolkit passes over it
        return;
    }
    wxString raw = line.substr(start, equals - start);
    const wxString name = Unescaped(raw.Trim());
    if (name.empty() || name[0] == '!')
        return;
    if (name.length() > IniText::kMaxPathLength) {
        m_excess |= IniText::EXCESS_PATH_LENGTH;
        return;
    }
    const auto known = group.keys.emplace(name.Lower(), group.lines.size());
    if (known.second)
        group.lines.push_back(line);
    else
        group.lines[known.first->second] = line;
}

size_t Gathering::GroupFor(const std::vector<wxString>& parts)
{
    size_t group = 0;
    size_t known = 0;
    for (; known < parts.size(); ++known) {
        const auto found = m_numbers.find({group, parts[known].Lower()});
        if (found == m_numbers.end())
            break;
        group = found->second;
    }
    if (m_numbers.size() + parts.size() - known > IniText::kMaxGroups)
        return kLeftOut;
    for (; known < parts.size(); ++known) {
        const size_t added = m_groups.size();
        m_numbers.emplace(std::make_pair(group, parts[known].Lower()), added);
        m_groups.emplace_back();
        group = added;
    }
    return group;
}

void AppendLine(std::string& text, const wxString& line)
{
    const wxScopedCharBuffer utf8 = line.utf8_str();
    text.append(utf8.data(), utf8.length());
    text += '\n';
}

IniText Gathering::Text() const
{
    IniText text;
    text.excess = m_excess;
    // A group only named as a part of a path has neither header nor lines.
    for (const Group& group : m_groups) {
        if (!group.header.empty())
            AppendLine(text.utf8, group.header);
        for (const wxString& line : group.lines)
            AppendLine(text.utf8, line);
    }
    return text;
}

// Text a cut may have left unfinished ends with its last whole line.
void DropPartLine(wxString& text)
{
    const size_t end = text.find_last_of("\r\n");
    text.erase(end == wxString::npos ? 0 : end + 1);
}

} // namespace

IniText IniTextOfBytes(std::string bytes, bool cut)
{
    // A cut through a character would make the head not decode.
    if (cut && IsByteEncoded(bytes))
        bytes.erase(bytes.find_last_of("\r\n") + 1);
    wxString text;
    const bool decoded = Decode(bytes, text);
    std::string().swap(bytes);
    if (!decoded) {
        IniText none;
        none.excess = IniText::EXCESS_UNDECODED;
        return none;
    }
    if (cut)
        DropPartLine(text);
    return IniTextWithinBounds(text);
}

IniText IniTextWithinBounds(const wxString& text)
{
    Gathering gathering;
    ForEachLine(text, [&gathering](const wxString& line) { return gathering.Read(line); });
    return gathering.Text();
}
