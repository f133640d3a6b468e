// The one in-memory store of every persistent option: entries each named
// by group and key, with a type, a fixed default and a current value.
//
// Code reads and assigns current values directly by index; the table has no
// lookup by name, no change notification and no range checks. A value is
// stored exactly as a control or the configuration file delivers it.
#pragma once

#include <wx/string.h>

enum PrefType { PREF_BOOL = 0, PREF_INT = 1, PREF_STRING = 2, PREF_REAL = 3 };

// A value of any type; only the member selected by the entry's type counts.
struct PrefValue {
    bool boolValue = false;
    long intValue = 0;
    wxString stringValue;
    float realValue = 0.0f;
};

struct PrefEntry {
    wxString group;
    wxString key;
    PrefType type;
    PrefValue def;
    PrefValue cur;
};

// Positions of the entries; a file written from scratch holds them in this
// order (a key of a group written before joins that group).
enum PrefIndex {
    PREF_LINE_NO_WANTED,
    PREF_LINE_NO_DIGITS,
    PREF_TABS_SPACES,
    PREF_FONT_NAME,
    PREF_BORDER_WANTED,
    PREF_HEADER_WANTED,
    PREF_FOOTER_WANTED,
    PREF_LINE_WRAP,
    PREF_N_UP_PAGES,
    PREF_1UP_FONTSIZE,
    PREF_1UP_LTR_1_X, PREF_1UP_LTR_1_Y, PREF_1UP_LTR_2_X, PREF_1UP_LTR_2_Y,
    PREF_1UP_LTR_3_X, PREF_1UP_LTR_3_Y, PREF_1UP_LTR_4_X, PREF_1UP_LTR_4_Y,
    PREF_2UP_FONTSIZE,
    PREF_2UP_LTR_1_X, PREF_2UP_LTR_1_Y, PREF_2UP_LET_2_X, PREF_2UP_LTR_2_Y,
    PREF_2UP_LTR_3_X, PREF_2UP_LTR_3_Y, PREF_2UP_LTR_4_X, PREF_2UP_LTR_4_Y,
    PREF_4UP_FONTSIZE,
    PREF_4UP_LTR_1_X, PREF_4UP_LTR_1_Y, PREF_4UP_LTR_2_X, PREF_4UP_LTR_2_Y,
    PREF_4UP_LTR_3_X, PREF_4UP_LTR_3_Y, PREF_4UP_LTR_4_X, PREF_4UP_LTR_4_Y,
    PREF_LAST_DIR_PATH,
    PREF_LAST_PAT_PATTERN,
    PREF_LAST_PRINTER_NAME,
    // Files of layout 3 may lack the entries below, which stand after all
    // the others so that such a file keeps its order and its version: it
    // reads with their defaults, and a program without them keeps them as
    // keys it does not know.
    PREF_UTF8_WANTED,
    PREF_TABS_STOPS,
    PREF_BOOKLET_WANTED,
    PREF_BOOKLET_SIGNATURE,
    PREF_MAN_DUPLEX_WANTED,
    PREF_MAN_DUPLEX_REVERSE,
    PREF_MAN_DUPLEX_TURN,
    PREF_COUNT
};

// The layout version of the table below, written as /PrefVersion.
constexpr int PREF_LAYOUT_VERSION = 3;

struct PrefTable {
    int version;
    PrefEntry entries[PREF_COUNT];
};

extern PrefTable prefTable;

// Shorthands for the current value of an entry, in the member of its type.
inline bool& PrefBool(PrefIndex i) { return prefTable.entries[i].cur.boolValue; }
inline long& PrefInt(PrefIndex i) { return prefTable.entries[i].cur.intValue; }
inline wxString& PrefString(PrefIndex i) { return prefTable.entries[i].cur.stringValue; }

// The path of an entry in the configuration file: "/GROUP/Key".
wxString PrefPath(const PrefEntry& entry);

// Sets every current value to its default (start-up before the file is
// read, and tests).
void ResetPrefsToDefaults();
