// How a print from a terminal reads the file's bytes, and what it says of
// them on standard error once the job is done: the encoding, the bytes
// shown as U+FFFD and the characters no font has.
#include "app/terminal/cli_test_support.h"
#include "support/pdf_words.h"

using namespace cli_test;

namespace {

class TerminalReading : public TerminalTest {};

struct ReadingCase {
    const char* name;
    std::string content;
    std::vector<std::string> options;  // before --pdf
    const char* settings;              // vellor.ini; null: none
    std::string said;                  // after "vellor: FILE"
};

const char kUtf8Off[] = "PrefVersion=3\n[UTF8]\nWanted=0\n";
const char kUtf8On[] = "PrefVersion=3\n[UTF8]\nWanted=1\n";

} // namespace

TEST_F(TerminalReading, TheEncodingAndTheReplacedBytesAreSaidOnce)
{
    const std::string utf8 = "caf\xC3\xA9 \xE2\x82\xAC 100\n";
    const std::string latin1 = "caf\xE9 \xE0 la carte\nna\xEFve \xA3" "5\n";
    const ReadingCase cases[] = {
        {"plain ASCII", "plain text\n", {}, nullptr, " was read as UTF-8\n"},
        {"UTF-8", utf8, {}, nullptr, " was read as UTF-8\n"},
        {"UTF-8 after a byte-order mark", "\xEF\xBB\xBF" + utf8, {}, nullptr,
         " was read as UTF-8 (BOM)\n"},
        {"Latin-1 bytes", latin1, {}, nullptr, " was read as ISO 8859-1\n"},
        {"UTF-8 with the setting off", utf8, {}, kUtf8Off, " was read as ISO 8859-1\n"},
        {"UTF-8 with the setting on", utf8, {}, kUtf8On, " was read as UTF-8\n"},
        {"auto over the setting off", utf8, {"--encoding", "auto"}, kUtf8Off,
         " was read as UTF-8\n"},
        {"latin-1 asked for", utf8, {"--encoding", "latin-1"}, nullptr,
         " was read as ISO 8859-1\n"},
        {"utf-8 asked for, four bytes that are not", latin1, {"--encoding", "utf-8"}, nullptr,
         " was read as UTF-8\nvellor: 4 bytes that are not UTF-8 are shown as U+FFFD\n"},
        {"utf-8 asked for, one byte that is not", "ab\xFF" "c\n", {"--encoding", "utf8"},
         kUtf8Off, " was read as UTF-8\nvellor: 1 byte that is not UTF-8 is shown as U+FFFD\n"},
        // No installed font has characters of the private use area.
        {"characters no font has", "a \xEE\x80\x80 b \xEE\x80\x81\xEE\x80\x80\n", {}, nullptr,
         " was read as UTF-8\nvellor: 2 characters have no font on this system and print as "
         "boxes: U+E000 U+E001\n"},
        {"both", "\xEF\xBB\xBF" "a \xEE\x80\x80 \xFF\n", {}, nullptr,
         " was read as UTF-8 (BOM)\nvellor: 1 byte that is not UTF-8 is shown as U+FFFD\n"
         "vellor: 1 character has no font on this system and prints as a box: U+E000\n"},
    };
    for (const ReadingCase& c : cases) {
        for (bool display : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (display ? " with a display" : " without one"));
            Write("text.txt", c.content);
            wxRemoveFile(Path("vellor.ini"));
            if (c.settings != nullptr)
                Write("vellor.ini", c.settings);
            std::vector<std::string> args = c.options;
            for (const char* arg : {"--pdf", "out.pdf", "text.txt"})
                args.push_back(arg);
            const ProgramRun run = Vellor(args, display);
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, "vellor: " + Std("text.txt") + c.said);
        }
    }
}

// Nothing is said of the encoding when nothing was printed.
TEST_F(TerminalReading, AFailedJobSaysOnlyWhy)
{
    Write("empty.txt", "");
    const ProgramRun run = Vellor({"--pdf", "out.pdf", "--encoding", "utf-8", "empty.txt"}, false);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vellor: File " + Std("empty.txt") + " is empty\n");
}

// With tab stops a tab moves to the next multiple of --tab columns, so
// that "ab<TAB>X" puts X where "1234X" has it; without, it moves four
// columns on, two further.
TEST_F(TerminalReading, TabStopsLineUpWhatFollowsATab)
{
    Write("tabs.txt", "ab\tX\n1234X\n");
    const struct {
        const char* option;
        int shift;  // columns X of the first line lies right of X of the second
    } cases[] = {{"--tab-stops", 0}, {"--no-tab-stops", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        const ProgramRun run =
            Vellor({"--pdf", "out.pdf", "--tab", "4", "--wrap", "cut", c.option, "tabs.txt"},
                   false);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<Word> words = AllWordsOf(Path("out.pdf"));
        const Word* x = FindWord(words, "X");
        const Word* row = FindWord(words, "1234X");
        ASSERT_NE(x, nullptr) << "no word X";
        ASSERT_NE(row, nullptr) << "no word 1234X";
        const double cell = (row->xMax - row->xMin) / 5;
        const double secondX = row->xMin + 4 * cell;
        EXPECT_NEAR((x->xMin - secondX) / cell, c.shift, 0.25)
            << "X at " << x->xMin << ", 1234X from " << row->xMin << " to " << row->xMax;
    }
}
