#include "print/page_settings.h"

#include <algorithm>
#include <cstdint>

#include "settings/pref_table.h"

namespace {

int Bounded(long value, long low, long high)
{
    return static_cast<int>(std::min(std::max(value, low), high));
}

int Offset(PrefIndex index)
{
    return Bounded(PrefInt(index), -MAX_CELL_OFFSET, MAX_CELL_OFFSET);
}

} // namespace

int StoredFontSize(long layout)
{
    // Four pages per sheet always print in 10-point type.
    if (layout == LAYOUT_TWO_UP)
        return Bounded(PrefInt(PREF_2UP_FONTSIZE), INT32_MIN, INT32_MAX);
    if (layout == LAYOUT_FOUR_UP)
        return 10;
    return Bounded(PrefInt(PREF_1UP_FONTSIZE), INT32_MIN, INT32_MAX);
}

PageSettings CurrentPageSettings(const ProgramInputs& program)
{
    PageSettings s;
    s.program = program;
    s.layout = PrefInt(PREF_N_UP_PAGES);
    s.pagesPerSheet = s.layout == LAYOUT_TWO_UP ? 2 : s.layout == LAYOUT_FOUR_UP ? 4 : 1;
    s.fontName = PrefString(PREF_FONT_NAME);
    s.fontPoints = Bounded(StoredFontSize(s.layout), MIN_FONT_POINTS, MAX_FONT_POINTS);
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
    if (s.layout == LAYOUT_TWO_UP) {
        s.cellOffsets[0] = wxPoint(Offset(PREF_2UP_LTR_1_X), 0);
        s.cellOffsets[1] = wxPoint(Offset(PREF_2UP_LET_2_X), 0);
    } else if (s.layout == LAYOUT_FOUR_UP) {
        static const PrefIndex offsets[4][2] = {
            {PREF_4UP_LTR_1_X, PREF_4UP_LTR_1_Y}, {PREF_4UP_LTR_2_X, PREF_4UP_LTR_2_Y},
            {PREF_4UP_LTR_3_X, PREF_4UP_LTR_3_Y}, {PREF_4UP_LTR_4_X, PREF_4UP_LTR_4_Y}};
        bool allZero = true;
        for (int i = 0; i < 4; ++i) {
            s.cellOffsets[i] = wxPoint(Offset(offsets[i][0]), Offset(offsets[i][1]));
            allZero = allZero && s.cellOffsets[i] == wxPoint(0, 0);
        }
        s.quarters = allZero;
    }
    return s;
}
