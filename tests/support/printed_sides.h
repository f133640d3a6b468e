// The sides of printed sheets as a reader checks them: the page numbers in
// their footers, cell by cell, and the order a booklet must have once its
// sheets are folded.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "support/pdf_words.h"

// The sides of a PDF as the footers show them, written as
// "8|1 2|7 ..." (cells apart by '|', sides by ' ', "-" for a cell without
// a page, "~" before a side printed upside down). A footer standing in the
// upper half of the sheet belongs to a side printed upside down; its cells
// are then read from the other edge, as the side itself counts them.
inline std::string FooterSides(const wxString& pdf, int cells)
{
    std::string text;
    for (const SheetWords& sheet : WordsOf(pdf)) {
        std::vector<std::string> pages(std::size_t(cells), "-");
        bool turned = false;
        for (std::size_t i = 0; i + 1 < sheet.words.size(); ++i) {
            // Upside-down text comes out word by word too, in either order.
            const Word& w = sheet.words[i];
            const Word& next = sheet.words[i + 1];
            const Word* number = w.text == "Page:" ? &next : next.text == "Page:" ? &w : nullptr;
            if (number == nullptr || number->text.find_first_not_of("0123456789") != std::string::npos)
                continue;
            const bool upper = number->yMax < sheet.height / 2;
            turned = turned || upper;
            const bool right = (number->xMin + number->xMax) / 2 >= sheet.width / 2;
            const int cell = cells == 1 ? 0 : (right != upper ? 1 : 0);
            pages[std::size_t(cell)] = number->text;
        }
        text += text.empty() ? "" : " ";
        text += turned ? "~" : "";
        for (int c = 0; c < cells; ++c)
            text += (c ? "|" : "") + pages[std::size_t(c)];
    }
    return text;
}

// The sides of a booklet of `pages` pages folded in bundles of
// `sheetsPerBundle` sheets (0: one bundle), as a stack of folded sheets
// reads: each sheet's front carries the bundle's last unread page on the
// left and its first on the right, its back the next ones inward.
inline std::string ExpectedBooklet(int pages, int sheetsPerBundle)
{
    const int bundle = sheetsPerBundle > 0 ? 4 * sheetsPerBundle : pages;
    std::string text;
    const auto cell = [pages](int page) { return page <= pages ? std::to_string(page) : "-"; };
    for (int first = 1; first <= pages; first += bundle) {
        const int count = std::min(bundle, pages - first + 1);
        const int padded = (count + 3) / 4 * 4;
        int low = first, high = first + padded - 1;
        while (low < high) {
            text += (text.empty() ? "" : " ") + cell(high) + "|" + cell(low);
            text += " " + cell(low + 1) + "|" + cell(high - 1);
            low += 2;
            high -= 2;
        }
    }
    return text;
}
