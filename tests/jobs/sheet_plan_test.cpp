// The plan of a document's sheets: chosen pages from ranges, grouped into
// sheets by the cell each page's number gives it, odd or even sheets, and
// reverse order.
#include <gtest/gtest.h>

#include "jobs/sheet_plan.h"

TEST(SheetPlan, ChosenPagesFollowTheRangesAsFarAsThereArePages)
{
    // This also says yes to page 0, so the "from page 0" row shows that ChosenPages itself leaves
    // out numbers below 1.
    const auto hasPage = [](int page) { return page <= 12; };
    // Reaching the last page ends a range but not the list: 11-20 gives 11 and 12, then the next
    // range still adds 1. Repeats are kept.
    static const struct {
        const char* name;
        std::vector<PageSpan> ranges;
        std::vector<int> pages;
    } cases[] = {
        {"1-2, 10", {{1, 2}, {10, 10}}, {1, 2, 10}},
        {"in the order given", {{10, 11}, {2, 3}}, {10, 11, 2, 3}},
        {"a page named twice", {{2, 3}, {3, 3}}, {2, 3, 3}},
        {"past the end", {{11, 20}, {1, 1}}, {11, 12, 1}},
        {"from page 0", {{0, 2}}, {1, 2}},
        {"nothing there", {{13, 14}}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChosenPages(c.ranges, hasPage), c.pages) << c.name;
}

// Pages that lie perSheet apart share a cell, and a page whose cell is taken starts a new sheet.
// Two up, 3 falls on the cell of 1 and opens a sheet, which 4 then joins. Odd and even count the
// grouped sheets, not pages, and the set is chosen before the order is reversed: sheets 1 to 6
// give 2, 4, 6 and then 6, 4, 2, where reversing first would give 5, 3, 1. Pages within a sheet
// keep their order.
TEST(SheetPlan, SheetsKeepEachPagesCellAndFollowTheSheetSetAndOrder)
{
    static const struct {
        const char* name;
        std::vector<int> pages;
        int perSheet;
        SheetSet set;
        bool reverse;
        SheetPlan plan;
    } cases[] = {
        {"one up", {1, 2, 10}, 1, SheetSet::All, false, {{1}, {2}, {10}}},
        {"a single range keeps its grouping", {2, 3, 4, 5}, 4, SheetSet::All, false,
         {{2, 3, 4, 5}}},
        {"two up from an even page", {2, 3, 4, 5}, 2, SheetSet::All, false, {{2, 3}, {4, 5}}},
        {"a taken cell starts a sheet", {1, 3, 4}, 2, SheetSet::All, false, {{1}, {3, 4}}},
        {"the same page twice", {3, 3}, 4, SheetSet::All, false, {{3}, {3}}},
        {"odd sheets", {1, 2, 3, 4, 5}, 1, SheetSet::Odd, false, {{1}, {3}, {5}}},
        {"even sheets", {1, 2, 3, 4, 5}, 2, SheetSet::Even, false, {{3, 4}}},
        {"reverse", {1, 2, 3}, 2, SheetSet::All, true, {{3}, {1, 2}}},
        {"even sheets reversed", {1, 2, 3, 4, 5, 6}, 1, SheetSet::Even, true, {{6}, {4}, {2}}},
        {"no pages", {}, 4, SheetSet::All, true, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlanSheets(c.pages, c.perSheet, c.set, c.reverse), c.plan) << c.name;
}
