/*
 * Finds, for a glyph of one cairo FreeType font, the glyph of the same name in a second one, and
 * tells whether a cairo face is the same font as the first. Faces are compared by PostScript name
 * and glyph count, as separately loaded objects of one font have different addresses. Both answers
 * are kept in maps, so each face and each index is worked out once per object.
 */
#include "platform/twin_glyphs.h"

#include <cstring>
#include <string>

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/unique_handle.h"

namespace {

using ScaledPtr = Owned<cairo_scaled_font_t, cairo_scaled_font_destroy>;
using OptionsPtr = Owned<cairo_font_options_t, cairo_font_options_destroy>;

// What tells one face from another: its PostScript name and its number of
// glyphs.
struct FaceIdentity {
    std::string postScriptName;
    long glyphs = -1;

    // A count of -1 means the face could not be read; such an identity equals nothing, not even
    // another unread one.
    bool operator==(const FaceIdentity& other) const
    {
        return glyphs >= 0 && glyphs == other.glyphs && postScriptName == other.postScriptName;
    }
};

FaceIdentity IdentityOf(cairo_scaled_font_t* scaled)
{
    FaceIdentity identity;
    if (scaled == nullptr || cairo_scaled_font_get_type(scaled) != CAIRO_FONT_TYPE_FT)
        return identity;
    // The locked face may be used only until the unlock below, so the name is copied into a string
    // first.
    FT_Face face = cairo_ft_scaled_font_lock_face(scaled);
    if (face == nullptr)
        return identity;
    const char* name = FT_Get_Postscript_Name(face);
    identity.postScriptName = name != nullptr ? name : "";
    identity.glyphs = face->num_glyphs;
    cairo_ft_scaled_font_unlock_face(scaled);
    return identity;
}

} // namespace

// Takes its own reference to each font, which the destructor gives back, so the caller may drop
// its own.
TwinGlyphs::TwinGlyphs(cairo_scaled_font_t* original, cairo_scaled_font_t* twin)
    : m_original(cairo_scaled_font_reference(original)), m_twin(cairo_scaled_font_reference(twin))
{
}

TwinGlyphs::~TwinGlyphs()
{
    cairo_scaled_font_destroy(m_original);
    cairo_scaled_font_destroy(m_twin);
}

bool TwinGlyphs::IsOriginal(cairo_font_face_t* face)
{
    auto found = m_isOriginal.find(face);
    if (found != m_isOriginal.end())
        return found->second;
    cairo_matrix_t size;
    cairo_matrix_t identity;
    // Neither the name nor the glyph count depends on the size; 16 merely gives a valid scale.
    cairo_matrix_init_scale(&size, 16, 16);
    cairo_matrix_init_identity(&identity);
    OptionsPtr options(cairo_font_options_create());
    ScaledPtr scaled(cairo_scaled_font_create(face, &size, &identity, options.get()));
    const bool same = IdentityOf(scaled.get()) == IdentityOf(m_original);
    m_isOriginal.emplace(face, same);
    return same;
}

unsigned long TwinGlyphs::TwinGlyph(unsigned long index)
{
    auto found = m_twinGlyph.find(index);
    if (found != m_twinGlyph.end())
        return found->second;
    unsigned long twinIndex = 0;
    FT_Face original = cairo_ft_scaled_font_lock_face(m_original);
    FT_Face twin = cairo_ft_scaled_font_lock_face(m_twin);
    // The name lookup gives 0 for a name the twin lacks, the same value as when no lookup is made.
    // A glyph named .notdef stands for a missing character, so it is not matched.
    char name[128] = {};
    if (original != nullptr && twin != nullptr && FT_HAS_GLYPH_NAMES(original)
        && FT_Get_Glyph_Name(original, FT_UInt(index), name, sizeof name) == 0
        && std::strcmp(name, ".notdef") != 0)
        twinIndex = FT_Get_Name_Index(twin, name);
    if (twin != nullptr)
        cairo_ft_scaled_font_unlock_face(m_twin);
    if (original != nullptr)
        cairo_ft_scaled_font_unlock_face(m_original);
    // A 0 is stored too, so a glyph without a match is not looked up again.
    m_twinGlyph.emplace(index, twinIndex);
    return twinIndex;
}
