// The Type 1 twin of a CFF-flavoured OpenType face: the same face, with the
// same glyphs and advances, from its Type 1 file. A PostScript printer's
// filters keep a Type 1 font as outlines and by name, where they turn every
// glyph of a CFF font into a small bitmap; so a page is drawn with the twin
// when one is installed, while its layout is still measured on the face
// the font machinery picked.
#pragma once

#include <string>

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include "platform/unique_handle.h"

using ScaledFontPtr = Owned<cairo_scaled_font_t, cairo_scaled_font_destroy>;

// The Type 1 file of the face `loaded` describes (a fontconfig pattern as
// the font machinery loaded it) when that face comes from a CFF-flavoured
// OpenType file and fontconfig has a Type 1 file of the same family, style,
// weight and slant that covers every character the face covers; else an
// empty string.
std::string Type1TwinFile(FcPattern* loaded);

// A scaled font like `drawn` (a scaled font of the face `loaded` describes,
// whose matrices and options it takes) made from the Type 1 twin of that
// face; null when there is no twin, or when the twin cannot be loaded or
// advances any printable character differently from `drawn`.
ScaledFontPtr Type1TwinOf(FcPattern* loaded, cairo_scaled_font_t* drawn);

// The ascent and descent of a face, in thousandths of its em (the descent
// below the baseline is negative).
struct Type1Extents {
    int ascent = 0;
    int descent = 0;
};

// The ascent and descent of the OpenType face whose Type 1 twin, named
// `postScriptName`, this process has drawn with: a Type 1 file knows only
// its bounding box, which would make every line of the twin's text a third
// taller for a PDF reader than the face the pages were laid out with. False
// for a name of no twin made so far.
bool Type1TwinExtents(const std::string& postScriptName, Type1Extents& extents);
