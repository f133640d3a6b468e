// Glyphs drawn on a cairo surface exactly where their caller placed them,
// from plain positions alone: no layout, no device context.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <cairo.h>
#include <wx/font.h>

#include "platform/glyph_run_painter.h"
#include "support/ink_surface.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 60;

// A white image surface of the tests' size.
class Surface : public InkSurface {
public:
    Surface() : InkSurface(kWidth, kHeight) {}
};

wxFont PageFont()
{
    return wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE).FaceName("Courier"));
}

// Each glyph's ink lies in its own cell, as wide as the advance given for
// "M", wherever the positions put the cells, in the order given.
TEST(GlyphRun, EachGlyphIsDrawnInTheCellItsPositionGives)
{
    const struct {
        std::vector<double> xs;
    } cases[] = {{{20}}, {{20, 150}}, {{300, 40, 170}}, {{10, 60, 110, 160}}};
    const double advance = 20;
    for (const auto& c : cases) {
        Surface surface;
        std::unique_ptr<GlyphRun> run =
            MakeGlyphRun(surface.Context(), PageFont(), *wxBLACK, advance);
        ASSERT_NE(run, nullptr);
        std::vector<PlacedGlyph> row;
        for (double x : c.xs)
            row.push_back(PlacedGlyph{U"M", x, 40, advance});
        run->AddRow(row);
        run->Flush();
        std::vector<double> sorted = c.xs;
        std::sort(sorted.begin(), sorted.end());
        const auto runs = surface.InkRuns();
        const std::string label = std::to_string(c.xs.size()) + " glyphs from " + std::to_string(c.xs[0]);
        ASSERT_EQ(runs.size(), sorted.size()) << label;
        for (size_t i = 0; i < sorted.size(); ++i) {
            EXPECT_NEAR(runs[i].first, sorted[i], 2.0) << label;
            EXPECT_NEAR(runs[i].second, sorted[i] + advance, 3.0) << label;
        }
    }
}

// Nothing shows until the run is flushed or goes; then the gathered rows
// show together.
TEST(GlyphRun, GatheredRowsShowOnFlushOrWhenTheRunGoes)
{
    Surface surface;
    {
        std::unique_ptr<GlyphRun> run = MakeGlyphRun(surface.Context(), PageFont(), *wxBLACK, 20);
        ASSERT_NE(run, nullptr);
        run->AddRow({PlacedGlyph{U"M", 20, 40, 20}});
        run->AddRow({PlacedGlyph{U"M", 200, 40, 20}});
        EXPECT_TRUE(surface.InkRuns().empty());
    }
    EXPECT_EQ(surface.InkRuns().size(), 2u);
}

TEST(GlyphRun, NoContextGivesNoRun)
{
    EXPECT_EQ(MakeGlyphRun(nullptr, PageFont(), *wxBLACK, 20), nullptr);
}

} // namespace
