// One row string read on demand: a prefix followed by one source line, with
// TABs expanded and trailing white space removed, exactly as
// ReadSourceLine would build it, but converted only as far as the layout
// asks. Characters that the layout has finished with can be released, so
// a line of any length is laid out in memory that depends on the row width,
// not on the line.
//
// Every character remembers the byte it came from, so a page that starts
// inside a line can store where its text begins.
//
// The row string counts cells of the grid: a character of one cell is one
// element; a character of two cells is followed by a WIDE_FILLER; a
// character with marks (or any cluster of several characters) is one
// element of its own code (see IsClusterCode), which Shown turns back into
// its characters for drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include <wx/defs.h>
#include <wx/string.h>

#include "print/char_cells.h"

struct TextDecoding;

// Where the row strings' characters come from.
struct LineSource {
    const unsigned char* text = nullptr;
    wxInt64 size = 0;
    const TextDecoding* decoding = nullptr;  // null: ISO 8859-1
    int tabSpaces = 0;
    // A TAB goes to the next multiple of tabSpaces cells from the start of
    // the row's text (after the prefix); otherwise it is tabSpaces spaces.
    bool tabStops = false;
};

// Element codes that stand for a cluster kept aside.
constexpr wchar_t CLUSTER_CODE_BASE = 0x200000;
inline bool IsClusterCode(wchar_t c)
{
    return static_cast<uint32_t>(c) >= static_cast<uint32_t>(CLUSTER_CODE_BASE);
}

class LineCursor {
public:
    // Starts the row string `prefix` + the line at `position`. At the end of
    // the file the row string is empty, prefix and all; for a line that is
    // empty or only white space it is the prefix without its trailing
    // spaces.
    void Start(const LineSource& source, wxInt64 position, const wxString& prefix);
    // ISO 8859-1 text with TABs of a fixed count.
    void Start(const unsigned char* text, wxInt64 size, wxInt64 position,
               const wxString& prefix, int tabSpaces);

    // The number of characters of the row string below `upTo`, converting
    // as needed: `upTo` itself when the string is at least that long.
    size_t Available(size_t upTo);
    bool Has(size_t index) { return Available(index + 1) > index; }

    // Character `index`; it must have been made available and not released.
    wchar_t At(size_t index) const { return m_chars[index - m_base]; }

    // The byte offset of the character at `index`: the TAB for each space it
    // became, the line's first byte for a prefix character.
    wxInt64 OffsetOf(size_t index);

    size_t PrefixLength() const { return m_prefixLength; }

    // Where a page that starts with character `index` begins in the file:
    // the byte of that character, or of the first later one whose byte lies
    // past the start of this row string, so that every page moves on (the
    // rest of a TAB cut at a page break may be skipped for it).
    wxInt64 RestartOffset(size_t index);

    // The characters below `index` will not be asked for again.
    void Release(size_t index);

    // A row's text starts at `index` (a row of its own after a wrap): TAB
    // stops count from there. A TAB that the row before split starts the
    // row whole, unless it already started that row, in which case its rest
    // goes. Releases what is below `index`.
    void StartRow(size_t index);

    // Where a row may end at or before `index`: never between a character
    // and its second cell. `least` is the smallest end allowed; when the
    // first character after it does not fit, the row takes it whole.
    size_t RowEndAtOrBefore(size_t index, size_t least);

    // `text` (elements of this row string, in any order of heads and
    // pieces) in the form painters take: clusters as their characters.
    wxString Shown(const wxString& text) const;

    // Appends characters [from, to) to `out`, without bound checks beyond
    // availability (stops early when the string ends).
    void AppendTo(wxString& out, size_t from, size_t to);

    // The read position just past this line's end.
    wxInt64 NextLinePosition();

    // The file turned out shorter than mapped: nothing at or past `size`
    // exists. Drops what was read from there.
    void ClipTo(wxInt64 size);

    // The line started where the file, made shorter by another program,
    // no longer reaches: it is gone, and so is everything after it.
    bool Lost() const { return m_lost; }

private:
    // Zero bytes may be the file's own or what is left of a memory page
    // past a new, shorter end: the file's size tells, asked once per memory
    // page of the view.
    void CheckZeroAt(wxInt64 offset);
    // Clips to what is left of the view when a loss happened since the
    // last look.
    void NoteLosses();
    void ConvertSome();
    void EndAt(wxInt64 lineEnd);
    void Push(wchar_t c, wxInt64 offset);
    void PushTab(wxInt64 offset);
    // Adds a decoded character: on its own, or to the cluster before it.
    void PushChar(char32_t c, wxInt64 offset);
    void JoinLast(char32_t c);

    // The text's code unit at `position` (a byte; two for UTF-16).
    char32_t UnitAt(wxInt64 position) const
    {
        return m_unit == 1 ? m_text[position] : TwoByteUnitAt(position);
    }
    char32_t TwoByteUnitAt(wxInt64 position) const;
    wxInt64 FindEnd(wxInt64 position) const;
    wxInt64 SkipEnd(wxInt64 position) const;

    const unsigned char* m_text = nullptr;
    wxInt64 m_size = 0;
    const TextDecoding* m_decoding = nullptr;
    int m_unit = 1;                // bytes per code unit
    bool m_plain = true;           // one byte, one character (ISO 8859-1)
    int m_tabSpaces = 0;
    bool m_tabStops = false;
    size_t m_rowStart = 0;         // index where the current row's text starts
    wxInt64 m_rowStartByte = 0;    // and the byte it was converted from
    ClusterJoin m_join;
    std::deque<std::u32string> m_clusters;
    size_t m_clusterBase = 0;      // the id of m_clusters.front()
    wxInt64 m_lineStart = 0;
    wxInt64 m_position = 0;        // next byte to convert
    wxInt64 m_whiteUntil = 0;      // bytes before this are white space known to be followed by text
    wxInt64 m_next = 0;            // just past the line end, once m_ended
    bool m_ended = false;
    bool m_lost = false;
    unsigned m_lossCount = 0;      // losses known when the view was last looked at
    wxInt64 m_readable = std::numeric_limits<wxInt64>::max();  // what is left of the view, as far as known
    wxInt64 m_checkedPage = -1;    // memory page whose zeros were last checked
    size_t m_prefixLength = 0;
    size_t m_base = 0;             // row-string index of m_chars[0]
    std::vector<wchar_t> m_chars;
    std::vector<wxInt64> m_offsets;
};
