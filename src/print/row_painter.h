// Puts text on a device context where the layout metric placed it: each
// character of a row at the sum of its predecessors' advances. Which painter
// draws depends on the context (a context backed by a glyph renderer gets a
// painter that places every glyph itself); the engine only asks for one.
#pragma once

#include <memory>

#include <wx/string.h>

class LayoutMetric;
class wxDC;

class RowPainter {
public:
    virtual ~RowPainter() = default;
    // Draws `shown` (characters as they are to be seen) with the left edge
    // of its first character at `x` and the top of the row at `y`, both in
    // logical units of the context.
    virtual void DrawRow(const wxString& shown, int x, int y) = 0;
    // Puts what was drawn on the context, for painters that gather rows
    // (a page's text then goes out in one operation). Also done when the
    // painter goes.
    virtual void Flush() {}
};

// The painter for `dc`, which has the metric's font set: glyph runs on a
// context that draws through cairo, else the plain painter (wxDC::DrawText
// of the whole row).
std::unique_ptr<RowPainter> MakeRowPainter(wxDC& dc, const LayoutMetric& metric);
