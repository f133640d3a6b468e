// Rows drawn as runs of glyphs on every context that draws through cairo:
// each character of a row is one glyph placed where the layout metric put
// it, at any user scale, so that a row is exactly as wide as it was
// measured.
#pragma once

// Makes the print engine use glyph runs on every context that draws
// through cairo, and plain text drawing on the others.
void InstallGlyphRunPainter();
