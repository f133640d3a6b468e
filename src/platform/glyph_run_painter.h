// Glyphs drawn straight on cairo: for contexts that draw through cairo (the
// PDF printer context, the preview's memory contexts), every cluster of a
// row is placed exactly in the cells its caller gives it, at any user
// scale, and a page's glyphs go out in a few calls, one per face and size.
// What the page font has is drawn from its glyphs, looked up once per font;
// anything else is shaped once per font and cluster. The text goes into
// the PDF with the glyphs, so that it can be extracted as the source wrote
// it.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <cairo.h>
#include <wx/colour.h>
#include <wx/font.h>

class wxDC;

// One cluster (a character and the marks that go with it) and where it
// goes: the left edge of its cells and the baseline, in user units of the
// cairo context, and how wide its cells are. The page font draws what it
// has at the cell's left edge, as a fixed-pitch face lays it; anything else
// is drawn from a face fontconfig finds for it, centred in the cells and
// made smaller when it is wider than they are, so that the grid never
// moves. A cluster no face can draw is shown as a box filling its cells.
struct PlacedGlyph {
    std::u32string text;  // one character, then any that join it (marks, ZWJ sequences)
    double x = 0;
    double y = 0;
    double width = 0;     // the cells' width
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

// The characters that no installed face could draw since the last call
// of ForgetCharactersWithoutFace (for the job to say once).
std::set<char32_t> CharactersWithoutFace();
void ForgetCharactersWithoutFace();

// The cairo context `dc` draws through, or null.
cairo_t* CairoOf(wxDC& dc);

// A run of `font`'s glyphs on `cr` in `colour`, scaled so that the glyph
// of "M" advances `advanceOfM` user units; null without a context or when
// the font's glyphs cannot be had.
std::unique_ptr<GlyphRun> MakeGlyphRun(cairo_t* cr, const wxFont& font, const wxColour& colour,
                                       double advanceOfM);
