#include "platform/cluster_shaper.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <pango/pangocairo.h>

#include "platform/unique_handle.h"

namespace {

// Clusters are shaped at this size in pixels, large enough that Pango's
// units lose nothing of a glyph's position.
constexpr double kShapeSize = 1024.0;

using GlyphStringPtr = Owned<PangoGlyphString, pango_glyph_string_free>;
using AttrListPtr = Owned<PangoAttrList, pango_attr_list_unref>;

// The default-ignorable code points, as ranges: the Unicode character
// database's derived property, whose unassigned parts are reserved for
// characters that will be ignorable too, so the set does not grow.
const std::pair<char32_t, char32_t> kIgnorable[] = {
    {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C},   {0x115F, 0x1160},
    {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x206F},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
    {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFF8},   {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
    {0xE0000, 0xE0FFF},
};

void AppendUtf8(std::string& out, char32_t c)
{
    char bytes[6];
    out.append(bytes, std::size_t(g_unichar_to_utf8(gunichar(c), bytes)));
}

// The glyphs one font (or Pango's itemization, item by item) gives a
// cluster's text, and what it lacks.
struct Shaping {
    struct Run {
        PangoFont* font = nullptr;  // the item's: alive while its items are
        GlyphStringPtr glyphs;
        int offset = 0;             // of the run's text in the cluster's UTF-8
    };
    std::vector<Run> runs;
    std::vector<char32_t> missing;

    bool IsClean() const { return missing.empty(); }
    // Shaped, and every character that draws something has a glyph.
    bool IsDrawn() const { return !runs.empty() && missing.empty(); }
};

// The character at byte `offset` of `utf8`.
char32_t CharAt(const std::string& utf8, int offset)
{
    return g_utf8_get_char(utf8.c_str() + offset);
}

// Shapes `length` bytes at `offset` of `utf8` with `analysis` (whose font
// may be null: then every character comes back unknown), and notes the
// characters that got no glyph.
void AddRun(Shaping& shaping, const std::string& utf8, int offset, int length,
            const PangoAnalysis& analysis)
{
    Shaping::Run run;
    run.font = analysis.font;
    run.offset = offset;
    run.glyphs.reset(pango_glyph_string_new());
    pango_shape_with_flags(utf8.c_str() + offset, length, utf8.c_str(), int(utf8.size()),
                           &analysis, run.glyphs.get(), PANGO_SHAPE_NONE);
    const PangoGlyphString* glyphs = run.glyphs.get();
    for (int i = 0; i < glyphs->num_glyphs; ++i) {
        const PangoGlyph glyph = glyphs->glyphs[i].glyph;
        char32_t c = 0;
        if (glyph == PANGO_GLYPH_EMPTY)
            continue;
        if ((glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0)
            c = glyph == PANGO_GLYPH_INVALID_INPUT ? CharAt(utf8, offset + glyphs->log_clusters[i])
                                                   : (glyph & ~PANGO_GLYPH_UNKNOWN_FLAG);
        else if (glyph == 0)
            c = CharAt(utf8, offset + glyphs->log_clusters[i]);
        else
            continue;
        if (!IsDefaultIgnorable(c)
            && std::find(shaping.missing.begin(), shaping.missing.end(), c)
                   == shaping.missing.end())
            shaping.missing.push_back(c);
    }
    shaping.runs.push_back(std::move(run));
}

Shaping ShapeWhole(PangoFont* font, const PangoAnalysis& first, const std::string& utf8)
{
    PangoAnalysis analysis = first;
    analysis.font = font;
    Shaping shaping;
    AddRun(shaping, utf8, 0, int(utf8.size()), analysis);
    return shaping;
}

// Whether `font` has every character of `text` that draws something.
bool HasAll(PangoFont* font, const std::u32string& text)
{
    for (const char32_t c : text) {
        if (!IsDefaultIgnorable(c) && !pango_font_has_char(font, gunichar(c)))
            return false;
    }
    return true;
}

// The number of characters of `text` that draw something.
size_t VisibleCount(const std::u32string& text)
{
    return size_t(std::count_if(text.begin(), text.end(),
                                [](char32_t c) { return !IsDefaultIgnorable(c); }));
}


// The glyphs of `shaping`, placed from the cluster's origin; their faces
// are held in `held`.
template <class HeldFace>
ShapedCluster Placed(const Shaping& shaping, std::vector<HeldFace>& held)
{
    ShapedCluster shaped;
    double pen = 0;  // Pango units
    double inkLeft = 0;
    double inkRight = 0;
    for (const Shaping::Run& run : shaping.runs) {
        const PangoGlyphString* glyphs = run.glyphs.get();
        cairo_scaled_font_t* scaled =
            run.font != nullptr ? pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run.font))
                                : nullptr;
        cairo_font_face_t* face = scaled != nullptr ? cairo_scaled_font_get_font_face(scaled)
                                                    : nullptr;
        if (face != nullptr
            && std::none_of(held.begin(), held.end(),
                            [face](const HeldFace& h) { return h.get() == face; }))
            held.emplace_back(cairo_font_face_reference(face));
        for (int i = 0; i < glyphs->num_glyphs; ++i) {
            const PangoGlyphInfo& info = glyphs->glyphs[i];
            const double x = (pen + info.geometry.x_offset) / PANGO_SCALE;
            const double y = double(info.geometry.y_offset) / PANGO_SCALE;
            pen += info.geometry.width;
            if (face == nullptr || info.glyph == PANGO_GLYPH_EMPTY
                || (info.glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0 || info.glyph == 0)
                continue;
            cairo_glyph_t glyph = {info.glyph, x, y};
            cairo_text_extents_t ink;
            cairo_scaled_font_glyph_extents(scaled, &glyph, 1, &ink);
            if (ink.width > 0) {
                inkLeft = std::min(inkLeft, x + ink.x_bearing);
                inkRight = std::max(inkRight, x + ink.x_bearing + ink.width);
            }
            shaped.glyphs.push_back({face, info.glyph, x / kShapeSize, y / kShapeSize});
        }
    }
    shaped.left = inkLeft / kShapeSize;
    shaped.right = std::max(pen / PANGO_SCALE, inkRight) / kShapeSize;
    return shaped;
}

// The first face after the page font's that has every character of the
// cluster and shapes it whole: a mark can only sit on its base as a face
// positions it when both come from that face.
Shaping ShapeWithCoveringFont(PangoFontset* fontset, PangoFont* pageFont,
                              const std::u32string& text, const std::string& utf8,
                              const PangoAnalysis& first)
{
    struct Search {
        PangoFont* pageFont;
        const std::u32string* text;
        const std::string* utf8;
        const PangoAnalysis* first;
        Shaping found;
    } search{pageFont, &text, &utf8, &first, {}};
    pango_fontset_foreach(
        fontset,
        [](PangoFontset*, PangoFont* font, gpointer data) -> gboolean {
            auto& s = *static_cast<Search*>(data);
            if (font == s.pageFont || !HasAll(font, *s.text))
                return FALSE;
            Shaping shaping = ShapeWhole(font, *s.first, *s.utf8);
            if (!shaping.IsClean())
                return FALSE;
            s.found = std::move(shaping);
            return TRUE;
        },
        &search);
    return std::move(search.found);
}

} // namespace

bool IsDefaultIgnorable(char32_t c)
{
    for (const auto& range : kIgnorable) {
        if (c < range.first)
            return false;
        if (c <= range.second)
            return true;
    }
    return false;
}

ClusterShaper::ClusterShaper(const PangoFontDescription* description,
                             const cairo_font_options_t* options)
{
    if (description == nullptr)
        return;
    PangoFontMap* map = pango_cairo_font_map_get_default();
    m_context.reset(pango_font_map_create_context(map));
    pango_cairo_context_set_font_options(m_context.get(), options);
    m_description.reset(pango_font_description_copy(description));
    pango_font_description_set_absolute_size(m_description.get(), kShapeSize * PANGO_SCALE);
    pango_context_set_font_description(m_context.get(), m_description.get());
    m_pageFont.reset(pango_font_map_load_font(map, m_context.get(), m_description.get()));
    m_fontset.reset(pango_font_map_load_fontset(map, m_context.get(), m_description.get(),
                                                pango_context_get_language(m_context.get())));
}

const ShapedCluster& ClusterShaper::Shape(const std::u32string& text)
{
    auto found = m_shaped.find(text);
    if (found == m_shaped.end())
        found = m_shaped.emplace(text, ShapeNew(text)).first;
    return found->second;
}


ShapedCluster ClusterShaper::ShapeNew(const std::u32string& text)
{
    if (!IsOk() || text.empty())
        return ShapedCluster();
    std::string utf8;
    for (const char32_t c : text)
        AppendUtf8(utf8, c);
    AttrListPtr attributes(pango_attr_list_new());
    GList* items = pango_itemize(m_context.get(), utf8.c_str(), 0, int(utf8.size()), attributes.get(),
                                 nullptr);
    if (items == nullptr)
        return ShapedCluster();
    Shaping itemized;
    for (GList* l = items; l != nullptr; l = l->next) {
        const PangoItem* item = static_cast<PangoItem*>(l->data);
        AddRun(itemized, utf8, item->offset, item->length, item->analysis);
    }
    const PangoAnalysis& first = static_cast<PangoItem*>(items->data)->analysis;
    const bool split = items->next != nullptr;

    // Pango gives each character the first face that has it. When that
    // splits the cluster, the page font may still draw it whole (HarfBuzz
    // composes a base and its mark into one glyph the face has), or else
    // another face that has every character of it; faces side by side
    // are the last resort.
    Shaping chosen;
    if (split || !itemized.IsClean()) {
        if (VisibleCount(text) > 1)
            chosen = ShapeWhole(m_pageFont.get(), first, utf8);
        if (!chosen.IsDrawn() && split && itemized.IsClean())
            chosen = ShapeWithCoveringFont(m_fontset.get(), m_pageFont.get(), text, utf8, first);
    }
    if (!chosen.IsDrawn())
        chosen = std::move(itemized);

    ShapedCluster shaped;
    if (chosen.IsClean())
        shaped = Placed(chosen, m_faces);
    else
        shaped.missing = chosen.missing;
    g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free));
    return shaped;
}
