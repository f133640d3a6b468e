#include "print/glyph_row_painter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/dc.h>

#include "platform/glyph_run_painter.h"
#include "print/char_cells.h"
#include "print/layout_metric.h"
#include "print/row_painter.h"

namespace {

// Places each character of a row at the sum of its predecessors' advances
// on the row's baseline, and hands the glyphs to the run.
class GlyphRowPainter : public RowPainter {
public:
    GlyphRowPainter(std::unique_ptr<GlyphRun> run, const LayoutMetric& metric)
        : m_run(std::move(run)), m_metric(metric)
    {
    }

    void DrawRow(const wxString& shown, int x, int y) override
    {
        const double baseline = y + m_metric.Ascent();
        int64_t advance = 0;
        m_row.clear();
        for (size_t i = 0; i < shown.length(); ++i) {
            const wchar_t c = static_cast<wchar_t>(shown[i].GetValue());
            const double left = x + double(advance) / WIDTH_SUBUNITS;
            const int32_t width = m_metric.ShownAdvance(c);
            advance += width;
            if (c == CLUSTER_START)
                // A cluster whose first character takes no cell: it gets one.
                m_row.push_back(PlacedGlyph{std::u32string(), left, baseline,
                                            double(width) / WIDTH_SUBUNITS});
            else if (c == WIDE_FILLER && !m_row.empty())
                m_row.back().width += double(width) / WIDTH_SUBUNITS;
            else if (width == 0 && !m_row.empty())
                m_row.back().text.push_back(static_cast<char32_t>(c));
            else if (c != WIDE_FILLER)
                m_row.push_back(PlacedGlyph{std::u32string(1, static_cast<char32_t>(c)), left,
                                            baseline, double(width) / WIDTH_SUBUNITS});
        }
        m_run->AddRow(m_row);
    }

    void Flush() override { m_run->Flush(); }

private:
    std::unique_ptr<GlyphRun> m_run;
    const LayoutMetric& m_metric;
    std::vector<PlacedGlyph> m_row;
};

} // namespace

std::unique_ptr<RowPainter> MakeGlyphRowPainter(wxDC& dc, const LayoutMetric& metric)
{
    const wxColour text = dc.GetTextForeground().IsOk() ? dc.GetTextForeground() : *wxBLACK;
    // The glyphs are as large as the metric's advances make room for.
    const double advanceOfM = metric.Advance(L'M') / double(WIDTH_SUBUNITS);
    std::unique_ptr<GlyphRun> run = MakeGlyphRun(CairoOf(dc), metric.Font(), text, advanceOfM);
    if (!run)
        return nullptr;
    return std::make_unique<GlyphRowPainter>(std::move(run), metric);
}
