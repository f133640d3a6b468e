// Rows drawn as runs of glyphs straight on cairo: for contexts that draw
// through cairo (the PDF printer context, the preview's memory contexts),
// every character of a row is one glyph placed where the layout metric put
// it, at any user scale, in one call per row. The glyph of each byte is
// looked up once per font, and the text goes into the PDF with the glyphs,
// so that it can be extracted as the source wrote it.
#pragma once

// Makes the print engine use glyph runs on every context that draws
// through cairo, and plain text drawing on the others.
void InstallGlyphRunPainter();
