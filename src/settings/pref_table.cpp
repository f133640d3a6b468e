#include "settings/pref_table.h"

namespace {

PrefEntry Bool(const char* group, const char* key, bool def)
{
    PrefEntry e{group, key, PREF_BOOL, {}, {}};
    e.def.boolValue = def;
    e.cur = e.def;
    return e;
}

PrefEntry Int(const char* group, const char* key, long def)
{
    PrefEntry e{group, key, PREF_INT, {}, {}};
    e.def.intValue = def;
    e.cur = e.def;
    return e;
}

PrefEntry String(const char* group, const char* key, const char* def)
{
    PrefEntry e{group, key, PREF_STRING, {}, {}};
    e.def.stringValue = def;
    e.cur = e.def;
    return e;
}

} // namespace

PrefTable prefTable = {
    PREF_LAYOUT_VERSION,
    {
        Bool("LINE_NO", "Wanted", true),
        Int("LINE_NO", "Digits", 4),
        Int("TABS", "Spaces", 4),
        String("FONT", "Name", "Courier"),
        Bool("BORDER", "Wanted", true),
        Bool("HEADER", "Wanted", true),
        Bool("FOOTER", "Wanted", true),
        // Plain numbers, as the file stores them: the print engine, which
        // stands beside the settings and not below them, names its modes.
        // 2 is word wrap (WRAP_WORD); 1 is one page per sheet.
        Int("LINE_WRAP", "LineWrap", 2),
        Int("N-UP", "Pages", 1),
        Int("1-UP", "FONTSIZE", 10),
        Int("1-UP", "Ltr-1-x", 0), Int("1-UP", "Ltr-1-y", 0),
        Int("1-UP", "Ltr-2-x", 0), Int("1-UP", "Ltr-2-y", 0),
        Int("1-UP", "Ltr-3-x", 0), Int("1-UP", "Ltr-3-y", 0),
        Int("1-UP", "Ltr-4-x", 0), Int("1-UP", "Ltr-4-y", 0),
        Int("2-UP", "FONTSIZE", 8),
        Int("2-UP", "Ltr-1-x", 0), Int("2-UP", "Ltr-1-y", 0),
        // Cell 2 of two pages per sheet: the key is spelled so in every
        // configuration file ever written.
        Int("2-UP", "Let-2-x", 1016), Int("2-UP", "Ltr-2-y", 0),
        Int("2-UP", "Ltr-3-x", 0), Int("2-UP", "Ltr-3-y", 0),
        Int("2-UP", "Ltr-4-x", 0), Int("2-UP", "Ltr-4-y", 0),
        Int("4-UP", "FONTSIZE", 4),
        Int("4-UP", "Ltr-1-x", 0), Int("4-UP", "Ltr-1-y", 0),
        Int("4-UP", "Ltr-2-x", 0), Int("4-UP", "Ltr-2-y", 0),
        Int("4-UP", "Ltr-3-x", 0), Int("4-UP", "Ltr-3-y", 0),
        Int("4-UP", "Ltr-4-x", 0), Int("4-UP", "Ltr-4-y", 0),
        String("LAST_DIR", "Path", "/"),
        Int("LAST_PAT", "Pattern", 0),
        String("LAST_Printer", "Name", ""),
        // Text that is valid UTF-8, or starts with a byte-order mark, is
        // read as such; otherwise every file is read as ISO 8859-1.
        Bool("UTF8", "Wanted", true),
        // A tab moves to the next multiple of TABS/Spaces cells rather than
        // always by that many.
        Bool("TABS", "Stops", false),
        // Pages imposed two to a side of a folded sheet, in bundles of
        // BOOKLET/Sheets sheets (0: every page in one bundle).
        Bool("BOOKLET", "Wanted", false),
        Int("BOOKLET", "Sheets", 0),
        // Both sides of the paper on a printer without a duplexer: the
        // fronts first, then the backs once the user has put the stack back.
        // Reverse prints the backs in ascending order, Turn turns each back
        // by 180 degrees (a straight paper path).
        Bool("MAN_DUPLEX", "Wanted", false),
        Bool("MAN_DUPLEX", "Reverse", false),
        Bool("MAN_DUPLEX", "Turn", false),
    }};

wxString PrefPath(const PrefEntry& entry)
{
    return "/" + entry.group + "/" + entry.key;
}

void ResetPrefsToDefaults()
{
    for (PrefEntry& entry : prefTable.entries)
        entry.cur = entry.def;
}
