/*
 * Resets the settings table, then walks it in index order, drawing one value from the input for
 * each bool, each int and the font name. A build flag picks the range of the ints. The table's
 * order thus decides which bytes reach which setting.
 */
#include "fuzz_settings.h"

#include <wx/string.h>

#include "settings/pref_table.h"

namespace {

#if defined(VELLOR_FUZZ_SETTINGS_FULL)
constexpr bool kFull = true;
#else
constexpr bool kFull = false;
#endif

// The sane reach of each int entry: what controls and the sheet give, with
// a margin on either side.
struct Reach {
    long low, high;
};

Reach SaneReach(PrefIndex index)
{
    switch (index) {
    case PREF_LINE_NO_DIGITS: return {-12, 12};
    case PREF_TABS_SPACES: return {-2, 17};
    case PREF_LINE_WRAP: return {-1, 3};
    case PREF_N_UP_PAGES: return {-1, 3};
    case PREF_1UP_FONTSIZE:
    case PREF_2UP_FONTSIZE:
    case PREF_4UP_FONTSIZE: return {4, 36};
    default: return {0, 1100};  // cell offsets and the rest
    }
}

const wchar_t* const kFaces[] = {L"Courier", L"", L"Nimbus Mono PS", L"DejaVu Sans",
                                 L"no such face \u00e9"};

} // namespace

void FuzzSettings(FuzzInput& input)
{
    // Entries the loop leaves alone, the reals and the other strings, keep these defaults, so
    // nothing carries over from an earlier input.
    ResetPrefsToDefaults();
    for (int i = 0; i < PREF_COUNT; ++i) {
        PrefEntry& entry = prefTable.entries[i];
        switch (entry.type) {
        case PREF_BOOL:
            entry.cur.boolValue = input.Bool();
            break;
        case PREF_INT: {
            const Reach reach = SaneReach(static_cast<PrefIndex>(i));
            entry.cur.intValue = kFull ? input.AnyInt32() : input.InRange(reach.low, reach.high);
            break;
        }
        // The draw's upper bound, 4, is the last index of kFaces and must follow its length.
        case PREF_STRING:
            if (i == PREF_FONT_NAME)
                entry.cur.stringValue = kFaces[input.InRange(0, 4)];
            break;
        case PREF_REAL:
            break;
        }
    }
}
