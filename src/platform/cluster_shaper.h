// Clusters the page font cannot draw alone, shaped with Pango and
// HarfBuzz: each cluster's text (a character and the characters that join
// it) becomes glyphs of the faces fontconfig offers for the page font's
// description, with their marks where the faces' positioning puts them.
// Each cluster is shaped once and kept, as a page of CJK text repeats a few
// thousand clusters many times over.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <cairo.h>
#include <pango/pango.h>

#include "platform/unique_handle.h"

// One glyph of a shaped cluster: its face and where its origin lies from
// the cluster's origin on the baseline, in ems of the page font (y down).
struct ShapedGlyph {
    cairo_font_face_t* face = nullptr; // held by the shaper that made it
    unsigned long index = 0;
    double x = 0;
    double y = 0;
};

// A cluster ready to be placed in its cells.
struct ShapedCluster {
    std::vector<ShapedGlyph> glyphs;  // in the order of the text; none for ignorable text
    // Where the cluster's advance and its ink together begin and end, in
    // ems from its origin: what has to fit in the cells.
    double left = 0;
    double right = 0;
    // The characters no installed face has. When there are any, `glyphs`
    // is empty: the cluster cannot be drawn as text.
    std::vector<char32_t> missing;
};

// Whether `c` is a default-ignorable code point (joiners, variation
// selectors, bidi controls, the byte-order mark, ...): such a character
// draws nothing and is never missing from a face.
bool IsDefaultIgnorable(char32_t c);

class ClusterShaper {
public:
    // Shapes with the faces fontconfig offers for `description` (its size
    // does not matter), under the font options `options`.
    ClusterShaper(const PangoFontDescription* description, const cairo_font_options_t* options);

    bool IsOk() const { return m_context && m_pageFont; }

    // The shape of `text`, a cluster of Unicode scalar values (no
    // surrogates, nothing past U+10FFFF). The reference stays valid as
    // long as the shaper.
    const ShapedCluster& Shape(const std::u32string& text);

private:
    ShapedCluster ShapeNew(const std::u32string& text);

    using HeldFace = Owned<cairo_font_face_t, cairo_font_face_destroy>;

    Owned<PangoContext, g_object_unref> m_context;
    Owned<PangoFontDescription, pango_font_description_free> m_description;
    Owned<PangoFont, g_object_unref> m_pageFont;
    Owned<PangoFontset, g_object_unref> m_fontset;
    std::unordered_map<std::u32string, ShapedCluster> m_shaped;
    std::vector<HeldFace> m_faces;  // the faces of the shaped glyphs
};
