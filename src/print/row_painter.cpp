#include "print/row_painter.h"

#include <wx/dc.h>

#include "print/char_cells.h"
#include "print/glyph_row_painter.h"

namespace {

// Contexts that only know whole strings: each row goes as one text, which
// such a context (the recording test context among them) measures as the
// metric did.
class TextRowPainter : public RowPainter {
public:
    explicit TextRowPainter(wxDC& dc) : m_dc(dc) {}
    void DrawRow(const wxString& shown, int x, int y) override
    {
        // The marks of the grid are not text.
        wxString text;
        text.reserve(shown.length());
        for (wxString::const_iterator it = shown.begin(); it != shown.end(); ++it) {
            const wchar_t c = static_cast<wchar_t>((*it).GetValue());
            if (c != WIDE_FILLER && c != CLUSTER_START)
                text.append(1, c);
        }
        m_dc.DrawText(text, x, y);
    }

private:
    wxDC& m_dc;
};

} // namespace

std::unique_ptr<RowPainter> MakeRowPainter(wxDC& dc, const LayoutMetric& metric)
{
    if (std::unique_ptr<RowPainter> painter = MakeGlyphRowPainter(dc, metric))
        return painter;
    return std::make_unique<TextRowPainter>(dc);
}
