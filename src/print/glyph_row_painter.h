// Rows drawn as runs of glyphs on every context that draws through cairo:
// each character of a row is one glyph placed where the layout metric put
// it, at any user scale, so that a row is exactly as wide as it was
// measured.
#pragma once

#include <memory>

class LayoutMetric;
class RowPainter;
class wxDC;

// A painter of glyph runs for `dc`; null when `dc` does not draw through
// cairo.
std::unique_ptr<RowPainter> MakeGlyphRowPainter(wxDC& dc, const LayoutMetric& metric);
