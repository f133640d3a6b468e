// Glyphs drawn on a cairo surface exactly where their caller placed them,
// from plain positions alone: no layout, no device context.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <cairo.h>
#include <wx/font.h>

#include "platform/glyph_run_painter.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 60;

// A white image surface and its context, freed with the object.
class Surface {
public:
    Surface()
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight)),
          m_cr(cairo_create(m_surface))
    {
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
    }
    ~Surface()
    {
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    cairo_t* Context() const { return m_cr; }

    // Whether column `x` holds any ink.
    bool InkAt(int x)
    {
        cairo_surface_flush(m_surface);
        const unsigned char* data = cairo_image_surface_get_data(m_surface);
        const int stride = cairo_image_surface_get_stride(m_surface);
        for (int y = 0; y < kHeight; ++y) {
            const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x);
            if (((pixel >> 16) & 0xFF) < 224)
                return true;
        }
        return false;
    }

    // The columns with ink, as runs "from-to".
    std::vector<std::pair<int, int>> InkRuns()
    {
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < kWidth; ++x) {
            if (!InkAt(x))
                continue;
            if (!runs.empty() && runs.back().second == x - 1)
                runs.back().second = x;
            else
                runs.push_back({x, x});
        }
        return runs;
    }

private:
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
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
            row.push_back(PlacedGlyph{L'M', x, 40});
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
        run->AddRow({PlacedGlyph{L'M', 20, 40}});
        run->AddRow({PlacedGlyph{L'M', 200, 40}});
        EXPECT_TRUE(surface.InkRuns().empty());
    }
    EXPECT_EQ(surface.InkRuns().size(), 2u);
}

TEST(GlyphRun, NoContextGivesNoRun)
{
    EXPECT_EQ(MakeGlyphRun(nullptr, PageFont(), *wxBLACK, 20), nullptr);
}

} // namespace
