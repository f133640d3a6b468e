#include "app/setting_overrides.h"

#include <wx/string.h>

#include "app/command_line_file.h"
#include "settings/pref_table.h"

namespace {

long LayoutFor(int pagesPerSheet)
{
    switch (pagesPerSheet) {
    case 2: return LAYOUT_TWO_UP;
    case 4: return LAYOUT_FOUR_UP;
    default: return LAYOUT_ONE_UP;
    }
}

} // namespace

void ApplySettingOverrides(const SettingOverrides& o)
{
    if (o.pagesPerSheet)
        PrefInt(PREF_N_UP_PAGES) = LayoutFor(*o.pagesPerSheet);
    if (o.wrapMode)
        PrefInt(PREF_LINE_WRAP) = *o.wrapMode;
    if (o.lineNumbers)
        PrefBool(PREF_LINE_NO_WANTED) = *o.lineNumbers;
    if (o.digits)
        PrefInt(PREF_LINE_NO_DIGITS) = *o.digits;
    if (o.tabSpaces)
        PrefInt(PREF_TABS_SPACES) = *o.tabSpaces;
    if (o.border)
        PrefBool(PREF_BORDER_WANTED) = *o.border;
    if (o.header)
        PrefBool(PREF_HEADER_WANTED) = *o.header;
    if (o.footer)
        PrefBool(PREF_FOOTER_WANTED) = *o.footer;
    if (o.fontFace)
        PrefString(PREF_FONT_NAME) = ArgumentText(*o.fontFace);
    if (o.fontPoints)
        PrefInt(FontSizePrefForMode(PrefInt(PREF_N_UP_PAGES))) = *o.fontPoints;
}

bool FontSizeIgnored(const SettingOverrides& o)
{
    return o.fontPoints && PrefInt(PREF_N_UP_PAGES) == LAYOUT_FOUR_UP;
}
