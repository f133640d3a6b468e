/*
 * Builds the wording of the notes as plain strings and shows nothing itself. An empty string means
 * there is nothing to say, and TextNotes relies on this when it joins the note on replaced bytes
 * with the one on missing fonts.
 */
#include "jobs/reading_notes.h"

namespace {

// The encoding as the replaced bytes are said not to belong to it: a
// byte-order mark is no part of that.
wxString EncodingOfBytes(const TextDecoding& decoding)
{
    return decoding.encoding == TextEncoding::Utf8 ? wxString("UTF-8") : EncodingName(decoding);
}

} // namespace

wxString CodePointName(char32_t code)
{
    return wxString::Format("U+%04X", unsigned(code));
}

wxString EncodingNote(const wxString& fileName, const TextDecoding& decoding)
{
    return wxString::Format("%s was read as %s", fileName, EncodingName(decoding));
}

wxString ReplacedBytesNote(const TextDecoding& decoding)
{
    const wxInt64 bytes = decoding.invalidBytes;
    // A count of zero or below gives no note, so callers need no test of their own.
    if (bytes <= 0)
        return wxString();
    const wxString count = wxString::Format("%lld", static_cast<long long>(bytes));
    return bytes == 1 ? wxString::Format("1 byte that is not %s is shown as U+FFFD",
                                         EncodingOfBytes(decoding))
                      : wxString::Format("%s bytes that are not %s are shown as U+FFFD", count,
                                         EncodingOfBytes(decoding));
}

wxString CharactersWithoutFontNote(const std::set<char32_t>& characters)
{
    if (characters.empty())
        return wxString();
    wxString note = characters.size() == 1
                        ? wxString("1 character has no font on this system and prints as a box:")
                        : wxString::Format("%zu characters have no font on this system and "
                                           "print as boxes:",
                                           characters.size());
    // Counts the characters written out, so the rest can be worked out after the loop. The set is
    // sorted, so the lowest codes are named: of 25 characters, 20 are named and the note ends with
    // "and 5 more"; with exactly 20 there is no such ending.
    size_t named = 0;
    for (char32_t code : characters) {
        if (named == MAX_NAMED_CHARACTERS)
            break;
        note << ' ' << CodePointName(code);
        ++named;
    }
    if (characters.size() > named)
        note << wxString::Format(" and %zu more", characters.size() - named);
    return note;
}

wxString TextNotes(const TextDecoding& decoding, const std::set<char32_t>& withoutFont)
{
    wxString notes = ReplacedBytesNote(decoding);
    const wxString fonts = CharactersWithoutFontNote(withoutFont);
    // The line break goes in only between two notes, so a single note has no blank line before or
    // after it.
    if (!notes.empty() && !fonts.empty())
        notes << '\n';
    return notes << fonts;
}
