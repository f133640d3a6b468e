// Turns one row string (prefix and source line) into rows of text no wider
// than the text width: one row when it fits, otherwise cut, wrapped at a
// character or wrapped before a word, by the wrap mode. Counting and
// drawing run this same code on the same strings with the same metric, so
// the rows pagination counts are the rows drawing produces.
//
// Every row places at least one character of what is left of the line, so
// every line ends, whatever the font, the width and the text; the work per
// row depends on the row's width, not on the line's length.
#pragma once

#include <cstddef>
#include <cstdint>

#include <wx/string.h>

class LayoutMetric;
class LineCursor;
class RowPainter;
struct PageSettings;

// The line-start prefix: with numbering, one space, the number right-aligned
// in a field of `digits` characters (wider numbers take their room), two
// spaces; without, one space.
wxString LineStartPrefix(bool numbered, long digits, long lineNo);

// The prefix of every further row of a line: `digits` + 3 spaces with
// numbering, one space without (never less than one space).
wxString ContinuationPrefix(bool numbered, long digits);

// Lets the next wrapped line yield at once, whenever the last yield was
// (a new pagination starts with a repaint).
void AllowNextYield();

struct RowPlace {
    int width;   // text width: rows are cut where they would reach it
    int x;       // left edge of every row
    int step;    // row height
};

class LineLayout {
public:
    // Rows are drawn with `painter`, or only counted when it is null.
    LineLayout(const LayoutMetric& metric, const PageSettings& settings, RowPainter* painter,
               const RowPlace& place);

    // Lays out the row string of `line`. `y` is the top of the current row
    // and is advanced by the row height after every row except the line's
    // last. Returns the rows taken. When the page (`rowsMax` rows, of which
    // `rowsDone` are used) fills inside the line, sets `cut` and `restStart`
    // to the index in the row string where the unprinted text begins.
    int OutputLine(LineCursor& line, int& y, int rowsDone, int rowsMax, bool& cut,
                   size_t& restStart);

    // The character-wrap mode on its own (same contract).
    int WrapAtCharacter(LineCursor& line, int& y, int rowsDone, int rowsMax, bool& cut,
                        size_t& restStart);

private:
    // The start of a row that is not (or no longer) the row string itself:
    // a continuation prefix, words moved in, a space standing for one taken
    // away. Never much wider than the text width.
    struct Head {
        wxString text;      // kept only where it is needed (see m_keepText)
        size_t length = 0;
        int64_t width = 0;
        size_t Length() const { return length; }
    };

    int Cut(LineCursor& line, int y);
    int WrapAtWord(LineCursor& line, int& y, int rowsDone, int rowsMax, bool& cut,
                   size_t& restStart);

    void HeadAppend(Head& head, wchar_t c);
    void HeadFromLine(Head& head, LineCursor& line, size_t from, size_t to);
    // Makes the head the continuation prefix (all blanks) of a further row.
    void StartContinuation(Head& head);
    // Width of line characters [from, to), or of as many as exist.
    int64_t PieceWidth(LineCursor& line, size_t from, size_t to);
    // Whether the head followed by the rest of the line from `from` fits.
    bool RestFits(const Head& head, LineCursor& line, size_t from);
    // The cut point of head + line[from...], scanning lengths from `start`.
    size_t CutPoint(const Head& head, LineCursor& line, size_t from, size_t start);
    size_t WordEnd(LineCursor& line, size_t from);
    void DrawRow(const Head& head, LineCursor& line, size_t from, size_t to, int y);
    void YieldAfterWrap();

    const LayoutMetric& m_metric;
    RowPainter* m_painter;
    RowPlace m_place;
    int64_t m_width;      // the text width in subunits
    bool m_fixed;         // every character has the advance m_advance
    int64_t m_advance;
    // The head's characters are needed to draw it, or to measure its
    // start in a proportional face; counting in a fixed-pitch face needs
    // only lengths.
    bool m_keepText;
    int m_mode;
    bool m_numbered;
    long m_digits;
    wxString m_continuation;
    size_t m_beyond;      // a length surely wider than the text width
};
