/*
 * Strips only U+0020 from text, so tabs stay, and tests prefixes.
 */
#include "row_text.h"

wxString WithoutSpaces(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    for (wxUniChar c : text)
        if (c != ' ')
            out += c;
    return out;
}

bool StartsWith(const wxString& text, const wxString& prefix)
{
    // A text shorter than the prefix compares unequal, needing no length check.
    return text.compare(0, prefix.length(), prefix) == 0;
}
