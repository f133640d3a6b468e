#include "print/page_settings.h"

#include <algorithm>
#include <utility>

namespace {

PageSettingsReader g_reader;

int Bounded(long value, long low, long high)
{
    return static_cast<int>(std::min(std::max(value, low), high));
}

int Offset(long stored)
{
    return Bounded(stored, -MAX_CELL_OFFSET, MAX_CELL_OFFSET);
}

// Where the cells of the mode lie, and whether they are the quarters.
void PlaceCells(const LayoutMode& mode, const StoredPageSettings& stored, PageSettings& s)
{
    if (mode.cells == CellArrangement::Whole)
        return;
    bool allZero = true;
    for (int i = 0; i < mode.pagesPerSheet; ++i) {
        s.cellOffsets[i] = wxPoint(Offset(stored.cellOffsetX[i]), Offset(stored.cellOffsetY[i]));
        allZero = allZero && s.cellOffsets[i] == wxPoint(0, 0);
    }
    s.quarters = mode.cells == CellArrangement::FourPlaced && allZero;
}

StoredPageSettings ReadStored()
{
    return g_reader.current ? g_reader.current() : StoredPageSettings();
}

} // namespace

void SetPageSettingsReader(PageSettingsReader reader)
{
    g_reader = std::move(reader);
}

long StoredFontSize(long layout)
{
    return g_reader.storedFontSize ? g_reader.storedFontSize(layout) : StoredPageSettings().fontPoints;
}

PageSettings CurrentPageSettings(const ProgramInputs& program)
{
    const StoredPageSettings stored = ReadStored();
    PageSettings s;
    s.program = program;
    s.layout = stored.layout;
    const LayoutMode& mode = LayoutModeOf(s.layout);
    s.pagesPerSheet = mode.pagesPerSheet;
    s.fontName = stored.fontName;
    s.fontPoints = Bounded(mode.PrintPoints(stored.fontPoints), MIN_FONT_POINTS, MAX_FONT_POINTS);
    s.numbered = stored.numbered;
    // What the preferences' and the main dialog's spin controls offer.
    s.digits = Bounded(stored.digits, MIN_DIGITS, MAX_DIGITS);
    s.tabSpaces = Bounded(stored.tabSpaces, MIN_TAB_SPACES, MAX_TAB_SPACES);
    s.tabStops = stored.tabStops;
    // A name the caller could not have checked counts as not given.
    if (program.encoding.empty() || !ParseEncodingChoice(program.encoding, s.encoding))
        s.encoding = EncodingChoiceFor(stored.utf8);
    const long wrap = stored.wrapMode;
    // Modes other than cut and character wrap (only a hand-edited file holds
    // them) mean word wrap, the default.
    s.wrapMode = wrap == WRAP_CUT || wrap == WRAP_CHARACTER ? static_cast<int>(wrap) : WRAP_WORD;
    s.border = stored.border;
    s.header = stored.header;
    s.footer = stored.footer;
    PlaceCells(mode, stored, s);
    return s;
}
