// What the fuzz targets compare rows by: the characters a reader sees,
// without the blanks that wrapping moves, drops or adds.
#pragma once

#include <wx/string.h>

wxString WithoutSpaces(const wxString& text);

// Whether `prefix` is where `text` starts.
bool StartsWith(const wxString& text, const wxString& prefix);
