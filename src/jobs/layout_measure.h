// The measure every pagination and every drawn page share: the page font
// measured with Pango at the layout's resolution, whatever the display's
// scale and font resolution, and the same without a display.
#pragma once

// Makes the print engine measure its page fonts so. Call it once at start,
// before the first page is laid out.
void InstallLayoutMeasure();
