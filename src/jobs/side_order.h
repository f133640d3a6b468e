// The order of the sides of printed sheets when both sides of the paper
// print: the sides of a plan's sheets, a booklet's sides imposed for saddle
// stitching, and the two passes of a manual duplex on a printer without a
// duplexer.
//
// Sides are counted in the order a duplexer prints them: the front of the
// first sheet, its back, the front of the second sheet, its back, ...
#pragma once

#include <vector>

#include "jobs/sheet_plan.h"

// One side of a sheet as the printer receives it. cells[c] is the page drawn
// in cell c of the sheet's layout (with two pages per sheet, cell 0 is the
// left half of the landscape sheet and cell 1 the right half); 0 leaves the
// cell blank. A side drawn `turned` is drawn turned by 180 degrees.
struct SheetSide {
    std::vector<int> cells;
    bool turned = false;

    bool IsBlank() const;
    bool operator==(const SheetSide& o) const { return cells == o.cells && turned == o.turned; }
};

using SheetSides = std::vector<SheetSide>;

// The sides of `plan`'s sheets, one per sheet and in the plan's order, with
// `pagesPerSheet` cells each: every page in the cell its number gives it
// (PageCell), the cells no page takes blank.
SheetSides PlanSides(const SheetPlan& plan, int pagesPerSheet);

// A booklet of `pages` (booklet page k is pages[k - 1]), two pages per side
// of a landscape sheet, imposed for saddle stitching: front, back, front,
// back, ..., outermost sheet first within each signature.
//
// A signature of P pages (a multiple of four) has P / 4 sheets; its sheet s
// (0 = outermost) carries on its front P-2s | 2s+1 (left | right) and on its
// back 2s+2 | P-2s-1, counted within the signature. Pages past the end of
// `pages` are blank, so the blanks close the last signature.
//
// `sheetsPerSignature` of 1 or more folds the booklet in bundles of that
// many sheets (4 * sheetsPerSignature pages each), one after the other in
// reading order; the last bundle takes what is left, padded to a multiple of
// four pages only. 0 (or less) makes one signature of every page.
//
// The backs are meant to be flipped on the short edge (the fold); a
// duplexer must be asked for that, a manual duplex told (shortEdge below).
SheetSides BookletSides(const std::vector<int>& pages, int sheetsPerSignature);

struct ManualDuplexOptions {
    // Print the backs in ascending order: for a printer that takes the
    // stack, as put back, from its other end.
    bool reverseBacks = false;
    // Turn every back by 180 degrees: for a straight paper path, where the
    // stack put back comes through the other way up.
    bool turnBacks = false;
    // The sides are meant to be flipped on the short edge of the paper (a
    // booklet), not on the long edge.
    bool shortEdge = false;
};

// The two passes of a manual duplex: pass 1 prints `fronts`, the user puts
// the stack back, and pass 2 prints `backs`; both in printing order, the
// same number of sides in each, so that the whole stack goes through both
// passes.
struct DuplexPasses {
    SheetSides fronts;
    SheetSides backs;
};

// Splits `copies` copies of `sidesOfOneCopy` into the passes of a manual
// duplex. The copies follow one another (copy 1's sides, then copy 2's, ...)
// so that the stack of every copy turns over as one; a copy with an odd
// number of sides ends on a blank back, so that the next copy starts on a
// sheet of its own.
//
// Pass 1 holds the fronts (sides 1, 3, 5, ... over all copies) in ascending
// order. Pass 2 holds the backs (sides 2, 4, 6, ...) in descending order,
// so that on a printer that puts its output face down, with the stack put
// back as it came out and turned over on its long edge, each back lands
// behind its own front; the blank back of the last copy, when it has one,
// thus prints first.
//
// A back is drawn turned when exactly one of turnBacks and shortEdge holds
// (a turn the side already had is added to it): turning the stack over on
// its long edge leaves a back meant for the short edge upside down behind
// its front, and a straight paper path turns every back once more. Blank
// backs carry the flag too, so that every back of a pass is alike. The
// fronts are left as they are.
//
// `copies` below 1 counts as 1; no sides make no passes.
DuplexPasses ManualDuplexPasses(const SheetSides& sidesOfOneCopy, int copies,
                                const ManualDuplexOptions& options);
