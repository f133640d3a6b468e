// What a print job tells its printout about the context it prints on: the
// resolutions, the sheet in pixels and millimetres, and the paper's
// rectangle around the printable area.
#pragma once

#include <wx/gdicmn.h>

class wxDC;
class wxPrintout;

// Gives `printout` the context `dc` and its sheet, for pages laid out at
// the layout's own resolution (never the screen's). False when the context
// reports no resolution.
bool DescribeSheet(wxPrintout& printout, wxDC& dc);

// The sheet a counting pass laid the pages out on: the size of what the
// printer can print on, in device pixels and millimetres.
struct CountedSheet {
    wxSize pixels;
    wxSize millimetres;

    bool IsKnown() const { return pixels.x > 0 && pixels.y > 0; }
};

// What `dc` can print on, as a counting pass records it.
CountedSheet MeasureSheet(wxDC& dc);

// When the printable area of `dc` is not the one the pages were counted on,
// the printout is told the counted sheet again, so that every page keeps
// its rows, and `dc` is scaled evenly so that such a sheet fits inside its
// printable area (never enlarged). Nothing changes for the same area or an
// unknown count. Both contexts must have the same resolution.
void FitCountedSheet(wxPrintout& printout, wxDC& dc, const CountedSheet& counted);
