#include "print/layout_mode.h"

#include <algorithm>
#include <cstdint>

namespace {

// Four pages per sheet have one rule with two faces. The mode keeps a font
// size of its own in 4-UP/FONTSIZE, as every mode does, and the preferences
// dialog shows and stores it; but a quarter of a sheet has room for one
// size only, so its pages always print in 10-point type whatever that entry
// holds, and a size given for it on the command line is told to be unused.
constexpr int kFourUpPrintPoints = 10;

const LayoutMode kOneUp{LAYOUT_ONE_UP, true, 1, wxPORTRAIT, CellArrangement::Whole, wxSize(1, 1), {}};

// Two pages side by side on a sheet turned sideways.
const LayoutMode kTwoUp{
    LAYOUT_TWO_UP, true, 2, wxLANDSCAPE, CellArrangement::TwoAcross, wxSize(2, 1), {}};

const LayoutMode kFourUp{
    LAYOUT_FOUR_UP, true, 4, wxPORTRAIT, CellArrangement::FourPlaced, wxSize(2, 2), kFourUpPrintPoints};

// What a hand-edited file's other values get: one page per sheet in every
// respect but the opening of a sheet.
const LayoutMode kUnnamed{LAYOUT_ONE_UP, false, 1, wxPORTRAIT, CellArrangement::Whole, wxSize(1, 1), {}};

const LayoutMode* const kNamedModes[] = {&kOneUp, &kTwoUp, &kFourUp};

} // namespace

int LayoutMode::PrintPoints(long storedPoints) const
{
    if (fixedPrintPoints)
        return *fixedPrintPoints;
    return static_cast<int>(std::clamp<long>(storedPoints, INT32_MIN, INT32_MAX));
}

bool LayoutMode::OpensSheet(int page) const
{
    return named && page % pagesPerSheet == 1 % pagesPerSheet;
}

const LayoutMode& LayoutModeOf(long setting)
{
    for (const LayoutMode* mode : kNamedModes) {
        if (mode->setting == setting)
            return *mode;
    }
    return kUnnamed;
}

long LayoutSettingFor(int pagesPerSheet)
{
    for (const LayoutMode* mode : kNamedModes) {
        if (mode->pagesPerSheet == pagesPerSheet)
            return mode->setting;
    }
    return LAYOUT_ONE_UP;
}

wxSize CellGridFor(int pagesPerSheet)
{
    return LayoutModeOf(LayoutSettingFor(pagesPerSheet)).grid;
}
