// Reading a configuration file's text as the toolkit's reader means it, and
// writing it back in a form that reader takes without a complaint.
#include <string>

#include <gtest/gtest.h>

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/sstream.h>

#include "settings/ini_decoding.h"
#include "settings/ini_document.h"
#include "settings/ini_escape.h"
#include "support/app/program_sandbox.h"

namespace {

// The name labels a failure, the text is what is parsed, and canonical is the exact text expected
// back.
struct TextCase {
    const char* name;
    const char* text;
    const char* canonical;
};

TEST(IniDocument, ReadsAsTheToolkitDoesAndWritesEachGroupAndKeyOnce)
{
    // Names keep their first spelling while a repeated key takes its last value, so [A] x=1
    // followed by [a] X=2 gives [A] x=2. Header paths start at the root, not at the group before:
    // [a/b/..] is a, and a following [..] is the root. Blanks before a value go but those after it
    // stay. A lone backslash at the end is dropped, and an unknown escape loses its backslash and
    // letter's marker, so a\qb reads ab.
    const TextCase cases[] = {
        {"plain", "PrefVersion=3\n[TABS]\nSpaces=4\n", "PrefVersion=3\n[TABS]\nSpaces=4\n"},
        {"group twice", "[a]\nx=1\n[a]\ny=2\n", "[a]\nx=1\ny=2\n"},
        {"group and key in another case", "[A]\nx=1\n[a]\nX=2\n", "[A]\nx=2\n"},
        {"key without a name", "=value\nk=1\n", "k=1\n"},
        {"name of blanks", "  \\ =v\n", ""},
        {"read-only key", "!k=1\n\\!j=2\nm=3\n", "m=3\n"},
        {"root after a group", "[g]\na=1\n[]\nr=2\n", "r=2\n[g]\na=1\n"},
        {"dot dot", "[a/b/..]\nx=1\n[..]\ny=2\n[./c/.//]\nz=3\n", "y=2\n[a]\nx=1\n[c]\nz=3\n"},
        {"subgroup first", "[a/b]\nx=1\n[A]\ny=2\n", "[a]\ny=2\n[a/b]\nx=1\n"},
        {"words after the bracket", "[g] junk ; c\nk=v\n", "[g]\nk=v\n"},
        {"no closing bracket", "[g\nk=v\n", "k=v\n"},
        {"no equals sign", "word\n  \n\t\nk=v\n", "k=v\n"},
        {"comments stay with their group", "; c\n[g]\n  # d\n", "; c\n[g]\n  # d\n"},
        {"escaped names", "[a\\]b]\nx\\=y=1\n", "[a\\]b]\nx\\=y=1\n"},
        {"quoted value", "k=\"  a\\\"b\"\n", "k=\"  a\\\"b\"\n"},
        {"blanks around the equals sign", "k  =   v  \n", "k=v  \n"},
        {"trailing backslash", "k=a\\\n", "k=a\n"},
        {"unknown escape", "k=a\\qb\n", "k=ab\n"},
        {"stray quote", "k=\"a\"b\"\n", "k=ab\n"},
        {"line ends", "a=1\r\nb=2\rc=3", "a=1\nb=2\nc=3\n"},
        {"escapes kept", "k=x\\ty\\\\z\\n\n", "k=x\\ty\\\\z\\n\n"},
    };
    for (const TextCase& c : cases) {
        const wxString canonical = IniDocument(wxString::FromUTF8(c.text)).Text();
        EXPECT_EQ(canonical, wxString::FromUTF8(c.canonical)) << c.name;
        // Canonical text has to be a fixed point. If a second pass changed it, each load and save
        // could alter the file again.
        EXPECT_EQ(IniDocument(canonical).Text(), canonical) << c.name << ": read again";
    }
}

TEST(IniDocument, TheToolkitReadsTheTextWithoutAComplaint)
{
    // The first text gathers malformed lines, and the second repeats a group and a key in
    // differing case. Both have to be cleaned up by the document before the toolkit parses them.
    const char* texts[] = {
        "[a]\nx=1\n[A]\ny=2\n=v\n!k=1\n[g] junk\n[h\nnoequals\nk=\"a\\\n[..]\n[a/b]\n[a]\n",
        "[LINE_NO]\nWanted=1\n[LINE_NO]\nWanted=0\nwanted=5\n",
    };
    for (const char* text : texts) {
        // Installed before the text is parsed, so messages from parsing, changing and saving are
        // all captured.
        LogCapture log;
        const IniDocument document(wxString::FromUTF8(text));
        wxStringInputStream in(document.Text());
        wxFileConfig config(in, wxConvUTF8);
        // What the program does with the object: read, write, write again.
        wxString value;
        // The first text has no such entry, so the result is not checked. What counts is that
        // neither the lookup nor the writes after it log anything.
        config.Read("/LINE_NO/Wanted", &value);
        config.Write("/a/b/new", 1L);
        config.Write("/LINE_NO/Wanted", 0L);
        config.Write("/PrefVersion", 3L);
        wxStringOutputStream out;
        EXPECT_TRUE(config.Save(out, wxConvUTF8));
        // Text saved by the toolkit is already in canonical form, so passing it through the
        // document again changes nothing.
        EXPECT_EQ(IniDocument(out.GetString()).Text(), out.GetString()) << text;
        // The streamed part is evaluated only when the check fails, that is, when there is a
        // message, so front() is not called on an empty list.
        EXPECT_TRUE(log.Messages().empty()) << text << ": " << log.Messages().front();
    }
}

TEST(IniDocument, FindsValuesUnescapedWhateverTheCase)
{
    const IniDocument document("top=1\n[Grp/Sub]\nKey=\" v\\t\"\n");
    wxString value;
    // An empty path means the root, where keys standing before the first header belong.
    EXPECT_TRUE(document.Find("", "TOP", value));
    EXPECT_EQ(value, "1");
    EXPECT_TRUE(document.Find("grp/sub", "key", value));
    // The file holds a backslash and the letter t inside quotes. The lookup gives a real tab and
    // keeps the leading blank that the quotes protect.
    EXPECT_EQ(value, " v\t");
    // Grp exists only as the parent of Grp/Sub, and a lookup does not go down into subgroups.
    EXPECT_FALSE(document.Find("Grp", "Key", value));
}

// `count` lines made by `line` from their number.
template <typename Line>
wxString Lines(size_t count, Line line)
{
    wxString text;
    // Numbers run from 0 to count - 1, so the last of n keys is k(n-1), and kn is the first one
    // beyond.
    for (size_t i = 0; i < count; ++i)
        text << line(i) << '\n';
    return text;
}

// Each count on its edge and one beyond it: the last line or group in
// bounds is read, the first beyond them is not, and only that is counted.
TEST(IniDocument, ReadsLinesAndGroupsUpToTheirBounds)
{
    const size_t lines = IniDocument::kMaxLines;
    const size_t groups = IniDocument::kMaxGroups;
    const auto key = [](size_t i) { return wxString::Format("k%zu=%zu", i, i); };
    const auto group = [](size_t i) { return wxString::Format("[h%zu]", i); };
    // A header that makes 64 groups.
    const auto deep = [](size_t i) {
        // The first part carries the number and p1 to p63 follow, so each header adds 64 groups
        // that no other number shares.
        wxString header = wxString::Format("[g%zu", i);
        for (int part = 1; part < 64; ++part)
            header << wxString::Format("/p%d", part);
        return header + "]";
    };
    // The edge cases need the group bound to be a multiple of 64. Otherwise the division rounds
    // down, some groups stay free and [last] still fits.
    const size_t deepHeaders = groups / 64;
    // In the case about path parts, the deep headers and the 63 single groups leave room for one
    // group. [a/b] uses it for a, so b is refused and k is lost, while the later [a] is already
    // known and j is read. In the comment case the comment uses one line, so the last key that
    // fits is k(lines-2). Blank lines use none.
    const struct {
        const char* name;
        wxString text;
        wxString lastPath, lastKey;  // the last entry read
        wxString nextPath, nextKey;  // the first one beyond it
        int excess;
    } cases[] = {
        {"keys and blank lines", Lines(lines, key) + "\n\n",
         "", wxString::Format("k%zu", lines - 1), "", "k-none", IniDocument::EXCESS_NONE},
        {"one key too many", Lines(lines + 1, key), "", wxString::Format("k%zu", lines - 1), "",
         wxString::Format("k%zu", lines), IniDocument::EXCESS_LINES},
        {"comments count", ";\n" + Lines(lines, key), "", wxString::Format("k%zu", lines - 2), "",
         wxString::Format("k%zu", lines - 1), IniDocument::EXCESS_LINES},
        {"groups", Lines(deepHeaders - 1, deep) + "[last]\nk=1\n", "last", "k", "", "k-none",
         IniDocument::EXCESS_NONE},
        {"one group too many", Lines(deepHeaders, deep) + "[last]\nk=1\n", "", "k-none", "last",
         "k", IniDocument::EXCESS_GROUPS},
        {"the parts of a path count",
         Lines(deepHeaders - 1, deep) + Lines(63, group) + "[a/b]\nk=1\n[a]\nj=2\n", "a", "j",
         "a/b", "k", IniDocument::EXCESS_GROUPS},
        {"a known group costs nothing", Lines(deepHeaders, deep) + "[G0/P1]\nk=1\n", "g0/p1",
         "k", "", "k-none", IniDocument::EXCESS_NONE},
    };
    for (const auto& c : cases) {
        const IniDocument document(c.text);
        wxString value;
        EXPECT_EQ(document.Excess(), c.excess) << c.name;
        // The name k-none marks a case with no last entry to look for. As the next key it names
        // something no case contains, so the check below holds for it anyway.
        if (c.lastKey != "k-none") {
            EXPECT_TRUE(document.Find(c.lastPath, c.lastKey, value)) << c.name;
        }
        EXPECT_FALSE(document.Find(c.nextPath, c.nextKey, value)) << c.name;
        // Text cut at a bound still has to be canonical and within the bounds when it is read
        // again.
        EXPECT_EQ(IniDocument(document.Text()).Text(), document.Text()) << c.name;
    }
}

// A deep path costs each of its parts once: memory in proportion to the
// text, whatever the depth. (Each group once kept its whole path.)
TEST(IniDocument, AGroupOfManyPartsKeepsItsPrefixesAsGroups)
{
    const wxString path = "a/b/c/d";
    const IniDocument document("[" + path + "]\nk=1\n[A/B]\nj=2\n");
    wxString value;
    EXPECT_TRUE(document.Find("a/b/c/d", "k", value));
    EXPECT_TRUE(document.Find("a/b", "j", value));
    // The group a/b comes before a/b/c/d although its header came later, because it was made as a
    // prefix of the longer path. It keeps that first spelling, so [A/B] is written as [a/b]. The
    // groups a and a/b/c hold no lines and get no header.
    EXPECT_EQ(document.Text(), "[a/b]\nj=2\n[a/b/c/d]\nk=1\n");
}

TEST(IniEscape, WhatIsWrittenReadsBack)
{
    // The values cover what plain text could lose: outer blanks, quotes, backslashes, tabs and
    // line ends. The names add the brackets, equals sign and slash that have a meaning in a header
    // or before a value.
    const wxString values[] = {"", " lead", "trail ", "\"q\"", "a\\b", "tab\there",
                               "line\nbreak\r", "x\"y", wxString::FromUTF8("Ünï")};
    for (const wxString& v : values)
        EXPECT_EQ(UnescapeIniValue(EscapeIniValue(v)), v) << v;
    const wxString names[] = {"Ltr-1-x", "a b", "[x]", "k=v", "back\\slash", "a/b"};
    for (const wxString& n : names)
        EXPECT_EQ(UnescapeIniName(EscapeIniName(n)), n) << n;
    // These two fix the written form itself. Functions that returned their input unchanged would
    // pass the round trips above.
    EXPECT_EQ(EscapeIniName("Ltr-1-x"), "Ltr-1-x");
    EXPECT_EQ(EscapeIniName("a b"), "a\\ b");
}

std::string Utf16(const std::u32string& text, bool bigEndian)
{
    // Neither mark contains a zero byte, so building the string from a plain literal keeps both
    // bytes.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char32_t c : text) {
        std::u16string units;
        if (c >= 0x10000) {
            // A code point above 0xFFFF becomes two units carrying ten bits each. For U+1F600 the
            // remainder is 0xF600, whose upper bits give 0xD83D and whose lower bits give 0xDE00.
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(c);
        }
        for (char16_t u : units) {
            const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
            bytes += bigEndian ? std::string{high, low} : std::string{low, high};
        }
    }
    return bytes;
}

std::string Utf32(const std::u32string& text, bool bigEndian)
{
    // The length is given because the marks contain zero bytes, and a string built from the bare
    // literal would stop at the first one.
    std::string bytes = bigEndian ? std::string("\0\0\xFE\xFF", 4) : std::string("\xFF\xFE\0\0", 4);
    // Each character gives four bytes. Big-endian order shifts by 24, 16, 8 and 0, the other by 0,
    // 8, 16 and 24, so U+1F600 becomes 00 01 F6 00 or 00 F6 01 00.
    for (char32_t c : text)
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((c >> (8 * (bigEndian ? 3 - i : i))) & 0xFF);
    return bytes;
}

TEST(IniDecoding, ByteOrderMarksAnnounceTheEncoding)
{
    // The text holds one letter that takes a single UTF-16 unit and one character that needs two.
    // The UTF-32 little-endian mark begins with the UTF-16 one, FF FE, so a decoder that settled
    // for the shorter mark would fail the utf-32 le case.
    const std::u32string text = U"k=F\u00f6nt \U0001F600\n";
    const wxString expected = wxString::FromUTF8("k=F\xc3\xb6nt \xf0\x9f\x98\x80\n");
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"utf-8", "k=F\xc3\xb6nt \xf0\x9f\x98\x80\n"},
        {"utf-8 with mark", "\xEF\xBB\xBFk=F\xc3\xb6nt \xf0\x9f\x98\x80\n"},
        {"utf-16 le", Utf16(text, false)},
        {"utf-16 be", Utf16(text, true)},
        {"utf-32 le", Utf32(text, false)},
        {"utf-32 be", Utf32(text, true)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeIniBytes(c.bytes), expected) << c.name;
}

TEST(IniDecoding, WhatIsNotValidIsReplacedOrReadAsLatin1)
{
    // One invalid sequence makes the whole text ISO 8859-1, where the byte F6 is the letter ö.
    EXPECT_EQ(DecodeIniBytes("F\xf6nt"), wxString(L"F\u00f6nt")) << "not UTF-8: ISO 8859-1";
    EXPECT_EQ(DecodeIniBytes(std::string("a\0b", 3)), "ab") << "a byte 0 is left out";
    // The three bytes would encode U+D800, which is no character. They become one replacement
    // character, and the text is still read as UTF-8.
    EXPECT_EQ(DecodeIniBytes("\xED\xA0\x80x"), wxString(L"\uFFFDx")) << "an encoded surrogate";
    // After the mark, 00 D8 is a surrogate without a partner and is replaced, x is read normally,
    // and the single byte y is half a unit and is dropped.
    EXPECT_EQ(DecodeIniBytes(std::string("\xFF\xFE\x00\xD8x\0y", 7)), wxString(L"\uFFFDx"))
        << "a lone surrogate, and an odd byte at the end";
    // The last four bytes are 0x00110000 in little-endian order, the first value past the end of
    // Unicode.
    EXPECT_EQ(DecodeIniBytes(std::string("\xFF\xFE\0\0\0\0\x11\0", 8)), wxString(L"\uFFFD"))
        << "beyond U+10FFFF";
    EXPECT_EQ(DecodeIniBytes(""), "");
}

} // namespace
