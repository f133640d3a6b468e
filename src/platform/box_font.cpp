#include "platform/box_font.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

namespace {

// How far the outline stays inside the cells, and how thick it is, in ems:
// a little room on every side, so that boxes side by side stay apart.
constexpr double kInset = 0.06;
constexpr double kStroke = 0.05;

// The largest box, in ems: wider than any pair of cells a face makes.
constexpr double kMaxBox = 4.0;

// Shapes that differ by less than this many ems are one shape.
constexpr double kQuantum = 1.0 / 4096;

long Quantized(double ems)
{
    return std::lround(ems / kQuantum);
}

class BoxRegistry {
public:
    unsigned long GlyphOf(const BoxShape& shape, const std::string& utf8)
    {
        const Key key{Quantized(shape.width), Quantized(shape.ascent), Quantized(shape.descent),
                      utf8};
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_glyphs.find(key);
        if (found == m_glyphs.end()) {
            // Glyph 0 stays the font's empty .notdef.
            m_shapes.push_back(shape);
            found = m_glyphs.emplace(key, m_shapes.size()).first;
        }
        return found->second;
    }

    bool ShapeOf(unsigned long glyph, BoxShape& shape)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (glyph == 0 || glyph > m_shapes.size())
            return false;
        shape = m_shapes[glyph - 1];
        return true;
    }

private:
    using Key = std::tuple<long, long, long, std::string>;
    std::mutex m_mutex;
    std::map<Key, unsigned long> m_glyphs;
    std::vector<BoxShape> m_shapes;
};

BoxRegistry& Registry()
{
    static BoxRegistry registry;
    return registry;
}

// Draws a glyph in font space (ems, y down), as one even-odd filled path:
// outlines stay the same thickness at any size and on every surface.
cairo_status_t RenderBox(cairo_scaled_font_t*, unsigned long glyph, cairo_t* cr,
                         cairo_text_extents_t* extents)
{
    BoxShape shape;
    if (!Registry().ShapeOf(glyph, shape)) {
        extents->x_advance = 0;
        return CAIRO_STATUS_SUCCESS;
    }
    const double insetX = std::min(kInset, shape.width / 6);
    const double stroke = std::min(kStroke, shape.width / 8);
    const double left = insetX;
    const double right = shape.width - insetX;
    const double top = -shape.ascent + kInset;
    const double bottom = shape.descent - kInset;
    if (right - left > 2 * stroke && bottom - top > 2 * stroke) {
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_rectangle(cr, left, top, right - left, bottom - top);
        cairo_rectangle(cr, left + stroke, top + stroke, right - left - 2 * stroke,
                        bottom - top - 2 * stroke);
        cairo_fill(cr);
    }
    // The glyph's box is the whole of its cells, not just its ink: a
    // reader that caches glyphs as bitmaps of their box (poppler does, for
    // the Type 3 font a PDF has the boxes in) would otherwise cut an
    // outline that lands a fraction of a pixel further right.
    extents->x_bearing = 0;
    extents->y_bearing = -shape.ascent;
    extents->width = shape.width;
    extents->height = shape.ascent + shape.descent;
    extents->x_advance = shape.width;
    return CAIRO_STATUS_SUCCESS;
}

// The face's extents hold every box: cairo pads what it reckons a text
// operation covers by them, and clips the operation to that.
cairo_status_t InitBoxFont(cairo_scaled_font_t*, cairo_t*, cairo_font_extents_t* extents)
{
    extents->ascent = kMaxBox;
    extents->descent = kMaxBox;
    extents->height = 2 * kMaxBox;
    extents->max_x_advance = kMaxBox;
    extents->max_y_advance = 0;
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

cairo_font_face_t* BoxFace()
{
    static cairo_font_face_t* const face = [] {
        cairo_font_face_t* made = cairo_user_font_face_create();
        cairo_user_font_face_set_init_func(made, InitBoxFont);
        cairo_user_font_face_set_render_glyph_func(made, RenderBox);
        return made;
    }();
    return face;
}

unsigned long BoxGlyph(const BoxShape& shape, const std::string& utf8)
{
    BoxShape bounded = shape;
    bounded.width = std::min(std::max(shape.width, 0.0), kMaxBox);
    bounded.ascent = std::min(std::max(shape.ascent, 0.0), kMaxBox);
    bounded.descent = std::min(std::max(shape.descent, 0.0), kMaxBox);
    return Registry().GlyphOf(bounded, utf8);
}
