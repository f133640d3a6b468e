/*
 * Turns the chosen pages into lists of sides, one list per pass, then adjusts the queue options to
 * suit. PlanPasses decides first between one pass and a manual duplex; OptionsForPasses reads that
 * decision back from the finished plan, so the plan has to exist before the options. Nothing is
 * kept between calls: each result depends on the arguments alone.
 */
#include "jobs/print_passes.h"

#include <algorithm>

#include <strings.h>

#include "platform/printer_services.h"

namespace {

// Job options that say how a queue prints both sides or which sheets it
// prints: the IPP name and the PPD keyword of each.
const char* const kSideOptions[] = {"sides", "Duplex", "page-set", "JCLDuplex", "EFDuplex",
                                    "KMDuplex"};

// Whole names are compared without regard to case: "duplex" matches "Duplex", but a longer name
// that merely contains it does not.
bool IsSideOption(const std::string& name)
{
    return std::any_of(std::begin(kSideOptions), std::end(kSideOptions),
                       [&name](const char* side) { return strcasecmp(side, name.c_str()) == 0; });
}

JobOptionList WithoutSideOptions(const JobOptionList& chosen)
{
    JobOptionList kept;
    for (const JobOption& option : chosen)
        if (!IsSideOption(option.first))
            kept.push_back(option);
    return kept;
}

SheetSides OrdinarySides(const std::vector<int>& pages, const SheetChoices& sheets,
                         SheetSet sheetSet, bool reverse)
{
    return PlanSides(PlanSheets(pages, sheets.pagesPerSheet, sheetSet, reverse),
                     std::max(1, sheets.pagesPerSheet));
}

} // namespace

bool PrintsBothSides(const wxString& printer, bool toFile)
{
    return toFile || QueueHasDuplexer(printer);
}

int BoundedSignatureSheets(long sheets)
{
    // The bound is applied while the value is still a long, so narrowing to int cannot change it:
    // -3 gives 0, 12 gives 8.
    return int(std::clamp<long>(sheets, 0, MAX_SIGNATURE_SHEETS));
}

PassPlan PlanPasses(const std::vector<int>& pages, const SheetChoices& sheets,
                    const SidesChoice& sides, bool queueHasDuplexer)
{
    const int copies = std::max(1, sheets.copies);
    PassPlan plan;
    plan.shortEdge = sides.booklet;
    if (!sides.IsManual(queueHasDuplexer)) {
        SheetSides whole =
            sides.booklet
                ? BookletSides(pages, BoundedSignatureSheets(sides.sheetsPerSignature))
                : OrdinarySides(pages, sheets, sheets.sheetSet, sheets.reverse);
        plan.passes.push_back({PassKind::Whole, std::move(whole), copies});
        return plan;
    }
    const SheetSides oneCopy =
        sides.booklet ? BookletSides(pages, BoundedSignatureSheets(sides.sheetsPerSignature))
                      : OrdinarySides(pages, sheets, SheetSet::All, false);
    // The copies go into the sides here, so the passes below say 1 document. Three copies in one
    // pass are 3 documents of the same sides; passing 3 again here would multiply them.
    DuplexPasses passes = ManualDuplexPasses(
        oneCopy, copies, ManualDuplexOptions{sides.reverseBacks, sides.turnBacks, sides.booklet});
    // With no sides the plan stays without passes, so a caller must not assume a first one.
    if (passes.fronts.empty())
        return plan;
    // Backs that are all blank (a single page, or one page per copy) need
    // no second pass: the stack would go round for nothing.
    const bool backsBlank = std::all_of(passes.backs.begin(), passes.backs.end(),
                                        [](const SheetSide& side) { return side.IsBlank(); });
    if (backsBlank) {
        plan.passes.push_back({PassKind::Whole, std::move(passes.fronts), 1});
        return plan;
    }
    plan.passes.push_back({PassKind::Fronts, std::move(passes.fronts), 1});
    plan.passes.push_back({PassKind::Backs, std::move(passes.backs), 1});
    return plan;
}

JobOptionList OptionsForPasses(const JobOptionList& chosen, const PassPlan& plan)
{
    // This test comes before shortEdge because a manual booklet has that set too, and would
    // otherwise ask the queue for two-sided printing of its fronts.
    if (plan.IsManual())
        return WithoutSideOptions(chosen);
    if (!plan.shortEdge)
        return chosen;
    // Earlier side options go first, so that none contradicts the one added.
    JobOptionList options = WithoutSideOptions(chosen);
    options.emplace_back("sides", "two-sided-short-edge");
    return options;
}
