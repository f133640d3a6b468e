// Puts text on a device context where the layout metric placed it: each
// character of a row at the sum of its predecessors' advances. Which painter
// draws depends on the context (a context backed by a glyph renderer gets a
// painter that places every glyph itself); the engine only asks for one.
#pragma once

#include <functional>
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

// Makes the painter for `dc`, which has the metric's font set, or null to
// let the engine use the plain one (wxDC::DrawText of the whole row).
using RowPainterFactory =
    std::function<std::unique_ptr<RowPainter>(wxDC& dc, const LayoutMetric& metric)>;

// Installs the program's factory (the platform layer's); an empty one
// leaves every context to the plain painter.
void SetRowPainterFactory(RowPainterFactory factory);

// The painter for `dc`: the installed factory's, or the plain one.
std::unique_ptr<RowPainter> MakeRowPainter(wxDC& dc, const LayoutMetric& metric);
