// The page settings as the settings table holds them, for the print engine
// (which bounds them): each layout mode's font size and cell offsets come
// from the entries the table keeps for that mode.
#pragma once

#include "print/page_settings.h"

#include "jobs/print_passes.h"

// The layout mode a job lays its pages out in: two pages per sheet for a
// booklet, else the stored one.
long LayoutInEffect();

// What the table says about both sides of the paper.
SidesChoice TableSidesChoice();

// The settings as they are now in the table.
StoredPageSettings TablePageSettings();

// The font size the table keeps for layout mode `layout`.
long TableFontSize(long layout);
