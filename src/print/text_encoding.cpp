/*
 * Settles how a file's bytes are read, then turns them into characters one at a time.
 * DecideDecoding takes the user's choice and, for the automatic and UTF-8 rules, looks first for a
 * byte-order mark and then scans the bytes; the TextDecoding it returns is what DecodeAt needs for
 * every later character. The scan and the decoder share one table of lead-byte rules and the same
 * treatment of bad sequences, so the count of invalid bytes agrees with what is shown. Named
 * character sets are turned into a 256-entry table beforehand, so decoding them is one lookup.
 */
#include "print/text_encoding.h"

#include <cstring>

#include <wx/fontmap.h>
#include <wx/strconv.h>

namespace {

bool IsContinuation(unsigned char byte)
{
    // The top two bits must be 10, which is the range 80 to BF.
    return (byte & 0xC0) == 0x80;
}

// The bytes a UTF-8 lead byte may be followed by as its second byte (the
// rest are 80 to BF): this is what keeps out overlong forms, surrogates and
// values past U+10FFFF.
struct LeadRule {
    int length;            // 0: not a lead byte
    unsigned char low;
    unsigned char high;
};

LeadRule RuleOf(unsigned char lead)
{
    if (lead < 0x80)
        return {1, 0, 0};
    // C0 and C1 are left out: they could only spell values below 0x80, which have a one-byte form.
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2, 0x80, 0xBF};
    // E0 A0 80 is U+0800, the first value that needs three bytes; a smaller second byte would be
    // an overlong form.
    if (lead == 0xE0)
        return {3, 0xA0, 0xBF};
    // ED A0 80 would be U+D800, the first surrogate, so the second byte stops at 9F. This test
    // must stay ahead of the E1 to EF range, which contains ED.
    if (lead == 0xED)
        return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {3, 0x80, 0xBF};
    // F0 90 80 80 is U+10000, the first value that needs four bytes.
    if (lead == 0xF0)
        return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {4, 0x80, 0xBF};
    // F4 8F BF BF is U+10FFFF, the last code point.
    if (lead == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

// RuleOf for every byte, looked up rather than worked out in the loops
// that read whole files.
const std::array<LeadRule, 256>& LeadRules()
{
    // Built on the first call and shared from then on; the language makes this initialisation
    // happen once even with several threads.
    static const std::array<LeadRule, 256> rules = [] {
        std::array<LeadRule, 256> made{};
        for (int byte = 0; byte < 256; ++byte)
            made[byte] = RuleOf(static_cast<unsigned char>(byte));
        return made;
    }();
    return rules;
}

// The length of the valid UTF-8 sequence at `position`, or 0 when it is
// not one.
int ValidLength(const unsigned char* view, wxInt64 size, wxInt64 position,
                const std::array<LeadRule, 256>& rules)
{
    // For bytes from 0x80 up only: ScanUtf8 steps over ASCII itself, and the rule for ASCII has no
    // range for a second byte.
    const LeadRule& rule = rules[view[position]];
    // Checking the length first keeps the reads below inside the view when a sequence is cut off
    // by the end of the file.
    if (rule.length == 0 || size - position < rule.length)
        return 0;
    const unsigned char second = view[position + 1];
    if (second < rule.low || second > rule.high)
        return 0;
    for (int i = 2; i < rule.length; ++i)
        if (!IsContinuation(view[position + i]))
            return 0;
    return rule.length;
}

DecodedChar DecodeUtf8(const unsigned char* view, wxInt64 size, wxInt64 position)
{
    const unsigned char lead = view[position];
    const LeadRule rule = LeadRules()[lead];
    if (rule.length == 1)
        return {lead, 1, false};
    if (rule.length == 0)
        return {REPLACEMENT_CHARACTER, 1, true};
    // The longest start of a valid sequence is one invalid sequence.
    const wxInt64 left = size - position;
    // Only the lead byte is consumed, so the byte after it gets its own chance: C3 41 gives U+FFFD
    // and then "A".
    if (left < 2 || view[position + 1] < rule.low || view[position + 1] > rule.high)
        return {REPLACEMENT_CHARACTER, 1, true};
    // The shift leaves the lead byte's payload: mask 1F, 0F or 07 for lengths 2, 3 and 4. For E2
    // 82 AC the code goes 2, then 0x82, then 0x20AC.
    char32_t code = lead & (0x7F >> rule.length);
    code = (code << 6) | (view[position + 1] & 0x3F);
    for (int i = 2; i < rule.length; ++i) {
        // Here i bytes have fitted so far and are replaced together: E2 82 41 yields one U+FFFD of
        // length 2, and 41 is read next. Testing `left` first avoids reading past the end.
        if (i >= left || !IsContinuation(view[position + i]))
            return {REPLACEMENT_CHARACTER, i, true};
        code = (code << 6) | (view[position + i] & 0x3F);
    }
    return {code, rule.length, false};
}

char32_t Utf16UnitAt(const unsigned char* view, wxInt64 position, bool bigEndian)
{
    return bigEndian ? char32_t(view[position] << 8 | view[position + 1])
                     : char32_t(view[position + 1] << 8 | view[position]);
}

DecodedChar DecodeUtf16(const unsigned char* view, wxInt64 size, wxInt64 position,
                        bool bigEndian)
{
    if (size - position < 2)
        return {REPLACEMENT_CHARACTER, 1, true};
    const char32_t unit = Utf16UnitAt(view, position, bigEndian);
    if (unit < 0xD800 || unit > 0xDFFF)
        return {unit, 2, false};
    // A high surrogate counts only with a low one behind it: D83D DE00 gives 0x10000 + 0xF400 +
    // 0x200 = 0x1F600.
    if (unit <= 0xDBFF && size - position >= 4) {
        const char32_t low = Utf16UnitAt(view, position + 2, bigEndian);
        if (low >= 0xDC00 && low <= 0xDFFF)
            return {0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), 4, false};
    }
    // Only the lone surrogate is taken; the unit after it is decoded on its own.
    return {REPLACEMENT_CHARACTER, 2, true};
}

wxInt64 InvalidUtf16Bytes(const unsigned char* view, wxInt64 size, wxInt64 start,
                          bool bigEndian)
{
    wxInt64 invalid = 0;
    // Walks with the same decoder that drawing text relies on. Each step takes at least one byte,
    // so the loop ends even on an odd last byte.
    for (wxInt64 at = start; at < size;) {
        const DecodedChar c = DecodeUtf16(view, size, at, bigEndian);
        if (c.invalid)
            invalid += c.length;
        at += c.length;
    }
    return invalid;
}

bool StartsWith(const unsigned char* view, wxInt64 size, const char* mark)
{
    // The mark is measured up to its terminating zero, so a mark containing a zero byte can't be
    // passed here.
    const size_t length = std::strlen(mark);
    return size >= static_cast<wxInt64>(length) && std::memcmp(view, mark, length) == 0;
}

// A byte-order mark decides the encoding when there is one.
bool ReadBom(const unsigned char* view, wxInt64 size, TextDecoding& decoding)
{
    if (StartsWith(view, size, "\xEF\xBB\xBF")) {
        decoding.encoding = TextEncoding::Utf8;
        decoding.textStart = 3;
    } else if (StartsWith(view, size, "\xFF\xFE")) {
        decoding.encoding = TextEncoding::Utf16LE;
        decoding.textStart = 2;
    } else if (StartsWith(view, size, "\xFE\xFF")) {
        decoding.encoding = TextEncoding::Utf16BE;
        decoding.textStart = 2;
    } else {
        // Nothing in `decoding` has been changed at this point, and DecideDecoding goes on filling
        // the same object.
        return false;
    }
    decoding.hasBom = true;
    return true;
}

bool IsSingleByte(wxFontEncoding encoding)
{
    // CP874 is tested alone because multi-byte East Asian code pages stand between it and CP1250
    // in the enumeration.
    return (encoding >= wxFONTENCODING_ISO8859_1 && encoding < wxFONTENCODING_ISO8859_MAX)
           || (encoding >= wxFONTENCODING_KOI8 && encoding <= wxFONTENCODING_CP866)
           || encoding == wxFONTENCODING_CP874
           || (encoding >= wxFONTENCODING_CP1250 && encoding <= wxFONTENCODING_CP1258)
           || (encoding >= wxFONTENCODING_MACROMAN && encoding < wxFONTENCODING_MACMAX);
}

// Every byte's character in `encoding`: U+FFFD for a byte it leaves out.
bool SingleByteTable(wxFontEncoding encoding, std::array<char32_t, 256>& table)
{
    // An unusable converter returns before the table is touched.
    wxCSConv conv(encoding);
    if (!conv.IsOk())
        return false;
    for (int byte = 0; byte < 256; ++byte) {
        const char in[2] = {static_cast<char>(byte), 0};
        wchar_t out[4] = {};
        const size_t made = conv.ToWChar(out, 4, in, 1);
        // Each byte is converted by itself; a failure returns a huge size_t, so it fails the
        // comparison with 1 as well.
        table[byte] = made == 1 ? static_cast<char32_t>(out[0]) : REPLACEMENT_CHARACTER;
    }
    return true;
}

wxFontEncoding EncodingNamed(const wxString& name)
{
    return wxFontMapperBase::GetEncodingFromName(name);
}

} // namespace

// `choice` is written only on success, so a caller can keep or replace its own value when this
// returns false.
bool ParseEncodingChoice(const wxString& name, EncodingChoice& choice)
{
    const wxString lower = name.Lower();
    if (lower == "auto") {
        choice = EncodingChoice{EncodingRule::Auto, wxString()};
        return true;
    }
    if (lower == "utf-8" || lower == "utf8") {
        choice = EncodingChoice{EncodingRule::Utf8, wxString()};
        return true;
    }
    if (lower == "latin-1" || lower == "latin1" || lower == "iso-8859-1" || lower == "iso8859-1") {
        choice = EncodingChoice{EncodingRule::Latin1, wxString()};
        return true;
    }
    const wxFontEncoding encoding = EncodingNamed(name);
    std::array<char32_t, 256> table;
    // The table is built only to prove that the set can be converted, then dropped; DecideDecoding
    // builds it again from the name.
    if (!IsSingleByte(encoding) || !SingleByteTable(encoding, table))
        return false;
    choice = EncodingChoice{EncodingRule::SingleByte, name};
    return true;
}

EncodingChoice EncodingChoiceFor(bool utf8)
{
    return EncodingChoice{utf8 ? EncodingRule::Auto : EncodingRule::Latin1, wxString()};
}

Utf8Scan ScanUtf8(const unsigned char* view, wxInt64 size)
{
    Utf8Scan scan;
    const std::array<LeadRule, 256>& rules = LeadRules();
    wxInt64 at = 0;
    while (at < size) {
        // Eight bytes at a time while they are all ASCII.
        while (size - at >= 8) {
            uint64_t block;
            std::memcpy(&block, view + at, 8);
            // The mask tests the top bit of all eight bytes at once, so the machine's byte order
            // makes no difference.
            if (block & 0x8080808080808080ULL)
                break;
            at += 8;
        }
        if (at >= size)
            break;
        // A block that failed the test may still begin with ASCII; one byte is passed and the
        // block test tried again.
        if (view[at] < 0x80) {
            ++at;
            continue;
        }
        scan.ascii = false;
        const int valid = ValidLength(view, size, at, rules);
        if (valid > 0) {
            at += valid;
            continue;
        }
        const DecodedChar c = DecodeUtf8(view, size, at);
        // Counts bytes, not replacement characters: E2 82 41 adds 2 although it shows as a single
        // U+FFFD.
        scan.invalidBytes += c.length;
        at += c.length;
    }
    return scan;
}

TextDecoding DecideDecoding(const unsigned char* view, wxInt64 size, const EncodingChoice& choice)
{
    TextDecoding decoding;
    if (view == nullptr || size <= 0)
        return decoding;
    switch (choice.rule) {
    case EncodingRule::Latin1:
        // No mark is looked for under this rule, so the bytes of one are shown as characters.
        return decoding;
    case EncodingRule::SingleByte: {
        const wxFontEncoding encoding = EncodingNamed(choice.charset);
        // If the set can't be used, the decoding keeps its default, ISO 8859-1.
        if (IsSingleByte(encoding) && SingleByteTable(encoding, decoding.table)) {
            decoding.encoding = TextEncoding::SingleByte;
            decoding.charset = choice.charset.Upper();
        }
        return decoding;
    }
    case EncodingRule::Auto:
    case EncodingRule::Utf8:
        break;
    }
    if (ReadBom(view, size, decoding)) {
        // With a mark present, invalid bytes are only counted; they don't send the automatic rule
        // back to ISO 8859-1.
        if (decoding.encoding == TextEncoding::Utf8)
            decoding.invalidBytes = ScanUtf8(view + 3, size - 3).invalidBytes;
        else
            decoding.invalidBytes = InvalidUtf16Bytes(
                view, size, decoding.textStart, decoding.encoding == TextEncoding::Utf16BE);
        return decoding;
    }
    const Utf8Scan scan = ScanUtf8(view, size);
    // One bad byte decides for the whole file: "caf" followed by E9 has one invalid byte and is
    // read as ISO 8859-1, while the Utf8 rule would show U+FFFD. Plain ASCII counts as UTF-8.
    if (choice.rule == EncodingRule::Auto && scan.invalidBytes > 0)
        return decoding;  // not UTF-8: every byte its own character, as always
    decoding.encoding = TextEncoding::Utf8;
    decoding.invalidBytes = scan.invalidBytes;
    return decoding;
}

wxString EncodingName(const TextDecoding& decoding)
{
    switch (decoding.encoding) {
    case TextEncoding::Latin1: return "ISO 8859-1";
    case TextEncoding::Utf8: return decoding.hasBom ? "UTF-8 (BOM)" : "UTF-8";
    case TextEncoding::Utf16LE: return "UTF-16LE";
    case TextEncoding::Utf16BE: return "UTF-16BE";
    case TextEncoding::SingleByte: return decoding.charset;
    }
    return "ISO 8859-1";
}

DecodedChar DecodeAt(const TextDecoding& decoding, const unsigned char* view, wxInt64 size,
                     wxInt64 position)
{
    // `position` must lie on a character boundary, reached from textStart by adding the returned
    // lengths; inside a sequence the result would be a replacement or a wrong character.
    const unsigned char byte = view[position];
    switch (decoding.encoding) {
    case TextEncoding::Latin1: return {byte, 1, false};
    case TextEncoding::SingleByte: return {decoding.table[byte], 1, false};
    case TextEncoding::Utf8: return DecodeUtf8(view, size, position);
    case TextEncoding::Utf16LE: return DecodeUtf16(view, size, position, false);
    case TextEncoding::Utf16BE: return DecodeUtf16(view, size, position, true);
    }
    return {byte, 1, false};
}
