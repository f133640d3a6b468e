// The escaping of the configuration file's text format: names of groups and
// keys, and values. Reading undoes what writing does, so that a name or a
// value written and read back is the one that was written. Reading never
// complains: text that no writer would make is read the way the toolkit's
// own reader reads it, silently.
#pragma once

#include <wx/string.h>

// A name as it stands in a file: every character other than letters,
// digits and @ _ / - ! . * % ( ) behind a backslash.
wxString EscapeIniName(const wxString& name);

// Undoes EscapeIniName: a backslash keeps the next character, whatever it
// is; a backslash at the end is dropped.
wxString UnescapeIniName(const wxString& text);

// A value as it stands in a file: LF, CR, TAB and backslash as \n, \r, \t
// and \\; the whole in double quotes (with \" inside) when it begins with
// white space or a double quote.
wxString EscapeIniValue(const wxString& value);

// Undoes EscapeIniValue. Unknown escapes vanish, a trailing backslash is
// dropped, an unescaped quote inside a quoted value is dropped.
wxString UnescapeIniValue(const wxString& text);
