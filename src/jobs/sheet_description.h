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
