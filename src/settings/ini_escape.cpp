/*
 * Converts names and values between their plain and their file form, one character at a time and
 * without shared state. Names and values follow different rules: in a name a backslash protects
 * the character itself, while in a value it introduces a letter code, and quotes may enclose the
 * whole.
 */
#include "settings/ini_escape.h"

#include <wx/wxcrt.h>

namespace {

bool IsPlainNameChar(wxUniChar c)
{
    static const wxString plain = "@_/-!.*%()";
    return wxIsalnum(c) || plain.find(c) != wxString::npos;
}

// The character an escape stands for in a value, or 0 when the escape
// means nothing (and vanishes).
wxUniChar UnescapedValueChar(wxUniChar c)
{
    switch (c.GetValue()) {
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case '\\': return '\\';
    case '"': return '"';
    default: return 0;
    }
}

wxUniChar EscapeLetter(wxUniChar c, bool quoted)
{
    switch (c.GetValue()) {
    case '\n': return 'n';
    case '\r': return 'r';
    case '\t': return 't';
    case '\\': return '\\';
    case '"': return quoted ? '"' : 0;
    default: return 0;
    }
}

} // namespace

wxString EscapeIniName(const wxString& name)
{
    wxString text;
    text.reserve(name.length());
    for (wxUniChar c : name) {
        // Escaping also covers "=", "]", "#" and ";", so a key "#a" is written as "\#a" and not
        // read back as a comment.
        if (!IsPlainNameChar(c))
            text += '\\';
        text += c;
    }
    return text;
}

wxString UnescapeIniName(const wxString& text)
{
    wxString name;
    name.reserve(text.length());
    for (auto i = text.begin(); i != text.end(); ++i) {
        // Steps onto the protected character, and stops before a lone final backslash would lead
        // to reading past the end.
        if (*i == '\\' && ++i == text.end())
            break;
        name += *i;
    }
    return name;
}

wxString EscapeIniValue(const wxString& value)
{
    if (value.empty())
        return value;
    // Readers skip white space after "=", so a leading blank survives only inside quotes. A quote
    // further in needs none: a"b is written unchanged.
    const bool quoted = wxIsspace(value[0]) || value[0] == '"';
    wxString text;
    text.reserve(value.length() + 2);
    if (quoted)
        text += '"';
    for (wxUniChar c : value) {
        const wxUniChar letter = EscapeLetter(c, quoted);
        if (letter != 0)
            text << '\\' << letter;
        else
            text += c;
    }
    if (quoted)
        text += '"';
    return text;
}

wxString UnescapeIniValue(const wxString& text)
{
    wxString value;
    if (text.empty())
        return value;
    value.reserve(text.length());
    auto i = text.begin();
    const bool quoted = *i == '"';
    if (quoted)
        ++i;
    for (const auto end = text.end(); i != end; ++i) {
        if (*i == '\\') {
            if (++i == end)
                break;
            // An unknown escape loses both characters: C:\dir is read as C:ir.
            const wxUniChar c = UnescapedValueChar(*i);
            // Only the first character decides whether quotes are dropped, and text after the
            // closing quote is kept: "a"b gives ab.
            if (c != 0)
                value += c;
        } else if (*i != '"' || !quoted) {
            value += *i;
        }
    }
    return value;
}
