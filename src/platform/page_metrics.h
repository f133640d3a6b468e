// The size of a printed sheet in the units a printer device context reports:
// device pixels at the printer resolution, whole millimetres, and PDF points.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxPrintData;

// Device pixels per inch of the program's own printer device context.
constexpr int PRINTER_PPI = 600;

struct PageMetrics {
    wxSize pixels;          // at PRINTER_PPI, orientation applied
    wxSize millimetres;     // rounded, orientation applied
    double widthPoints = 0; // 1/72 inch, orientation applied
    double heightPoints = 0;
    wxString media;         // the CUPS media name of the paper
};

// The sheet of `data`: its paper (Letter when the paper is unknown) turned
// by its orientation.
PageMetrics PageMetricsFor(const wxPrintData& data);
