// What a job tells its user about the text beyond the pages: how the
// file's bytes were read, the bytes that show as U+FFFD, and the
// characters that no installed font has (they print as boxes). The window
// and the terminal say the same words.
#pragma once

#include <set>

#include <wx/string.h>

#include "print/text_encoding.h"

// At most this many characters without a font are named; the rest are
// counted.
constexpr size_t MAX_NAMED_CHARACTERS = 20;

// "U+00E9", "U+1F600": at least four hexadecimal digits, in capitals.
wxString CodePointName(char32_t code);

// "FILE was read as UTF-8".
wxString EncodingNote(const wxString& fileName, const TextDecoding& decoding);

// "12 bytes that are not UTF-8 are shown as U+FFFD"; empty when there are
// none.
wxString ReplacedBytesNote(const TextDecoding& decoding);

// "2 characters have no font on this system and print as boxes: U+0E01
// U+0E02", the first MAX_NAMED_CHARACTERS in the order of their codes and
// the count of the rest; empty for none.
wxString CharactersWithoutFontNote(const std::set<char32_t>& characters);

// The notes of a print that are worth a message of their own (bytes
// replaced, characters without a font), one per line; empty when there is
// nothing to say.
wxString TextNotes(const TextDecoding& decoding, const std::set<char32_t>& withoutFont);
