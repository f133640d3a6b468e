// The bytes of a configuration file as text: in the encoding its byte-order
// mark announces (UTF-8, UTF-16 or UTF-32, either byte order), UTF-8
// without one, or ISO 8859-1 when the bytes are not UTF-8. Sequences that
// are not valid in the announced encoding become U+FFFD; a byte 0 (which
// the text format cannot hold) is left out.
#pragma once

#include <string>

#include <wx/string.h>

wxString DecodeIniBytes(const std::string& bytes);
