/*
 * Gathers what the settings table holds into two plain structures, one for the page and one for
 * the sides of the paper. Both heed the booklet setting, which also decides the layout mode.
 */
#include "jobs/table_page_settings.h"

#include <optional>

#include "print/layout_mode.h"
#include "settings/layout_entries.h"
#include "settings/pref_table.h"

namespace {

// An offset for which the layout has no entry counts as 0.
long StoredOffset(const std::optional<PrefIndex>& entry)
{
    return entry ? PrefInt(*entry) : 0;
}

} // namespace

long LayoutInEffect()
{
    // A booklet passes over the stored mode without changing it, so that mode applies again once
    // the booklet is off.
    return PrefBool(PREF_BOOKLET_WANTED) ? long(LAYOUT_TWO_UP) : PrefInt(PREF_N_UP_PAGES);
}

SidesChoice TableSidesChoice()
{
    SidesChoice sides;
    sides.booklet = PrefBool(PREF_BOOKLET_WANTED);
    sides.sheetsPerSignature = BoundedSignatureSheets(PrefInt(PREF_BOOKLET_SIGNATURE));
    sides.manualDuplex = PrefBool(PREF_MAN_DUPLEX_WANTED);
    sides.reverseBacks = PrefBool(PREF_MAN_DUPLEX_REVERSE);
    sides.turnBacks = PrefBool(PREF_MAN_DUPLEX_TURN);
    return sides;
}

StoredPageSettings TablePageSettings()
{
    StoredPageSettings s;
    // Set first: the font size and the cell offsets below are looked up by this mode.
    s.layout = LayoutInEffect();
    s.fontName = PrefString(PREF_FONT_NAME);
    s.fontPoints = TableFontSize(s.layout);
    s.numbered = PrefBool(PREF_LINE_NO_WANTED);
    s.digits = PrefInt(PREF_LINE_NO_DIGITS);
    s.tabSpaces = PrefInt(PREF_TABS_SPACES);
    s.tabStops = PrefBool(PREF_TABS_STOPS);
    s.utf8 = PrefBool(PREF_UTF8_WANTED);
    s.wrapMode = PrefInt(PREF_LINE_WRAP);
    s.border = PrefBool(PREF_BORDER_WANTED);
    s.header = PrefBool(PREF_HEADER_WANTED);
    s.footer = PrefBool(PREF_FOOTER_WANTED);
    const LayoutEntries& entries = LayoutEntriesOf(s.layout);
    // All four cells are filled whatever the layout, so none keeps an earlier value.
    for (int i = 0; i < 4; ++i) {
        s.cellOffsetX[i] = StoredOffset(entries.cells[i].x);
        s.cellOffsetY[i] = StoredOffset(entries.cells[i].y);
    }
    return s;
}

long TableFontSize(long layout)
{
    return PrefInt(LayoutEntriesOf(layout).fontSize);
}
