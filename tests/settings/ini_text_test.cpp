// A configuration file's bytes as the text the toolkit's reader is given:
// decoded, bounded, each group once, lines otherwise as they stand.
#include <string>

#include <gtest/gtest.h>

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "settings/ini_config.h"
#include "settings/ini_text.h"
#include "support/app/program_sandbox.h"

namespace {

// Returns the text alone, so a test that cares about exceeded bounds calls the function itself.
// The argument ends at its first zero byte.
std::string Handed(const char* text)
{
    return IniTextWithinBounds(wxString::FromUTF8(text)).utf8;
}

TEST(IniText, HandsLinesOnAsTheyStandWithEachGroupAndKeyOnce)
{
    // Lines are moved or dropped but not rewritten, so escapes, quotes and blanks come out as they
    // went in. For a repeated key the whole last line takes the first one's place: k=1, j=2, K = 3
    // gives K = 3, then j=2. A header without its closing bracket is an ordinary line, so k=v
    // after [h still belongs to g. [a/b] creates a without a header, so the later [A] supplies the
    // spelling.
    const struct {
        const char* name;
        const char* text;
        const char* handed;
    } cases[] = {
        {"plain", "PrefVersion=3\n[TABS]\nSpaces=4\n", "PrefVersion=3\n[TABS]\nSpaces=4\n"},
        {"line ends", "a=1\r\nb=2\rc=3", "a=1\nb=2\nc=3\n"},
        {"blank lines", "a=1\n\n  \n\t\nb=2\n", "a=1\nb=2\n"},
        {"group twice", "[a]\nx=1\n[b]\nz=1\n[a]\ny=2\n", "[a]\nx=1\ny=2\n[b]\nz=1\n"},
        {"group in another case", "[A]\nx=1\n[a]\ny=2\n", "[A]\nx=1\ny=2\n"},
        {"group through dots", "[a]\nx=1\n[b/../a/.]\ny=2\n", "[a]\nx=1\ny=2\n"},
        {"key twice: the last line, in the first one's place", "[g]\nk=1\nj=2\nK = 3\n",
         "[g]\nK = 3\nj=2\n"},
        {"key twice in two headers of a group", "[g]\nk=1\n[h]\n[G]\nk=2\n",
         "[g]\nk=2\n[h]\n"},
        {"root after a group", "[g]\na=1\n[]\nr=2\n[..]\ns=3\n", "r=2\ns=3\n[g]\na=1\n"},
        {"subgroup first: the groups as the toolkit makes them", "[a/b]\nx=1\n[A]\ny=2\n",
         "[A]\ny=2\n[a/b]\nx=1\n"},
        {"key without a name", "=value\n  \\ =v\nk=1\n", "k=1\n"},
        {"read-only keys", "!k=1\n\\!j=2\nm=3\n", "m=3\n"},
        {"words after the bracket", "[g] junk ; c\nk=v\n", "[g] junk ; c\nk=v\n"},
        {"no closing bracket: a line of the group before", "[g]\n[h\nk=v\n", "[g]\n[h\nk=v\n"},
        {"no equals sign", "[g]\nword\nk=v\n", "[g]\nword\nk=v\n"},
        {"comments stay with their group", "; c\n[g]\n  # d\n[h]\n[g]\n; e\n",
         "; c\n[g]\n  # d\n; e\n[h]\n"},
        {"escapes stand as written", "[a\\]b]\nx\\=y=1\nk=a\\qb\\\nq=\" a\\\"\"\n",
         "[a\\]b]\nx\\=y=1\nk=a\\qb\\\nq=\" a\\\"\"\n"},
        {"blanks around the equals sign stand", "k  =   v  \n", "k  =   v  \n"},
    };
    for (const auto& c : cases) {
        const std::string handed = Handed(c.text);
        EXPECT_EQ(handed, c.handed) << c.name;
        // Handing the result through again changes nothing, so a file that is loaded and saved
        // repeatedly settles after the first pass.
        EXPECT_EQ(Handed(handed.c_str()), handed) << c.name << ": handed again";
    }
}

// What the toolkit makes of the text it is handed, as the program reads
// it: a check of the toolkit's that fails is a test failure here.
class ToolkitReading {
public:
    // The stream reads the string's own bytes, and the configuration parses them during
    // construction, so the text has to live at least until this constructor returns.
    explicit ToolkitReading(const std::string& text)
        : m_stream(text.data(), text.size()), m_config(m_stream, wxConvUTF8)
    {
    }
    bool Has(const wxString& path, const wxString& key)
    {
        // Builds an absolute path, so that an empty group path gives "/key" and not "//key".
        return m_config.HasEntry((path.empty() ? "" : "/" + path) + "/" + key);
    }
    wxString Value(const wxString& key)
    {
        // A missing entry leaves this string empty, which looks the same as an empty value. Has()
        // is the one to use where that difference matters.
        wxString value;
        m_config.Read(key, &value);
        return value;
    }

private:
    // Comes first so that logging is already silenced while the configuration parses. Messages are
    // therefore not checked through this class; the last test captures them instead.
    wxLogNull m_quiet;
    wxMemoryInputStream m_stream;
    wxFileConfig m_config;
};

TEST(IniText, TheToolkitReadsEachGroupsKeysWhereverTheyStood)
{
    // Both spellings of Grp/Sub feed one group, so the later Key=b wins over Key=a. The empty
    // header leads back to the root, which puts late beside top.
    const std::string handed = Handed("top=1\n[Grp/Sub]\nKey=a\n[Other]\nk=2\n[grp/sub]\nKey=b\n"
                                      "Two=\" v\\t\"\n[]\nlate=3\n");
    ToolkitReading reading(handed);
    EXPECT_EQ(reading.Value("/top"), "1");
    EXPECT_EQ(reading.Value("/late"), "3");
    EXPECT_EQ(reading.Value("/grp/sub/key"), "b");
    EXPECT_EQ(reading.Value("/Grp/Sub/Two"), " v\t");
    EXPECT_EQ(reading.Value("/Other/k"), "2");
}

// `count` lines made by `line` from their number.
template <typename Line>
wxString Lines(size_t count, Line line)
{
    wxString text;
    // Numbering starts at 0, which the expected last and next keys in the bounds test rely on.
    for (size_t i = 0; i < count; ++i)
        text << line(i) << '\n';
    return text;
}

// Each count on its edge and one beyond it: the last line or group in
// bounds is handed on, the first beyond them is not, and only that counts.
TEST(IniText, HandsOnLinesAndGroupsUpToTheirBounds)
{
    // The inputs are sized from the limits themselves, so the cases stay on the edge if a limit is
    // changed.
    const size_t lines = IniText::kMaxLines;
    const size_t groups = IniText::kMaxGroups;
    const auto key = [](size_t i) { return wxString::Format("k%zu=%zu", i, i); };
    const auto group = [](size_t i) { return wxString::Format("[h%zu]", i); };
    // A header that makes 64 groups.
    const auto deep = [](size_t i) {
        // The number makes the first part unique, and p1 to p63 below it bring the header to 64
        // groups.
        wxString header = wxString::Format("[g%zu", i);
        for (int part = 1; part < 64; ++part)
            header << wxString::Format("/p%d", part);
        return header + "]";
    };
    // Exact only while the group limit is a multiple of 64, which the cases that fill the groups
    // completely depend on.
    const size_t deepHeaders = groups / 64;
    // Besides lines and groups, single names are bounded. "a/" with 1022 letters is 1024
    // characters and within the limit, while 1023 letters make 1025, and that group is left out
    // with its line j. The deep header already has 64 parts, so adding /q makes 65 and is refused.
    // In both cases the group c that follows is still read, so one refused header does not end the
    // reading.
    const struct {
        const char* name;
        wxString text;
        wxString lastPath, lastKey;  // the last entry handed on
        wxString nextPath, nextKey;  // the first one beyond it
        int excess;
    } cases[] = {
        {"keys and blank lines", Lines(lines, key) + "\n  \n", "",
         wxString::Format("k%zu", lines - 1), "", "k-none", IniText::EXCESS_NONE},
        {"one key too many", Lines(lines + 1, key), "", wxString::Format("k%zu", lines - 1), "",
         wxString::Format("k%zu", lines), IniText::EXCESS_LINES},
        {"comments count", ";\n" + Lines(lines, key), "", wxString::Format("k%zu", lines - 2), "",
         wxString::Format("k%zu", lines - 1), IniText::EXCESS_LINES},
        {"groups", Lines(deepHeaders - 1, deep) + "[last]\nk=1\n", "last", "k", "", "k-none",
         IniText::EXCESS_NONE},
        {"one group too many", Lines(deepHeaders, deep) + "[last]\nk=1\n", "", "k-none", "last",
         "k", IniText::EXCESS_GROUPS},
        {"the parts of a path count",
         Lines(deepHeaders - 1, deep) + Lines(63, group) + "[a/b]\nk=1\n[a]\nj=2\n", "a", "j",
         "a/b", "k", IniText::EXCESS_GROUPS},
        {"a known group costs nothing", Lines(deepHeaders, deep) + "[G0/P1]\nk=1\n", "g0/p1",
         "k", "", "k-none", IniText::EXCESS_NONE},
        {"a key name on the edge and beyond",
         "[g]\n" + wxString(1024, 'n') + "=1\n" + wxString(1025, 'm') + "=2\nk=3\n", "g", "k", "g",
         wxString(1025, 'm'), IniText::EXCESS_PATH_LENGTH},
        {"a path too long leaves out its lines",
         "[a/" + wxString(1022, 'b') + "]\nk=1\n[a/" + wxString(1023, 'b') + "]\nj=2\n[c]\nl=3\n",
         "c", "l", "a/" + wxString(1023, 'b'), "j", IniText::EXCESS_PATH_LENGTH},
        {"a path of too many parts leaves out its lines",
         deep(0).BeforeLast(']') + "/q]\nk=1\n[c]\nl=3\n", "c", "l",
         deep(0).Mid(1).BeforeLast(']') + "/q", "k", IniText::EXCESS_PATH_PARTS},
    };
    for (const auto& c : cases) {
        const IniText handed = IniTextWithinBounds(c.text);
        EXPECT_EQ(handed.excess, c.excess) << c.name;
        ToolkitReading reading(handed.utf8);
        // The marker k-none means the case has no last entry to find. In the other role it is a
        // key that no text contains.
        if (c.lastKey != "k-none") {
            EXPECT_TRUE(reading.Has(c.lastPath, c.lastKey)) << c.name;
        }
        EXPECT_FALSE(reading.Has(c.nextPath, c.nextKey)) << c.name;
        // What is handed on has to lie within the bounds itself, otherwise a saved file would be
        // cut again at the next reading.
        EXPECT_EQ(IniTextWithinBounds(wxString::FromUTF8(handed.utf8)).excess,
                  IniText::EXCESS_NONE)
            << c.name << ": handed again";
    }
}

// A deep path's groups come before it, each once, whichever header named
// them first.
TEST(IniText, AGroupOfManyPartsComesAfterItsPrefixes)
{
    // The first header creates a, a/b, a/b/c and a/b/c/d in that order, so a/b comes out first
    // although its header came second. It takes the spelling of its own header, and the repeated
    // deep header adds l to the group that holds k. Prefixes without lines get no header.
    EXPECT_EQ(Handed("[a/b/c/d]\nk=1\n[A/B]\nj=2\n[a/b/c/d]\nl=3\n"),
              "[A/B]\nj=2\n[a/b/c/d]\nk=1\nl=3\n");
}

std::string Utf16(const std::u32string& text, bool bigEndian)
{
    // The mark comes first because the decoder learns the byte order from it.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char32_t c : text) {
        std::u16string units;
        // From 0x10000 on a character no longer fits one 16-bit unit. The 20 bits left after the
        // subtraction are split in halves: U+10FFFF leaves 0xFFFFF and gives 0xDBFF and 0xDFFF.
        if (c >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(c);
        }
        for (char16_t u : units) {
            const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
            // The order of the two bytes is the whole difference between the forms: ö is 00 F6 in
            // big-endian order and F6 00 in the other.
            bytes += bigEndian ? std::string{high, low} : std::string{low, high};
        }
    }
    return bytes;
}

std::string Utf32(const std::u32string& text, bool bigEndian)
{
    // Both marks contain zero bytes, so the explicit length keeps them from being cut.
    std::string bytes = bigEndian ? std::string("\0\0\xFE\xFF", 4) : std::string("\xFF\xFE\0\0", 4);
    // The shift picks the highest byte first for big-endian order and the lowest first otherwise.
    for (char32_t c : text)
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((c >> (8 * (bigEndian ? 3 - i : i))) & 0xFF);
    return bytes;
}

TEST(IniText, ByteOrderMarksAnnounceTheEncoding)
{
    const std::u32string text = U"k=F\u00f6nt \U0001F600\n";
    // Written as UTF-8 bytes, because the function hands on bytes and not a wide string. All six
    // inputs have to lead to these same bytes.
    const std::string expected = "k=F\xc3\xb6nt \xf0\x9f\x98\x80\n";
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
    for (const auto& c : cases) {
        // False says that the bytes are the complete file, so a last line without a line end would
        // be kept.
        const IniText handed = IniTextOfBytes(c.bytes, false);
        EXPECT_EQ(handed.utf8, expected) << c.name;
        EXPECT_EQ(handed.excess, IniText::EXCESS_NONE) << c.name;
    }
}

TEST(IniText, WhatIsNoTextIsLeftOutReplacedOrNotReadAtAll)
{
    // Bytes without a mark can fall back to ISO 8859-1, so F6 becomes C3 B6. After a UTF-8 mark
    // there is no such fallback: the same byte gives empty text and EXCESS_UNDECODED. A lone
    // surrogate or an odd byte in UTF-16 is refused in the same way, while an encoded surrogate in
    // UTF-8 or a value past U+10FFFF in UTF-32 costs one replacement character. Lengths are
    // spelled out where the bytes contain zeros.
    const struct {
        const char* name;
        std::string bytes;
        std::string handed;
        int excess;
    } cases[] = {
        {"not UTF-8: ISO 8859-1", "k=F\xf6nt", "k=F\xc3\xb6nt\n", IniText::EXCESS_NONE},
        {"a byte 0 is left out", std::string("k=a\0b\0\nj=1", 10), "k=ab\nj=1\n",
         IniText::EXCESS_NONE},
        {"a file of bytes 0", std::string(64, '\0'), "", IniText::EXCESS_NONE},
        {"an encoded surrogate", "k=\xED\xA0\x80x", "k=\xEF\xBF\xBDx\n", IniText::EXCESS_NONE},
        {"beyond U+10FFFF", std::string("\xFF\xFE\0\0k\0\0\0=\0\0\0\0\0\x11\0", 16),
         "k=\xEF\xBF\xBD\n", IniText::EXCESS_NONE},
        {"nothing", "", "", IniText::EXCESS_NONE},
        {"the mark of UTF-16 LE alone", "\xFF\xFE", "", IniText::EXCESS_NONE},
        {"the mark of UTF-32 BE alone", std::string("\0\0\xFE\xFF", 4), "", IniText::EXCESS_NONE},
        {"one byte that could begin a mark", "\xFF", "\xC3\xBF\n", IniText::EXCESS_NONE},
        {"a lone surrogate in UTF-16", std::string("\xFF\xFEk\0=\0\x00\xD8x\0", 10), "",
         IniText::EXCESS_UNDECODED},
        {"an odd byte at the end of UTF-16", std::string("\xFF\xFEk\0=\0x", 7), "",
         IniText::EXCESS_UNDECODED},
        {"a UTF-8 mark before bytes that are not UTF-8", "\xEF\xBB\xBFk=F\xf6nt", "",
         IniText::EXCESS_UNDECODED},
    };
    for (const auto& c : cases) {
        const IniText handed = IniTextOfBytes(c.bytes, false);
        EXPECT_EQ(handed.utf8, c.handed) << c.name;
        EXPECT_EQ(handed.excess, c.excess) << c.name;
    }
}

// A head cut off at the size read loses its last line, which the cut may
// have cut short; a character cut in two does not make the rest another
// encoding.
TEST(IniText, AHeadCutShortEndsWithItsLastWholeLine)
{
    // In the first case the final C3 is half a character. Its line is dropped, and the ö before it
    // is still read as UTF-8; as ISO 8859-1 it would become two characters. A head without a line
    // end has no whole line and gives nothing, while one cut exactly after a line end loses
    // nothing.
    const struct {
        const char* name;
        std::string bytes;
        std::string handed;
    } cases[] = {
        {"utf-8 cut in a character", "a=\xc3\xb6\nb=\xc3", "a=\xc3\xb6\n"},
        {"utf-8 cut in a line", "a=\xc3\xb6\r\nb=1", "a=\xc3\xb6\n"},
        {"no line end", "a=1", ""},
        {"utf-16 cut in a line", Utf16(U"a=\u00f6\nb=1", false), "a=\xc3\xb6\n"},
        {"utf-32 cut at a line end", Utf32(U"a=1\n", true), "a=1\n"},
    };
    for (const auto& c : cases) {
        // True says that the bytes are the head of a longer file, which is what makes an
        // unfinished last line go.
        const IniText handed = IniTextOfBytes(c.bytes, true);
        EXPECT_EQ(handed.utf8, c.handed) << c.name;
        // Dropping the partial line is not reported as an exceeded bound, so a caller has to know
        // about the cut from its own reading.
        EXPECT_EQ(handed.excess, IniText::EXCESS_NONE) << c.name;
    }
}

// Each of these lines once stopped a debug build with a failed check of
// the toolkit's or made it log; through the configuration object none
// does, and the settings read as the toolkit means them.
TEST(IniText, OddLinesReadWithoutAMessageOrAFailedCheck)
{
    ProgramSandbox sandbox;
    // [FOOTER lacks its bracket, so Odd and Quote belong to TABS. [../..] cannot climb above the
    // root, so Root is a top-level key. [tabs] and [TABS/x/..] both lead back to TABS, where
    // spaces=9 takes the place of Spaces=2 and Stops is added.
    sandbox.WriteFile("vellor.ini", "PrefVersion=3\n=nameless\n!Locked=1\n"
                                    "[TABS] junk\nSpaces=2\nno equals sign\n[FOOTER\n"
                                    "Odd=a\\qb\\\nQuote=\"a\"b\"\n[../..]\nRoot=1\n"
                                    "[tabs]\nspaces=9\n[TABS/x/..]\nStops=1\n");
    LogCapture log;
    {
        // Lives in an inner block, so it is destroyed before the log and the file are checked, and
        // messages from its destruction count too.
        IniConfig config("vellor.ini");
        wxString value;
        EXPECT_TRUE(config.Read("/TABS/Spaces", &value));
        EXPECT_EQ(value, "9");
        EXPECT_TRUE(config.Read("/TABS/Stops", &value));
        EXPECT_EQ(value, "1");
        EXPECT_TRUE(config.Read("/TABS/Odd", &value));
        EXPECT_EQ(value, "ab");
        EXPECT_TRUE(config.Read("/Root", &value));
        // A leading exclamation mark makes an entry read-only for the toolkit, and such lines are
        // not handed on, so the key does not exist at all.
        EXPECT_FALSE(config.HasEntry("/Locked"));
        // A change and a save, as the program makes them.
        config.Write("/TABS/Spaces", 4L);
        // Creates a real FOOTER group at the end. The broken [FOOTER line inside TABS is not taken
        // for it.
        config.Write("/FOOTER/Wanted", 0L);
        EXPECT_TRUE(config.Flush());
    }
    EXPECT_TRUE(log.Messages().empty()) << log.Messages().front();
    // Saving changes just the value of spaces and keeps the odd lines as they stood. The nameless
    // and the locked line are gone for good, because they were left out of the text the
    // configuration was built from.
    EXPECT_EQ(sandbox.ReadFile("vellor.ini"),
              "PrefVersion=3\nRoot=1\n"
              "[TABS] junk\nspaces=4\nno equals sign\n[FOOTER\nOdd=a\\qb\\\nQuote=\"a\"b\"\n"
              "Stops=1\n[FOOTER]\nWanted=0\n");
}

} // namespace
