// The glyphs of a page font's Type 1 twin for the glyphs of its OpenType
// face. A cluster the page font draws whole (a base and its mark composed
// into one glyph) is shaped on the OpenType face, whose glyph indices are
// not the twin's; matched by their names, the twin draws those glyphs too,
// and a PostScript printer keeps them as outlines like the rest of the
// page font.
#pragma once

#include <map>

#include <cairo.h>

class TwinGlyphs {
public:
    // `original`: a scaled font of the OpenType face; `twin`: a scaled
    // font of its twin. Both must be cairo FreeType fonts.
    TwinGlyphs(cairo_scaled_font_t* original, cairo_scaled_font_t* twin);
    ~TwinGlyphs();
    TwinGlyphs(const TwinGlyphs&) = delete;
    TwinGlyphs& operator=(const TwinGlyphs&) = delete;

    // Whether `face` is the OpenType face (whichever object loaded it).
    bool IsOriginal(cairo_font_face_t* face);

    // The twin's glyph of the same name as the original's glyph `index`;
    // 0 when the twin has none.
    unsigned long TwinGlyph(unsigned long index);

private:
    cairo_scaled_font_t* m_original;
    cairo_scaled_font_t* m_twin;
    std::map<cairo_font_face_t*, bool> m_isOriginal;
    std::map<unsigned long, unsigned long> m_twinGlyph;
};
