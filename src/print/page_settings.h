// The settings one pagination works from, read from the program's settings
// once and bounded to what the controls and the sheet allow, so that the
// pages it records are drawn with exactly the same settings, and so that no
// value a hand-edited configuration file holds can make the work endless or
// huge. The engine does not know where the settings are kept: the program
// installs a reader of them.
#pragma once

#include <functional>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "print/layout_mode.h"
#include "print/text_encoding.h"
#include "print/wrap_mode.h"

// The bounds of what the engine uses.
constexpr int MIN_DIGITS = 1;           // line-number field widths
constexpr int MAX_DIGITS = 10;
constexpr int MIN_TAB_SPACES = 0;       // spaces per tab (0: a tab shows as nothing)
constexpr int MAX_TAB_SPACES = 16;
constexpr int MIN_FONT_POINTS = 1;
constexpr int MAX_FONT_POINTS = 144;
constexpr int MAX_CELL_OFFSET = 100000; // logical units, far beyond any sheet

// What pagination and drawing use that the settings table does not hold:
// given by whoever makes the printout, and kept when the printout takes the
// settings anew.
struct ProgramInputs {
    // The page setup's margins, in millimetres.
    wxPoint marginTopLeft{0, 0};
    wxPoint marginBottomRight{0, 0};
    // What the print line names: the application and its version.
    wxString appName;
    int versionMajor = 0;
    int versionMinor = 0;
    int versionBuild = 0;
    // How the file's bytes are read when the caller names it (a terminal's
    // --encoding); empty follows the stored UTF-8 setting.
    wxString encoding;
};

struct PageSettings {
    long layout = 0;          // the layout mode as stored (N-UP/Pages)
    int pagesPerSheet = 1;    // 1, 2 or 4
    wxString fontName;
    int fontPoints = 10;      // the page font's size for this layout
    bool numbered = true;
    int digits = 4;           // field width of line numbers
    int tabSpaces = 4;
    // A TAB moves to the next multiple of tabSpaces cells, counted from the
    // start of the row's text; otherwise it is always tabSpaces cells.
    bool tabStops = false;
    EncodingChoice encoding;  // how the file's bytes become characters
    int wrapMode = 2;         // WRAP_CUT, WRAP_CHARACTER or WRAP_WORD
    bool border = true;
    bool header = true;
    bool footer = true;
    // Where each cell of a sheet lies, in logical units from the top-left
    // of the printable area; meaningful for the first pagesPerSheet cells.
    wxPoint cellOffsets[4];
    // Four pages per sheet with every offset 0: the cells are the quarters.
    bool quarters = false;
    ProgramInputs program;
};

// The settings as the program keeps them, before the engine bounds them.
struct StoredPageSettings {
    long layout = LAYOUT_ONE_UP;
    wxString fontName;
    long fontPoints = 10; // the size stored for this layout mode
    bool numbered = true;
    long digits = 4;
    long tabSpaces = 4;
    bool tabStops = false;
    // Text that is valid UTF-8 (or starts with a byte-order mark) is read
    // as such; otherwise every file is read as ISO 8859-1.
    bool utf8 = true;
    long wrapMode = WRAP_WORD;
    bool border = true;
    bool header = true;
    bool footer = true;
    // The offsets stored for the layout mode's cells (0 where it keeps none).
    long cellOffsetX[4] = {0, 0, 0, 0};
    long cellOffsetY[4] = {0, 0, 0, 0};
};

struct PageSettingsReader {
    // The settings as they are now.
    std::function<StoredPageSettings()> current;
    // The font size stored for layout mode `layout`.
    std::function<long(long layout)> storedFontSize;
};

// Installs the program's reader; without one (or with an empty member) the
// engine works from the defaults above.
void SetPageSettingsReader(PageSettingsReader reader);

// The current settings, bounded, with what the program gives.
PageSettings CurrentPageSettings(const ProgramInputs& program = ProgramInputs());

// The font size stored for layout mode `layout`, as the reader gives it.
long StoredFontSize(long layout);
