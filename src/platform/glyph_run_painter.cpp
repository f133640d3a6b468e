#include "platform/glyph_run_painter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <cairo.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>
#include <wx/dc.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>

#include "platform/type1_twin.h"
#include "platform/unique_handle.h"

namespace {

// The font is loaded at this size in pixels to read its glyphs' advance.
constexpr double kProbeSize = 1024.0;

// The glyph whose advance scales every glyph to the layout's advance.
constexpr int kLetterM = 'M';

// What stands for a character that has no UTF-8 form.
constexpr unsigned long kReplacementCharacter = 0xFFFD;

// `c` when it is a Unicode scalar value, else the replacement character: a
// lone surrogate (as a name decoded from invalid UTF-8 may hold) or a value
// past U+10FFFF has no valid UTF-8 form, and invalid text puts a cairo
// context into an error state in which it draws nothing more.
unsigned long ScalarValue(wchar_t c)
{
    const unsigned long u = static_cast<unsigned long>(static_cast<std::uint32_t>(c));
    if ((u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF)
        return kReplacementCharacter;
    return u;
}

// Appends the UTF-8 form of `c` to `out`; returns how many bytes it took.
int AppendUtf8(std::string& out, wchar_t c)
{
    const unsigned long u = ScalarValue(c);
    if (u < 0x80) {
        out.push_back(char(u));
        return 1;
    }
    if (u < 0x800) {
        out.push_back(char(0xC0 | (u >> 6)));
        out.push_back(char(0x80 | (u & 0x3F)));
        return 2;
    }
    if (u < 0x10000) {
        out.push_back(char(0xE0 | (u >> 12)));
        out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(char(0x80 | (u & 0x3F)));
        return 3;
    }
    out.push_back(char(0xF0 | (u >> 18)));
    out.push_back(char(0x80 | ((u >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(char(0x80 | (u & 0x3F)));
    return 4;
}

using FontDescPtr = Owned<PangoFontDescription, pango_font_description_free>;

// The glyphs of one page font.
class GlyphFont {
public:
    explicit GlyphFont(const wxFont& font)
    {
        const wxNativeFontInfo* info = font.GetNativeFontInfo();
        if (info == nullptr || info->description == nullptr)
            return;
        FontDescPtr desc(pango_font_description_copy(info->description));
        pango_font_description_set_absolute_size(desc.get(), kProbeSize * PANGO_SCALE);
        PangoFontMap* map = pango_cairo_font_map_get_default();
        PangoContext* pango = pango_font_map_create_context(map);
        PangoFont* loaded = pango_font_map_load_font(map, pango, desc.get());
        g_object_unref(pango);
        if (loaded == nullptr)
            return;
        cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(loaded));
        // Drawn with the face's Type 1 twin when it has one: a PostScript
        // printer keeps that as outlines. Measuring stays on Pango's face.
        const ScaledFontPtr twin = PANGO_IS_FC_FONT(loaded)
            ? Type1TwinOf(pango_fc_font_get_pattern(PANGO_FC_FONT(loaded)), scaled)
            : nullptr;
        if (twin)
            scaled = twin.get();
        if (scaled != nullptr && cairo_scaled_font_status(scaled) == CAIRO_STATUS_SUCCESS) {
            m_face = cairo_font_face_reference(cairo_scaled_font_get_font_face(scaled));
            m_options = cairo_font_options_create();
            cairo_scaled_font_get_font_options(scaled, m_options);
            for (int c = 0; c < 256; ++c)
                m_glyphs[c] = Lookup(scaled, static_cast<wchar_t>(c));
            cairo_text_extents_t extents;
            cairo_glyph_t m = {m_glyphs[kLetterM], 0, 0};
            cairo_scaled_font_glyph_extents(scaled, &m, 1, &extents);
            m_advanceM = extents.x_advance / kProbeSize;
            m_scaled = cairo_scaled_font_reference(scaled);
        }
        g_object_unref(loaded);
    }
    ~GlyphFont()
    {
        if (m_scaled)
            cairo_scaled_font_destroy(m_scaled);
        if (m_face)
            cairo_font_face_destroy(m_face);
        if (m_options)
            cairo_font_options_destroy(m_options);
    }
    GlyphFont(const GlyphFont&) = delete;
    GlyphFont& operator=(const GlyphFont&) = delete;

    bool IsOk() const { return m_face != nullptr && m_advanceM > 0; }
    cairo_font_face_t* Face() const { return m_face; }
    const cairo_font_options_t* Options() const { return m_options; }
    // The font's advance of "M" per pixel of size.
    double AdvanceOfM() const { return m_advanceM; }

    unsigned long Glyph(wchar_t c)
    {
        if (c < 256)
            return m_glyphs[c];
        auto found = m_others.find(c);
        if (found == m_others.end())
            found = m_others.emplace(c, Lookup(m_scaled, c)).first;
        return found->second;
    }

private:
    static unsigned long Lookup(cairo_scaled_font_t* scaled, wchar_t c)
    {
        std::string utf8;
        AppendUtf8(utf8, c);
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        unsigned long index = 0;
        if (cairo_scaled_font_text_to_glyphs(scaled, 0, 0, utf8.data(), int(utf8.size()),
                                             &glyphs, &count, nullptr, nullptr, nullptr)
                == CAIRO_STATUS_SUCCESS
            && count > 0)
            index = glyphs[0].index;
        cairo_glyph_free(glyphs);
        return index;
    }

    cairo_font_face_t* m_face = nullptr;
    cairo_font_options_t* m_options = nullptr;
    cairo_scaled_font_t* m_scaled = nullptr;
    unsigned long m_glyphs[256] = {};
    std::map<wchar_t, unsigned long> m_others;
    double m_advanceM = 0;
};

std::shared_ptr<GlyphFont> GlyphFontFor(const wxFont& font)
{
    static std::map<wxString, std::shared_ptr<GlyphFont>> loaded;
    const wxString key = font.GetNativeFontInfoDesc();
    auto found = loaded.find(key);
    if (found == loaded.end())
        found = loaded.emplace(key, std::make_shared<GlyphFont>(font)).first;
    return found->second;
}

class GlyphRunPainter : public GlyphRun {
public:
    GlyphRunPainter(cairo_t* cr, const wxColour& colour, std::shared_ptr<GlyphFont> font,
                    double advanceOfM)
        : m_cr(cr), m_colour(colour), m_font(std::move(font))
    {
        // The glyphs are as large as the layout's advances make room for,
        // so a row of them is exactly as wide as it was measured.
        const double size = advanceOfM / m_font->AdvanceOfM();
        cairo_matrix_init_scale(&m_fontMatrix, size, size);
    }

    ~GlyphRunPainter() override { Flush(); }

    // Rows are gathered and shown together: one text operation per page
    // instead of one per row keeps the PDF's page analysis cheap.
    void AddRow(const std::vector<PlacedGlyph>& row) override
    {
        for (const PlacedGlyph& placed : row) {
            const wchar_t c = placed.text.empty() ? L' ' : static_cast<wchar_t>(placed.text[0]);
            cairo_glyph_t glyph;
            glyph.index = m_font->Glyph(c);
            glyph.x = placed.x;
            glyph.y = placed.y;
            m_glyphs.push_back(glyph);
            cairo_text_cluster_t cluster;
            cluster.num_bytes = AppendUtf8(m_utf8, c);
            cluster.num_glyphs = 1;
            m_clusters.push_back(cluster);
        }
    }

    void Flush() override
    {
        if (m_glyphs.empty())
            return;
        cairo_save(m_cr);
        cairo_set_source_rgba(m_cr, m_colour.Red() / 255.0, m_colour.Green() / 255.0,
                              m_colour.Blue() / 255.0, 1.0);
        cairo_set_font_face(m_cr, m_font->Face());
        cairo_set_font_matrix(m_cr, &m_fontMatrix);
        cairo_set_font_options(m_cr, m_font->Options());
        cairo_show_text_glyphs(m_cr, m_utf8.data(), int(m_utf8.size()), m_glyphs.data(),
                               int(m_glyphs.size()), m_clusters.data(), int(m_clusters.size()),
                               cairo_text_cluster_flags_t(0));
        cairo_restore(m_cr);
        m_glyphs.clear();
        m_clusters.clear();
        m_utf8.clear();
    }

private:
    cairo_t* m_cr;
    wxColour m_colour;
    std::shared_ptr<GlyphFont> m_font;
    cairo_matrix_t m_fontMatrix;
    std::vector<cairo_glyph_t> m_glyphs;
    std::vector<cairo_text_cluster_t> m_clusters;
    std::string m_utf8;
};

} // namespace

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
    std::shared_ptr<GlyphFont> glyphs = GlyphFontFor(font);
    if (!glyphs->IsOk())
        return nullptr;
    return std::make_unique<GlyphRunPainter>(cr, colour, std::move(glyphs), advanceOfM);
}

// TEMP stub until the glyph-run work lands.
std::set<char32_t> CharactersWithoutFace()
{
    return {};
}

void ForgetCharactersWithoutFace()
{
}
