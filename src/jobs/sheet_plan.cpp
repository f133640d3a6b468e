/*
 * Builds the printing order in stages: pages are grouped greedily into sheets, sheets are picked
 * by their place in that grouping, and what remains is optionally reversed.
 */
#include "jobs/sheet_plan.h"

#include <algorithm>

int PageCell(int page, int pagesPerSheet)
{
    // The second modulo keeps pages below 1 in range: page 0 at 4 per sheet gives (-1 + 4) % 4 =
    // 3.
    return ((page - 1) % pagesPerSheet + pagesPerSheet) % pagesPerSheet;
}

namespace {

bool CellTaken(const std::vector<int>& sheet, int page, int pagesPerSheet)
{
    return std::any_of(sheet.begin(), sheet.end(), [page, pagesPerSheet](int other) {
        return PageCell(other, pagesPerSheet) == PageCell(page, pagesPerSheet);
    });
}

SheetPlan Group(const std::vector<int>& pages, int pagesPerSheet)
{
    SheetPlan sheets;
    for (int page : pages) {
        // At 4 per sheet, pages 3, 4, 5, 7 give {3, 4, 5} and {7}, since 3 already holds cell 2.
        if (sheets.empty() || int(sheets.back().size()) >= pagesPerSheet ||
            CellTaken(sheets.back(), page, pagesPerSheet))
            sheets.emplace_back();
        sheets.back().push_back(page);
    }
    return sheets;
}

bool Wanted(std::size_t index, SheetSet sheetSet)
{
    const bool odd = index % 2 == 0; // sheet index + 1 is odd
    switch (sheetSet) {
    case SheetSet::Odd: return odd;
    case SheetSet::Even: return !odd;
    default: return true;
    }
}

} // namespace

SheetPlan PlanSheets(const std::vector<int>& pages, int pagesPerSheet, SheetSet sheetSet,
                     bool reverse)
{
    // At least 1, or PageCell would divide by zero.
    const SheetPlan grouped = Group(pages, std::max(1, pagesPerSheet));
    SheetPlan plan;
    for (std::size_t i = 0; i < grouped.size(); ++i)
        if (Wanted(i, sheetSet))
            plan.push_back(grouped[i]);
    // Reversing last leaves the odd/even choice unaffected.
    if (reverse)
        std::reverse(plan.begin(), plan.end());
    return plan;
}
