// Settings for the engine's fuzz targets, taken from the input: every int
// and bool of the settings table, and the page font's name.
//
// How far the numbers reach is chosen when the targets are built
// (VELLOR_FUZZ_SETTINGS): FULL, the default, takes any value a hand-edited
// file can hold (any 32-bit integer); SANE keeps each within what the
// program's own controls and the sheet give (digits, tab width, font
// sizes, cell offsets), for a campaign that is to look at the layout
// itself rather than at the engine's bounds.
#pragma once

#include "fuzz_input.h"

// Sets every current value of the settings table from `input`.
void FuzzSettings(FuzzInput& input);

