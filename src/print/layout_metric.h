// The one measure of the page font that pagination and drawing share: the
// advance of every character, the row height and the ascent, in logical
// units (1/96 inch of the printed page). It is measured once, at the
// layout's fixed resolution, so that the rows a pagination counts are the
// rows every context draws, whatever its resolution, user scale or zoom.
//
// Widths add up character by character: a row is drawn with every
// character at the position its predecessors' advances give, so there is
// no kerning or joining that would make a row wider than it was measured.
//
// Bytes without a printable glyph (control codes, DEL, 128 to 159, the soft
// hyphen) are shown and measured as one stand-in character each. Every
// other character takes its cells of the grid (see char_cells.h), each as
// wide as "M".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <wx/font.h>
#include <wx/string.h>

class wxDC;

// The character drawn for a character of the row string.
wchar_t DisplayChar(wchar_t c);

// `text` with every character replaced by its DisplayChar.
wxString DisplayText(const wxString& text);

// The extent of a text in the page font, in logical units.
struct TextExtent {
    int width = 0;
    int height = 0;
    int descent = 0;
};

// Pages are laid out in logical units of 1/LAYOUT_PPI inch, on every
// screen and without one: the rows of a page never depend on the display a
// job was started from.
constexpr int LAYOUT_PPI = 96;

// Widths are kept in 1/WIDTH_SUBUNITS of a logical unit, so that sums of
// fractional advances stay exact and the same everywhere.
constexpr int WIDTH_SUBUNITS = 256;

class LayoutMetric {
public:
    // Measures `font` on `reference`, at scale 1 (a test's own context).
    LayoutMetric(wxDC& reference, const wxFont& font);
    // Measures `font` at LAYOUT_PPI, with Pango alone: no display or
    // desktop setting changes what it measures.
    explicit LayoutMetric(const wxFont& font);

    // The metric of `font`; measured once per font.
    static std::shared_ptr<const LayoutMetric> ForFont(const wxFont& font);

    const wxFont& Font() const { return m_font; }

    // Advance of one character in subunits (never 0).
    int32_t Advance(wchar_t c) const
    {
        return static_cast<uint32_t>(c) < 256 ? m_advances[c] : m_otherAdvance;
    }

    // Advance of a character of text in the form painters take (see
    // ShownText): what joins a cluster takes nothing, a WIDE_FILLER and a
    // CLUSTER_START a cell.
    int32_t ShownAdvance(wchar_t c) const;

    // Width of `text` in subunits.
    int64_t Width(const wxString& text) const;

    // Whether every character has the same advance (a fixed-pitch face):
    // then the width of a row is its length times that advance.
    bool IsFixedPitch() const { return m_fixedPitch; }

    // The smallest advance of any character, in subunits.
    int32_t MinAdvance() const { return m_minAdvance; }

    // Whole logical units that hold the widest of the common characters
    // ("M"): the unit of gutters.
    int CharWidth() const { return m_charWidth; }
    int RowHeight() const { return m_rowHeight; }
    // From the top of a row to its baseline.
    double Ascent() const { return m_ascent; }

    static int64_t ToSubunits(int logical) { return int64_t(logical) * WIDTH_SUBUNITS; }
    static int CeilLogical(int64_t subunits)
    {
        return static_cast<int>((subunits + WIDTH_SUBUNITS - 1) / WIDTH_SUBUNITS);
    }

private:
    using Extent = std::function<TextExtent(const wxString& text)>;
    void Measure(const Extent& extent);

    wxFont m_font;
    int32_t m_advances[256];
    int32_t m_otherAdvance = WIDTH_SUBUNITS;
    int32_t m_minAdvance = WIDTH_SUBUNITS;
    bool m_fixedPitch = false;
    int m_charWidth = 1;
    int m_rowHeight = 1;
    double m_ascent = 0;
};
