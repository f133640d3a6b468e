// Over a generated corpus and every combination of the main settings:
// pagination ends, each page draws exactly the rows pagination counted, and
// with wrapping nothing is lost or repeated at page breaks.
#include <random>
#include <string>

#include <wx/dcmemory.h>

#include "print/layout_metric.h"
#include "print/text_encoding.h"
#include "print/text_source.h"
#include "print_test_support.h"
#include "support/test_dc.h"

namespace {

// Every choice is drawn from the generator passed in, so a fixed seed repeats the corpus in a
// given build. One draw added or removed here changes all the files that follow in the same test.
std::string GenerateFile(std::mt19937& random)
{
    static const char* const words[] = {"a", "if", "for", "return", "x1", "value", "{", "}",
                                        "printf(\"%d\\n\");", "--", "longidentifiername"};
    // The repeats are weights: three line ends in five are a line feed, one is the pair and one a
    // lone carriage return.
    const char* const ends[] = {"\n", "\n", "\n", "\r\n", "\r"};
    std::string text;
    const int lines = 20 + static_cast<int>(random() % 160);
    for (int i = 0; i < lines; ++i) {
        const unsigned kind = random() % 12;
        if (kind == 0) {
            // empty or blank
            text += std::string(random() % 3, ' ');
        } else if (kind == 1) {
            // one long word, sometimes far wider than a row
            text += std::string(1 + random() % 400, static_cast<char>('A' + random() % 26));
        } else if (kind == 2) {
            // control bytes and Latin-1
            for (int j = 0; j < 30; ++j) {
                const char bytes[] = {'\0', '\x01', '\x7f', '\x85', '\xad', '\xe9', 'q', ' '};
                // Appended as a single char, so the zero byte goes into the text; as a C string it
                // would end it.
                text += bytes[random() % sizeof bytes];
            }
        } else {
            // Kinds 3 and 4 give up to 59 words, enough to wrap many times; kinds 5 to 11 give at
            // most 13, and a count of 0 leaves the line empty.
            const int count = static_cast<int>(random() % (kind < 5 ? 60 : 14));
            for (int j = 0; j < count; ++j) {
                if (random() % 7 == 0)
                    text += '\t';
                text += words[random() % (sizeof words / sizeof *words)];
                text += std::string(1 + (random() % 9 == 0 ? random() % 6 : 0), ' ');
            }
        }
        if (random() % 10 == 0)
            text += "  \t";  // trailing blanks
        // Each line but the last has a line end; the last has one half of the time, so both
        // endings of a file are met.
        if (i + 1 < lines || random() % 2)
            text += ends[random() % 5];
    }
    return text;
}

// The lines of the file as rows must show them: tabs expanded, trailing
// blanks gone, glyph-less bytes as their stand-in.
std::vector<wxString> ExpectedLines(const std::string& bytes, int tabs)
{
    std::vector<wxString> lines;
    const auto* view = reinterpret_cast<const unsigned char*>(bytes.data());
    wxInt64 position = 0;
    while (position < static_cast<wxInt64>(bytes.size())) {
        wxString line;
        // ReadSourceLine moves `position` past the line it read, and the loop ends only through
        // that. The lines come from the program's own reader, so the comparison tests pagination
        // and drawing against the reader, not the reader itself.
        ReadSourceLine(line, view, static_cast<wxInt64>(bytes.size()), position, tabs);
        lines.push_back(DisplayText(line));
    }
    return lines;
}

// Lines of UTF-8 text (with pieces that take two cells, none, and bytes
// that are not UTF-8 when `invalid`).
std::string GenerateUtf8File(std::mt19937& random, bool invalid)
{
    static const char* const pieces[] = {
        "caf\xC3\xA9", "na\xC3\xAFve", "\xCE\xB1\xCE\xB2", "\xD0\x96", "\xE6\xBC\xA2\xE5\xAD\x97",
        "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88", "e\xCC\x81\xCC\xA3", "\xF0\x9F\x91\x8D",
        "\xE2\x9D\xA4\xEF\xB8\x8F", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7",
        "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9", "\xCC\x81", "x", "int", "{", ";"};
    static const char* const bad[] = {"\xFF", "\xE2\x82", "\xC0\xAF", "\x80\x80"};
    std::string text;
    const int lines = 20 + static_cast<int>(random() % 120);
    for (int i = 0; i < lines; ++i) {
        // Every fifth line may have up to 89 pieces, the others at most 11.
        const int count = static_cast<int>(random() % (i % 5 == 0 ? 90 : 12));
        for (int j = 0; j < count; ++j) {
            if (random() % 6 == 0)
                text += '\t';
            // With `invalid` false nothing is drawn here, so the same seed gives a different text
            // in the two modes, not the same one with bytes added.
            if (invalid && random() % 9 == 0)
                text += bad[random() % 4];
            text += pieces[random() % (sizeof pieces / sizeof *pieces)];
            if (random() % 3 == 0)
                text += ' ';
        }
        text += random() % 4 ? "\n" : "\r\n";
    }
    return text;
}

// The lines of a UTF-8 file as rows must show them, spaces aside.
std::vector<wxString> ExpectedUtf8Lines(const std::string& bytes)
{
    const auto* view = reinterpret_cast<const unsigned char*>(bytes.data());
    const wxInt64 size = static_cast<wxInt64>(bytes.size());
    EncodingChoice utf8;
    ParseEncodingChoice("utf-8", utf8);
    const TextDecoding decoding = DecideDecoding(view, size, utf8);
    // Starts with one empty line, so that lines.back() exists before the first character is
    // decoded.
    std::vector<wxString> lines(1);
    for (wxInt64 at = decoding.textStart; at < size;) {
        const DecodedChar c = DecodeAt(decoding, view, size, at);
        at += c.length;
        // The carriage return of a pair is skipped and the line feed after it ends the line:
        // "a\r\nb" gives two lines, not three. A lone carriage return falls through and ends a
        // line itself.
        if (c.code == '\r' && at < size && view[at] == '\n')
            continue;
        if (c.code == '\n' || c.code == '\r')
            lines.emplace_back();
        else if (c.code != '\t' && c.code != ' ')
            lines.back().append(1, DisplayChar(static_cast<wchar_t>(c.code)));
    }
    // A line end at the end of the file has opened a line that is not there: "a\n" gives "a" and
    // an empty one, which goes. Only one is removed, so a blank line before it still counts.
    if (lines.back().empty())
        lines.pop_back();
    return lines;
}

// Drops plain spaces only; any other character, a TAB too, stays and would show as a difference.
wxString WithoutSpaces(const wxString& text)
{
    wxString out;
    for (wxUniChar c : text)
        if (c != ' ')
            out += c;
    return out;
}

// The settings Check writes to the preferences itself. TAB width, TAB stops and the digits of the
// line number are not among them: a test sets those before it calls Check.
struct Combination {
    int wrap;
    bool numbered;
    long layout;
};

// The assertions in Check end Check alone, not the test that called it, so each test asks
// HasFatalFailure after a call and stops there.
class InvariantsTest : public EngineTest {
protected:
    // Paginates and draws every page; checks the invariants; returns the
    // page count.
    void Check(const std::string& bytes, const Combination& c, const TestDCOptions& options,
               const std::string& label, const wxString& encoding = wxString())
    {
        // Set before the printout is made and prepared, so that counting and drawing both work
        // under the same settings.
        PrefInt(PREF_LINE_WRAP) = c.wrap;
        PrefBool(PREF_LINE_NO_WANTED) = c.numbered;
        PrefInt(PREF_N_UP_PAGES) = c.layout;
        TempTextFile file(bytes);
        TestDC dc(options);
        ProgramInputs program;
        program.encoding = encoding;
        MyPrintout printout(file.Path(), program);
        Attach(printout, dc);
        Prepare(printout);
        const std::vector<MyPage> records = Records();
        ASSERT_EQ(static_cast<int>(records.size()), printout.m_numPages) << label;
        std::vector<wxString> rows;
        for (const MyPage& record : records) {
            // Forgets the texts of the page before, so that dc.Texts() holds this page's alone.
            dc.ClearRecords();
            printout.SetupGeometry(&dc);
            const int used = printout.DrawPage(record.pageNo, 1);
            // A page recorded with room for no row is still expected to use one; without that step
            // forward, pagination at huge sizes could not end.
            const int capacity = std::max(record.rows, 1);
            // Every page but the last must be exactly full, and the last must hold at least one
            // row. With room for 10 rows, 25 rows make pages of 10, 10 and 5.
            if (record.pageNo < printout.m_numPages)
                ASSERT_EQ(used, capacity) << label << " page " << record.pageNo;
            else
                ASSERT_TRUE(used >= 1 && used <= capacity) << label;
            int drawn = 0;
            // Header and footer have rows of their own, perhaps cut short.
            const PageArea area = printout.LayoutPage(record.pageNo, 1);
            for (const RecordedText& t : dc.Texts()) {
                // Header and footer are told from the text by their height on the page. Both are
                // left out, since `rows` gathers the text of all pages in one run, across the page
                // breaks.
                if (t.y == area.headerY || t.y == area.footerY)
                    continue;
                rows.push_back(t.text);
                ++drawn;
            }
            // Not an equality: a row may be used up without any text being recorded for it.
            ASSERT_LE(drawn, used) << label;
        }
        // The page list is shared beyond this printout, so it is emptied for the next call.
        // DeleteContents comes first, because it makes Clear delete the records and not just
        // unlink them.
        pageList.DeleteContents(true);
        pageList.Clear();
        // Cutting drops what does not fit in a row, so only the row counts above can be checked.
        if (c.wrap == WRAP_CUT)
            return;
        const bool utf8 = printout.Decoding().encoding == TextEncoding::Utf8;
        const std::vector<wxString> expected =
            utf8 ? ExpectedUtf8Lines(bytes) : ExpectedLines(bytes, printout.m_tabSpaces);
        const long digits = PrefInt(PREF_LINE_NO_DIGITS);
        if (!c.numbered) {
            // Every row is one space and then text.
            wxString shown, all;
            // Without numbers nothing tells a new line from a continued one, so the whole text is
            // compared as one string without spaces. A lost blank line would not show here; the
            // numbered branch finds it by the count of lines.
            for (const wxString& row : rows)
                shown += WithoutSpaces(row.Mid(1));
            for (const wxString& line : expected)
                all += WithoutSpaces(line);
            ASSERT_EQ(shown, all) << label;
            return;
        }
        // With numbers, rows that carry one start a line.
        const size_t blank = static_cast<size_t>(digits + 3);
        std::vector<wxString> lines;
        for (const wxString& row : rows) {
            const bool starts = row.Left(blank).find_first_not_of(' ') != wxString::npos;
            if (starts) {
                // In "   12  foo" the number starts at 3, the space after it is at 5, and the text
                // begins at 7. Searching for the end also copes with a number wider than `digits`.
                // A row that stops after its number stands for an empty line.
                const size_t numberEnd = row.find(' ', row.find_first_not_of(' '));
                lines.push_back(numberEnd == wxString::npos ? wxString() : row.Mid(numberEnd + 2));
            } else {
                // The first row has to carry a number; otherwise there would be no line to append
                // to.
                ASSERT_FALSE(lines.empty()) << label;
                lines.back() += row.Mid(blank);
            }
        }
        ASSERT_EQ(lines.size(), expected.size()) << label;
        for (size_t i = 0; i < lines.size(); ++i) {
            const wxString got = wxString(lines[i]).Strip(wxString::trailing);
            // With TABs of at most one space the blanks inside a line must match exactly too. The
            // expected UTF-8 lines hold no spaces at all, so those are always compared without
            // them.
            if (printout.m_tabSpaces <= 1 && !utf8)
                ASSERT_EQ(got, expected[i]) << label << " line " << i + 1;
            else  // a tab split by a page break is shown whole on the next page
                ASSERT_EQ(WithoutSpaces(got), WithoutSpaces(expected[i]))
                    << label << " line " << i + 1;
        }
    }
};

TEST_F(InvariantsTest, GeneratedCorpusOnTheRecordingContext)
{
    // One generator runs through all the files, so a failing "file N" comes up again only when the
    // ones before it are generated as well.
    std::mt19937 random(20240611);
    const int wraps[] = {WRAP_CUT, WRAP_CHARACTER, WRAP_WORD};
    const long layouts[] = {LAYOUT_ONE_UP, LAYOUT_TWO_UP, LAYOUT_FOUR_UP};
    const int cellWidths[] = {8, 5, 13, 1, 40};
    int file = 0;
    for (int round = 0; round < 17; ++round) {
        for (int w = 0; w < 3; ++w)
            for (int n = 0; n < 2; ++n)
                for (int l = 0; l < 3; ++l) {
                    ++file;
                    // TABs of 0 to 8 spaces and line numbers of 2 to 5 digits.
                    PrefInt(PREF_TABS_SPACES) = static_cast<long>(random() % 9);
                    PrefInt(PREF_LINE_NO_DIGITS) = 2 + static_cast<long>(random() % 4);
                    TestDCOptions options;
                    options.charWidth = cellWidths[random() % 5];
                    options.charHeight = 8 + static_cast<int>(random() % 30);
                    const std::string bytes = GenerateFile(random);
                    Check(bytes, {wraps[w], n == 1, layouts[l]}, options,
                          "file " + std::to_string(file));
                    if (HasFatalFailure())
                        return;
                }
    }
    // 17 rounds of 3 wrap modes, 2 numberings and 3 layouts make 306 files; the count shows that
    // no combination was skipped.
    EXPECT_EQ(file, 306);
}

// Widths from a real context, drawn on the recording one.
TEST_F(InvariantsTest, GeneratedCorpusWithRealFontWidths)
{
    wxBitmap bitmap(100, 100);
    wxMemoryDC real(bitmap);
    // The font has to be set before the sizes below are read, since they are measured with the
    // font then selected.
    real.SetFont(MakePageFont(CurrentPageSettings()));
    TestDCOptions options;
    options.charWidth = real.GetCharWidth();
    options.charHeight = real.GetCharHeight();
    // Holds a reference to `real`, which therefore has to live as long as `options` is in use.
    options.textWidth = [&real](const wxString& s) { return real.GetTextExtent(s).x; };
    std::mt19937 random(99);
    for (int i = 0; i < 12; ++i) {
        PrefInt(PREF_TABS_SPACES) = i % 3;
        // i % 4 picks the wrap mode and the numbering, i % 3 the layout, so the 12 runs meet each
        // combination of the three exactly once. Cutting is left out.
        Check(GenerateFile(random), {i % 2 ? WRAP_WORD : WRAP_CHARACTER, i % 4 < 2,
                                     static_cast<long>(i % 3)},
              options, "real " + std::to_string(i));
        if (HasFatalFailure())
            return;
    }
}

// Proportional widths take the measuring path string by string.
TEST_F(InvariantsTest, GeneratedCorpusWithUnevenWidths)
{
    TestDCOptions options;
    options.textWidth = [](const wxString& s) {
        int width = 0;
        // Each character is 4 to 10 wide by its code: 'A' is 65, 65 % 7 is 2, so it takes 6, while
        // 'a' (97) takes 10.
        for (wxUniChar c : s)
            width += 4 + static_cast<int>(c.GetValue() % 7);
        return width;
    };
    std::mt19937 random(5);
    for (int i = 0; i < 18; ++i) {
        // One space for a TAB keeps the exact comparison for the numbered runs.
        PrefInt(PREF_TABS_SPACES) = 1;
        Check(GenerateFile(random), {i % 3, i % 2 == 0, static_cast<long>(i % 3)}, options,
              "uneven " + std::to_string(i));
        if (HasFatalFailure())
            return;
    }
}

// Text in UTF-8: wide characters, marks, flags, joined emoji and bytes that
// are not UTF-8 keep every invariant, in every wrap mode and layout, with
// TABs of a fixed count and to the next stop.
TEST_F(InvariantsTest, GeneratedUtf8Corpus)
{
    std::mt19937 random(17);
    const int cellWidths[] = {8, 5, 13, 1};
    for (int i = 0; i < 48; ++i) {
        PrefInt(PREF_TABS_SPACES) = static_cast<long>(random() % 9);
        // Tied to the numbering below: runs with numbers use the fixed count, runs without them
        // use the stops.
        PrefBool(PREF_TABS_STOPS) = i % 4 >= 2;
        TestDCOptions options;
        options.charWidth = cellWidths[random() % 4];
        options.charHeight = 8 + static_cast<int>(random() % 30);
        const bool invalid = i % 2 == 1;
        // i % 3 and i / 3 % 3 go through the nine pairs of wrap mode and layout, i % 4 through
        // numbering and invalid bytes. The first 36 runs meet all 36 combinations, the last 12
        // repeat some with other text. Files with invalid bytes name their encoding outright.
        Check(GenerateUtf8File(random, invalid), {i % 3, i % 4 < 2, static_cast<long>(i / 3 % 3)},
              options, "utf-8 " + std::to_string(i), invalid ? "utf-8" : "");
        if (HasFatalFailure())
            return;
    }
}

// Whatever the font size, the tab width and the paper, pagination ends.
TEST_F(InvariantsTest, ExtremeSizesTerminate)
{
    std::mt19937 random(3);
    // Short: at the largest sizes every character takes a page.
    const std::string bytes = GenerateFile(random).substr(0, 1500);
    // The same text goes through 3 cell sizes, 3 TAB widths, both TAB modes and 3 wrap modes, 54
    // runs in all. A pagination that does not end would hang the test rather than fail an
    // assertion.
    for (int cell : {1, 300, 2000})
        for (int tabs : {0, 1, 200})
            for (bool stops : {false, true})
                for (int wrap : {WRAP_CUT, WRAP_CHARACTER, WRAP_WORD}) {
                    PrefInt(PREF_TABS_SPACES) = tabs;
                    PrefBool(PREF_TABS_STOPS) = stops;
                    TestDCOptions options;
                    options.charWidth = cell;
                    options.charHeight = cell;
                    Check(bytes, {wrap, true, LAYOUT_ONE_UP}, options,
                          "cell " + std::to_string(cell) + " tabs " + std::to_string(tabs)
                              + (stops ? " to stops" : ""));
                    if (HasFatalFailure())
                        return;
                }
}

} // namespace
