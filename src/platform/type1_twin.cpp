#include "platform/type1_twin.h"

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

using PatternPtr = Owned<FcPattern, FcPatternDestroy>;
using ObjectSetPtr = Owned<FcObjectSet, FcObjectSetDestroy>;
using FontSetPtr = Owned<FcFontSet, FcFontSetDestroy>;
using FacePtr = Owned<cairo_font_face_t, cairo_font_face_destroy>;
using OptionsPtr = Owned<cairo_font_options_t, cairo_font_options_destroy>;
using GlyphsPtr = Owned<cairo_glyph_t, cairo_glyph_free>;

// fontconfig's names of the two formats.
constexpr const char* kCffFormat = "CFF";
constexpr const char* kType1Format = "Type 1";

// What makes a Type 1 file the same face as the OpenType one.
constexpr const char* kSameFace[] = {FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT};

// Advances closer than this (in pixels of a font as large as the painter's
// probe) are the same advance.
constexpr double kAdvanceTolerance = 1e-3;

bool HasFormat(FcPattern* pattern, const char* format)
{
    FcChar8* value = nullptr;
    return FcPatternGetString(pattern, FC_FONTFORMAT, 0, &value) == FcResultMatch
           && std::strcmp(reinterpret_cast<const char*>(value), format) == 0;
}

// A pattern that lists the Type 1 files of the face `loaded` describes:
// the first value of each property that makes the face, as fontconfig
// lists a file under its first family and style too.
PatternPtr Type1Query(FcPattern* loaded)
{
    PatternPtr query(FcPatternCreate());
    for (const char* object : kSameFace) {
        FcValue value;
        if (FcPatternGet(loaded, object, 0, &value) == FcResultMatch)
            FcPatternAdd(query.get(), object, value, FcTrue);
    }
    FcPatternAddString(query.get(), FC_FONTFORMAT,
                       reinterpret_cast<const FcChar8*>(kType1Format));
    return query;
}

bool Covers(FcPattern* candidate, FcPattern* loaded)
{
    FcCharSet* needed = nullptr;
    FcCharSet* has = nullptr;
    if (FcPatternGetCharSet(loaded, FC_CHARSET, 0, &needed) != FcResultMatch)
        return true;
    return FcPatternGetCharSet(candidate, FC_CHARSET, 0, &has) == FcResultMatch
           && FcCharSetIsSubset(needed, has);
}

// Printable Latin-1, in UTF-8, ending with a character that also comes
// earlier: the advance of every character but the last shows in the
// position of the one after it.
std::string PrintableText()
{
    std::string text;
    for (unsigned c = 0x20; c <= 0xFF; ++c) {
        if (c >= 0x7F && c < 0xA0)
            continue;
        if (c < 0x80) {
            text.push_back(char(c));
        } else {
            text.push_back(char(0xC0 | (c >> 6)));
            text.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    text.push_back('M');
    return text;
}

// Whether `a` and `b` place the glyphs of `text` at the same positions.
bool SameAdvances(cairo_scaled_font_t* a, cairo_scaled_font_t* b, const std::string& text)
{
    cairo_glyph_t* rawA = nullptr;
    cairo_glyph_t* rawB = nullptr;
    int countA = 0;
    int countB = 0;
    const cairo_status_t statusA = cairo_scaled_font_text_to_glyphs(
        a, 0, 0, text.data(), int(text.size()), &rawA, &countA, nullptr, nullptr, nullptr);
    GlyphsPtr glyphsA(rawA);
    const cairo_status_t statusB = cairo_scaled_font_text_to_glyphs(
        b, 0, 0, text.data(), int(text.size()), &rawB, &countB, nullptr, nullptr, nullptr);
    GlyphsPtr glyphsB(rawB);
    if (statusA != CAIRO_STATUS_SUCCESS || statusB != CAIRO_STATUS_SUCCESS || countA != countB)
        return false;
    for (int i = 0; i < countA; ++i) {
        if (std::fabs(rawA[i].x - rawB[i].x) > kAdvanceTolerance
            || std::fabs(rawA[i].y - rawB[i].y) > kAdvanceTolerance)
            return false;
    }
    return true;
}

// A FreeType face with the library it was made in: a cairo face made from
// it owns one, and releases it when cairo lets the face go.
class OwnedFtFace {
public:
    explicit OwnedFtFace(const std::string& file)
    {
        if (FT_Init_FreeType(&m_library) != 0) {
            m_library = nullptr;
            return;
        }
        if (FT_New_Face(m_library, file.c_str(), 0, &m_face) != 0)
            m_face = nullptr;
    }
    ~OwnedFtFace()
    {
        if (m_face != nullptr)
            FT_Done_Face(m_face);
        if (m_library != nullptr)
            FT_Done_FreeType(m_library);
    }
    OwnedFtFace(const OwnedFtFace&) = delete;
    OwnedFtFace& operator=(const OwnedFtFace&) = delete;

    FT_Face Face() const { return m_face; }

    static void Release(void* owned) { delete static_cast<OwnedFtFace*>(owned); }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

const cairo_user_data_key_t kOwnedFaceKey = {};

// Whether the face `loaded` describes is drawn with synthetic emboldening
// or slanting, which the twin, drawn from its file as it is, would lose.
bool IsSynthesized(FcPattern* loaded)
{
    FcBool embolden = FcFalse;
    FcMatrix* matrix = nullptr;
    return (FcPatternGetBool(loaded, FC_EMBOLDEN, 0, &embolden) == FcResultMatch && embolden)
           || FcPatternGetMatrix(loaded, FC_MATRIX, 0, &matrix) == FcResultMatch;
}

// The ascent and descent (in thousandths of the em) of each twin made so
// far, by its PostScript name: what the PDF's description of the embedded
// font must say, as the embedded Type 1 file only has its bounding box.
std::map<std::string, Type1Extents>& ExtentsByName()
{
    static std::map<std::string, Type1Extents> extents;
    return extents;
}

void RememberExtents(FT_Face twin)
{
    const char* name = FT_Get_Postscript_Name(twin);
    if (name == nullptr || twin->units_per_EM == 0)
        return;
    const double perMille = 1000.0 / twin->units_per_EM;
    ExtentsByName()[name] = {int(std::lround(twin->ascender * perMille)),
                             int(std::lround(twin->descender * perMille))};
}

// Gives `twin` the vertical metrics of `drawn`'s face. A Type 1 file has
// no ascent and descent of its own (FreeType takes its bounding box's), so
// the twin's font extents would be a third taller than those of the face
// the page was measured with.
bool TakeVerticalMetrics(FT_Face twin, cairo_scaled_font_t* drawn)
{
    if (cairo_scaled_font_get_type(drawn) != CAIRO_FONT_TYPE_FT)
        return false;
    FT_Face original = cairo_ft_scaled_font_lock_face(drawn);
    if (original == nullptr)
        return false;
    const bool scalable = original->units_per_EM > 0 && twin->units_per_EM > 0;
    if (scalable) {
        const double scale = double(twin->units_per_EM) / original->units_per_EM;
        twin->ascender = FT_Short(std::lround(original->ascender * scale));
        twin->descender = FT_Short(std::lround(original->descender * scale));
        twin->height = FT_Short(std::lround(original->height * scale));
    }
    cairo_ft_scaled_font_unlock_face(drawn);
    if (scalable)
        RememberExtents(twin);
    return scalable;
}

// A cairo face of the Type 1 file `file`, with the vertical metrics of
// `drawn`'s face.
FacePtr FaceFromFile(const std::string& file, cairo_scaled_font_t* drawn)
{
    auto owned = std::make_unique<OwnedFtFace>(file);
    if (owned->Face() == nullptr || !TakeVerticalMetrics(owned->Face(), drawn))
        return nullptr;
    FacePtr face(cairo_ft_font_face_create_for_ft_face(owned->Face(), FT_LOAD_DEFAULT));
    if (cairo_font_face_status(face.get()) != CAIRO_STATUS_SUCCESS
        || cairo_font_face_set_user_data(face.get(), &kOwnedFaceKey, owned.get(),
                                         OwnedFtFace::Release)
               != CAIRO_STATUS_SUCCESS)
        return nullptr;
    owned.release();
    return face;
}

} // namespace

std::string Type1TwinFile(FcPattern* loaded)
{
    if (loaded == nullptr || !HasFormat(loaded, kCffFormat))
        return std::string();
    PatternPtr query = Type1Query(loaded);
    ObjectSetPtr wanted(FcObjectSetBuild(FC_FILE, FC_INDEX, FC_CHARSET, nullptr));
    FontSetPtr found(FcFontList(nullptr, query.get(), wanted.get()));
    if (!found)
        return std::string();
    // One face may be installed twice (a .t1 and a .pfb): the first by name
    // keeps the choice the same from run to run.
    std::set<std::string> files;
    for (int i = 0; i < found->nfont; ++i) {
        FcPattern* candidate = found->fonts[i];
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(candidate, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        FcPatternGetInteger(candidate, FC_INDEX, 0, &index);
        if (index == 0 && Covers(candidate, loaded))
            files.insert(reinterpret_cast<const char*>(file));
    }
    return files.empty() ? std::string() : *files.begin();
}

ScaledFontPtr Type1TwinOf(FcPattern* loaded, cairo_scaled_font_t* drawn)
{
    if (drawn == nullptr || loaded == nullptr || IsSynthesized(loaded))
        return nullptr;
    const std::string file = Type1TwinFile(loaded);
    if (file.empty())
        return nullptr;
    FacePtr face = FaceFromFile(file, drawn);
    if (!face)
        return nullptr;
    cairo_matrix_t fontMatrix;
    cairo_matrix_t ctm;
    cairo_scaled_font_get_font_matrix(drawn, &fontMatrix);
    cairo_scaled_font_get_ctm(drawn, &ctm);
    OptionsPtr options(cairo_font_options_create());
    cairo_scaled_font_get_font_options(drawn, options.get());
    ScaledFontPtr twin(cairo_scaled_font_create(face.get(), &fontMatrix, &ctm, options.get()));
    if (cairo_scaled_font_status(twin.get()) != CAIRO_STATUS_SUCCESS
        || !SameAdvances(drawn, twin.get(), PrintableText()))
        return nullptr;
    return twin;
}

bool Type1TwinExtents(const std::string& postScriptName, Type1Extents& extents)
{
    const auto found = ExtentsByName().find(postScriptName);
    if (found == ExtentsByName().end())
        return false;
    extents = found->second;
    return true;
}
