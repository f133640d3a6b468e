// How the bytes of a text file become characters: ISO 8859-1 (one byte,
// one character), UTF-8, UTF-16 (after its byte-order mark) or another
// single-byte character set; and which of them a file is read in.
#pragma once

#include <array>
#include <cstdint>

#include <wx/defs.h>
#include <wx/string.h>

// What the user asked for.
enum class EncodingRule {
    Auto,        // a byte-order mark decides; else UTF-8 when the whole file is valid UTF-8; else ISO 8859-1
    Utf8,        // a byte-order mark decides; else UTF-8, each invalid sequence shown as U+FFFD
    Latin1,      // every byte is the character of the same code
    SingleByte,  // every byte through the table of a named character set
};

struct EncodingChoice {
    EncodingRule rule = EncodingRule::Auto;
    wxString charset;  // the name, for SingleByte
};

// Reads a name as a terminal user writes it: "auto", "utf-8" (or "utf8"),
// "latin-1" (or "latin1", "iso-8859-1"), or the name of a single-byte
// character set the toolkit converts (say "iso-8859-15", "cp1252",
// "koi8-r"). False for anything else (multi-byte sets among them).
bool ParseEncodingChoice(const wxString& name, EncodingChoice& choice);

// The choice the stored UTF-8 setting stands for.
EncodingChoice EncodingChoiceFor(bool utf8);

// How one mapped file is read.
enum class TextEncoding { Latin1, Utf8, Utf16LE, Utf16BE, SingleByte };

struct TextDecoding {
    TextEncoding encoding = TextEncoding::Latin1;
    wxInt64 textStart = 0;       // past the byte-order mark, if any
    bool hasBom = false;
    wxInt64 invalidBytes = 0;    // bytes that will show as U+FFFD
    // For SingleByte: the character of every byte.
    std::array<char32_t, 256> table{};
    wxString charset;            // the set's name, for SingleByte
};

// Decides how `size` bytes at `view` are read under `choice`, looking at
// the whole file for validity where the rule needs it.
TextDecoding DecideDecoding(const unsigned char* view, wxInt64 size, const EncodingChoice& choice);

// The encoding's name as the user is told it: "UTF-8", "UTF-8 (BOM)",
// "UTF-16LE", "UTF-16BE", "ISO 8859-1", or the set's own name.
wxString EncodingName(const TextDecoding& decoding);

// The character that stands for bytes that are not text in the encoding.
constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

struct DecodedChar {
    char32_t code = 0;
    int length = 1;       // bytes taken (at least 1 while there are any)
    bool invalid = false; // `code` is the replacement for `length` bytes
};

// The character at `position` (< `size`): UTF-8 gives one U+FFFD for each
// maximal invalid sequence (never a surrogate, an overlong form or a value
// past U+10FFFF); UTF-16 one for a lone surrogate or a last odd byte.
DecodedChar DecodeAt(const TextDecoding& decoding, const unsigned char* view, wxInt64 size,
                     wxInt64 position);

// The number of bytes of UTF-8 at `view` that show as U+FFFD, and whether
// there is any byte above 127 at all.
struct Utf8Scan {
    wxInt64 invalidBytes = 0;
    bool ascii = true;
};
Utf8Scan ScanUtf8(const unsigned char* view, wxInt64 size);
