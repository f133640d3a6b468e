#include "jobs/side_order.h"

#include <algorithm>
#include <cstddef>

namespace {

// Booklet page `k` (from 1) of the pages beginning at `first`, or 0 past the
// end of the pages.
int BookletPage(const std::vector<int>& pages, std::size_t first, int k)
{
    const std::size_t index = first + std::size_t(k - 1);
    return index < pages.size() ? pages[index] : 0;
}

// The sides of one signature: the `count` pages of `pages` beginning at
// `first`, padded to a multiple of four.
void AddSignature(const std::vector<int>& pages, std::size_t first, int count, SheetSides& sides)
{
    const int p = (count + 3) / 4 * 4;
    const auto page = [&](int k) { return BookletPage(pages, first, k); };
    for (int s = 0; s < p / 4; ++s) {
        sides.push_back({{page(p - 2 * s), page(2 * s + 1)}});
        sides.push_back({{page(2 * s + 2), page(p - 2 * s - 1)}});
    }
}

// Every copy's sides one after the other, each copy made even with a blank
// back.
SheetSides AllCopies(const SheetSides& sides, int copies)
{
    SheetSides all;
    for (int copy = 0; copy < copies; ++copy) {
        all.insert(all.end(), sides.begin(), sides.end());
        if (sides.size() % 2 != 0)
            all.push_back({std::vector<int>(sides.back().cells.size(), 0)});
    }
    return all;
}

} // namespace

bool SheetSide::IsBlank() const
{
    return std::all_of(cells.begin(), cells.end(), [](int page) { return page == 0; });
}

SheetSides PlanSides(const SheetPlan& plan, int pagesPerSheet)
{
    const int cells = std::max(1, pagesPerSheet);
    SheetSides sides;
    for (const std::vector<int>& sheet : plan) {
        SheetSide side{std::vector<int>(std::size_t(cells), 0)};
        for (int page : sheet)
            side.cells[std::size_t(PageCell(page, cells))] = page;
        sides.push_back(side);
    }
    return sides;
}

SheetSides BookletSides(const std::vector<int>& pages, int sheetsPerSignature)
{
    const int total = int(pages.size());
    const int perSignature = sheetsPerSignature > 0 ? 4 * sheetsPerSignature : total;
    SheetSides sides;
    for (int first = 0; first < total; first += perSignature)
        AddSignature(pages, std::size_t(first), std::min(perSignature, total - first), sides);
    return sides;
}

DuplexPasses ManualDuplexPasses(const SheetSides& sidesOfOneCopy, int copies,
                                const ManualDuplexOptions& options)
{
    const SheetSides all = AllCopies(sidesOfOneCopy, std::max(1, copies));
    const bool turn = options.turnBacks != options.shortEdge;
    DuplexPasses passes;
    for (std::size_t i = 0; i + 1 < all.size(); i += 2) {
        passes.fronts.push_back(all[i]);
        SheetSide back = all[i + 1];
        back.turned = back.turned != turn;
        passes.backs.push_back(back);
    }
    if (!options.reverseBacks)
        std::reverse(passes.backs.begin(), passes.backs.end());
    return passes;
}
