// vellor --pdf OUT FILE run as a user runs it: with and without a display,
// with the settings of vellor.ini and of the command line, into a file or
// the standard output, and every way it can fail.
#include "app/terminal/cli_test_support.h"
#include "support/pdf_words.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace cli_test;

namespace {

class TerminalPdf : public TerminalTest {};

// A line too wide for any page, whose last word shows whether it was wrapped
// (kept) or cut (lost).
std::string WideLine()
{
    return "Wide" + std::string(300, 'w') + " TAILEND\n";
}

// `times` blocks of 2,000 numbered lines, some thirty pages each.
std::string ManyLines(int times)
{
    std::string text;
    const std::string block = NumberedText(2000);
    for (int i = 0; i < times; ++i)
        text += block;
    return text;
}

mode_t CurrentUmask()
{
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

} // namespace

// Without a display the toolkit cannot start its GUI; the PDF is the one a
// run under a display writes, page for page and line for line.
TEST_F(TerminalPdf, WritesWithoutADisplayThePdfARunUnderOneWrites)
{
    Write("listing.txt", NumberedText(150) + "\tTabbed\n" + WideLine());
    const ProgramRun headless = Vellor({"--pdf", "headless.pdf", "listing.txt"}, false);
    const ProgramRun shown = Vellor({"--pdf", "shown.pdf", "listing.txt"}, true);
    ASSERT_EQ(headless.status, 0) << headless.err;
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(headless.err, "vellor: " + Std("listing.txt") + " was read as UTF-8\n")
        << "only how the file was read, and no progress off a terminal";
    EXPECT_EQ(headless.out, "");

    const std::vector<std::string> pages = PagesText(Path("headless.pdf"));
    ASSERT_GT(pages.size(), 1u);
    EXPECT_EQ(PagesText(Path("shown.pdf")), pages);
    EXPECT_EQ(PdfInfo(Path("headless.pdf"), "Page size"), PdfInfo(Path("shown.pdf"), "Page size"));
    // The header names the file by its full path, the print line the
    // program and its version, as a print from the main window does.
    EXPECT_TRUE(Contains(pages[0], "File: " + Std("listing.txt"))) << pages[0];
    EXPECT_TRUE(Contains(pages[0], "vellor, 0.5, Build: 890 - Courier")) << pages[0];
    EXPECT_TRUE(Contains(pages[0], "1 Row00001 text")) << pages[0];
    EXPECT_TRUE(Contains(pages.back(), "TAILEND")) << "word wrap is the default";
}

struct SettingsCase {
    const char* name;
    const char* ini;            // vellor.ini's content; null: no file
    std::vector<std::string> options;
    const char* pageSize;       // as pdfinfo gives it
    std::vector<std::string> shown;     // on the first sheet
    std::vector<std::string> hidden;    // on no sheet
};

const char kOneUpNoNumbers[] = "PrefVersion=3\n[LINE_NO]\nWanted=0\n[N-UP]\nPages=0\n";

const SettingsCase kSettings[] = {
    {"the defaults without a file", nullptr, {}, "792 x 612",
     {"1 Row00001 text", "File: ", "Page: 1", "Page: 2"}, {}},
    {"the file's settings", kOneUpNoNumbers, {}, "612 x 792",
     {"Row00001 text", "Page: 1"}, {"1 Row00001"}},
    {"options over the file", kOneUpNoNumbers, {"--pages-per-sheet", "2", "--line-numbers"},
     "792 x 612", {"1 Row00001 text", "Page: 2"}, {}},
    {"no header, no footer", kOneUpNoNumbers, {"--no-header", "--no-footer"}, "612 x 792",
     {"Row00001 text"}, {"File: ", "Page: ", "Printed: "}},
    {"cut lines", kOneUpNoNumbers, {"--wrap", "cut"}, "612 x 792", {"Row00001 text"},
     {"TAILEND"}},
    {"a range of pages", kOneUpNoNumbers, {"--range", "2-2"}, "612 x 792", {"Page: 2"},
     {"Row00001 text", "Page: 1", "Page: 3"}},
    {"four pages per sheet", kOneUpNoNumbers, {"--pages-per-sheet", "4", "--line-numbers", "--digits", "2"},
     "612 x 792", {"1 Row00001 text", "Page: 4"}, {}},
    {"the widest digit count", kOneUpNoNumbers, {"--line-numbers", "--digits", "10"},
     "612 x 792", {"1 Row00001 text"}, {}},
};

// vellor.ini in the working directory gives the settings (its defaults when
// there is none), the command line overrides them, and the file is never
// written.
TEST_F(TerminalPdf, SettingsComeFromTheIniFileAndTheOptionsOverrideThem)
{
    // Enough rows for five one-up pages, then the wide line.
    Write("listing.txt", NumberedText(270) + WideLine());
    for (const SettingsCase& c : kSettings) {
        SCOPED_TRACE(c.name);
        unlink(Std("vellor.ini").c_str());
        unlink(Std("out.pdf").c_str());
        if (c.ini != nullptr)
            Write("vellor.ini", c.ini);
        std::vector<std::string> args = {"--pdf", "out.pdf"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("listing.txt");
        const ProgramRun run = Vellor(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(Contains(PdfInfo(Path("out.pdf"), "Page size"), c.pageSize))
            << PdfInfo(Path("out.pdf"), "Page size");
        const std::vector<std::string> pages = PagesText(Path("out.pdf"));
        ASSERT_FALSE(pages.empty());
        for (const std::string& text : c.shown)
            EXPECT_TRUE(Contains(pages.front(), text)) << text << " in\n" << pages.front();
        for (const std::string& page : pages)
            for (const std::string& text : c.hidden)
                EXPECT_FALSE(Contains(page, text)) << text << " in\n" << page;
        if (c.ini != nullptr)
            EXPECT_EQ(ReadAll(Path("vellor.ini")), c.ini) << "the file is not written";
        else
            EXPECT_FALSE(wxFileExists(Path("vellor.ini"))) << "no file is made";
    }
}

// With --digits the numbers take that many places: six digits push the
// text of a one-digit line further right than two digits do.
TEST_F(TerminalPdf, DigitsWidenTheNumberField)
{
    Write("short.txt", "Alpha\n");
    Write("vellor.ini", kOneUpNoNumbers);
    ASSERT_EQ(Vellor({"--pdf", "two.pdf", "--line-numbers", "--digits", "2", "short.txt"}).status, 0);
    ASSERT_EQ(Vellor({"--pdf", "six.pdf", "--line-numbers", "--digits", "6", "short.txt"}).status, 0);
    auto alphaX = [this](const char* pdf) {
        const std::vector<Word> words = AllWordsOf(Path(pdf));
        const Word* alpha = FindWord(words, "Alpha");
        EXPECT_NE(alpha, nullptr) << pdf;
        return alpha == nullptr ? 0.0 : alpha->xMin;
    };
    EXPECT_GT(alphaX("six.pdf"), alphaX("two.pdf") + 10.0);
}

// The PDF appears whole under its name, with the permissions of the PDF it
// replaces, and nothing else is left in the folder.
TEST_F(TerminalPdf, ReplacesTheOutputWholeAndLeavesNothingElse)
{
    Write("listing.txt", NumberedText(10));
    Write("out.pdf", "%PDF-1.4 former content");
    const std::set<wxString> before = Listing();
    const ProgramRun run = Vellor({"--pdf", "out.pdf", "listing.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(PdfInfo(Path("out.pdf"), "Pages"), "1");
    EXPECT_EQ(Listing(), before);
    struct stat info;
    ASSERT_EQ(stat(Std("out.pdf").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~CurrentUmask());
}

TEST_F(TerminalPdf, WritesToTheStandardOutputForADash)
{
    Write("listing.txt", NumberedText(10));
    const ProgramRun run = Vellor({"--pdf", "-", "listing.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.out.compare(0, 5, "%PDF-"), 0);
    Write("copy.pdf", run.out);
    EXPECT_EQ(PdfInfo(Path("copy.pdf"), "Pages"), "1");
    EXPECT_TRUE(Contains(PagesText(Path("copy.pdf")).front(), "Row00010 text"));
}

struct FailureCase {
    const char* name;
    std::vector<std::string> args;  // "FIFO" and "EMPTY" name files the test makes
    int status;
    const char* said;               // standard error, with @ for the folder's path
};

const FailureCase kFailures[] = {
    {"no such file", {"--pdf", "out.pdf", "missing.txt"}, 1,
     "vellor: Can't find file @/missing.txt\n"},
    {"a folder", {"--pdf", "out.pdf", "home"}, 1, "vellor: File @/home is not a disk file\n"},
    {"a symbolic link loop", {"--pdf", "out.pdf", "loop"}, 1,
     "vellor: Can't open file @/loop: Too many levels of symbolic links\n"},
    {"a file the kernel makes as it is read", {"--pdf", "out.pdf", "/proc/cpuinfo"}, 1,
     "vellor: File /proc/cpuinfo gives no size (its content is made as it is read): print a "
     "copy of it\n"},
    {"control characters in a name", {"--pdf", "out.pdf", "gone\033[2J\n.txt"}, 1,
     "vellor: Can't find file @/gone\\x1B[2J\\x0A.txt\n"},
    {"a name that is not UTF-8", {"--pdf", "out.pdf", "caf\xE9.txt"}, 1,
     "vellor: Can't find file @/caf\\xE9.txt\n"},
    {"control characters in an operand", {"--pdf", "out.pdf", "listing.txt", "x\033[2J"}, 2,
     "vellor: extra operand 'x\\x1B[2J'\n"},
    {"not a disk file", {"--pdf", "out.pdf", "fifo"}, 1,
     "vellor: File @/fifo is not a disk file\n"},
    {"an empty file", {"--pdf", "out.pdf", "empty.txt"}, 1,
     "vellor: File @/empty.txt is empty\n"},
    {"no such output folder", {"--pdf", "nowhere/out.pdf", "listing.txt"}, 1,
     "vellor: Can't write file nowhere/out.pdf: No such file or directory\n"},
    {"an output that is a folder", {"--pdf", "home", "listing.txt"}, 1,
     "vellor: Can't write file home: Is a directory\n"},
    {"a range after the last page", {"--pdf", "out.pdf", "--range", "3-", "listing.txt"}, 1,
     "vellor: The range begins at page 3, after the last page (1) of @/listing.txt\n"},
    {"two files", {"--pdf", "out.pdf", "listing.txt", "empty.txt"}, 2,
     "vellor: extra operand 'empty.txt'\n"},
    {"an unknown option", {"--pdf", "out.pdf", "--colour", "listing.txt"}, 2,
     "vellor: unrecognized option '--colour'\n"},
    {"an encoding it does not know", {"--pdf", "out.pdf", "--encoding", "klingon", "listing.txt"},
     2, "vellor: invalid argument 'klingon' for '--encoding'; valid arguments are 'auto', "
        "'utf-8', 'latin-1' and the name of a character set of one byte per character\n"},
};

// Each failure is told in one line on standard error with its exit status
// (2 for a wrong command line, with the usage), and leaves the former
// output and no temporary file; without a display as with one.
TEST_F(TerminalPdf, FailuresAreToldAndWriteNothing)
{
    Write("listing.txt", NumberedText(10));
    Write("empty.txt", "");
    ASSERT_EQ(mkfifo(Std("fifo").c_str(), 0600), 0);
    ASSERT_EQ(symlink("loop", Std("loop").c_str()), 0);
    Write("out.pdf", "%PDF-1.4 former content");
    const std::set<wxString> before = Listing();
    const std::string folder = std::string(m_dir.Path().utf8_str());
    for (const FailureCase& c : kFailures) {
        for (bool display : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (display ? " with a display" : " without one"));
            const ProgramRun run = Vellor(c.args, display);
            EXPECT_EQ(run.status, c.status);
            const std::string said = std::regex_replace(c.said, std::regex("@"), folder);
            if (c.status == 2) {
                EXPECT_EQ(run.err.compare(0, said.size(), said), 0) << run.err;
                EXPECT_TRUE(Contains(run.err, "Usage: vellor")) << run.err;
                EXPECT_TRUE(Contains(run.err, "Try 'vellor --help'")) << run.err;
            } else {
                EXPECT_EQ(run.err, said);
            }
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(ReadAll(Path("out.pdf")), "%PDF-1.4 former content");
            EXPECT_EQ(Listing(), before);
        }
    }
}

TEST_F(TerminalPdf, HelpAndVersionGoToStandardOutput)
{
    const ProgramRun help = Vellor({"--help"}, false);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.compare(0, 21, "Usage: vellor [FILE]\n"), 0) << help.out;
    for (const char* option : {"--pdf OUT.pdf", "--printer QUEUE", "--copies N", "--range FROM-TO",
                               "--pages-per-sheet 1|2|4", "--wrap cut|char|word", "--no-line-numbers",
                               "--digits N", "--tab N", "--tab-stops", "--no-tab-stops",
                               "--no-border", "--no-header", "--no-footer", "--font FACE",
                               "--font-size N", "--encoding auto|utf-8|latin-1|CHARSET",
                               "--version"})
        EXPECT_TRUE(Contains(help.out, option)) << option;

    const ProgramRun version = Vellor({"--version"}, false);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "vellor 0.5.890\n");
    EXPECT_EQ(version.err, "");
}

// Four pages per sheet always print in 10 points: a size on the command
// line is not used, and the user is told so.
TEST_F(TerminalPdf, AFontSizeForFourPagesPerSheetIsToldUnused)
{
    Write("listing.txt", NumberedText(10));
    const ProgramRun run =
        Vellor({"--pdf", "out.pdf", "--pages-per-sheet", "4", "--font-size", "20", "listing.txt"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "vellor: four pages per sheet always print in 10 points; --font-size is "
                       "not used\n"
                       "vellor: " + Std("listing.txt") + " was read as UTF-8\n");
}

// A long file's progress shows on a terminal, on one line that is erased
// at the end; off a terminal nothing shows (see above).
TEST_F(TerminalPdf, ProgressShowsOnATerminalAndIsErasedAtTheEnd)
{
    Write("listing.txt", NumberedText(400));
    const ProgramRun run =
        RunProgramOnTerminal(VellorExecutable(), {"--pdf", "out.pdf", "listing.txt"}, Options());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Contains(run.err, "\r\033[Kvellor: Preparing Page: ")) << run.err;
    // The line is erased before the last word, how the file was read.
    const std::string end = "\r\033[Kvellor: " + Std("listing.txt") + " was read as UTF-8\r\n";
    ASSERT_GE(run.err.size(), end.size()) << run.err;
    EXPECT_EQ(run.err.substr(run.err.size() - end.size()), end) << run.err;
    EXPECT_GT(std::stoi(PdfInfo(Path("out.pdf"), "Pages")), 1);
}

// Once the pages are counted, the progress line of a long job says how
// many of the pages it prints it has come to, of how many, and how much of
// the job is done: a whole file, and a range from its middle. The line is
// rewritten at most ten times a second, so what shows is a sample of the
// pages; every sample must add up.
TEST_F(TerminalPdf, TheProgressLineShowsThePagesDoneOfThePagesCounted)
{
    Write("long.txt", ManyLines(30));
    ASSERT_EQ(Vellor({"--pdf", "all.pdf", "--pages-per-sheet", "1", "long.txt"}, false).status, 0);
    const int pages = std::stoi(PdfInfo(Path("all.pdf"), "Pages"));
    ASSERT_GT(pages, 100);
    const struct {
        const char* name;
        std::vector<std::string> range;
        int printed; // the pages the job prints
    } cases[] = {
        {"the whole file", {}, pages},
        {"from page 41 on", {"--range", "41-"}, pages - 40},
    };
    const std::regex shown("Printing Page: ([0-9]+) of ([0-9]+) \\(([0-9]+)%\\)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--pdf", "out.pdf", "--pages-per-sheet", "1"};
        args.insert(args.end(), c.range.begin(), c.range.end());
        args.push_back("long.txt");
        const ProgramRun run = RunProgramOnTerminal(VellorExecutable(), args, Options());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(std::stoi(PdfInfo(Path("out.pdf"), "Pages")), c.printed);

        int samples = 0, last = 0;
        for (std::sregex_iterator it(run.err.begin(), run.err.end(), shown), end; it != end;
             ++it) {
            const int page = std::stoi((*it)[1]), of = std::stoi((*it)[2]);
            const int percent = std::stoi((*it)[3]);
            EXPECT_EQ(of, c.printed) << it->str();
            EXPECT_GT(page, last) << it->str() << ": the pages go forward";
            EXPECT_LE(page, c.printed) << it->str();
            EXPECT_EQ(percent, (page - 1) * 100 / c.printed) << it->str() << ": the pages done";
            last = page;
            ++samples;
        }
        EXPECT_GT(samples, 0) << "no page of the job was shown with its total:\n" << run.err;
        // Every line that names a printed page gives the total.
        std::size_t at = 0, named = 0;
        while ((at = run.err.find("Printing Page: ", at)) != std::string::npos) {
            ++named;
            ++at;
        }
        EXPECT_EQ(named, std::size_t(samples)) << run.err;
    }
}

// Ctrl-C while the sheets are drawn: the program ends by that signal, as
// the shell expects, and leaves neither the PDF nor a temporary file.
TEST_F(TerminalPdf, AnInterruptLeavesNothingBehind)
{
    // Thousands of pages: drawing them all takes far longer than the
    // interrupt takes to arrive.
    Write("big.txt", ManyLines(100));
    const std::set<wxString> before = Listing();
    const ProgramRun run = RunProgramOnTerminal(
        VellorExecutable(), {"--pdf", "out.pdf", "--pages-per-sheet", "1", "big.txt"}, Options(),
        "Printing Page:");
    EXPECT_EQ(run.signal, SIGINT) << run.err;
    EXPECT_FALSE(wxFileExists(Path("out.pdf")));
    EXPECT_EQ(Listing(), before);
}

// Started with Ctrl-C ignored (a background job of a script), the program
// keeps it ignored and writes the whole PDF.
TEST_F(TerminalPdf, AnIgnoredInterruptStaysIgnored)
{
    Write("big.txt", ManyLines(10));
    RunOptions options = Options();
    options.interruptIgnored = true;
    const ProgramRun run = RunProgramOnTerminal(
        VellorExecutable(), {"--pdf", "out.pdf", "--pages-per-sheet", "1", "big.txt"}, options,
        "Printing Page:");
    EXPECT_EQ(run.signal, 0) << run.err;
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(wxFileExists(Path("out.pdf")));
    ASSERT_EQ(Vellor({"--pdf", "same.pdf", "--pages-per-sheet", "1", "big.txt"}, false).status, 0);
    EXPECT_EQ(PdfInfo(Path("out.pdf"), "Pages"), PdfInfo(Path("same.pdf"), "Pages"));
}

// The main dialog refuses names with wildcard characters; in a terminal the
// shell has expanded any pattern already, so such a name is a real file's
// and is printed.
TEST_F(TerminalPdf, ANameWithWildcardCharactersIsPrinted)
{
    Write("build[1]*.log", "Logged\n");
    const ProgramRun run = Vellor({"--pdf", "out.pdf", "build[1]*.log"}, false);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Contains(PagesText(Path("out.pdf")).front(), "Logged"));
}

// Another program cuts the file short (a log rotated, a file rewritten)
// while its pages are counted or drawn: the pages would no longer be the
// file's, so nothing is written, the former output stays, the user is told
// why and the exit status says that the file was not printed.
TEST_F(TerminalPdf, AFileCutShortWhileItPrintsWritesNothing)
{
    for (const char* when : {"Preparing Page:", "Printing Page:"}) {
        SCOPED_TRACE(when);
        // Far more pages than are drawn before the cut is made.
        Write("big.txt", ManyLines(30));
        Write("out.pdf", "%PDF-1.4 former content");
        const std::set<wxString> before = Listing();
        const std::string big = Std("big.txt");
        const ProgramRun run = RunProgramOnTerminal(
            VellorExecutable(), {"--pdf", "out.pdf", "--pages-per-sheet", "1", "big.txt"},
            Options(), when, [&big](pid_t) { ASSERT_EQ(truncate(big.c_str(), 14), 0); });
        EXPECT_EQ(run.signal, 0) << run.err;
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_TRUE(Contains(run.err, "vellor: The file " + big +
                                          " became shorter while it was being printed.\r\n"))
            << run.err;
        EXPECT_TRUE(Contains(run.err, "vellor: Nothing was written to out.pdf\r\n")) << run.err;
        EXPECT_EQ(ReadAll(Path("out.pdf")), "%PDF-1.4 former content");
        EXPECT_EQ(Listing(), before);
    }
}
