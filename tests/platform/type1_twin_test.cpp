// The Type 1 twin of a page font: found for the CFF-flavoured OpenType
// faces that have one installed (same face, same style), never for other
// formats, and refused when its advances would not match the face's.
#include <string>

#include <gtest/gtest.h>
#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

#include "platform/type1_twin.h"
#include "platform/unique_handle.h"

namespace {

using PatternPtr = Owned<FcPattern, FcPatternDestroy>;
using FacePtr = Owned<cairo_font_face_t, cairo_font_face_destroy>;

// The pattern of the font fontconfig picks for `name` ("Courier:bold"),
// as the font machinery loads it.
PatternPtr Matched(const char* name)
{
    PatternPtr wanted(FcNameParse(reinterpret_cast<const FcChar8*>(name)));
    FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result;
    return PatternPtr(FcFontMatch(nullptr, wanted.get(), &result));
}

std::string StringOf(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch)
        return std::string();
    return reinterpret_cast<const char*>(value);
}

// A scaled font of the face `pattern` describes, 1024 pixels large.
ScaledFontPtr ScaledFontOf(FcPattern* pattern)
{
    FacePtr face(cairo_ft_font_face_create_for_pattern(pattern));
    cairo_matrix_t size;
    cairo_matrix_t identity;
    cairo_matrix_init_scale(&size, 1024, 1024);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    ScaledFontPtr scaled(cairo_scaled_font_create(face.get(), &size, &identity, options));
    cairo_font_options_destroy(options);
    return scaled;
}

struct TwinCase {
    const char* font;
    const char* postScriptName; // of the twin; empty when there is none
};

const TwinCase kTwins[] = {
    {"Courier", "NimbusMonoPS-Regular"},
    {"Courier:bold", "NimbusMonoPS-Bold"},
    {"Courier:italic", "NimbusMonoPS-Italic"},
    {"Courier:bold:italic", "NimbusMonoPS-BoldItalic"},
    {"Nimbus Mono PS", "NimbusMonoPS-Regular"},
    {"DejaVu Sans Mono", ""},
};

} // namespace

TEST(Type1Twin, FoundForCffFacesWithATwinOfTheSameStyle)
{
    for (const TwinCase& c : kTwins) {
        SCOPED_TRACE(c.font);
        const PatternPtr loaded = Matched(c.font);
        ASSERT_TRUE(loaded);
        const std::string file = Type1TwinFile(loaded.get());
        if (*c.postScriptName == '\0') {
            EXPECT_EQ(file, "");
            continue;
        }
        ASSERT_EQ(StringOf(loaded.get(), FC_FONTFORMAT), "CFF");
        ASSERT_NE(file, "");
        int count = 0;
        const PatternPtr twin(FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), 0,
                                              nullptr, &count));
        ASSERT_TRUE(twin) << file;
        EXPECT_EQ(StringOf(twin.get(), FC_FONTFORMAT), "Type 1") << file;
        EXPECT_EQ(StringOf(twin.get(), FC_POSTSCRIPT_NAME), c.postScriptName) << file;
    }
}

TEST(Type1Twin, DrawsWithTheTwinOnlyWhenItsAdvancesMatch)
{
    const PatternPtr courier = Matched("Courier");
    const PatternPtr dejaVu = Matched("DejaVu Sans Mono");
    const ScaledFontPtr courierFont = ScaledFontOf(courier.get());
    const ScaledFontPtr dejaVuFont = ScaledFontOf(dejaVu.get());

    const ScaledFontPtr twin = Type1TwinOf(courier.get(), courierFont.get());
    ASSERT_TRUE(twin);
    cairo_font_face_t* face = cairo_scaled_font_get_font_face(twin.get());
    ASSERT_EQ(cairo_font_face_get_type(face), CAIRO_FONT_TYPE_FT);
    // The twin is drawn from the Type 1 file at the same size.
    cairo_matrix_t matrix;
    cairo_scaled_font_get_font_matrix(twin.get(), &matrix);
    EXPECT_EQ(matrix.xx, 1024);
    FT_Face ftFace = cairo_ft_scaled_font_lock_face(twin.get());
    ASSERT_NE(ftFace, nullptr);
    EXPECT_STREQ(FT_Get_Postscript_Name(ftFace), "NimbusMonoPS-Regular");
    EXPECT_STREQ(FT_Get_Font_Format(ftFace), "Type 1");
    cairo_ft_scaled_font_unlock_face(twin.get());

    // A face with other advances than the twin's keeps its own glyphs.
    EXPECT_FALSE(Type1TwinOf(courier.get(), dejaVuFont.get()));
    EXPECT_FALSE(Type1TwinOf(dejaVu.get(), dejaVuFont.get()));
}
