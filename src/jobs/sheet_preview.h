// The preview of a text file as it will print: every preview page is one
// side of a sheet with all its cells (one, two or four logical pages), on
// the printable area of the chosen printer's paper, and the page counter
// counts sides. A booklet shows its sides imposed, a manual duplex its
// fronts and then its backs, each as it prints and captioned with its
// pass. Pages are laid out by the printout's own metric, so the preview
// shows the same rows at every zoom.
#pragma once

#include <functional>

#include <wx/cmndata.h>
#include <wx/print.h>

#include "jobs/print_passes.h"

class wxWindow;
class MyPrintout;

class SheetPreview : public wxPrintPreviewBase {
public:
    // `shown` is drawn; `forPrinting` only gives the frame its print button.
    // `print` runs when that button is pressed, with the preview's frame;
    // it returns whether the job printed. The preview owns both printouts.
    using PrintCommand = std::function<bool(wxWindow* frame)>;
    SheetPreview(MyPrintout* shown, MyPrintout* forPrinting, const wxPrintData& data,
                 int pagesPerSheet, PrintCommand print, const SidesChoice& sides = SidesChoice());

    bool Print(bool interactive) override;
    void DetermineScaling() override;

    // Drawing a page lets the GUI repaint now and then; the canvas must not
    // show (and so take hold of) the picture of the page while it is being
    // drawn, or the drawing goes elsewhere and the page stays blank.
    bool UpdatePageRendering() override;
    bool PaintPage(wxPreviewCanvas* canvas, wxDC& dc) override;
    // Draws sheet `sheet` into a picture with the canvas's own pixels.
    bool RenderPage(int sheet) override;

    // The largest zoom (percent) at which the whole sheet fits in `room`,
    // the canvas's size; 0 when none does.
    int ZoomToFit(const wxSize& room);
    // Sets the zoom at which the whole sheet fits in the canvas.
    void FitSheet();
    // Fits the sheet now, and again whenever the canvas changes its size
    // while the zoom is still the fitted one (the user has not chosen one).
    void KeepSheetFitted();

    // The picture of the sheet shown, once drawn; null before.
    const wxBitmap* SheetPicture() const { return m_previewBitmap; }

    // The sides shown, in order, once the pages are counted.
    const SheetSides& Sides() const { return m_sides; }
    // What the status line says of side `side` (from 1).
    wxString SideCaption(int side) const;

protected:
    bool RenderPageIntoDC(wxDC& dc, int sheet) override;

private:
    void PrepareOnce();

    // The sides of every page, pass by pass.
    void PlanSides(int pages);

    MyPrintout* m_shown;
    int m_pagesPerSheet;
    SidesChoice m_sidesChoice;
    SheetSides m_sides;
    std::vector<PassKind> m_passOfSide;
    PrintCommand m_print;
    bool m_rendering = false;
    int m_fittedZoom = 0;
};
