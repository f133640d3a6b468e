// Text measured with Pango on cairo alone, at a resolution the caller
// names: no screen, no toolkit font scaling and no desktop setting (screen
// scale, font resolution) reaches it, so a font measures the same on every
// display and without one.
#pragma once

#include <wx/string.h>

class wxFont;

struct MeasuredText {
    int width = 0;    // whole pixels at the resolution asked for
    int height = 0;   // the line's height
    int descent = 0;  // from the baseline to the line's bottom
};

// The extent of `text` in `font` at `dotsPerInch`, as the toolkit's memory
// contexts measure it on a screen of that resolution at scale 1.
MeasuredText MeasureTextAt(const wxFont& font, const wxString& text, double dotsPerInch);
