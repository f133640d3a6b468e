// The size of a printed sheet in the units a printer device context reports:
// device pixels at the printer resolution, whole millimetres, and PDF points.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxPrintData;

// Device pixels per inch of the program's own printer device context.
constexpr int PRINTER_PPI = 600;

struct PageMetrics {
    wxSize pixels;          // the whole sheet at PRINTER_PPI, orientation applied
    wxSize millimetres;     // rounded, orientation applied
    double widthPoints = 0; // 1/72 inch, orientation applied
    double heightPoints = 0;
    wxString media;         // the CUPS media name of the paper
    wxString pwgMedia;      // the same paper's standard (PWG) name
    // The part of the sheet a printer can print on, in device pixels from
    // the sheet's top-left corner; the whole sheet unless margins were set.
    wxRect printable;

    // The printable area's size in whole millimetres.
    wxSize PrintableMillimetres() const;
    // The sheet relative to the printable area's origin, as printer
    // contexts report their paper.
    wxRect PaperRelativeToPrintable() const;
    // Narrows the printable area by margins given in hundredths of a
    // millimetre (sides in the portrait sense are turned with the sheet).
    void SetMargins(int left, int top, int right, int bottom);
};

// The sheet of `data`: its paper (Letter when the paper is unknown) turned
// by its orientation.
PageMetrics PageMetricsFor(const wxPrintData& data);
