/*
 * Builds a tree of groups from decoded text and writes it back in normal form. The constructor
 * passes each line to ReadLine, which sends headers to ReadHeader and keys to ReadKey; the group a
 * header selects stays in m_current for the lines after it. Groups lie in one vector and refer to
 * each other by index, since growing the vector may move them. Maps keyed by lower-case names find
 * groups and keys, while the spelling first met is kept for output. Find and Text change nothing.
 */
#include "settings/ini_document.h"

#include <algorithm>
#include <vector>

#include <wx/wxcrt.h>

#include "settings/ini_escape.h"

namespace {

// Names and paths compare without regard to case, as the toolkit's do.
wxString Folded(const wxString& name)
{
    return name.Lower();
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
    // A backslash takes the next character with it, so in "a\=b=c" the search for "=" stops at 4,
    // not 2.
    size_t at = from;
    while (at < line.length() && line[at] != stop) {
        if (line[at] == '\\')
            ++at;
        if (at < line.length())
            ++at;
    }
    return std::min(at, line.length());
}

// A group path's parts, with "." and empty parts dropped and ".." taking
// the part before it away, as the toolkit resolves it.
std::vector<wxString> ResolvedParts(const wxString& path)
{
    std::vector<wxString> parts;
    size_t from = 0;
    // The "<=" lets the part after the last slash through, even an empty one; "from" then becomes
    // length + 1 and ends the loop.
    while (from <= path.length()) {
        size_t to = path.find('/', from);
        if (to == wxString::npos)
            to = path.length();
        const wxString part = path.substr(from, to - from);
        from = to + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    return parts;
}

size_t JoinedLength(const std::vector<wxString>& parts)
{
    // Counts the slashes between parts too: "A" and "BC" give 1 + 1 + 2 = 4, the length of "A/BC".
    size_t length = parts.empty() ? 0 : parts.size() - 1;
    for (const wxString& part : parts)
        length += part.length();
    return length;
}

// Hands each line of decoded text, split at LF, CR LF or CR, to `read`,
// until it returns false.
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
    // A last line without a line end is still read; text that ends in a line end yields no extra
    // empty line.
    if (start < end)
        read(text.substr(start));
}

// Marks both a group left out and a group not found. It is no index, so it must be tested before
// m_groups is accessed.
constexpr size_t kIgnored = static_cast<size_t>(-1);

} // namespace

IniDocument::IniDocument(const wxString& text)
{
    // The root must exist before the first line is read, because m_current starts at 0 and keys
    // may come before any header.
    m_groups.push_back(Group{wxString(), 0, false, {}, {}, {}});
    ForEachLine(text, [this](const wxString& line) { return ReadLine(line); });
}

bool IniDocument::ReadLine(const wxString& line)
{
    const size_t start = SkipSpace(line, 0);
    if (start == line.length())
        return true;  // blank
    if (++m_lines > kMaxLines) {
        m_excess |= EXCESS_LINES;
        return false;
    }
    const wxUniChar first = line[start];
    // Headers are looked at before the kIgnored test, because only a header can end the stretch of
    // lines left out under a refused group.
    if (first == '[')
        ReadHeader(line, start);
    else if (m_current == kIgnored)
        return true;  // under a group left out
    else if (first == ';' || first == '#')
        m_groups[m_current].lines.push_back(Line{true, line, wxString()});
    else
        ReadKey(line, start);
    return true;
}

void IniDocument::ReadHeader(const wxString& line, size_t open)
{
    const size_t close = FindUnescaped(line, open + 1, ']');
    // m_current stays as it was, so the keys that follow still go to the group before.
    if (close == line.length())
        return;  // no closing bracket: not a header
    // Unescaping comes before splitting, so "[A\/B]" names the same group as "[A/B]". A path that
    // resolves to nothing, such as "[A/..]", selects the root.
    const std::vector<wxString> parts =
        ResolvedParts(UnescapeIniName(line.substr(open + 1, close - open - 1)));
    // Checked before GroupFor, so that a refused path creates no groups.
    const int excess = (parts.size() > kMaxPathParts ? EXCESS_PATH_PARTS : 0)
                       | (JoinedLength(parts) > kMaxPathLength ? EXCESS_PATH_LENGTH : 0);
    if (excess != EXCESS_NONE) {
        m_excess |= excess;
        m_current = kIgnored;
        return;
    }
    m_current = GroupFor(parts);
    if (m_current == kIgnored)
        m_excess |= EXCESS_GROUPS;
    else
        m_groups[m_current].written = true;
}

void IniDocument::ReadKey(const wxString& line, size_t start)
{
    const size_t equals = FindUnescaped(line, start, '=');
    if (equals == line.length())
        return;  // no "=": not a key
    wxString raw = line.substr(start, equals - start);
    raw.Trim();
    wxString name = UnescapeIniName(raw);
    // A name written back must read the same: trailing white space would
    // not survive that.
    name.Trim();
    if (name.empty() || name[0] == '!')
        return;
    if (name.length() > kMaxPathLength) {
        m_excess |= EXCESS_PATH_LENGTH;
        return;
    }
    const wxString value = UnescapeIniValue(line.substr(SkipSpace(line, equals + 1)));
    Group& group = m_groups[m_current];
    // A repeated key keeps its first place and spelling and takes the new value: "Size=1" followed
    // by "SIZE=2" leaves "Size=2".
    const auto known = group.keys.find(Folded(name));
    if (known != group.keys.end()) {
        group.lines[known->second].value = value;
        return;
    }
    // The index is taken before the push, when the size is still the position the new line will
    // get.
    group.keys[Folded(name)] = group.lines.size();
    group.lines.push_back(Line{false, name, value});
    group.written = true;
}

size_t IniDocument::GroupFor(const std::vector<wxString>& parts)
{
    // Each part takes the spelling of a group met before under any case.
    size_t group = 0;
    size_t known = 0;
    for (; known < parts.size(); ++known) {
        const std::map<wxString, size_t>& subgroups = m_groups[group].subgroups;
        const auto found = subgroups.find(Folded(parts[known]));
        if (found == subgroups.end())
            break;
        group = found->second;
    }
    // The root is not counted. With 4094 groups and "A" known, "[A/B/C]" adds two and just fits;
    // with "A" unknown it would make 4097 and is refused before anything is added.
    if (m_groups.size() - 1 + parts.size() - known > kMaxGroups)
        return kIgnored;
    for (; known < parts.size(); ++known) {
        const size_t added = m_groups.size();
        m_groups[group].subgroups[Folded(parts[known])] = added;
        // Starts as not written: "[A/B]" alone also creates "A", which gets no header in Text
        // unless a header names it.
        m_groups.push_back(Group{parts[known], group, false, {}, {}, {}});
        group = added;
    }
    return group;
}

size_t IniDocument::FindGroup(const std::vector<wxString>& parts) const
{
    size_t group = 0;
    for (const wxString& part : parts) {
        const auto known = m_groups[group].subgroups.find(Folded(part));
        if (known == m_groups[group].subgroups.end())
            return kIgnored;
        group = known->second;
    }
    return group;
}

wxString IniDocument::PathOf(size_t group) const
{
    std::vector<size_t> chain;
    // Climbs from the group to the root, whose index 0 ends the walk, so the chain is read
    // backwards to get the path from the top down.
    for (size_t at = group; at != 0; at = m_groups[at].parent)
        chain.push_back(at);
    wxString path;
    for (auto at = chain.rbegin(); at != chain.rend(); ++at)
        path << (path.empty() ? "" : "/") << m_groups[*at].name;
    return path;
}

bool IniDocument::Find(const wxString& path, const wxString& name, wxString& value) const
{
    const size_t group = FindGroup(ResolvedParts(path));
    if (group == kIgnored)
        return false;
    const auto known = m_groups[group].keys.find(Folded(name));
    if (known == m_groups[group].keys.end())
        return false;
    // The only place that sets "value"; when the group or key is missing, the caller's string is
    // untouched.
    value = m_groups[group].lines[known->second].value;
    return true;
}

wxString IniDocument::Text() const
{
    wxString text;
    // The root has no header, so its lines must come before the first header or they would be read
    // into another group. Index order ensures that.
    for (size_t at = 0; at < m_groups.size(); ++at) {
        const Group& group = m_groups[at];
        if (at != 0 && group.written)
            text << '[' << EscapeIniName(PathOf(at)) << "]\n";
        for (const Line& line : group.lines) {
            if (line.comment)
                text << line.name << '\n';
            else
                text << EscapeIniName(line.name) << '=' << EscapeIniValue(line.value) << '\n';
        }
    }
    return text;
}
