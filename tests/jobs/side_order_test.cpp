// The order of sheet sides: a plan's sheets as sides, a booklet's sides for
// saddle stitching with and without signatures, and the two passes of a
// manual duplex with copies and each of its options; then booklets printed,
// stacked, folded and read as a user would.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "jobs/print_passes.h"
#include "jobs/side_order.h"

namespace {

// Sides written as the expectations are: sides apart by spaces, cells by
// '|', "-" for a blank cell, "~" before a side drawn turned. "8|1 2|7" is a
// front with page 8 on the left and 1 on the right, then its back.
std::string Text(const SheetSides& sides)
{
    std::string text;
    for (const SheetSide& side : sides) {
        text += text.empty() ? "" : " ";
        text += side.turned ? "~" : "";
        for (std::size_t c = 0; c < side.cells.size(); ++c)
            text += (c ? "|" : "") + (side.cells[c] ? std::to_string(side.cells[c]) : "-");
    }
    return text;
}

std::vector<int> PagesUpTo(int last)
{
    std::vector<int> pages;
    for (int page = 1; page <= last; ++page)
        pages.push_back(page);
    return pages;
}

// One page per sheet: pages 1 to `count`, one side each.
SheetSides OneUpSides(int count)
{
    SheetSides sides;
    for (int page = 1; page <= count; ++page)
        sides.push_back({{page}});
    return sides;
}

} // namespace

TEST(SideOrder, PlanSheetsBecomeSidesWithEachPageInItsCell)
{
    static const struct {
        const char* name;
        SheetPlan plan;
        int perSheet;
        const char* sides;
    } cases[] = {
        {"one up", {{1}, {2}, {10}}, 1, "1 2 10"},
        {"two up, the last sheet half empty", {{1, 2}, {3}}, 2, "1|2 3|-"},
        {"two up from an even page", {{2, 3}, {4, 5}}, 2, "3|2 5|4"},
        {"a taken cell started a sheet", {{1}, {3, 4}}, 2, "1|- 3|4"},
        {"four up", {{5, 6, 7}}, 4, "5|6|7|-"},
        {"four up from page 2", {{2, 3, 4, 5}}, 4, "5|2|3|4"},
        {"no sheets", {}, 2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(PlanSides(c.plan, c.perSheet)), c.sides) << c.name;
}

TEST(SideOrder, BookletSidesAreImposedForSaddleStitching)
{
    static const struct {
        const char* name;
        std::vector<int> pages;
        int sheetsPerSignature;
        const char* sides; // front, back, front, back, ...
    } cases[] = {
        {"1 page", PagesUpTo(1), 0, "-|1 -|-"},
        {"2 pages", PagesUpTo(2), 0, "-|1 2|-"},
        {"3 pages", PagesUpTo(3), 0, "-|1 2|3"},
        {"4 pages", PagesUpTo(4), 0, "4|1 2|3"},
        {"5 pages", PagesUpTo(5), 0, "-|1 2|- -|3 4|5"},
        {"7 pages", PagesUpTo(7), 0, "-|1 2|7 6|3 4|5"},
        {"8 pages", PagesUpTo(8), 0, "8|1 2|7 6|3 4|5"},
        {"9 pages", PagesUpTo(9), 0, "-|1 2|- -|3 4|9 8|5 6|7"},
        {"16 pages", PagesUpTo(16), 0, "16|1 2|15 14|3 4|13 12|5 6|11 10|7 8|9"},

        {"1 page, 1 sheet a signature", PagesUpTo(1), 1, "-|1 -|-"},
        {"2 pages, 1 sheet a signature", PagesUpTo(2), 1, "-|1 2|-"},
        {"3 pages, 1 sheet a signature", PagesUpTo(3), 1, "-|1 2|3"},
        {"4 pages, 1 sheet a signature", PagesUpTo(4), 1, "4|1 2|3"},
        {"5 pages, 1 sheet a signature", PagesUpTo(5), 1, "4|1 2|3 -|5 -|-"},
        {"7 pages, 1 sheet a signature", PagesUpTo(7), 1, "4|1 2|3 -|5 6|7"},
        {"8 pages, 1 sheet a signature", PagesUpTo(8), 1, "4|1 2|3 8|5 6|7"},
        {"9 pages, 1 sheet a signature", PagesUpTo(9), 1, "4|1 2|3 8|5 6|7 -|9 -|-"},
        {"16 pages, 1 sheet a signature", PagesUpTo(16), 1,
         "4|1 2|3 8|5 6|7 12|9 10|11 16|13 14|15"},

        {"1 page, 2 sheets a signature", PagesUpTo(1), 2, "-|1 -|-"},
        {"3 pages, 2 sheets a signature", PagesUpTo(3), 2, "-|1 2|3"},
        {"4 pages, 2 sheets a signature", PagesUpTo(4), 2, "4|1 2|3"},
        {"5 pages, 2 sheets a signature", PagesUpTo(5), 2, "-|1 2|- -|3 4|5"},
        {"8 pages, 2 sheets a signature", PagesUpTo(8), 2, "8|1 2|7 6|3 4|5"},
        {"9 pages, 2 sheets a signature", PagesUpTo(9), 2, "8|1 2|7 6|3 4|5 -|9 -|-"},
        {"the last signature padded to four pages, not eight", PagesUpTo(11), 2,
         "8|1 2|7 6|3 4|5 -|9 10|11"},
        {"the last signature short of a sheet", PagesUpTo(13), 2,
         "8|1 2|7 6|3 4|5 -|9 10|- -|11 12|13"},
        {"16 pages, 2 sheets a signature", PagesUpTo(16), 2,
         "8|1 2|7 6|3 4|5 16|9 10|15 14|11 12|13"},

        {"2 pages, 3 sheets a signature", PagesUpTo(2), 3, "-|1 2|-"},
        {"5 pages, 3 sheets a signature", PagesUpTo(5), 3, "-|1 2|- -|3 4|5"},
        {"7 pages, 3 sheets a signature", PagesUpTo(7), 3, "-|1 2|7 6|3 4|5"},
        {"9 pages, 3 sheets a signature", PagesUpTo(9), 3, "-|1 2|- -|3 4|9 8|5 6|7"},
        {"16 pages, 3 sheets a signature", PagesUpTo(16), 3,
         "12|1 2|11 10|3 4|9 8|5 6|7 16|13 14|15"},

        {"pages 3-7 of a document", {3, 4, 5, 6, 7}, 0, "-|3 4|- -|5 6|7"},
        {"pages in the order chosen", {10, 2, 5}, 0, "-|10 2|5"},
        {"a page chosen twice", {1, 1}, 0, "-|1 1|-"},
        {"nothing chosen", {}, 0, ""},
        {"nothing chosen, with signatures", {}, 2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(BookletSides(c.pages, c.sheetsPerSignature)), c.sides) << c.name;
}

namespace {

const ManualDuplexOptions kPlain{};
const ManualDuplexOptions kReverse{true, false, false};
const ManualDuplexOptions kTurn{false, true, false};
const ManualDuplexOptions kShortEdge{false, false, true};
const ManualDuplexOptions kShortEdgeTurned{false, true, true};
const ManualDuplexOptions kEveryOption{true, true, true};

} // namespace

TEST(SideOrder, ManualDuplexPrintsFrontsThenBacksDescendingCopyByCopy)
{
    static const struct {
        const char* name;
        int sides; // pages 1 to this, one a side
        int copies;
        ManualDuplexOptions options;
        const char* fronts;
        const char* backs;
    } cases[] = {
        {"even", 4, 1, kPlain, "1 3", "4 2"},
        {"odd: a blank back first", 5, 1, kPlain, "1 3 5", "- 4 2"},
        {"one side", 1, 1, kPlain, "1", "-"},
        {"two copies, even", 4, 2, kPlain, "1 3 1 3", "4 2 4 2"},
        {"two copies, odd: each ends on a blank back", 5, 2, kPlain, "1 3 5 1 3 5",
         "- 4 2 - 4 2"},
        {"three copies, odd", 3, 3, kPlain, "1 3 1 3 1 3", "- 2 - 2 - 2"},
        {"three copies of one sheet", 2, 3, kPlain, "1 1 1", "2 2 2"},
        {"reversed backs", 5, 1, kReverse, "1 3 5", "2 4 -"},
        {"reversed backs, two copies", 3, 2, kReverse, "1 3 1 3", "2 - 2 -"},
        {"turned backs", 4, 1, kTurn, "1 3", "~4 ~2"},
        {"turned backs, the blank too", 3, 1, kTurn, "1 3", "~- ~2"},
        {"short edge", 4, 1, kShortEdge, "1 3", "~4 ~2"},
        {"short edge on a straight path", 4, 1, kShortEdgeTurned, "1 3", "4 2"},
        {"every option, two copies", 5, 2, kEveryOption, "1 3 5 1 3 5", "2 4 - 2 4 -"},
        {"no copies counts as one", 3, 0, kPlain, "1 3", "- 2"},
        {"no sides", 0, 2, kPlain, "", ""},
    };
    for (const auto& c : cases) {
        const DuplexPasses passes = ManualDuplexPasses(OneUpSides(c.sides), c.copies, c.options);
        EXPECT_EQ(Text(passes.fronts), c.fronts) << c.name;
        EXPECT_EQ(Text(passes.backs), c.backs) << c.name;
    }
}

TEST(SideOrder, ManualDuplexSplitsWholeSidesOfAPageRange)
{
    const auto ofTen = [](int page) { return page <= 10; };
    const std::vector<int> pages = ChosenPages({{3, 7}}, ofTen);
    static const struct {
        const char* name;
        int perSheet;
        int copies;
        const char* fronts;
        const char* backs;
    } cases[] = {
        {"pages 3-7, one up", 1, 1, "3 5 7", "- 6 4"},
        {"pages 3-7, two up", 2, 1, "3|4 7|-", "-|- 5|6"},
        {"pages 3-7, two up, two copies", 2, 2, "3|4 7|- 3|4 7|-", "-|- 5|6 -|- 5|6"},
    };
    for (const auto& c : cases) {
        const SheetPlan plan = PlanSheets(pages, c.perSheet, SheetSet::All, false);
        const DuplexPasses passes =
            ManualDuplexPasses(PlanSides(plan, c.perSheet), c.copies, kPlain);
        EXPECT_EQ(Text(passes.fronts), c.fronts) << c.name;
        EXPECT_EQ(Text(passes.backs), c.backs) << c.name;
    }
}

namespace {

// A printed sheet as the reader holds it: its front, and its back as seen
// after flipping the sheet over its short edge (the fold), upright.
struct Paper {
    SheetSide front;
    SheetSide back;
};

// The page on the half of the back that lies behind the front's `cell`:
// flipped over the fold, the back's left half is behind the front's right.
int Behind(const Paper& paper, int cell)
{
    return paper.back.cells[std::size_t(1 - cell)];
}

// The pages of a folded bundle in reading order. bundle[0] is the sheet on
// top of the pile with its front up; folding the pile with that face out
// makes it the outermost sheet. The right halves are the leaves before the
// middle, outermost first (the front, then what is behind it); the left
// halves the leaves after it, innermost first (the back, then the front).
std::vector<int> ReadFolded(const std::vector<Paper>& bundle)
{
    std::vector<int> pages;
    for (auto paper = bundle.begin(); paper != bundle.end(); ++paper) {
        pages.push_back(paper->front.cells[1]);
        pages.push_back(Behind(*paper, 1));
    }
    for (auto paper = bundle.rbegin(); paper != bundle.rend(); ++paper) {
        pages.push_back(Behind(*paper, 0));
        pages.push_back(paper->front.cells[0]);
    }
    return pages;
}

// A stack of sheets (top first) cut into bundles of `sheetsPerSignature`
// (all in one when 0), each folded and read, one after the other.
std::vector<int> ReadBooklets(const std::vector<Paper>& stack, int sheetsPerSignature)
{
    const std::size_t bundle = sheetsPerSignature > 0 ? std::size_t(sheetsPerSignature)
                                                      : std::max<std::size_t>(1, stack.size());
    std::vector<int> pages;
    for (std::size_t first = 0; first < stack.size(); first += bundle) {
        const std::size_t end = std::min(stack.size(), first + bundle);
        const std::vector<int> read =
            ReadFolded(std::vector<Paper>(stack.begin() + long(first), stack.begin() + long(end)));
        pages.insert(pages.end(), read.begin(), read.end());
    }
    return pages;
}

// The pages 1 to `count` then blanks, fewer than four of them, and nothing
// else: what a booklet of `count` pages must read as.
::testing::AssertionResult ReadsInOrder(const std::vector<int>& read, int count)
{
    std::vector<int> expected = PagesUpTo(count);
    const std::size_t blanks = read.size() > expected.size() ? read.size() - expected.size() : 0;
    expected.resize(expected.size() + blanks, 0);
    if (read != expected || blanks >= 4)
        return ::testing::AssertionFailure() << "read " << ::testing::PrintToString(read);
    return ::testing::AssertionSuccess();
}

const int kPageCounts[] = {1, 2, 3, 4, 5, 7, 8, 9, 11, 13, 16, 17, 33};
const int kSignatures[] = {0, 1, 2, 3, 8};

} // namespace

// Printed on a duplexer that flips on the short edge: the output pile, face
// down, turned over puts the first sheet printed on top with its front up.
TEST(SideOrder, BookletsFoldedFromATwoSidedPrintReadInOrder)
{
    for (int count : kPageCounts)
        for (int signature : kSignatures) {
            const SheetSides sides = BookletSides(PagesUpTo(count), signature);
            ASSERT_EQ(sides.size() % 2, 0u) << count << " pages";
            std::vector<Paper> stack;
            for (std::size_t i = 0; i < sides.size(); i += 2) {
                EXPECT_FALSE(sides[i].turned || sides[i + 1].turned);
                stack.push_back({sides[i], sides[i + 1]});
            }
            EXPECT_TRUE(ReadsInOrder(ReadBooklets(stack, signature), count))
                << count << " pages, " << signature << " sheets a signature";
        }
}

namespace {

// Prints `count` pages as a booklet through manual duplex, puts each sheet's
// front and back together, and reads every copy folded. The sheet printed
// k-th of m in pass 1 gets the back printed (m+1-k)-th in pass 2 (k-th with
// the backs reversed). The reader sees a back upright when it went through
// an even number of turns: its own flag, the straight paper path's, and the
// one from turning the stack over on its long edge while the booklet is
// read over its short edge.
void CheckManualDuplexBooklet(int count, int signature, int copies, bool reverse,
                              bool straightPath)
{
    const std::string name = std::to_string(count) + " pages, " + std::to_string(signature) +
                             " sheets a signature, " + std::to_string(copies) + " copies" +
                             (reverse ? ", backs reversed" : "") +
                             (straightPath ? ", straight path" : "");
    const SheetSides sides = BookletSides(PagesUpTo(count), signature);
    const DuplexPasses passes = ManualDuplexPasses(sides, copies, {reverse, straightPath, true});
    const std::size_t m = passes.fronts.size();
    const std::size_t perCopy = sides.size() / 2;
    ASSERT_EQ(passes.backs.size(), m) << name;
    ASSERT_EQ(m, perCopy * std::size_t(copies)) << name;

    std::vector<Paper> stack;
    for (std::size_t k = 0; k < m; ++k) {
        const SheetSide& back = passes.backs[reverse ? k : m - 1 - k];
        const int turns = int(back.turned) + int(straightPath) + 1;
        EXPECT_FALSE(passes.fronts[k].turned) << name;
        EXPECT_EQ(turns % 2, 0) << name << ", sheet " << k + 1;
        stack.push_back({passes.fronts[k], back});
    }
    for (std::size_t copy = 0; copy < std::size_t(copies); ++copy) {
        const auto first = stack.begin() + long(perCopy * copy);
        const std::vector<Paper> ofCopy(first, first + long(perCopy));
        EXPECT_TRUE(ReadsInOrder(ReadBooklets(ofCopy, signature), count))
            << name << ", copy " << copy + 1;
    }
}

} // namespace

TEST(SideOrder, BookletsThroughManualDuplexReadInOrderInEveryCopy)
{
    for (int count : {1, 3, 5, 8, 9, 16})
        for (int signature : {0, 1, 2, 3})
            for (int copies : {1, 2, 3})
                for (bool reverse : {false, true})
                    for (bool straightPath : {false, true})
                        CheckManualDuplexBooklet(count, signature, copies, reverse, straightPath);
}

namespace {

// The passes of a plan, written as Text writes sides, passes apart by " / ",
// each after its kind and documents: "W2: 1|2 3|-" is one pass of two
// documents.
std::string Text(const PassPlan& plan)
{
    std::string text;
    for (const PrintPass& pass : plan.passes) {
        text += text.empty() ? "" : " / ";
        text += pass.kind == PassKind::Whole ? "W" : pass.kind == PassKind::Fronts ? "F" : "B";
        text += std::to_string(pass.documents) + ": " + Text(pass.sides);
    }
    return text;
}

} // namespace

// What a job prints, pass by pass, for every way of choosing both sides.
TEST(PrintPasses, EachChoiceOfSidesGivesItsPasses)
{
    SidesChoice none;
    SidesChoice booklet;
    booklet.booklet = true;
    SidesChoice bookletOfOne = booklet;
    bookletOfOne.sheetsPerSignature = 1;
    SidesChoice manual;
    manual.manualDuplex = true;
    SidesChoice manualTurned = manual;
    manualTurned.turnBacks = true;
    SidesChoice manualReversed = manual;
    manualReversed.reverseBacks = true;
    SidesChoice bookletByHand = booklet;
    bookletByHand.manualDuplex = true;
    static const struct {
        const char* name;
        std::vector<int> pages;
        SheetChoices sheets;
        SidesChoice sides;
        bool duplexer;
        const char* passes;
        bool shortEdge;
    } cases[] = {
        {"ordinary, two copies as two documents", PagesUpTo(3), {2, SheetSet::All, false, 2},
         none, false, "W2: 1|2 3|-", false},
        {"ordinary keeps odd sheets and reverse", PagesUpTo(5), {1, SheetSet::Odd, true, 1}, none,
         false, "W1: 5 3 1", false},
        {"booklet on a duplexer: one pass, flipped on the short edge", PagesUpTo(5),
         {1, SheetSet::All, false, 2}, booklet, true, "W2: -|1 2|- -|3 4|5", true},
        {"booklet in bundles of one sheet", PagesUpTo(6), {2, SheetSet::All, false, 1},
         bookletOfOne, true, "W1: 4|1 2|3 -|5 6|-", true},
        {"booklet without a duplexer goes by hand, backs turned", PagesUpTo(8),
         {2, SheetSet::All, false, 1}, booklet, false, "F1: 8|1 6|3 / B1: ~4|5 ~2|7", true},
        {"booklet by hand though the queue has a duplexer", PagesUpTo(4),
         {2, SheetSet::All, false, 1}, bookletByHand, true, "F1: 4|1 / B1: ~2|3", true},
        {"manual duplex of an even count", PagesUpTo(4), {1, SheetSet::All, false, 1}, manual,
         false, "F1: 1 3 / B1: 4 2", false},
        {"manual duplex of an odd count: a blank back first", PagesUpTo(5),
         {1, SheetSet::All, false, 1}, manual, false, "F1: 1 3 5 / B1: - 4 2", false},
        {"manual duplex ignores odd sheets and reverse", PagesUpTo(4), {1, SheetSet::Even, true, 1},
         manual, false, "F1: 1 3 / B1: 4 2", false},
        {"manual duplex of a range, two up", {3, 4, 5, 6, 7}, {2, SheetSet::All, false, 1}, manual,
         false, "F1: 3|4 7|- / B1: -|- 5|6", false},
        {"manual duplex, copies in turn in one document each pass", PagesUpTo(3),
         {1, SheetSet::All, false, 2}, manual, false, "F1: 1 3 1 3 / B1: - 2 - 2", false},
        {"turned backs", PagesUpTo(2), {1, SheetSet::All, false, 1}, manualTurned, false,
         "F1: 1 / B1: ~2", false},
        {"reversed backs", PagesUpTo(6), {1, SheetSet::All, false, 1}, manualReversed, false,
         "F1: 1 3 5 / B1: 2 4 6", false},
        {"every back blank: one pass, no question", PagesUpTo(1), {1, SheetSet::All, false, 3},
         manual, false, "W1: 1 1 1", false},
        {"nothing chosen prints nothing", {}, {1, SheetSet::All, false, 1}, manual, false, "",
         false},
    };
    for (const auto& c : cases) {
        const PassPlan plan = PlanPasses(c.pages, c.sheets, c.sides, c.duplexer);
        EXPECT_EQ(Text(plan), c.passes) << c.name;
        EXPECT_EQ(plan.shortEdge, c.shortEdge) << c.name;
    }
}

// A manual duplex leaves every two-sided and page-set option of the print
// dialog out, and keeps the rest; a booklet for a duplexer asks for the
// short edge whatever the dialog said.
TEST(PrintPasses, JobOptionsFollowTheWayBothSidesPrint)
{
    const JobOptionList chosen = {{"sides", "two-sided-long-edge"}, {"Duplex", "DuplexNoTumble"},
                                  {"page-set", "odd"}, {"ColorModel", "Gray"},
                                  {"print-color-mode", "monochrome"}};
    PassPlan ordinary;
    ordinary.passes.resize(1);
    PassPlan manual;
    manual.passes.resize(2);
    PassPlan booklet;
    booklet.passes.resize(1);
    booklet.shortEdge = true;
    PassPlan bookletByHand = manual;
    bookletByHand.shortEdge = true;

    EXPECT_EQ(OptionsForPasses(chosen, ordinary), chosen);
    const JobOptionList kept = {{"ColorModel", "Gray"}, {"print-color-mode", "monochrome"}};
    EXPECT_EQ(OptionsForPasses(chosen, manual), kept);
    EXPECT_EQ(OptionsForPasses(chosen, bookletByHand), kept);
    JobOptionList shortEdge = kept;
    shortEdge.emplace_back("sides", "two-sided-short-edge");
    EXPECT_EQ(OptionsForPasses(chosen, booklet), shortEdge);
}

TEST(PrintPasses, SignatureSheetsStayWithinTheirBounds)
{
    EXPECT_EQ(BoundedSignatureSheets(-3), 0);
    EXPECT_EQ(BoundedSignatureSheets(0), 0);
    EXPECT_EQ(BoundedSignatureSheets(5), 5);
    EXPECT_EQ(BoundedSignatureSheets(8), 8);
    EXPECT_EQ(BoundedSignatureSheets(LONG_MAX), 8);
}
