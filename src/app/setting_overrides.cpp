/*
 * Copies the options given on the command line into the shared settings table; an option left out
 * keeps the table's value. The configuration must be loaded first, or it would replace what is
 * written here. FontSizeIgnored reads the same table, so it is asked after ApplySettingOverrides.
 */
#include "app/setting_overrides.h"

#include <wx/string.h>

#include "app/command_line_file.h"
#include "jobs/table_page_settings.h"
#include "print/layout_mode.h"
#include "settings/layout_entries.h"
#include "settings/pref_table.h"

namespace {

const LayoutMode& CurrentLayoutMode()
{
    return LayoutModeOf(LayoutInEffect());
}

} // namespace

void ApplySettingOverrides(const SettingOverrides& o)
{
    if (o.pagesPerSheet)
        PrefInt(PREF_N_UP_PAGES) = LayoutSettingFor(*o.pagesPerSheet);
    if (o.wrapMode)
        PrefInt(PREF_LINE_WRAP) = *o.wrapMode;
    if (o.lineNumbers)
        PrefBool(PREF_LINE_NO_WANTED) = *o.lineNumbers;
    if (o.digits)
        PrefInt(PREF_LINE_NO_DIGITS) = *o.digits;
    if (o.tabSpaces)
        PrefInt(PREF_TABS_SPACES) = *o.tabSpaces;
    if (o.tabStops)
        PrefBool(PREF_TABS_STOPS) = *o.tabStops;
    if (o.border)
        PrefBool(PREF_BORDER_WANTED) = *o.border;
    if (o.header)
        PrefBool(PREF_HEADER_WANTED) = *o.header;
    if (o.footer)
        PrefBool(PREF_FOOTER_WANTED) = *o.footer;
    if (o.fontFace)
        PrefString(PREF_FONT_NAME) = ArgumentText(*o.fontFace);
    if (o.booklet)
        PrefBool(PREF_BOOKLET_WANTED) = *o.booklet;
    if (o.signatureSheets)
        PrefInt(PREF_BOOKLET_SIGNATURE) = *o.signatureSheets;
    // Last, because the layout in effect depends on the pages per sheet and the booklet choice set
    // above: with a booklet, the size goes to the two-page mode's entry.
    if (o.fontPoints)
        PrefInt(LayoutEntriesOf(LayoutInEffect()).fontSize) = *o.fontPoints;
}

bool FontSizeIgnored(const SettingOverrides& o)
{
    return o.fontPoints && CurrentLayoutMode().IgnoresStoredFontSize();
}
