// What a value of the layout setting (N-UP/Pages) means for the sheet, in
// one place: how many pages a sheet holds, which way the sheet lies, how
// its cells are arranged, and the size its pages print at. Where the
// settings table keeps a mode's font size and cell offsets is the table's
// own business (settings/layout_entries.h).
#pragma once

#include <optional>

#include <wx/defs.h>
#include <wx/gdicmn.h>

// The layout modes, the values of N-UP/Pages.
enum { LAYOUT_ONE_UP = 0, LAYOUT_TWO_UP = 1, LAYOUT_FOUR_UP = 2 };

// How the pages of a sheet are placed.
enum class CellArrangement {
    Whole,      // one page takes the whole margin rectangle; no offset applies
    TwoAcross,  // two cells, placed across by their offsets
    FourPlaced, // four cells, placed by their offsets (all 0: the quarters)
};

struct LayoutMode {
    // The setting's value that names this mode (one page per sheet for a
    // value that names no mode).
    long setting;
    // Whether the stored value is one of the three that name a mode. Any
    // other value lays out as one page per sheet, but none of its pages
    // opens a sheet, so that no page carries the header or the print line.
    bool named;
    int pagesPerSheet;
    wxPrintOrientation orientation;
    CellArrangement cells;
    // How many cells lie across and down the sheet.
    wxSize grid;
    // The size the mode's pages print at whatever size is stored for the
    // mode; none when they print at the stored size.
    std::optional<int> fixedPrintPoints;

    // Whether the pages print at a size of their own, not the stored one.
    bool IgnoresStoredFontSize() const { return fixedPrintPoints.has_value(); }
    // The point size the page font prints at when `storedPoints` is the
    // size stored for the mode, unbounded but within an int.
    int PrintPoints(long storedPoints) const;
    // Whether page `page` (from 1) is the first of its sheet.
    bool OpensSheet(int page) const;
};

// The mode of a stored N-UP/Pages value, any value at all.
const LayoutMode& LayoutModeOf(long setting);

// The N-UP/Pages value of the mode with `pagesPerSheet` pages on a sheet;
// one page per sheet for a count no mode has.
long LayoutSettingFor(int pagesPerSheet);

// Cells across and down a sheet of `pagesPerSheet` pages (1 x 1 for a
// count no mode has).
wxSize CellGridFor(int pagesPerSheet);
