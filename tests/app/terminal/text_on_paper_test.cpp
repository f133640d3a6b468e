// Text as it is written, read back from the PDF: small files in UTF-8 (with
// and without a byte-order mark), UTF-16, ISO 8859-1 and with bytes that
// are not UTF-8, at every wrap mode and one, two and four pages per sheet.
// Every character comes back, nothing is added, and every word starts on
// the cell its characters' widths give it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "cli_test_support.h"
#include "support/pdf_words.h"

namespace cli_test {
namespace {

std::string Unescaped(std::string text)
{
    const std::pair<const char*, const char*> entities[] = {
        {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& e : entities)
        for (size_t at; (at = text.find(e.first)) != std::string::npos;)
            text.replace(at, std::strlen(e.first), e.second);
    return text;
}

// A line of a sample file as it must come back: each word with the cell
// it starts on.
struct ShownWord {
    int cell;
    std::string text;
};

struct Sample {
    const char* name;
    std::string body;          // the file's bytes after the ruler line (or all of it, see bom)
    std::string bom;           // bytes before the ruler line
    const char* encoding;      // --encoding, or null
    std::vector<ShownWord> words;
};

// Every file starts with this ruler: where it lies gives the grid.
const char kRuler[] = "0123456789";

std::string Utf16Le(const std::u16string& text)
{
    std::string bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

std::vector<Sample> Samples()
{
    return {
        {"accents", "caf\u00e9 na\u00efve \u2014 \u201cquotes\u201d \u20ac5\n", "", nullptr,
         {{0, "caf\u00e9"}, {5, "na\u00efve"}, {11, "\u2014"}, {13, "\u201cquotes\u201d"},
          {22, "\u20ac5"}}},
        {"greek", "\u03b1\u03b2\u03b3 \u03b4\u03ad\u03bb\u03c4\u03b1\n", "", nullptr,
         {{0, "\u03b1\u03b2\u03b3"}, {4, "\u03b4\u03ad\u03bb\u03c4\u03b1"}}},
        {"cyrillic", "\u0416\u0443\u043a \u0438 \u0451\u0436\n", "", nullptr,
         {{0, "\u0416\u0443\u043a"}, {4, "\u0438"}, {6, "\u0451\u0436"}}},
        {"cjk", "\u6f22\u5b57 \u30c6\u30b9\u30c8 x\n", "", nullptr,
         {{0, "\u6f22\u5b57"}, {5, "\u30c6\u30b9\u30c8"}, {12, "x"}}},
        {"emoji", "ok \U0001F44D \u2764\uFE0F x\n", "", nullptr,
         {{0, "ok"}, {3, "\U0001F44D"}, {6, "\u2764\uFE0F"}, {9, "x"}}},
        {"combining", "e\u0301a\u030a o\u0308 u\u0308ber\n", "", nullptr,
         {{0, "e\u0301a\u030a"}, {3, "o\u0308"}, {5, "u\u0308ber"}}},
        {"utf-8 mark", "bom ok \u00e9\n", "\xEF\xBB\xBF", nullptr,
         {{0, "bom"}, {4, "ok"}, {7, "\u00e9"}}},
        {"utf-16 mark", "", "", nullptr, {{0, "utf16"}, {6, "\u00e9"}, {8, "\u6f22"}, {11, "z"}}},
        {"bytes not utf-8", "a\xFF" "b \xE2\x82 ok\n", "", "utf-8",
         {{0, "a\ufffdb"}, {4, "\ufffd"}, {6, "ok"}}},
        {"noncharacters", "a\uFFFE b\uFDD0 \U0010FFFF\n", "", nullptr,
         {{0, "a\ufffd"}, {3, "b\ufffd"}, {6, "\ufffd"}}},
        {"latin-1", "\xE9t\xE9 \xA9 \xFF \x85\n", "", nullptr,
         {{0, "\u00e9t\u00e9"}, {4, "\u00a9"}, {6, "\u00ff"}, {8, "\u00a4"}}},
    };
}

// The file's bytes.
std::string FileOf(const Sample& sample)
{
    if (std::string(sample.name) == "utf-16 mark")
        return "\xFF\xFE" + Utf16Le(u"0123456789\nutf16 \u00e9 \u6f22 z\n");
    return sample.bom + kRuler + "\n" + sample.body;
}

class TextOnPaper : public TerminalTest {
protected:
    // The words of the PDF below the ruler, by row, each with its cell.
    // With `oneRow`, every word but the ruler's is taken for one row (a
    // box for a character no face has is as tall as the box face makes it).
    std::vector<std::vector<ShownWord>> Rows(const std::vector<Word>& words,
                                             std::string& problems, bool oneRow = false)
    {
        const Word* ruler = nullptr;
        for (const Word& w : words)
            if (w.text == kRuler)
                ruler = &w;
        if (ruler == nullptr) {
            problems += "no ruler; ";
            return {};
        }
        const double cell = (ruler->xMax - ruler->xMin) / 10;
        // Rows are told apart by the middle of their words: faces of other
        // heights share a row's baseline, not its top.
        const double height = ruler->yMax - ruler->yMin;
        const double rulerMiddle = (ruler->yMin + ruler->yMax) / 2;
        struct Placed {
            double xMin, xMax;
            ShownWord word;
        };
        std::map<long, std::vector<Placed>> rows;
        for (const Word& w : words) {
            const long row = std::lround(((w.yMin + w.yMax) / 2 - rulerMiddle) / height);
            if (&w == ruler || (!oneRow && row <= 0))
                continue;
            // A glyph drawn from another face sits centred in its cells, so
            // a word starts in its first cell, not always on its edge.
            const double at = (w.xMin - ruler->xMin) / cell;
            rows[oneRow ? 1 : row].push_back(
                {w.xMin, w.xMax, {static_cast<int>(std::floor(at + 0.05)), Unescaped(w.text)}});
        }
        std::vector<std::vector<ShownWord>> result;
        for (auto& row : rows) {
            std::sort(row.second.begin(), row.second.end(),
                      [](const Placed& a, const Placed& b) { return a.xMin < b.xMin; });
            result.emplace_back();
            double lastEnd = -1e9;
            for (const Placed& placed : row.second) {
                // Glyphs narrower than their cells leave gaps that pdftotext
                // may take for spaces; a space is a whole empty cell.
                if (!result.back().empty() && placed.xMin - lastEnd < cell / 2)
                    result.back().back().text += placed.word.text;
                else
                    result.back().push_back(placed.word);
                lastEnd = placed.xMax;
            }
        }
        return result;
    }
};

TEST_F(TextOnPaper, EveryCharacterComesBackOnItsCell)
{
    for (const Sample& sample : Samples()) {
        Write("sample.txt", FileOf(sample));
        for (const char* wrap : {"cut", "char", "word"})
            for (const char* perSheet : {"1", "2", "4"}) {
                std::vector<std::string> args = {"--pdf", "out.pdf", "--no-header", "--no-footer",
                                                 "--no-line-numbers", "--wrap", wrap,
                                                 "--pages-per-sheet", perSheet};
                if (sample.encoding != nullptr) {
                    args.push_back("--encoding");
                    args.push_back(sample.encoding);
                }
                args.push_back("sample.txt");
                const std::string label = std::string(sample.name) + ", " + wrap + ", " + perSheet
                                          + " per sheet";
                const ProgramRun run = Vellor(args, false);
                ASSERT_EQ(run.status, 0) << label << ": " << run.err;
                std::string problems;
                const auto rows = Rows(AllWordsOf(Path("out.pdf")), problems, true);
                EXPECT_EQ(problems, "") << label;
                ASSERT_EQ(rows.size(), 1u) << label;
                ASSERT_EQ(rows[0].size(), sample.words.size()) << label;
                for (size_t i = 0; i < sample.words.size(); ++i) {
                    EXPECT_EQ(rows[0][i].text, sample.words[i].text) << label;
                    EXPECT_EQ(rows[0][i].cell, sample.words[i].cell)
                        << label << ": \"" << sample.words[i].text << "\"";
                }
            }
    }
}

// A line too long for a row: cut, it shows its start; wrapped, every
// character once, in order, on the grid.
TEST_F(TextOnPaper, LongLinesLoseAndAddNothing)
{
    for (const Sample& sample : Samples()) {
        if (sample.body.empty())
            continue;
        std::string expected;
        for (const ShownWord& w : sample.words)
            expected += w.text;
        std::string line, all;
        for (int i = 0; i < 12; ++i) {
            line += sample.body.substr(0, sample.body.size() - 1) + "  ";
            all += expected;
        }
        Write("long.txt", sample.bom + kRuler + "\n" + line + "\n");
        for (const char* wrap : {"cut", "char", "word"})
            for (const char* perSheet : {"1", "4"}) {
                std::vector<std::string> args = {"--pdf", "out.pdf", "--no-header", "--no-footer",
                                                 "--wrap", wrap, "--pages-per-sheet", perSheet};
                if (sample.encoding != nullptr) {
                    args.push_back("--encoding");
                    args.push_back(sample.encoding);
                }
                args.push_back("long.txt");
                const std::string label = std::string(sample.name) + ", " + wrap + ", " + perSheet;
                const ProgramRun run = Vellor(args, false);
                ASSERT_EQ(run.status, 0) << label << ": " << run.err;
                std::string problems;
                const auto rows = Rows(AllWordsOf(Path("out.pdf")), problems);
                EXPECT_EQ(problems, "") << label;
                std::string shown;
                for (const auto& row : rows)
                    for (const ShownWord& w : row)
                        if (w.text != "2")  // the line number
                            shown += w.text;
                if (std::string(wrap) == "cut") {
                    EXPECT_EQ(rows.size(), 1u) << label;
                    EXPECT_EQ(all.compare(0, shown.size(), shown), 0) << label << ": " << shown;
                    EXPECT_GT(shown.size(), expected.size()) << label;
                } else {
                    EXPECT_GT(rows.size(), 1u) << label;
                    EXPECT_EQ(shown, all) << label;
                }
            }
    }
}

} // namespace
} // namespace cli_test
