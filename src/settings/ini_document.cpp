#include "settings/ini_document.h"

#include <wx/tokenzr.h>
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
    size_t at = from;
    while (at < line.length() && line[at] != stop) {
        if (line[at] == '\\')
            ++at;
        if (at < line.length())
            ++at;
    }
    return std::min(at, line.length());
}

// A group path with "." and empty parts dropped and ".." taking the part
// before it away, as the toolkit resolves it; its parts joined by "/".
wxString ResolvePath(const wxString& path)
{
    std::vector<wxString> parts;
    wxStringTokenizer tokens(path, "/", wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens()) {
        const wxString part = tokens.GetNextToken();
        if (part == ".")
            continue;
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    wxString joined;
    for (const wxString& part : parts)
        joined += (joined.empty() ? "" : "/") + part;
    return joined;
}

// Splits decoded text into lines at LF, CR LF or CR.
std::vector<wxString> SplitLines(const wxString& text)
{
    std::vector<wxString> lines;
    wxString line;
    for (auto i = text.begin(); i != text.end(); ++i) {
        if (*i == '\r' || *i == '\n') {
            if (*i == '\r' && i + 1 != text.end() && *(i + 1) == '\n')
                ++i;
            lines.push_back(line);
            line.clear();
        } else {
            line += *i;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

} // namespace

IniDocument::IniDocument(const wxString& text)
{
    AddGroup(wxString());
    for (const wxString& line : SplitLines(text))
        ReadLine(line);
}

void IniDocument::ReadLine(const wxString& line)
{
    const size_t start = SkipSpace(line, 0);
    if (start == line.length())
        return;  // blank
    const wxUniChar first = line[start];
    if (first == ';' || first == '#')
        m_groups[m_current].lines.push_back(Line{true, line, wxString()});
    else if (first == '[')
        ReadHeader(line, start);
    else
        ReadKey(line, start);
}

void IniDocument::ReadHeader(const wxString& line, size_t open)
{
    const size_t close = FindUnescaped(line, open + 1, ']');
    if (close == line.length())
        return;  // no closing bracket: not a header
    Group& group = GroupFor(UnescapeIniName(line.substr(open + 1, close - open - 1)));
    group.written = true;
    m_current = static_cast<size_t>(&group - m_groups.data());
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
    const wxString value = UnescapeIniValue(line.substr(SkipSpace(line, equals + 1)));
    Group& group = m_groups[m_current];
    const auto known = group.keys.find(Folded(name));
    if (known != group.keys.end()) {
        group.lines[known->second].value = value;
        return;
    }
    group.keys[Folded(name)] = group.lines.size();
    group.lines.push_back(Line{false, name, value});
    group.written = true;
}

IniDocument::Group& IniDocument::AddGroup(const wxString& path)
{
    m_groupIndex[Folded(path)] = m_groups.size();
    m_groups.push_back(Group{path, false, {}, {}});
    return m_groups.back();
}

IniDocument::Group* IniDocument::FindGroup(const wxString& path)
{
    const auto found = m_groupIndex.find(Folded(path));
    return found != m_groupIndex.end() ? &m_groups[found->second] : nullptr;
}

const IniDocument::Group* IniDocument::FindGroup(const wxString& path) const
{
    return const_cast<IniDocument*>(this)->FindGroup(path);
}

IniDocument::Group& IniDocument::GroupFor(const wxString& rawPath)
{
    // Each part takes the spelling of a group met before under any case.
    const wxString path = ResolvePath(rawPath);
    wxString spelled;
    wxStringTokenizer tokens(path, "/", wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens()) {
        const wxString next = (spelled.empty() ? "" : spelled + "/") + tokens.GetNextToken();
        const Group* known = FindGroup(next);
        spelled = known != nullptr ? known->path : AddGroup(next).path;
    }
    return *FindGroup(spelled);
}

bool IniDocument::Find(const wxString& path, const wxString& name, wxString& value) const
{
    const Group* group = FindGroup(ResolvePath(path));
    if (group == nullptr)
        return false;
    const auto known = group->keys.find(Folded(name));
    if (known == group->keys.end())
        return false;
    value = group->lines[known->second].value;
    return true;
}

wxString IniDocument::Text() const
{
    wxString text;
    for (const Group& group : m_groups) {
        if (!group.path.empty() && group.written)
            text << '[' << EscapeIniName(group.path) << "]\n";
        for (const Line& line : group.lines) {
            if (line.comment)
                text << line.name << '\n';
            else
                text << EscapeIniName(line.name) << '=' << EscapeIniValue(line.value) << '\n';
        }
    }
    return text;
}
