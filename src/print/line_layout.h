// Turns one row string (prefix and source line) into rows of text no wider
// than the text width: one row when it fits, otherwise cut, wrapped at a
// character or wrapped before a word, by LINE_WRAP/LineWrap. Counting and
// drawing run this same code on the same strings, so the rows pagination
// counts are the rows drawing produces.
//
// Every row places at least one character of what is left of the line, so
// every line ends, whatever the font, the width and the text.
#pragma once

#include <cstddef>

#include <wx/dc.h>
#include <wx/string.h>

class LineCursor;
class TextMeasure;

// The line-start prefix: with numbering, one space, the number right-aligned
// in a field of `digits` characters (wider numbers take their room), two
// spaces; without, one space.
wxString LineStartPrefix(bool numbered, long digits, long lineNo);

// The prefix of every further row of a line: `digits` + 3 spaces with
// numbering, one space without (never less than one space).
wxString ContinuationPrefix(bool numbered, long digits);

// The wrap mode in force: LINE_WRAP/LineWrap, where values other than cut
// (0), character wrap (1) and word wrap (2) mean word wrap.
int CurrentWrapMode();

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
    // `dc` has the page font set; `measure` is attached to it. Rows are drawn
    // only when `draw` is set. Settings are read here.
    LineLayout(wxDC* dc, TextMeasure& measure, bool draw, const RowPlace& place);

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
    // The start of a row: characters that are not in the row string (a
    // continuation prefix, a space standing for one taken away) followed by
    // nothing yet. Its text is kept only as far as it can be seen.
    struct Head {
        wxString text;
        size_t length = 0;
    };

    int Cut(LineCursor& line, int y);
    int WrapAtWord(LineCursor& line, int& y, int rowsDone, int rowsMax, bool& cut,
                   size_t& restStart);

    void HeadFromLine(Head& head, LineCursor& line, size_t from, size_t to);
    void HeadAppend(Head& head, wchar_t c);
    void ResetHead(Head& head);
    // Makes the head the continuation prefix (all blanks) of a further row.
    void StartContinuation(Head& head);
    int HeadWidth(const Head& head);
    // Width of the head followed by line characters [from, to).
    int JoinedWidth(const Head& head, LineCursor& line, size_t from, size_t to);
    // Width of line characters [from, to) alone.
    int PieceWidth(LineCursor& line, size_t from, size_t to);
    // Whether the head followed by the rest of the line from `from` fits.
    bool RestFits(const Head& head, LineCursor& line, size_t from);
    size_t CutPoint(const Head& head, LineCursor& line, size_t from, size_t start);
    size_t WordEnd(LineCursor& line, size_t from);
    void DrawRow(const Head& head, LineCursor& line, size_t from, size_t to, int y);
    void YieldAfterWrap();

    wxDC* m_dc;
    TextMeasure& m_measure;
    bool m_draw;
    RowPlace m_place;
    int m_mode;
    bool m_numbered;
    long m_digits;
    wxString m_continuation;
    size_t m_beyond;     // a length surely wider than the text width
    size_t m_drawCap;    // characters of a row that can still land on the sheet
};
