// How many cells of the fixed grid a character takes, which characters join
// the one before them, and the form in which rows reach a painter.
//
// A character takes one cell; East Asian wide and fullwidth characters and
// emoji take two; combining marks and other zero-width characters take
// none and stay with the character before them, as do a character after a
// zero-width joiner and the second of a pair of regional indicators (a
// flag). Every character below 256 takes one cell, so that text in
// ISO 8859-1 lays out as it always has.
#pragma once

#include <cstdint>

#include <wx/string.h>

// Codes beyond Unicode that mark the grid in a row's text.
// The second cell of a two-cell character: drawn as nothing, one cell wide.
constexpr wchar_t WIDE_FILLER = 0x110000;
// Opens a cluster whose first character takes no cell of its own (a mark
// that has nothing before it): the cluster then takes one cell.
constexpr wchar_t CLUSTER_START = 0x110001;

// Cells taken by `c` on its own: 0, 1 or 2. The two marks above take 1
// (WIDE_FILLER) and 0 (CLUSTER_START).
int CellsOf(wchar_t c);

// How a character relates to the cluster before it.
struct JoinClass {
    bool zeroWidth = false;         // takes no cell: joins the character before it
    bool joiner = false;            // ZERO WIDTH JOINER: the next character joins too
    bool regionalIndicator = false; // two in a row make one flag
    bool emojiText = false;         // an emoji shown as text unless U+FE0F follows
};
JoinClass JoinClassOf(wchar_t c);

constexpr wchar_t EMOJI_PRESENTATION_SELECTOR = 0xFE0F;

// Follows a text character by character and tells where each cluster
// starts and how many cells it takes.
class ClusterJoin {
public:
    // Whether `c` joins the cluster before it; false when it starts one.
    bool Joins(wchar_t c);
    // The cells of the cluster so far: 1 or 2 (a zero-width character that
    // starts a cluster gets a cell of its own).
    int Cells() const { return m_cells; }
    // The next character starts a cluster, whatever it is.
    void Reset() { *this = ClusterJoin(); }
    // A character known to take one cell and to join nothing (any below
    // U+0300) starts a cluster.
    void StartNarrow()
    {
        m_open = true;
        m_afterJoiner = m_singleRegional = m_emojiText = false;
        m_cells = 1;
    }

private:
    bool m_open = false;
    bool m_afterJoiner = false;
    bool m_singleRegional = false;
    bool m_emojiText = false;
    int m_cells = 0;
};

// `text` in the form painters take: a WIDE_FILLER after every two-cell
// character, a CLUSTER_START before a zero-width character that nothing
// precedes. Characters below 256 are left as they are.
wxString ShownText(const wxString& text);

// Whether `c` may end a row's text: a filler, a cluster start and
// zero-width characters belong to what is before or after them.
inline bool IsClusterContinuation(wchar_t c)
{
    return c == WIDE_FILLER || (c >= 0x300 && c != CLUSTER_START && CellsOf(c) == 0);
}
