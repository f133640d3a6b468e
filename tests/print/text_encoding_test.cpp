// How bytes become characters: which encoding a file is read in, and what
// each byte sequence decodes to, invalid ones included.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "print/text_encoding.h"

namespace {

// Gives a view, not a copy: the pointer holds only while the string lives unchanged. Unsigned
// bytes keep values from 0x80 up from turning negative.
const unsigned char* Bytes(const std::string& s)
{
    return reinterpret_cast<const unsigned char*>(s.data());
}

// Every character of `bytes` from `start` on, as DecodeAt walks them.
std::u32string DecodeAll(const TextDecoding& decoding, const std::string& bytes,
                         wxInt64* invalidBytes = nullptr)
{
    std::u32string out;
    const wxInt64 size = static_cast<wxInt64>(bytes.size());
    wxInt64 invalid = 0;
    // Starting at textStart skips a byte order mark, so the mark never appears among the
    // characters.
    for (wxInt64 at = decoding.textStart; at < size;) {
        const DecodedChar c = DecodeAt(decoding, Bytes(bytes), size, at);
        // A character of length 0 would keep the walk on the same byte forever.
        EXPECT_GE(c.length, 1);
        out.push_back(c.code);
        // Counts bytes, not replacements: a cut sequence of two bytes adds 2 but yields one
        // U+FFFD.
        if (c.invalid)
            invalid += c.length;
        at += c.length;
    }
    if (invalidBytes != nullptr)
        *invalidBytes = invalid;
    return out;
}

// A sequence that starts well and is then cut short becomes one replacement: E2 82 before "a"
// gives one. Where the second byte is already impossible, each byte stands alone: after E0 it must
// be A0 or more, so E0 80 AF gives three. The same goes for ED A0, a surrogate, and F4 90, past
// the last code point.
TEST(TextEncodingTest, Utf8GivesOneReplacementPerMaximalInvalidSequence)
{
    TextDecoding utf8;
    // Set by hand instead of through DecideDecoding, so FE FF is decoded as two bad bytes and not
    // taken for a UTF-16 mark.
    utf8.encoding = TextEncoding::Utf8;
    const struct {
        const char* name;
        std::string bytes;
        std::u32string chars;
    } cases[] = {
        {"ascii", "ab", U"ab"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600"},
        {"a lone continuation byte", "a\x80" "b", U"a\uFFFDb"},
        {"a lead byte cut short by text", "\xE2\x82" "a", U"\uFFFDa"},
        {"a lead byte at the end", "a\xF0\x9F\x98", U"a\uFFFD"},
        {"an overlong form", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"an overlong three-byte form", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
        {"a surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"bytes never in UTF-8", "\xFE\xFF", U"\uFFFD\uFFFD"},
        {"the largest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeAll(utf8, c.bytes), c.chars) << c.name;
}

TEST(TextEncodingTest, Utf16ReadsPairsAndReplacesLoneSurrogatesAndAnOddByte)
{
    TextDecoding le;
    le.encoding = TextEncoding::Utf16LE;
    TextDecoding be;
    be.encoding = TextEncoding::Utf16BE;
    // The length is passed because the text holds zero bytes, at which a plain literal would end.
    // The pair D83D DE00 gives 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
    EXPECT_EQ(DecodeAll(le, std::string("a\0\x3D\xD8\x00\xDE", 6)), U"a\U0001F600");
    EXPECT_EQ(DecodeAll(be, std::string("\0a\xD8\x3D\xDE\x00", 6)), U"a\U0001F600");
    wxInt64 invalid = 0;
    EXPECT_EQ(DecodeAll(le, std::string("\x00\xDC" "b\0c", 5), &invalid), U"\uFFFDb\uFFFD");
    // Two bytes of the lone low surrogate DC00 and one odd byte at the end.
    EXPECT_EQ(invalid, 3);
}

// A mark settles the encoding first, even against a request for UTF-8; only the Latin-1 choice
// keeps it as text. Without one, auto takes UTF-8 if every byte fits and otherwise reads the whole
// file as Latin-1, so one stray FF also turns a valid é into two characters.
TEST(TextEncodingTest, WhichEncodingAFileIsReadIn)
{
    EncodingChoice autoChoice, utf8, latin1;
    ASSERT_TRUE(ParseEncodingChoice("auto", autoChoice));
    ASSERT_TRUE(ParseEncodingChoice("UTF-8", utf8));
    ASSERT_TRUE(ParseEncodingChoice("latin1", latin1));
    const struct {
        const char* name;
        std::string bytes;
        EncodingChoice choice;
        TextEncoding encoding;
        wxInt64 textStart;
        // Stays 0 for Latin-1, where every byte is a character. With UTF-8 asked for, FF and the
        // C3 cut off at the end make 2.
        wxInt64 invalidBytes;
        const char* shownName;
    } cases[] = {
        {"plain ASCII", "int x;\n", autoChoice, TextEncoding::Utf8, 0, 0, "UTF-8"},
        {"valid UTF-8", "caf\xC3\xA9\n", autoChoice, TextEncoding::Utf8, 0, 0, "UTF-8"},
        {"Latin-1 bytes", "caf\xE9\n", autoChoice, TextEncoding::Latin1, 0, 0, "ISO 8859-1"},
        {"one bad byte in UTF-8", "caf\xC3\xA9 \xFF", autoChoice, TextEncoding::Latin1, 0, 0,
         "ISO 8859-1"},
        {"UTF-8 asked for, bad bytes", "caf\xC3\xA9 \xFF\xC3", utf8, TextEncoding::Utf8, 0, 2,
         "UTF-8"},
        {"UTF-8 mark", "\xEF\xBB\xBFx\xFF", autoChoice, TextEncoding::Utf8, 3, 1, "UTF-8 (BOM)"},
        {"UTF-16LE mark", std::string("\xFF\xFEx\0", 4), autoChoice, TextEncoding::Utf16LE, 2, 0,
         "UTF-16LE"},
        {"UTF-16BE mark", std::string("\xFE\xFF\0x", 4), utf8, TextEncoding::Utf16BE, 2, 0,
         "UTF-16BE"},
        {"the box unticked", "caf\xC3\xA9", EncodingChoiceFor(false), TextEncoding::Latin1, 0, 0,
         "ISO 8859-1"},
        {"latin-1 keeps a mark as text", "\xEF\xBB\xBFx", latin1, TextEncoding::Latin1, 0, 0,
         "ISO 8859-1"},
    };
    for (const auto& c : cases) {
        const TextDecoding d = DecideDecoding(Bytes(c.bytes), static_cast<wxInt64>(c.bytes.size()),
                                              c.choice);
        EXPECT_EQ(d.encoding, c.encoding) << c.name;
        EXPECT_EQ(d.textStart, c.textStart) << c.name;
        EXPECT_EQ(d.invalidBytes, c.invalidBytes) << c.name;
        EXPECT_EQ(EncodingName(d), c.shownName) << c.name;
    }
}

// Spelling may vary in case and hyphens. Names of sets with one byte per character are accepted
// beyond the two built-in rules; multi-byte ones are refused, and so is UTF-16, which is
// recognized by its mark alone.
TEST(TextEncodingTest, NamesOfEncodingsATerminalUserWrites)
{
    EncodingChoice choice;
    EXPECT_TRUE(ParseEncodingChoice("utf8", choice));
    EXPECT_EQ(choice.rule, EncodingRule::Utf8);
    EXPECT_TRUE(ParseEncodingChoice("ISO-8859-1", choice));
    EXPECT_EQ(choice.rule, EncodingRule::Latin1);
    for (const char* name : {"iso-8859-15", "cp1252", "koi8-r", "windows-1251"}) {
        EXPECT_TRUE(ParseEncodingChoice(name, choice)) << name;
        EXPECT_EQ(choice.rule, EncodingRule::SingleByte) << name;
    }
    for (const char* name : {"", "utf-16", "shift_jis", "big5", "no-such-set", "euc-jp"})
        EXPECT_FALSE(ParseEncodingChoice(name, choice)) << name;
}

// The same bytes go through two tables, so a decoder that passed them on as Latin-1 would fail: 80
// is the euro sign in one and a box line in the other, and E9 stays é only in CP1252.
TEST(TextEncodingTest, SingleByteSetsGoThroughTheirTable)
{
    EncodingChoice cp1252, koi8;
    ASSERT_TRUE(ParseEncodingChoice("cp1252", cp1252));
    ASSERT_TRUE(ParseEncodingChoice("koi8-r", koi8));
    const std::string bytes = "\x80 \xE9";
    const TextDecoding windows = DecideDecoding(Bytes(bytes), 3, cp1252);
    EXPECT_EQ(DecodeAll(windows, bytes), U"\u20AC \u00E9");
    // The name shown is in capitals, though the choice was written in small letters.
    EXPECT_EQ(EncodingName(windows), "CP1252");
    EXPECT_EQ(DecodeAll(DecideDecoding(Bytes(bytes), 3, koi8), bytes), U"\u2500 \u0418");
}

// The count must be right wherever the scan leaves or rejoins its quick path for plain ASCII.
TEST(TextEncodingTest, ScanCountsBadBytesAcrossTheFastAsciiPath)
{
    std::string text(1000, 'a');
    EXPECT_TRUE(ScanUtf8(Bytes(text), static_cast<wxInt64>(text.size())).ascii);
    text[997] = '\xC3';  // a valid pair in the tail that no block of eight covers
    text[998] = '\xA9';
    // Placed early, so the scan has to go on past a bad byte and still read the pair near the end
    // from its first byte.
    text[5] = '\x80';
    const Utf8Scan scan = ScanUtf8(Bytes(text), static_cast<wxInt64>(text.size()));
    EXPECT_FALSE(scan.ascii);
    // Only the lone 80 counts; had the pair been split, C3 and A9 would each have been added.
    EXPECT_EQ(scan.invalidBytes, 1);
}

} // namespace
