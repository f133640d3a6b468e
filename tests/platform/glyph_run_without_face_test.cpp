// A system without a CJK face: fontconfig is told to offer none (which it
// reads once per process, so the test runs again in a child process of
// its own), and CJK clusters are drawn as boxes in their cells, still
// read back as their text, and recorded as characters without a face.
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <wx/font.h>

#include "platform/glyph_run_painter.h"
#include "platform/unique_handle.h"
#include "private_cups.h"
#include "support/command_output.h"
#include "support/ink_surface.h"
#include "support/pdf_words.h"
#include "support/program_run.h"

namespace {

using private_cups::TempDir;

// Set in the child process, which runs where fontconfig offers no CJK face.
constexpr char kChildVariable[] = "VELLOR_TEST_WITHOUT_CJK_FACE";

// The system's configuration, without the CJK files of fonts-noto-cjk.
constexpr char kWithoutCjk[] =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
    "<fontconfig>\n"
    "  <include ignore_missing=\"no\">/etc/fonts/fonts.conf</include>\n"
    "  <selectfont><rejectfont><glob>*Noto*CJK*</glob></rejectfont></selectfont>\n"
    "</fontconfig>\n";

using PatternPtr = Owned<FcPattern, FcPatternDestroy>;
using ObjectSetPtr = Owned<FcObjectSet, FcObjectSetDestroy>;
using FontSetPtr = Owned<FcFontSet, FcFontSetDestroy>;
using CharSetPtr = Owned<FcCharSet, FcCharSetDestroy>;

// How many faces fontconfig offers that have `c`.
int FacesWith(char32_t c)
{
    CharSetPtr chars(FcCharSetCreate());
    FcCharSetAddChar(chars.get(), c);
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, chars.get());
    ObjectSetPtr objects(FcObjectSetBuild(FC_FILE, nullptr));
    FontSetPtr found(FcFontList(nullptr, pattern.get(), objects.get()));
    return found ? found->nfont : 0;
}

std::string Self()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, std::size_t(length)) : std::string();
}

const std::u32string kCjk[] = {U"\u4e2d", U"\u6587", U"\uac00"};

// What the child checks: each CJK cluster a box in its two cells on an
// image and in a PDF, where it reads back as its character in its cells,
// with no CJK face embedded; the Latin cluster beside them drawn as ever.
void CheckWithoutCjkFace()
{
    for (const std::u32string& c : kCjk)
        ASSERT_EQ(FacesWith(c[0]), 0) << "fontconfig still offers a face for U+" << std::hex
                                      << unsigned(c[0]);
    const wxFont font(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE).FaceName("Courier"));
    constexpr double kCell = 10;
    // A Latin letter before each CJK cluster, a blank cell apart, keeps
    // pdftotext from taking the boxes for one word.
    std::vector<PlacedGlyph> row;
    double x = 20;
    for (const std::u32string& c : kCjk) {
        row.push_back(PlacedGlyph{U"A", x, 50, kCell});
        row.push_back(PlacedGlyph{c, x + 2 * kCell, 50, 2 * kCell});
        x += 5 * kCell;
    }

    ForgetCharactersWithoutFace();
    {
        InkSurface surface(int(x) + 20, 80);
        std::unique_ptr<GlyphRun> run = MakeGlyphRun(surface.Context(), font, *wxBLACK, kCell);
        ASSERT_NE(run, nullptr);
        run->AddRow(row);
        run->Flush();
        for (std::size_t i = 1; i < row.size(); i += 2) {
            const InkBox ink = surface.Ink(int(row[i].x), int(row[i].x + row[i].width));
            EXPECT_GE(ink.Width(), 0.75 * row[i].width) << i;
            EXPECT_GE(ink.Height(), 1.2 * kCell) << i;
        }
    }
    EXPECT_EQ(CharactersWithoutFace(), (std::set<char32_t>{0x4e2d, 0x6587, 0xac00}));

    TempDir dir;
    const wxString pdf = dir.File("without-cjk.pdf");
    cairo_surface_t* surface = cairo_pdf_surface_create(pdf.utf8_str(), x + 20, 100);
    cairo_t* cr = cairo_create(surface);
    {
        std::unique_ptr<GlyphRun> run = MakeGlyphRun(cr, font, *wxBLACK, kCell);
        ASSERT_NE(run, nullptr);
        run->AddRow(row);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    const std::vector<Word> words = AllWordsOf(pdf);
    ASSERT_EQ(words.size(), row.size());
    const char* const texts[] = {"\xE4\xB8\xAD", "\xE6\x96\x87", "\xEA\xB0\x80"};
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i % 2 == 0) {
            EXPECT_EQ(words[i].text, "A");
            continue;
        }
        EXPECT_EQ(words[i].text, texts[i / 2]);
        EXPECT_NEAR(words[i].xMin, row[i].x, 0.01);
        EXPECT_NEAR(words[i].xMax, row[i].x + row[i].width, 0.01);
    }
    const std::string fonts = CommandOutput("pdffonts " + private_cups::Quote(pdf));
    EXPECT_EQ(fonts.find("CJK"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("NimbusMonoPS"), std::string::npos) << fonts;
}

} // namespace

TEST(GlyphRunWithoutCjkFace, CjkClustersAreBoxesAndTheirCharactersAreRecorded)
{
    if (std::getenv(kChildVariable) != nullptr) {
        CheckWithoutCjkFace();
        return;
    }
    TempDir dir;
    const wxString config = dir.File("fonts.conf");
    std::ofstream(config.utf8_str().data()) << kWithoutCjk;
    RunOptions options;
    options.environment = {"FONTCONFIG_FILE=" + std::string(config.utf8_str()),
                           std::string(kChildVariable) + "=1"};
    const ProgramRun run =
        RunProgram(Self(), {"--gtest_filter=GlyphRunWithoutCjkFace.*"}, options);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("[  PASSED  ] 1 test."), std::string::npos) << run.out << run.err;
}
