// Clusters of any text drawn in their cells on real cairo surfaces: what
// the page font has from the page font, anything else from a face
// fontconfig finds, centred in the cells and made smaller when it is wider
// than they are, and what no face has as a box, with its characters
// recorded. On a PDF surface every cluster reads back as its text, at its
// cells.
#include <cmath>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <cairo-pdf.h>
#include <cairo.h>
#include <glib.h>
#include <wx/font.h>

#include "platform/cluster_shaper.h"
#include "platform/glyph_run_painter.h"
#include "private_cups.h"
#include "support/command_output.h"
#include "support/ink_surface.h"
#include "support/pdf_words.h"

namespace {

using private_cups::TempDir;

// The program's default page font (fontconfig draws it with Nimbus Mono
// PS, a CFF-flavoured OpenType face) and the fixed-pitch face most
// desktops have.
const char* const kFaces[] = {"Courier", "DejaVu Sans Mono"};

wxFont PageFont(const char* face)
{
    return wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE).FaceName(face));
}

struct ClusterCase {
    const char* label;
    std::u32string text;
    int cells;
    bool drawn;  // false: no installed face has it
};

const ClusterCase kClusters[] = {
    {"ASCII", U"M", 1, true},
    {"Latin-1", U"\u00e9", 1, true},
    {"Greek", U"\u03bb", 1, true},
    {"Cyrillic", U"\u0436", 1, true},
    {"page-font glyph given two cells", U"M", 2, true},
    {"CJK ideograph", U"\u4e2d", 2, true},
    {"Hangul syllable", U"\uac00", 2, true},
    {"emoji", U"\U0001F600", 2, true},
    {"symbol with the emoji presentation selector", U"\u2764\uFE0F", 2, true},
    {"e and a combining acute", U"e\u0301", 1, true},
    {"q and a combining acute", U"q\u0301", 1, true},
    {"CJK ideograph given one cell", U"\u6f22", 1, true},
    {"private use, plane 16", U"\U0010FFFD", 1, false},
    {"unassigned, plane 3", U"\U0003FFFD", 2, false},
    {"joined by ZWJ, no face", U"\U0003FFFD\u200D\U0010FFFD", 2, false},
};

std::string Utf8(const std::u32string& text)
{
    gchar* utf8 = g_ucs4_to_utf8(reinterpret_cast<const gunichar*>(text.data()), glong(text.size()),
                                 nullptr, nullptr, nullptr);
    const std::string out = utf8 != nullptr ? utf8 : "";
    g_free(utf8);
    return out;
}

// The characters of `text` that draw something.
std::set<char32_t> Visible(const std::u32string& text)
{
    std::set<char32_t> visible;
    for (const char32_t c : text) {
        if (!IsDefaultIgnorable(c))
            visible.insert(c);
    }
    return visible;
}

// Draws `row` with a run of `face` whose cells are `cell` wide.
void DrawRow(cairo_t* cr, const char* face, double cell, const std::vector<PlacedGlyph>& row)
{
    std::unique_ptr<GlyphRun> run = MakeGlyphRun(cr, PageFont(face), *wxBLACK, cell);
    ASSERT_NE(run, nullptr) << face;
    run->AddRow(row);
}

// pdffonts' table, one line per font.
std::vector<std::string> FontLines(const wxString& pdf)
{
    const std::string table =
        CommandOutput("pdffonts " + private_cups::Quote(pdf) + " | tail -n +3");
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = table.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(table.substr(start, end - start));
    return lines;
}

bool AnyFont(const std::vector<std::string>& fonts, const std::regex& pattern)
{
    for (const std::string& font : fonts) {
        if (std::regex_search(font, pattern))
            return true;
    }
    return false;
}

// Cells of this many pixels on an image, so that a glyph is large enough
// to tell where its ink lies.
constexpr double kImageCell = 24;
constexpr double kImageX = 40;
constexpr double kImageBaseline = 60;

// Each cluster alone on an image: its ink lies within its cells, centred
// in them; a cluster no face has is a box that fills its cells, and its
// characters (never a joiner) are recorded.
TEST(GlyphRunClusters, EachClusterInksItsCellsOnAnImage)
{
    for (const char* face : kFaces) {
        for (const ClusterCase& c : kClusters) {
            SCOPED_TRACE(std::string(face) + ", " + c.label);
            ForgetCharactersWithoutFace();
            const double width = c.cells * kImageCell;
            InkSurface surface(int(kImageX + width + 40), 100);
            DrawRow(surface.Context(), face, kImageCell,
                    {PlacedGlyph{c.text, kImageX, kImageBaseline, width}});
            const InkBox ink = surface.Ink();
            ASSERT_FALSE(ink.Empty());
            EXPECT_GE(ink.left, kImageX - 1);
            EXPECT_LE(ink.right + 1, kImageX + width + 1);
            EXPECT_NEAR(ink.CentreX(), kImageX + width / 2, std::max(2.0, width / 10));
            if (c.drawn) {
                EXPECT_TRUE(CharactersWithoutFace().empty());
                continue;
            }
            EXPECT_GE(ink.Width(), 0.75 * width);
            EXPECT_GE(ink.Height(), 1.2 * kImageCell);
            EXPECT_EQ(CharactersWithoutFace(), Visible(c.text));
        }
    }
    ForgetCharactersWithoutFace();
}

// All clusters in one row of a PDF, a blank cell apart: each reads back
// as its text, its box within its cells; every face is embedded with its
// map back to text, the fallback faces among them.
TEST(GlyphRunClusters, EachClusterReadsBackFromAPdfAtItsCells)
{
    constexpr double kCell = 10;
    for (const char* face : kFaces) {
        SCOPED_TRACE(face);
        TempDir dir;
        const wxString pdf = dir.File("clusters.pdf");
        std::vector<PlacedGlyph> row;
        double x = 20;
        for (const ClusterCase& c : kClusters) {
            row.push_back(PlacedGlyph{c.text, x, 60, c.cells * kCell});
            x += (c.cells + 1) * kCell;
        }
        cairo_surface_t* surface = cairo_pdf_surface_create(pdf.utf8_str(), x + 20, 100);
        cairo_t* cr = cairo_create(surface);
        DrawRow(cr, face, kCell, row);
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(surface);

        const std::vector<Word> words = AllWordsOf(pdf);
        ASSERT_EQ(words.size(), std::size(kClusters));
        for (std::size_t i = 0; i < words.size(); ++i) {
            SCOPED_TRACE(kClusters[i].label);
            EXPECT_EQ(words[i].text, Utf8(kClusters[i].text));
            EXPECT_GE(words[i].xMin, row[i].x - 0.1);
            EXPECT_LE(words[i].xMax, row[i].x + row[i].width + 0.1);
            EXPECT_GT(words[i].xMax - words[i].xMin, 0.3 * row[i].width);
        }

        const std::vector<std::string> fonts = FontLines(pdf);
        for (const std::string& font : fonts) {
            EXPECT_TRUE(std::regex_search(font, std::regex(" yes +(yes|no) +yes +[0-9]+ +0$")))
                << "not embedded or without its text: " << font;
        }
        EXPECT_TRUE(AnyFont(fonts, std::regex("CJK"))) << "no CJK face";
        EXPECT_TRUE(AnyFont(fonts, std::regex("^[A-Z]+\\+DejaVuSans "))) << "no emoji face";
        EXPECT_TRUE(AnyFont(fonts, std::regex("Type 3"))) << "no box";
    }
    ForgetCharactersWithoutFace();
}

// A mark the page font cannot place (Nimbus Mono PS has no combining
// acute) comes with its base from a face that has both, placed by that
// face: above the base, over its ink, not beside it.
TEST(GlyphRunClusters, ACombiningMarkSitsOnItsBase)
{
    for (const char* face : kFaces) {
        SCOPED_TRACE(face);
        InkSurface surface(160, 100);
        DrawRow(surface.Context(), face, kImageCell,
                {PlacedGlyph{U"q\u0301", kImageX, kImageBaseline, kImageCell}});
        // The mark is the ink above the first blank row under the top.
        const InkBox all = surface.Ink();
        ASSERT_FALSE(all.Empty());
        int gap = all.top;
        while (gap <= all.bottom) {
            bool blank = true;
            for (int x = all.left; x <= all.right && blank; ++x)
                blank = !surface.InkAt(x, gap);
            if (blank)
                break;
            ++gap;
        }
        ASSERT_LT(gap, all.bottom) << "no mark apart from its base";
        InkBox mark;
        InkBox base;
        for (int y = all.top; y <= all.bottom; ++y) {
            for (int x = all.left; x <= all.right; ++x) {
                if (!surface.InkAt(x, y))
                    continue;
                InkBox& part = y < gap ? mark : base;
                if (part.Empty()) {
                    part = {x, x, y, y};
                    continue;
                }
                part.left = std::min(part.left, x);
                part.right = std::max(part.right, x);
                part.bottom = y;
            }
        }
        ASSERT_FALSE(mark.Empty());
        ASSERT_FALSE(base.Empty());
        EXPECT_GE(mark.CentreX(), base.left);
        EXPECT_LE(mark.CentreX(), base.right + 1);
        EXPECT_LT(mark.Height(), base.Height());
    }
}

// Joiners, selectors, zero-width spaces, bidi marks, the soft hyphen and
// the byte-order mark draw nothing and are never missing: a cluster inks
// what its other characters ink, and one of them alone inks nothing, even
// where the page font has a visible glyph for it.
TEST(GlyphRunClusters, IgnorableCharactersDrawNothingAndAreNeverMissing)
{
    const struct {
        std::u32string text;
        std::u32string visible;
    } cases[] = {
        {U"a\u200D", U"a"},           {U"\u4e2d\uFE0E", U"\u4e2d"}, {U"x\u200B", U"x"},
        {U"b\u200E", U"b"},           {U"\u00e9\uFEFF", U"\u00e9"}, {U"\u200B", U""},
        {U"\uFEFF", U""},             {U"\u2066", U""},            {U"\u00AD", U""},
        {U"\u200E", U""},
    };
    for (const char* face : kFaces) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(face) + ", " + Utf8(c.text));
            ForgetCharactersWithoutFace();
            InkSurface withIgnorable(200, 100);
            InkSurface without(200, 100);
            const double width = 2 * kImageCell;
            DrawRow(withIgnorable.Context(), face, kImageCell,
                    {PlacedGlyph{c.text, kImageX, kImageBaseline, width}});
            if (!c.visible.empty())
                DrawRow(without.Context(), face, kImageCell,
                        {PlacedGlyph{c.visible, kImageX, kImageBaseline, width}});
            const InkBox drawn = withIgnorable.Ink();
            const InkBox expected = without.Ink();
            EXPECT_EQ(drawn.Empty(), expected.Empty());
            EXPECT_NEAR(drawn.left, expected.left, 1);
            EXPECT_NEAR(drawn.right, expected.right, 1);
            EXPECT_NEAR(drawn.top, expected.top, 1);
            EXPECT_NEAR(drawn.bottom, expected.bottom, 1);
            EXPECT_TRUE(CharactersWithoutFace().empty());
        }
    }
}

// The characters without a face are recorded each time they are drawn,
// also when their cluster's shape was kept from before, and forgotten on
// request.
TEST(GlyphRunClusters, CharactersWithoutFaceAreRecordedUntilForgotten)
{
    const std::vector<PlacedGlyph> missing = {
        PlacedGlyph{U"\U0010FFFD", 20, 40, 10},
        PlacedGlyph{U"x", 30, 40, 10},
        PlacedGlyph{U"\U0003FFFD\u200D\U000E0041", 40, 40, 20},
    };
    const std::set<char32_t> expected = {0x10FFFD, 0x3FFFD};
    InkSurface surface(100, 60);
    ForgetCharactersWithoutFace();
    DrawRow(surface.Context(), "Courier", 10, missing);
    EXPECT_EQ(CharactersWithoutFace(), expected);
    ForgetCharactersWithoutFace();
    EXPECT_TRUE(CharactersWithoutFace().empty());
    DrawRow(surface.Context(), "Courier", 10, {PlacedGlyph{U"x", 30, 40, 10}});
    EXPECT_TRUE(CharactersWithoutFace().empty());
    DrawRow(surface.Context(), "Courier", 10, missing);
    EXPECT_EQ(CharactersWithoutFace(), expected);
    ForgetCharactersWithoutFace();
}

TEST(GlyphRunClusters, DefaultIgnorableCodePoints)
{
    const struct {
        char32_t c;
        bool ignorable;
    } cases[] = {
        {'a', false},     {0x00AD, true},   {0x0301, false},  {0x034F, true},
        {0x200A, false},  {0x200B, true},   {0x200D, true},   {0x200F, true},
        {0x2010, false},  {0x202A, true},   {0x202E, true},   {0x202F, false},
        {0x2060, true},   {0x2065, true},   {0x206F, true},   {0x2070, false},
        {0xFE00, true},   {0xFE0F, true},   {0xFE10, false},  {0xFEFF, true},
        {0xFFFD, false},  {0x1F3FB, false}, {0xE0001, true},  {0xE0100, true},
        {0xE0FFF, true},  {0xE1000, false}, {0x10FFFD, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsDefaultIgnorable(c.c), c.ignorable) << std::hex << unsigned(c.c);
}

} // namespace
