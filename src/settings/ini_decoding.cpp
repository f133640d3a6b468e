/*
 * Turns the bytes of a settings file into text, with the decoding chosen by the byte-order mark.
 * DecodeIniBytes tests the marks and gives one decoder the offset just past the mark it found.
 * Code points from UTF-16, UTF-32 and valid UTF-8 pass through AppendCodePoint, which decides what
 * may enter the text. No error is reported: malformed units are replaced, and an incomplete unit
 * at the end is dropped.
 */
#include "settings/ini_decoding.h"

#include <cstdint>

#include <wx/strconv.h>

namespace {

constexpr wchar_t kReplacement = 0xFFFD;

bool StartsWith(const std::string& bytes, const char* mark, size_t length)
{
    // The length is passed in because some marks contain zero bytes, where a C string would end.
    return bytes.size() >= length && bytes.compare(0, length, mark, length) == 0;
}

void AppendCodePoint(wxString& text, std::uint32_t code)
{
    if (code == 0)
        return;
    const bool valid = code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
    text += static_cast<wchar_t>(valid ? code : kReplacement);
}

// Code units of `width` bytes (2 or 4) from `from` on, in either byte order.
std::uint32_t UnitAt(const std::string& bytes, size_t at, size_t width, bool bigEndian)
{
    std::uint32_t unit = 0;
    for (size_t i = 0; i < width; ++i) {
        // Little-endian units are read from their last byte down: 41 00 gives 0x00, then 0x41, so
        // 0x0041. The caller makes sure that `width` bytes remain.
        const auto byte = static_cast<unsigned char>(bytes[at + (bigEndian ? i : width - 1 - i)]);
        unit = (unit << 8) | byte;
    }
    return unit;
}

wxString DecodeUtf16(const std::string& bytes, size_t from, bool bigEndian)
{
    wxString text;
    for (size_t at = from; at + 2 <= bytes.size(); at += 2) {
        const std::uint32_t unit = UnitAt(bytes, at, 2, bigEndian);
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 4 <= bytes.size()) {
            const std::uint32_t low = UnitAt(bytes, at + 2, 2, bigEndian);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step skips the low
                // half; a second unit that is no low half is decoded by itself in the next round.
                AppendCodePoint(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                at += 2;
                continue;
            }
        }
        AppendCodePoint(text, unit);  // a lone surrogate is replaced there
    }
    return text;
}

wxString DecodeUtf32(const std::string& bytes, size_t from, bool bigEndian)
{
    wxString text;
    for (size_t at = from; at + 4 <= bytes.size(); at += 4)
        AppendCodePoint(text, UnitAt(bytes, at, 4, bigEndian));
    return text;
}

// UTF-8 when the bytes are valid UTF-8, otherwise ISO 8859-1.
wxString DecodeUtf8OrLatin1(const std::string& bytes, size_t from)
{
    std::string rest;
    rest.reserve(bytes.size() - from);
    for (size_t at = from; at < bytes.size(); ++at)
        if (bytes[at] != '\0')
            rest += bytes[at];
    const wxString utf8 = wxString::FromUTF8(rest.data(), rest.size());
    // FromUTF8 returns an empty string for invalid input, so an empty result is a success only
    // when there was nothing to convert.
    if (!utf8.empty() || rest.empty()) {
        // The converter lets encoded surrogates through; they are no
        // characters, and no UTF-8 writer could write them back.
        wxString text;
        text.reserve(utf8.length());
        for (wxUniChar c : utf8)
            AppendCodePoint(text, c.GetValue());
        return text;
    }
    wxString latin1;
    latin1.reserve(rest.size());
    // A single invalid sequence brings the whole text here, so valid UTF-8 elsewhere in it also
    // becomes one character per byte.
    for (unsigned char byte : rest)
        latin1 += static_cast<wchar_t>(byte);
    return latin1;
}

} // namespace

wxString DecodeIniBytes(const std::string& bytes)
{
    // The four-byte marks first: UTF-32 LE begins like UTF-16 LE.
    if (StartsWith(bytes, "\xFF\xFE\x00\x00", 4))
        return DecodeUtf32(bytes, 4, false);
    if (StartsWith(bytes, "\x00\x00\xFE\xFF", 4))
        return DecodeUtf32(bytes, 4, true);
    if (StartsWith(bytes, "\xFF\xFE", 2))
        return DecodeUtf16(bytes, 2, false);
    if (StartsWith(bytes, "\xFE\xFF", 2))
        return DecodeUtf16(bytes, 2, true);
    if (StartsWith(bytes, "\xEF\xBB\xBF", 3))
        return DecodeUtf8OrLatin1(bytes, 3);
    return DecodeUtf8OrLatin1(bytes, 0);
}
