// What the print dialog chose beyond the toolkit's print dialog data, which
// holds one range and no printer options: every page range, the sheets to
// print (odd, even or all), their order, and the printer's own options as
// the options of each CUPS job.
#pragma once

#include <string>
#include <utility>
#include <vector>

// Pages `from` to `to`, counted from 1, both included.
struct PageSpan {
    int from = 1;
    int to = 1;
    bool operator==(const PageSpan& o) const { return from == o.from && to == o.to; }
};

// Which of the printed sheets, counted from 1 in printing order, print.
enum class SheetSet { All, Odd, Even };

// One CUPS job option: name and value as cupsAddOption takes them.
using JobOption = std::pair<std::string, std::string>;
using JobOptionList = std::vector<JobOption>;

struct PrintChoices {
    // The ranges in the order the user gave them; empty when the print
    // dialog data's own range (or all pages) holds.
    std::vector<PageSpan> ranges;
    SheetSet sheetSet = SheetSet::All;
    bool reverse = false; // the last sheet first
    JobOptionList jobOptions;
};
