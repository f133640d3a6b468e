// Which pages each printed sheet of a document carries, and in which order
// the sheets print: the page ranges, the pages per sheet, odd or even
// sheets and reverse order of the print dialog, put together.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/print_choices.h"

// The pages of each sheet, sheet by sheet in printing order.
using SheetPlan = std::vector<std::vector<int>>;

// The pages `ranges` name, range by range and in order within each, from
// page 1 on and as far as `hasPage` says they exist. A page named twice
// prints twice.
template <typename HasPage>
std::vector<int> ChosenPages(const std::vector<PageSpan>& ranges, HasPage hasPage)
{
    std::vector<int> pages;
    for (const PageSpan& span : ranges)
        for (int page = std::max(1, span.from); page <= span.to && hasPage(page); ++page)
            pages.push_back(page);
    return pages;
}

// The cell of a sheet (from 0) that page `page` takes: (page - 1) mod
// pagesPerSheet, so that a page sits where it sits in the whole document.
int PageCell(int page, int pagesPerSheet);

// Groups `pages` into sheets in their order. A page keeps the cell its
// number gives it (PageCell), so a sheet takes the next
// page until it is full or that page's cell is taken; consecutive pages
// thus fill sheets from the first page chosen. Then only the odd or even
// sheets (counted from 1 in that order) stay, last first when `reverse`.
SheetPlan PlanSheets(const std::vector<int>& pages, int pagesPerSheet, SheetSet sheetSet,
                     bool reverse);
