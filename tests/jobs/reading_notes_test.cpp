// The words a job says of the text it read: the same in the window and in
// the terminal.
#include <set>

#include <gtest/gtest.h>

#include "jobs/reading_notes.h"

namespace {

// The defaults keep the table rows short: a row names only an encoding and a count of bad bytes
// unless the byte-order mark matters to it.
TextDecoding Decoding(TextEncoding encoding, wxInt64 invalidBytes, bool bom = false,
                      const wxString& charset = wxString())
{
    TextDecoding d;
    d.encoding = encoding;
    d.invalidBytes = invalidBytes;
    d.hasBom = bom;
    d.charset = charset;
    return d;
}

// The codes run from the first up to from + count - 1, so Range(0xE01, 20) ends at 0xE14. A count
// of zero gives an empty set.
std::set<char32_t> Range(char32_t from, int count)
{
    std::set<char32_t> codes;
    for (int i = 0; i < count; ++i)
        codes.insert(from + char32_t(i));
    return codes;
}

} // namespace

// Short codes are padded with zeros and long ones are not cut: 0x41 gives four digits, 0x1F600
// five and 0x10FFFF six.
TEST(ReadingNotes, CodePointsAreNamedWithAtLeastFourCapitalDigits)
{
    const struct {
        char32_t code;
        const char* name;
    } cases[] = {
        {0x41, "U+0041"}, {0xE9, "U+00E9"}, {0xFFFD, "U+FFFD"}, {0xe01, "U+0E01"},
        {0x1F600, "U+1F600"}, {0x10FFFF, "U+10FFFF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodePointName(c.code), c.name);
}

// A count of zero gives an empty note in either encoding, one byte takes the singular and larger
// counts the plural. The row of 5000000000 is beyond 32 bits: cut to that width it would read
// 705032704, so the count must stay 64 bits wide all the way into the text.
TEST(ReadingNotes, ReplacedBytesAreCountedInTheEncodingTheyAreNot)
{
    const struct {
        TextDecoding decoding;
        const char* said;
    } cases[] = {
        {Decoding(TextEncoding::Utf8, 0), ""},
        {Decoding(TextEncoding::Latin1, 0), ""},
        {Decoding(TextEncoding::Utf8, 1), "1 byte that is not UTF-8 is shown as U+FFFD"},
        {Decoding(TextEncoding::Utf8, 12), "12 bytes that are not UTF-8 are shown as U+FFFD"},
        // the byte-order mark belongs to the name of how the file was read,
        // not to what the bytes are not
        {Decoding(TextEncoding::Utf8, 3, true), "3 bytes that are not UTF-8 are shown as U+FFFD"},
        {Decoding(TextEncoding::Utf16LE, 2), "2 bytes that are not UTF-16LE are shown as U+FFFD"},
        {Decoding(TextEncoding::Utf8, 5000000000LL),
         "5000000000 bytes that are not UTF-8 are shown as U+FFFD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplacedBytesNote(c.decoding), c.said) << c.said;
}

// The expected text is built with EncodingName, so this fixes how path and name are joined and
// leaves the wording of the names free to change.
TEST(ReadingNotes, TheFileIsSaidToBeReadAsTheEncodingIsNamed)
{
    EXPECT_EQ(EncodingNote("/srv/a.txt", Decoding(TextEncoding::Utf8, 0)),
              "/srv/a.txt was read as " + EncodingName(Decoding(TextEncoding::Utf8, 0)));
    EXPECT_EQ(EncodingNote("b.txt", Decoding(TextEncoding::Latin1, 0)),
              "b.txt was read as " + EncodingName(Decoding(TextEncoding::Latin1, 0)));
}

// The rows of 20 and 23 stand on both sides of the limit: twenty codes are listed with no tail,
// while 23 stop at U+0E14 and leave 23 - 20 = 3 for "and 3 more". The leading number is the full
// count in both. The set sorts its codes, so 0x1F600, given first, is named last.
TEST(ReadingNotes, CharactersWithoutAFontAreNamedUpToTwentyAndTheRestCounted)
{
    const struct {
        std::set<char32_t> characters;
        const char* said;
    } cases[] = {
        {{}, ""},
        {{0xE01}, "1 character has no font on this system and prints as a box: U+0E01"},
        {{0x1F600, 0xE01, 0x10A0},
         "3 characters have no font on this system and print as boxes: U+0E01 U+10A0 U+1F600"},
        {Range(0xE01, 20),
         "20 characters have no font on this system and print as boxes: U+0E01 U+0E02 U+0E03 "
         "U+0E04 U+0E05 U+0E06 U+0E07 U+0E08 U+0E09 U+0E0A U+0E0B U+0E0C U+0E0D U+0E0E U+0E0F "
         "U+0E10 U+0E11 U+0E12 U+0E13 U+0E14"},
        {Range(0xE01, 23),
         "23 characters have no font on this system and print as boxes: U+0E01 U+0E02 U+0E03 "
         "U+0E04 U+0E05 U+0E06 U+0E07 U+0E08 U+0E09 U+0E0A U+0E0B U+0E0C U+0E0D U+0E0E U+0E0F "
         "U+0E10 U+0E11 U+0E12 U+0E13 U+0E14 and 3 more"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CharactersWithoutFontNote(c.characters), c.said) << c.characters.size();
}

// The message after a print from the window: only what there is to say,
// one note a line.
TEST(ReadingNotes, ThePrintsNoticeHoldsOnlyWhatThereIsToSay)
{
    const TextDecoding clean = Decoding(TextEncoding::Utf8, 0);
    const TextDecoding replaced = Decoding(TextEncoding::Utf8, 2);
    // With nothing to report the result is empty, so a caller can test it for emptiness to decide
    // whether to show a message.
    EXPECT_EQ(TextNotes(clean, {}), "");
    EXPECT_EQ(TextNotes(replaced, {}), "2 bytes that are not UTF-8 are shown as U+FFFD");
    EXPECT_EQ(TextNotes(clean, {0xE01}),
              "1 character has no font on this system and prints as a box: U+0E01");
    // The newline stands only between two notes, with the replaced bytes first; a single note, as
    // above, has none before or after it.
    EXPECT_EQ(TextNotes(replaced, {0xE01}),
              "2 bytes that are not UTF-8 are shown as U+FFFD\n"
              "1 character has no font on this system and prints as a box: U+0E01");
}
