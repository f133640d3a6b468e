// The words of a PDF as a reader finds them (pdftotext -bbox): sheet by
// sheet, each word with its box, so that tests can say where a text landed
// on the paper.
#pragma once

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <wx/string.h>

#include "support/command_output.h"

// A word of a PDF page and where it sits (points from the top left).
struct Word {
    std::string text;
    double xMin, yMin, xMax, yMax;
};

struct SheetWords {
    double width = 0, height = 0;
    std::vector<Word> words;
};

// Every word of every sheet of the PDF at `pdf`, with its box.
inline std::vector<SheetWords> WordsOf(const std::string& pdf)
{
    const std::string html = CommandOutput("pdftotext -bbox '" + pdf + "' - 2>/dev/null");
    std::vector<SheetWords> sheets;
    const std::regex page("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">");
    const std::regex word("<word xMin=\"(-?[0-9.]+)\" yMin=\"(-?[0-9.]+)\" xMax=\"(-?[0-9.]+)\" "
                          "yMax=\"(-?[0-9.]+)\">([^<]*)</word>");
    std::istringstream in(html);
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_search(line, m, page)) {
            sheets.push_back({std::stod(m[1]), std::stod(m[2]), {}});
        } else if (!sheets.empty() && std::regex_search(line, m, word)) {
            sheets.back().words.push_back(
                {m[5], std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
        }
    }
    return sheets;
}

inline std::vector<SheetWords> WordsOf(const wxString& pdf)
{
    return WordsOf(std::string(pdf.utf8_str()));
}

// Every word of the PDF at `pdf`, sheet after sheet, in the order the
// reader finds them on each.
inline std::vector<Word> AllWordsOf(const wxString& pdf)
{
    std::vector<Word> words;
    for (const SheetWords& sheet : WordsOf(pdf))
        words.insert(words.end(), sheet.words.begin(), sheet.words.end());
    return words;
}

// The first of `words` that reads `text`; null when none does.
inline const Word* FindWord(const std::vector<Word>& words, const std::string& text)
{
    for (const Word& word : words)
        if (word.text == text)
            return &word;
    return nullptr;
}
