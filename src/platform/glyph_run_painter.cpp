#include "platform/glyph_run_painter.h"

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <cairo.h>
#include <pango/pangocairo.h>
#include <wx/dc.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>

#include "platform/box_font.h"
#include "platform/cluster_shaper.h"
#include "platform/unique_handle.h"

namespace {

// The font is loaded at this size in pixels to read its glyphs' advance.
constexpr double kProbeSize = 1024.0;

// The glyph whose advance scales every glyph to the layout's advance.
constexpr char32_t kLetterM = 'M';

// What stands for a character that has no UTF-8 form.
constexpr char32_t kReplacementCharacter = 0xFFFD;

// A page-font glyph stays at the left edge of its cells unless its advance
// and their width differ by more than this factor: then it is centred in
// them, and made smaller when it is the wider. Within it lie the small
// differences between the face's advances and the layout's measure (which
// rounds as a 96-dpi context does).
constexpr double kFitRatio = 1.25;

// Clusters made smaller to fit their cells are drawn at sizes a multiple
// of this fraction of the page font's, so that a page needs few sizes.
constexpr double kScaleStep = 1.0 / 256;

using FontDescPtr = Owned<PangoFontDescription, pango_font_description_free>;
using OptionsPtr = Owned<cairo_font_options_t, cairo_font_options_destroy>;
using GlyphsPtr = Owned<cairo_glyph_t, cairo_glyph_free>;
using FacePtr = Owned<cairo_font_face_t, cairo_font_face_destroy>;
using ScaledFontPtr = Owned<cairo_scaled_font_t, cairo_scaled_font_destroy>;
using PangoFontPtr = Owned<PangoFont, g_object_unref>;
using PangoContextPtr = Owned<PangoContext, g_object_unref>;

// `c` when cairo takes it as text, else the replacement character: a lone
// surrogate (as a name decoded from invalid UTF-8 may hold) or a value past
// U+10FFFF has no valid UTF-8 form, cairo refuses the noncharacters (U+FDD0
// to U+FDEF, and the last two of every plane) that a file may well hold,
// and text it refuses puts a cairo context into an error state in which it
// draws nothing more.
char32_t ScalarValue(char32_t c)
{
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF || (c >= 0xFDD0 && c <= 0xFDEF)
        || (c & 0xFFFE) == 0xFFFE)
        return kReplacementCharacter;
    return c;
}

// Appends the UTF-8 form of `c` (a scalar value) to `out`; returns how
// many bytes it took.
int AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(char(c));
        return 1;
    }
    if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
        return 2;
    }
    if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
        return 3;
    }
    out.push_back(char(0xF0 | (c >> 18)));
    out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
    return 4;
}

// The characters no face could draw, for the job to name.
class MissingCharacters {
public:
    void Add(const std::vector<char32_t>& characters)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_characters.insert(characters.begin(), characters.end());
    }
    std::set<char32_t> Get()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_characters;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_characters.clear();
    }

private:
    std::mutex m_mutex;
    std::set<char32_t> m_characters;
};

MissingCharacters& Missing()
{
    static MissingCharacters missing;
    return missing;
}

// A glyph of the page font and its advance, in ems; index 0 when the font
// has none for the character.
struct PageGlyph {
    unsigned long index = 0;
    double advance = 0;
};

// The glyphs of one page font, and the shapes of the clusters it cannot
// draw alone.
class PageFont {
public:
    explicit PageFont(const wxFont& font)
    {
        const wxNativeFontInfo* info = font.GetNativeFontInfo();
        if (info == nullptr || info->description == nullptr)
            return;
        FontDescPtr desc(pango_font_description_copy(info->description));
        pango_font_description_set_absolute_size(desc.get(), kProbeSize * PANGO_SCALE);
        PangoFontMap* map = pango_cairo_font_map_get_default();
        const PangoContextPtr pango(pango_font_map_create_context(map));
        const PangoFontPtr loaded(pango_font_map_load_font(map, pango.get(), desc.get()));
        if (!loaded)
            return;
        cairo_scaled_font_t* scaled =
            pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(loaded.get()));
        if (scaled == nullptr || cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS)
            return;
        m_face.reset(cairo_font_face_reference(cairo_scaled_font_get_font_face(scaled)));
        m_options.reset(cairo_font_options_create());
        cairo_scaled_font_get_font_options(scaled, m_options.get());
        m_scaled.reset(cairo_scaled_font_reference(scaled));
        for (char32_t c = 0; c < 256; ++c)
            m_latin1[c] = Lookup(c);
        m_advanceM = m_latin1[kLetterM].advance;
        cairo_font_extents_t extents;
        cairo_scaled_font_extents(scaled, &extents);
        m_ascent = extents.ascent / kProbeSize;
        m_descent = extents.descent / kProbeSize;
        // Clusters are shaped on outlines as they are, unhinted.
        OptionsPtr shaping(cairo_font_options_copy(m_options.get()));
        cairo_font_options_set_hint_metrics(shaping.get(), CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(shaping.get(), CAIRO_HINT_STYLE_NONE);
        m_shaper = std::make_unique<ClusterShaper>(desc.get(), shaping.get());
    }
    PageFont(const PageFont&) = delete;
    PageFont& operator=(const PageFont&) = delete;

    bool IsOk() const { return m_face && m_advanceM > 0 && m_shaper->IsOk(); }
    cairo_font_face_t* Face() const { return m_face.get(); }
    const cairo_font_options_t* Options() const { return m_options.get(); }
    // The font's advance of "M" per pixel of size.
    double AdvanceOfM() const { return m_advanceM; }
    // How far a line of the font reaches above and below the baseline, in ems.
    double Ascent() const { return m_ascent; }
    double Descent() const { return m_descent; }

    const PageGlyph& Glyph(char32_t c)
    {
        if (c < 256)
            return m_latin1[c];
        auto found = m_others.find(c);
        if (found == m_others.end())
            found = m_others.emplace(c, Lookup(c)).first;
        return found->second;
    }

    const ShapedCluster& Shape(const std::u32string& text) { return m_shaper->Shape(text); }

private:
    // Default-ignorable characters get no glyph here, even where the face
    // has a visible one (a soft hyphen, a bidi mark): shaped, they draw
    // nothing.
    PageGlyph Lookup(char32_t c) const
    {
        if (IsDefaultIgnorable(c))
            return PageGlyph();
        std::string utf8;
        AppendUtf8(utf8, ScalarValue(c));
        cairo_glyph_t* raw = nullptr;
        int count = 0;
        PageGlyph glyph;
        const cairo_status_t status = cairo_scaled_font_text_to_glyphs(
            m_scaled.get(), 0, 0, utf8.data(), int(utf8.size()), &raw, &count, nullptr, nullptr,
            nullptr);
        GlyphsPtr glyphs(raw);
        if (status != CAIRO_STATUS_SUCCESS || count != 1 || raw[0].index == 0)
            return glyph;
        cairo_text_extents_t extents;
        cairo_scaled_font_glyph_extents(m_scaled.get(), raw, 1, &extents);
        glyph.index = raw[0].index;
        glyph.advance = extents.x_advance / kProbeSize;
        return glyph;
    }

    FacePtr m_face;
    OptionsPtr m_options;
    ScaledFontPtr m_scaled;
    PageGlyph m_latin1[256] = {};
    std::unordered_map<char32_t, PageGlyph> m_others;
    double m_advanceM = 0;
    double m_ascent = 0;
    double m_descent = 0;
    std::unique_ptr<ClusterShaper> m_shaper;
};

std::shared_ptr<PageFont> PageFontFor(const wxFont& font)
{
    static std::map<wxString, std::shared_ptr<PageFont>> loaded;
    const wxString key = font.GetNativeFontInfoDesc();
    auto found = loaded.find(key);
    if (found == loaded.end())
        found = loaded.emplace(key, std::make_shared<PageFont>(font)).first;
    return found->second;
}

// Glyphs of one face at one size, with the text they stand for.
struct GlyphGroup {
    cairo_font_face_t* face = nullptr;
    double size = 0;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    std::string utf8;
};

class GlyphRunPainter : public GlyphRun {
public:
    GlyphRunPainter(cairo_t* cr, const wxColour& colour, std::shared_ptr<PageFont> font,
                    double advanceOfM)
        : m_cr(cr), m_colour(colour), m_font(std::move(font)),
          // The glyphs are as large as the layout's advances make room
          // for, so a row of them is exactly as wide as it was measured.
          m_size(advanceOfM / m_font->AdvanceOfM())
    {
        m_groups.push_back(GlyphGroup{m_font->Face(), m_size, {}, {}, {}});
    }

    ~GlyphRunPainter() override { Flush(); }

    // Rows are gathered and shown together: one text operation per face
    // and size for a page instead of one per row keeps the PDF's page
    // analysis cheap.
    void AddRow(const std::vector<PlacedGlyph>& row) override
    {
        for (const PlacedGlyph& placed : row) {
            if (placed.text.size() == 1) {
                const char32_t c = ScalarValue(placed.text[0]);
                const PageGlyph& glyph = m_font->Glyph(c);
                if (glyph.index != 0) {
                    AddPageGlyph(glyph, c, placed);
                    continue;
                }
            }
            AddCluster(placed);
        }
    }

    void Flush() override
    {
        bool any = false;
        for (const GlyphGroup& group : m_groups)
            any = any || !group.glyphs.empty();
        if (!any)
            return;
        cairo_save(m_cr);
        cairo_set_source_rgba(m_cr, m_colour.Red() / 255.0, m_colour.Green() / 255.0,
                              m_colour.Blue() / 255.0, 1.0);
        cairo_set_font_options(m_cr, m_font->Options());
        for (GlyphGroup& group : m_groups) {
            if (group.glyphs.empty())
                continue;
            cairo_matrix_t matrix;
            cairo_matrix_init_scale(&matrix, group.size, group.size);
            cairo_set_font_face(m_cr, group.face);
            cairo_set_font_matrix(m_cr, &matrix);
            cairo_show_text_glyphs(m_cr, group.utf8.data(), int(group.utf8.size()),
                                   group.glyphs.data(), int(group.glyphs.size()),
                                   group.clusters.data(), int(group.clusters.size()),
                                   cairo_text_cluster_flags_t(0));
            group.glyphs.clear();
            group.clusters.clear();
            group.utf8.clear();
        }
        cairo_restore(m_cr);
    }

private:
    // The group of `face` at `size`, made on first use.
    GlyphGroup& GroupFor(cairo_font_face_t* face, double size)
    {
        const auto key = std::make_pair(face, size);
        auto found = m_groupOf.find(key);
        if (found == m_groupOf.end()) {
            m_groups.push_back(GlyphGroup{face, size, {}, {}, {}});
            found = m_groupOf.emplace(key, m_groups.size() - 1).first;
        }
        return m_groups[found->second];
    }

    // The factor that makes something `extent` wide fit `width`: 1 when it
    // fits, else a step of kScaleStep at or below the exact factor.
    static double FitFactor(double extent, double width)
    {
        if (extent <= width || width <= 0)
            return 1.0;
        return std::max(kScaleStep, std::floor(width / extent / kScaleStep) * kScaleStep);
    }

    void AddPageGlyph(const PageGlyph& glyph, char32_t c, const PlacedGlyph& placed)
    {
        const double advance = glyph.advance * m_size;
        const bool fits = placed.width <= 0
            || (advance <= placed.width * kFitRatio && placed.width <= advance * kFitRatio);
        if (fits) {
            GlyphGroup& group = m_groups.front();
            group.glyphs.push_back({glyph.index, placed.x, placed.y});
            group.clusters.push_back({AppendUtf8(group.utf8, c), 1});
            return;
        }
        const double factor = FitFactor(advance, placed.width);
        GlyphGroup& group = GroupFor(m_font->Face(), m_size * factor);
        const double x = placed.x + (placed.width - advance * factor) / 2;
        group.glyphs.push_back({glyph.index, x, placed.y});
        group.clusters.push_back({AppendUtf8(group.utf8, c), 1});
    }

    void AddCluster(const PlacedGlyph& placed)
    {
        m_text.clear();
        for (const char32_t c : placed.text)
            m_text.push_back(ScalarValue(c));
        if (m_text.empty())
            return;
        m_utf8.clear();
        for (const char32_t c : m_text)
            AppendUtf8(m_utf8, c);
        const ShapedCluster& shaped = m_font->Shape(m_text);
        if (!shaped.missing.empty()) {
            Missing().Add(shaped.missing);
            AddBox(placed);
            return;
        }
        if (shaped.glyphs.empty())
            return;
        // Centred in the cells, on the row's baseline, and as much smaller
        // as it must be to fit them.
        const double extent = (shaped.right - shaped.left) * m_size;
        const double factor = FitFactor(extent, placed.width);
        const double size = m_size * factor;
        const double width = placed.width > 0 ? placed.width : extent;
        const double originX = placed.x + (width - extent * factor) / 2 - shaped.left * size;

        // Each face's glyphs of the cluster go to that face's group; the
        // text goes with the first glyph's group, the others carry none.
        m_touched.clear();
        for (const ShapedGlyph& glyph : shaped.glyphs) {
            GlyphGroup& group = GroupFor(glyph.face, size);
            group.glyphs.push_back(
                {glyph.index, originX + glyph.x * size, placed.y + glyph.y * size});
            const size_t index = size_t(&group - m_groups.data());
            bool counted = false;
            for (auto& touched : m_touched) {
                if (touched.first == index) {
                    ++touched.second;
                    counted = true;
                }
            }
            if (!counted)
                m_touched.push_back({index, 1});
        }
        for (size_t i = 0; i < m_touched.size(); ++i) {
            GlyphGroup& group = m_groups[m_touched[i].first];
            int bytes = 0;
            if (i == 0) {
                group.utf8 += m_utf8;
                bytes = int(m_utf8.size());
            }
            group.clusters.push_back({bytes, m_touched[i].second});
        }
    }

    // A box filling the cells, standing for the cluster's text.
    void AddBox(const PlacedGlyph& placed)
    {
        BoxShape shape;
        shape.width = placed.width / m_size;
        shape.ascent = m_font->Ascent();
        shape.descent = m_font->Descent();
        GlyphGroup& group = GroupFor(BoxFace(), m_size);
        group.glyphs.push_back({BoxGlyph(shape, m_utf8), placed.x, placed.y});
        group.utf8 += m_utf8;
        group.clusters.push_back({int(m_utf8.size()), 1});
    }

    cairo_t* m_cr;
    wxColour m_colour;
    std::shared_ptr<PageFont> m_font;
    double m_size;
    // The first group is the page font's at its own size.
    std::vector<GlyphGroup> m_groups;
    std::map<std::pair<cairo_font_face_t*, double>, size_t> m_groupOf;
    // Scratch space of AddCluster.
    std::u32string m_text;
    std::string m_utf8;
    std::vector<std::pair<size_t, int>> m_touched;
};

} // namespace

std::set<char32_t> CharactersWithoutFace()
{
    return Missing().Get();
}

void ForgetCharactersWithoutFace()
{
    Missing().Clear();
}

cairo_t* CairoOf(wxDC& dc)
{
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (gc == nullptr || gc->GetRenderer() != wxGraphicsRenderer::GetCairoRenderer())
        return nullptr;
    return static_cast<cairo_t*>(gc->GetNativeContext());
}

std::unique_ptr<GlyphRun> MakeGlyphRun(cairo_t* cr, const wxFont& font, const wxColour& colour,
                                       double advanceOfM)
{
    if (cr == nullptr)
        return nullptr;
    std::shared_ptr<PageFont> glyphs = PageFontFor(font);
    if (!glyphs->IsOk())
        return nullptr;
    return std::make_unique<GlyphRunPainter>(cr, colour, std::move(glyphs), advanceOfM);
}

