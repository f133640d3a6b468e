// The face of the boxes that stand for clusters no installed face can
// draw: a cairo user font whose every glyph is a rectangle outline. Being
// a glyph, a box goes out in the same text operation as the page's other
// glyphs, in the text colour, and carries the characters it stands for (a
// PDF reader extracts them through the glyph's cluster mapping), which a
// drawn rectangle could not.
#pragma once

#include <string>

#include <cairo.h>

// The shape of a box, in ems of the size its glyph is drawn at: the width
// of its cells, and how far they reach above and below the baseline.
struct BoxShape {
    double width = 0;
    double ascent = 0;
    double descent = 0;
};

// The face of the boxes; lives as long as the process.
cairo_font_face_t* BoxFace();

// The glyph of BoxFace that draws a box of `shape` with its left edge at
// the glyph's origin and advances by the box's width. One glyph per shape
// and text (`utf8`, the characters it stands for), so that every glyph of
// a document maps to one text.
unsigned long BoxGlyph(const BoxShape& shape, const std::string& utf8);
