/*
 * Maps a stored page mode to one of three constant records, which live as long as the program, so
 * callers may keep the returned reference.
 */
#include "settings/layout_entries.h"

namespace {

// The empty braces leave both offsets of all four cells without an entry.
const LayoutEntries kOneUp{PREF_1UP_FONTSIZE, {}};

// Two cells side by side: only their distances across are kept.
const LayoutEntries kTwoUp{PREF_2UP_FONTSIZE, {{PREF_2UP_LTR_1_X, {}}, {PREF_2UP_LET_2_X, {}}}};

const LayoutEntries kFourUp{PREF_4UP_FONTSIZE,
                            {{PREF_4UP_LTR_1_X, PREF_4UP_LTR_1_Y},
                             {PREF_4UP_LTR_2_X, PREF_4UP_LTR_2_Y},
                             {PREF_4UP_LTR_3_X, PREF_4UP_LTR_3_Y},
                             {PREF_4UP_LTR_4_X, PREF_4UP_LTR_4_Y}}};

} // namespace

const LayoutEntries& LayoutEntriesOf(long setting)
{
    switch (setting) {
    case 1: return kTwoUp;
    case 2: return kFourUp;
    default: return kOneUp;
    }
}
