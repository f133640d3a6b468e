// Where the settings table keeps what belongs to one layout mode (a value
// of N-UP/Pages): the font size the preferences dialog shows and sets for
// it, and the offsets that place its cells on the sheet. 2-UP's entries go
// with 1, 4-UP's with 2, 1-UP's font size with every other value, 0
// included; one page per sheet has no offsets.
#pragma once

#include <optional>

#include "settings/pref_table.h"

// The entries that place one cell; an offset without an entry is 0.
struct CellOffsetEntries {
    std::optional<PrefIndex> x;
    std::optional<PrefIndex> y;
};

struct LayoutEntries {
    PrefIndex fontSize;
    CellOffsetEntries cells[4];
};

// The entries of a stored N-UP/Pages value, any value at all.
const LayoutEntries& LayoutEntriesOf(long setting);
