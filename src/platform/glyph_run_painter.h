// Glyphs drawn straight on cairo: for contexts that draw through cairo (the
// PDF printer context, the preview's memory contexts), every character is
// one glyph placed exactly where its caller puts it, at any user scale, and
// a page's glyphs go out in one call. The glyph of each byte is looked up
// once per font, and the text goes into the PDF with the glyphs, so that it
// can be extracted as the source wrote it.
#pragma once

#include <memory>
#include <vector>

#include <cairo.h>
#include <wx/colour.h>
#include <wx/font.h>

class wxDC;

// One character and where its glyph's origin goes: the left edge of its
// cell and the baseline, in user units of the cairo context.
struct PlacedGlyph {
    wchar_t character = 0;
    double x = 0;
    double y = 0;
};

// The glyphs of one font, gathered and drawn together.
class GlyphRun {
public:
    virtual ~GlyphRun() = default;
    // Gathers the glyphs of one row.
    virtual void AddRow(const std::vector<PlacedGlyph>& row) = 0;
    // Draws what was gathered. Also done when the run goes.
    virtual void Flush() = 0;
};

// The cairo context `dc` draws through, or null.
cairo_t* CairoOf(wxDC& dc);

// A run of `font`'s glyphs on `cr` in `colour`, scaled so that the glyph
// of "M" advances `advanceOfM` user units; null without a context or when
// the font's glyphs cannot be had.
std::unique_ptr<GlyphRun> MakeGlyphRun(cairo_t* cr, const wxFont& font, const wxColour& colour,
                                       double advanceOfM);
