// Widths of row text on a device context with the page font set: the one
// place where the engine measures.
//
// When the font is fixed pitch (checked once per font and context by
// measuring the characters themselves), the width of a row depends only on
// its length; the width of every length is measured once on the context, so
// it is rounded exactly as the context rounds, and then looked up. Other
// fonts are measured string by string.
//
// Bytes without a printable glyph (control codes, DEL, 128 to 159, the soft
// hyphen) are shown and measured as one stand-in character each, so every
// character of a row takes one cell.
#pragma once

#include <cstddef>
#include <vector>

#include <wx/dc.h>
#include <wx/string.h>

// The character drawn for a character of the row string.
wchar_t DisplayChar(wchar_t c);

// `text` with every character replaced by its DisplayChar.
wxString DisplayText(const wxString& text);

class TextMeasure {
public:
    // Prepares for the font set on `dc` now. Keeps what it learnt when the
    // context, its font and its scale are those of the previous call.
    void Attach(wxDC* dc);

    bool IsFixedPitch() const { return m_fixedPitch; }

    // Fixed pitch only: the width of any `count` characters. Widths above
    // the limit (SetLimit) may be reported as any value above the limit.
    int WidthOfCount(size_t count);

    // The width of `text` (display characters are substituted here).
    int Width(const wxString& text);

    // Widths above `limit` need not be exact; lengths are then bounded.
    void SetLimit(int limit);

    // A length whose width is surely above the limit.
    size_t CountBeyondLimit();

private:
    bool CheckFixedPitch();
    int MeasureCount(size_t count);

    wxDC* m_dc = nullptr;
    wxString m_fontKey;
    double m_scaleX = 0;
    double m_scaleY = 0;
    bool m_fixedPitch = false;
    int m_minCharWidth = 1;
    int m_limit = 0;
    std::vector<int> m_widths;   // m_widths[n]: the width of n characters
};
