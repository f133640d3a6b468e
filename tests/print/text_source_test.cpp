// Mapping the file and reading it line by line.
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <dirent.h>

#include "print/line_cursor.h"
#include "print/text_source.h"
#include "platform/mapped_text_file.h"
#include "print_test_support.h"
#include "support/unprivileged_user.h"

namespace {

// Reads lines until the position reaches the size, which relies on ReadSourceLine moving the
// position past the line end. Empty input gives no lines, and a final line end adds no empty line
// after it.
std::vector<wxString> ReadAll(const std::string& bytes, int tabSpaces,
                              const wxString& prefix = wxString())
{
    std::vector<wxString> lines;
    const auto* view = reinterpret_cast<const unsigned char*>(bytes.data());
    const wxInt64 size = static_cast<wxInt64>(bytes.size());
    wxInt64 position = 0;
    while (position < size) {
        // The line starts as the prefix because ReadSourceLine appends to what it is given, and
        // may trim it too.
        wxString line = prefix;
        ReadSourceLine(line, view, size, position, tabSpaces);
        lines.push_back(line);
    }
    return lines;
}

struct LineCase {
    const char* name;
    std::string bytes;
    // The number of spaces put in for one tab, whatever the column; 0 drops the tab.
    int tabs;
    std::vector<wxString> lines;
};

TEST(ReadSourceLineTest, CutsLinesAndExpandsTabs)
{
    // CR LF is one line end, but LF CR is two, hence the empty line in the second case. With 4
    // spaces a tab, "ab\tc" gets all four after "ab", not two up to a tab stop. Strings holding a
    // NUL pass their length, as the constructor would otherwise stop at it.
    const LineCase cases[] = {
        {"crlf lf cr", std::string("a\r\nb\nc\rd"), 4, {"a", "b", "c", "d"}},
        {"lf then cr", std::string("a\n\rb"), 4, {"a", "", "b"}},
        {"last byte cr", std::string("x\r"), 4, {"x"}},
        {"tab 4", std::string("\tx"), 4, {"    x"}},
        {"tab 0", std::string("\tx"), 0, {"x"}},
        {"tab fixed count", std::string("ab\tc"), 4, {"ab    c"}},
        {"trailing blanks", std::string("abc   \t\v\f\n"), 4, {"abc"}},
        {"latin-1", std::string("\xe9|\xc3\xa9"), 4, {wxString(L"\u00e9|\u00c3\u00a9")}},
        {"bom", std::string("\xef\xbb\xbfz"), 4, {wxString(L"\u00ef\u00bb\u00bfz")}},
        {"nul is a character", std::string("a\0b", 3), 4, {wxString(L"a\0b", 3)}},
        {"nbsp is kept", std::string("a\xa0"), 4, {wxString(L"a\u00a0")}},
    };
    for (const LineCase& c : cases) {
        const std::vector<wxString> lines = ReadAll(c.bytes, c.tabs);
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

TEST(ReadSourceLineTest, BlankLineLosesThePrefixSpaces)
{
    // Trimming trailing blanks does not stop at the prefix: " " shrinks to nothing and "   12  "
    // to "   12", which keeps its leading spaces.
    EXPECT_EQ(ReadAll("\n", 4, " "), std::vector<wxString>{""});
    EXPECT_EQ(ReadAll("  \t\n", 4, "   12  "), std::vector<wxString>{"   12"});
}

// With the position already at the size there is no line to read, so even the prefix is cleared
// and the position stays where it was.
TEST(ReadSourceLineTest, AtTheEndTheLineBecomesEmpty)
{
    const std::string bytes = "abc";
    wxString line = "   7  ";
    wxInt64 position = 3;
    ReadSourceLine(line, reinterpret_cast<const unsigned char*>(bytes.data()), 3, position, 4);
    EXPECT_TRUE(line.empty());
    EXPECT_EQ(position, 3);
}

// The layout reads lines through a cursor that converts on demand; it must
// give exactly what the reader gives, and point every character at its byte.
TEST(LineCursorTest, AgreesWithTheReaderOnRandomLines)
{
    std::mt19937 random(7);
    // The space is listed twice to make runs of blanks and blank line tails more likely. As an
    // array of characters it has no terminator, so sizeof is the exact count to choose from.
    const char alphabet[] = {'a', 'b', ' ', ' ', '\t', '\v', '\f', '\0', '\xe9', '\n', '\r', 'z'};
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        const int length = static_cast<int>(random() % 80);
        for (int i = 0; i < length; ++i)
            bytes += alphabet[random() % sizeof alphabet];
        const int tabs = static_cast<int>(random() % 5);
        const auto* view = reinterpret_cast<const unsigned char*>(bytes.data());
        const wxInt64 size = static_cast<wxInt64>(bytes.size());
        wxInt64 position = 0;
        wxInt64 cursorPosition = 0;
        while (position < size) {
            wxString expected = " 12  ";
            ReadSourceLine(expected, view, size, position, tabs);
            LineCursor cursor;
            cursor.Start(view, size, cursorPosition, " 12  ", tabs);
            // At most 79 bytes, each up to 4 characters wide, plus the prefix of 5 make 321, so
            // asking for 1000 takes in the whole line.
            const size_t length = cursor.Available(1000);
            wxString actual;
            cursor.AppendTo(actual, 0, length);
            ASSERT_EQ(actual, expected) << "round " << round;
            // Prefix characters have no byte in the file, so the check starts after them. A blank
            // line trimmed back into its prefix leaves nothing to check.
            for (size_t i = cursor.PrefixLength(); i < length; ++i) {
                // All the spaces made from one tab point back at that tab's byte.
                const unsigned char byte = view[cursor.OffsetOf(i)];
                if (byte == '\t')
                    EXPECT_EQ(actual[i], ' ');
                else
                    EXPECT_EQ(static_cast<unsigned>(actual[i].GetValue()), byte);
            }
            cursorPosition = cursor.NextLinePosition();
            // Both readers must agree on the next line's start before the loop goes on; otherwise
            // later comparisons would be between different lines.
            ASSERT_EQ(cursorPosition, position);
        }
    }
}

// Line ends on both sides of the search's block edges, and none at all.
TEST(FindLineEndTest, FindsTheFirstCrOrLf)
{
    for (size_t at : {0, 1, 63, 64, 65, 191, 192, 193, 5000, 70000}) {
        for (const char* end : {"\n", "\r", "\r\n", "\n\r"}) {
            const std::string bytes = std::string(at, 'x') + end + std::string(300, 'y') + "\n";
            const auto* view = reinterpret_cast<const unsigned char*>(bytes.data());
            const wxInt64 size = static_cast<wxInt64>(bytes.size());
            EXPECT_EQ(FindLineEnd(view, size, 0), static_cast<wxInt64>(at)) << at;
            const wxInt64 middle = static_cast<wxInt64>(at / 2);
            // The result is an offset from the start of the view, not from where the search began,
            // so starting halfway gives the same answer.
            EXPECT_EQ(FindLineEnd(view, size, middle), static_cast<wxInt64>(at)) << at;
        }
        const std::string none(at, 'x');
        // Without a line end the size itself is returned; for length 0 that is 0.
        EXPECT_EQ(FindLineEnd(reinterpret_cast<const unsigned char*>(none.data()),
                              static_cast<wxInt64>(at), 0),
                  static_cast<wxInt64>(at));
    }
}

// Skipping the rest of a line that ends in a lone CR must not search the
// rest of the file for an LF: in a file of such lines that would make
// every line cost the whole file. Here the rest of the file lies in memory
// pages that are gone, so a search that went there would be noticed.
TEST(FindLineEndTest, StopsAtALoneCrWithoutReadingOn)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    std::string bytes = std::string(700, 'a') + "\r";
    // Fills the file to exactly three pages, with the LF as its very last byte. The lone CR is at
    // offset 700, well inside the first page.
    bytes += std::string(3 * page - bytes.size() - 1, 'b') + "\n";
    TempTextFile file(bytes);
    MappedView view;
    ASSERT_EQ(MapFileReadOnly(file.NativePath().c_str(), view), MAP_DONE);
    // The file is cut after mapping, so the view still spans three pages while the last two have
    // no file behind them. Touching those would raise a bus error.
    ASSERT_EQ(truncate(file.NativePath().c_str(), static_cast<off_t>(page)), 0);
    const unsigned before = MappedFileLossCount();
    EXPECT_EQ(FindLineEnd(view.data, view.size, 10), 700);
    // The cut mode's way: a row's worth of the line, then the next line.
    LineCursor cursor;
    cursor.Start(view.data, view.size, 0, " ", 4);
    EXPECT_EQ(cursor.Available(20), 20u);
    // The CR at 700 is followed by 'b', so the next line starts at 701. Just the first 20
    // characters had been asked for, so the cursor must find the line end itself.
    EXPECT_EQ(cursor.NextLinePosition(), 701);
    EXPECT_EQ(MappedFileLossCount(), before);
    EXPECT_TRUE(UnmapFile(view.data));
}

TEST(TextSourceTest, MessageTable)
{
    EXPECT_EQ(TextSourceMessage(0), "No error");
    EXPECT_EQ(TextSourceMessage(1), "Can't open file %s");
    EXPECT_EQ(TextSourceMessage(2), "Can't map file %s");
    EXPECT_EQ(TextSourceMessage(3), "Unknown error");
    EXPECT_EQ(TextSourceMessage(9), "Unknown error");
}

// The count includes "." and ".." and the descriptor opendir itself holds. These are the same on
// each call, so compare two counts rather than reading one as a total.
int OpenDescriptors()
{
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir) != nullptr)
            ++count;
        closedir(dir);
    }
    return count;
}

class MapTextFileTest : public EngineTest {};

TEST_F(MapTextFileTest, MapsTheWholeFileAndClosesTheDescriptor)
{
    TempTextFile file("hello\nworld\n");
    const int before = OpenDescriptors();
    // Starting from -1 shows that the size was really written.
    wxInt64 size = -1;
    const unsigned char* view = MapTextFile(file.Path(), size);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(size, 12);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(view), 12), "hello\nworld\n");
    // A mapping outlives the descriptor it was made from, so the descriptor can be closed while
    // the view is still in use.
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_TRUE(m_hooks.notices.empty());
    EXPECT_TRUE(UnmapTextFile(view));
    // A view can be given back once; a second call, like one with null, reports false.
    EXPECT_FALSE(UnmapTextFile(view));
    EXPECT_FALSE(UnmapTextFile(nullptr));
}

struct MapFailure {
    const char* name;
    std::string path;
    // The expected notice, with %s standing for the path.
    const char* format;
};

TEST_F(MapTextFileTest, FailuresTellTheUserAndLeaveNothingOpen)
{
    TempTextFile empty("");
    // A FIFO with no writer: a blocking open would wait here for ever.
    TempTextFile fifoName("");
    const std::string fifo = fifoName.NativePath() + ".fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Removes the FIFO however the test ends, also when an ASSERT returns early. It holds a
    // reference, so the path string has to be declared before it and outlive it.
    struct Unlinker {
        const std::string& path;
        ~Unlinker() { unlink(path.c_str()); }
    } unlinkFifo{fifo};
    // A missing file and a directory fail at the opening step; an empty file, a device and a FIFO
    // get past it and fail as unmappable, with the other message.
    const MapFailure failures[] = {
        {"missing", "/tmp/vellor-no-such-file", "WIN32 - Can't open file %s"},
        {"directory", "/tmp", "WIN32 - Can't open file %s"},
        {"empty", empty.NativePath(), "Can't map file %s"},
        {"device", "/dev/null", "Can't map file %s"},
        {"fifo", fifo, "Can't map file %s"},
    };
    for (const MapFailure& f : failures) {
        // Notices add up in the hooks, so they are cleared for each case; the count of 1 below
        // then belongs to this path alone.
        m_hooks.notices.clear();
        m_hooks.captions.clear();
        const int before = OpenDescriptors();
        // 99 is a value no failure should leave behind: the size must come back as 0.
        wxInt64 size = 99;
        const wxString path = wxString::FromUTF8(f.path.c_str());
        EXPECT_EQ(MapTextFile(path, size), nullptr) << f.name;
        EXPECT_EQ(size, 0) << f.name;
        // Asserted rather than expected, because the lines below index the first notice.
        ASSERT_EQ(m_hooks.notices.size(), 1u) << f.name;
        EXPECT_EQ(m_hooks.notices[0], wxString::Format(f.format, path)) << f.name;
        EXPECT_EQ(m_hooks.captions[0], "Notice");
        EXPECT_EQ(OpenDescriptors(), before) << f.name;
    }
}

// Root reads every file: the file is opened as a user whom its permissions
// stop.
TEST_F(MapTextFileTest, UnreadableFileCannotBeOpened)
{
    TempTextFile file("secret\n");
    ASSERT_EQ(chmod(file.NativePath().c_str(), 0), 0);
    // An ASSERT failing inside the lambda leaves just the lambda, not the test body.
    RunAsUnprivilegedUser([&] {
        wxInt64 size = 0;
        EXPECT_EQ(MapTextFile(file.Path(), size), nullptr);
        ASSERT_EQ(m_hooks.notices.size(), 1u);
        EXPECT_TRUE(m_hooks.notices[0].StartsWith("WIN32 - Can't open file "));
    });
}

} // namespace
