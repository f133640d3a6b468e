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

std::vector<wxString> DrawnRows(const TestDC& dc)
{
    std::vector<wxString> rows;
    for (const RecordedText& t : dc.Texts())
        if (!t.text.StartsWith("File: ") && !t.text.StartsWith("Page: ")
            && !t.text.StartsWith("Printed: "))
            rows.push_back(t.text);
    return rows;
}

bool StartsWith(const wxString& text, const wxString& prefix)
{
    return text.compare(0, prefix.length(), prefix) == 0;
}
