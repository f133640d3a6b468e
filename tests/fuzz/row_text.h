// What the fuzz targets compare rows by: the characters a reader sees,
// without the blanks that wrapping moves, drops or adds.
#pragma once

#include <vector>

#include <wx/string.h>

#include "support/test_dc.h"

wxString WithoutSpaces(const wxString& text);

// The texts drawn as rows: everything but header, footer and print line.
std::vector<wxString> DrawnRows(const TestDC& dc);

// Whether `prefix` is where `text` starts.
bool StartsWith(const wxString& text, const wxString& prefix);
