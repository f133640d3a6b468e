#include "print/page_settings.h"

#include <algorithm>
#include <optional>

#include "settings/pref_table.h"

namespace {

int Bounded(long value, long low, long high)
{
    return static_cast<int>(std::min(std::max(value, low), high));
}

int Offset(const std::optional<PrefIndex>& index)
{
    return index ? Bounded(PrefInt(*index), -MAX_CELL_OFFSET, MAX_CELL_OFFSET) : 0;
}

// Where the cells of the mode lie, and whether they are the quarters.
void PlaceCells(const LayoutMode& mode, PageSettings& s)
{
    if (mode.cells == CellArrangement::Whole)
        return;
    bool allZero = true;
    for (int i = 0; i < mode.pagesPerSheet; ++i) {
        s.cellOffsets[i] = wxPoint(Offset(mode.offsets[i].x), Offset(mode.offsets[i].y));
        allZero = allZero && s.cellOffsets[i] == wxPoint(0, 0);
    }
    s.quarters = mode.cells == CellArrangement::FourPlaced && allZero;
}

} // namespace

PageSettings CurrentPageSettings(const ProgramInputs& program)
{
    PageSettings s;
    s.program = program;
    s.layout = PrefInt(PREF_N_UP_PAGES);
    const LayoutMode& mode = LayoutModeOf(s.layout);
    s.pagesPerSheet = mode.pagesPerSheet;
    s.fontName = PrefString(PREF_FONT_NAME);
    s.fontPoints = Bounded(mode.PrintPoints(), MIN_FONT_POINTS, MAX_FONT_POINTS);
    s.numbered = PrefBool(PREF_LINE_NO_WANTED);
    // What the preferences' and the main dialog's spin controls offer.
    s.digits = Bounded(PrefInt(PREF_LINE_NO_DIGITS), MIN_DIGITS, MAX_DIGITS);
    s.tabSpaces = Bounded(PrefInt(PREF_TABS_SPACES), MIN_TAB_SPACES, MAX_TAB_SPACES);
    const long wrap = PrefInt(PREF_LINE_WRAP);
    // Modes other than cut and character wrap (only a hand-edited file holds
    // them) mean word wrap, the default.
    s.wrapMode = wrap == WRAP_CUT || wrap == WRAP_CHARACTER ? static_cast<int>(wrap) : WRAP_WORD;
    s.border = PrefBool(PREF_BORDER_WANTED);
    s.header = PrefBool(PREF_HEADER_WANTED);
    s.footer = PrefBool(PREF_FOOTER_WANTED);
    PlaceCells(mode, s);
    return s;
}
