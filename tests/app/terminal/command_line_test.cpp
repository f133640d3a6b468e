// The command-line parser, case by case: what each line asks for, and
// what is wrong with each wrong one.
#include <gtest/gtest.h>

#include <sstream>

#include "app/command_line.h"
#include "app/setting_overrides.h"
#include "jobs/table_page_settings.h"
#include "settings/pref_table.h"

namespace {

// Checks the command-line parser by tables: each line of text is cut into words, parsed, and the
// result flattened to one string that must equal the expected one exactly. One table holds lines
// that ask for an action, the other lines that must end in a given error text. Arguments with
// spaces, which the tables cannot express, and the question of which options count as setting
// overrides have tests of their own. The last test goes past the parser: it applies the overrides
// to the stored preferences, which are shared state, and reads back the page settings made from
// them.
std::vector<std::string> Split(const std::string& line)
{
    // Extraction skips runs of blanks and knows no quotes, so an empty line gives no arguments at
    // all and an argument can be neither empty nor hold a space. An empty value has to be written
    // as "--pdf=".
    std::istringstream in(line);
    std::vector<std::string> args;
    std::string word;
    while (in >> word)
        args.push_back(word);
    return args;
}

// A command line reduced to what the cases compare.
std::string Describe(const CommandLine& c)
{
    std::ostringstream d;
    // Help, version and errors return at once, so the file, range and overrides of such a line are
    // not compared: "a b --help" is just "help". The other three actions fall through to the parts
    // below.
    switch (c.action) {
    case ProgramAction::OpenWindow: d << "window"; break;
    case ProgramAction::WritePdf: d << "pdf " << c.pdfOut; break;
    case ProgramAction::SendToPrinter: d << "print [" << c.printer << "] x" << c.copies; break;
    case ProgramAction::ShowHelp: return "help";
    case ProgramAction::ShowVersion: return "version";
    case ProgramAction::UsageError: return "error: " + c.error;
    }
    // The file is written even when empty, and the brackets make that visible: no arguments at all
    // gives "window file []".
    d << " file [" << c.file << "]";
    // Both ends are written, so a short form shows how it was filled in: "7" becomes 7-7, "-4"
    // becomes 1-4, and the open "3-" ends at 1000000000.
    if (c.range)
        d << " range " << c.range->from << "-" << c.range->to;
    const SettingOverrides& o = c.overrides;
    // Each override is tested for being present, not for its value, so that a given zero still
    // shows: "--tab 0" adds " tab 0", while leaving the option out adds nothing. The order of the
    // parts is fixed here and not by the command line, so a new part must be put at the same place
    // in the expected strings.
    if (o.pagesPerSheet)
        d << " up " << *o.pagesPerSheet;
    // The mode appears as its number: cut is 0, char is 1 and word is 2.
    if (o.wrapMode)
        d << " wrap " << *o.wrapMode;
    // A switch appears as 1 or 0. Of a pair given together the later wins: "--line-numbers
    // --no-line-numbers" gives "numbers 0".
    if (o.lineNumbers)
        d << " numbers " << *o.lineNumbers;
    if (o.digits)
        d << " digits " << *o.digits;
    if (o.tabSpaces)
        d << " tab " << *o.tabSpaces;
    if (o.tabStops)
        d << " stops " << *o.tabStops;
    if (o.border)
        d << " border " << *o.border;
    if (o.header)
        d << " header " << *o.header;
    if (o.footer)
        d << " footer " << *o.footer;
    if (o.fontFace)
        d << " font [" << *o.fontFace << "]";
    if (o.fontPoints)
        d << " size " << *o.fontPoints;
    // The encoding is a plain string of the command line and not one of the overrides; empty means
    // it was not given, which is unambiguous because "--encoding=" is refused. It is kept as
    // typed: "utf8" is not turned into "utf-8".
    if (!c.encoding.empty())
        d << " encoding [" << c.encoding << "]";
    return d.str();
}

struct Case {
    const char* line;
    // The whole output of Describe, compared character by character, so a reworded error message
    // needs its cases changed too.
    const char* expected;
};

// Rules these lines pin down: an option that needs a value takes the next word even if it starts
// with dashes ("--pdf --weird.pdf"), options may follow the file, "--" ends them, and a repeated
// option keeps its last value. An exact name wins over longer ones that begin with it, so
// "--print" is not ambiguous with "--printer", nor "--tab" with "--tab-stops".
const Case kAccepted[] = {
    {"", "window file []"},
    {"notes.txt", "window file [notes.txt]"},
    {"-- --odd-name", "window file [--odd-name]"},
    {"-", "window file [-]"},
    {"--pdf out.pdf a.c", "pdf out.pdf file [a.c]"},
    {"--pdf=out.pdf a.c", "pdf out.pdf file [a.c]"},
    {"a.c --pdf out.pdf", "pdf out.pdf file [a.c]"},
    {"--pdf - a.c", "pdf - file [a.c]"},
    {"--pdf --weird.pdf a.c", "pdf --weird.pdf file [a.c]"},
    {"--print a.c", "print [] x1 file [a.c]"},
    {"--print --printer Keep --copies 3 a.c", "print [Keep] x3 file [a.c]"},
    {"--print --printer=Other --copies=2 a.c", "print [Other] x2 file [a.c]"},
    {"--print --copies 1 --copies 5 a.c", "print [] x5 file [a.c]"},
    {"--pdf o.pdf --pages-per-sheet 1 a", "pdf o.pdf file [a] up 1"},
    {"--pdf o.pdf --pages-per-sheet=2 a", "pdf o.pdf file [a] up 2"},
    {"--pdf o.pdf --pages-per-sheet 4 a", "pdf o.pdf file [a] up 4"},
    {"--pdf o.pdf --wrap cut a", "pdf o.pdf file [a] wrap 0"},
    {"--pdf o.pdf --wrap char a", "pdf o.pdf file [a] wrap 1"},
    {"--pdf o.pdf --wrap word a", "pdf o.pdf file [a] wrap 2"},
    {"--pdf o.pdf --line-numbers a", "pdf o.pdf file [a] numbers 1"},
    {"--pdf o.pdf --line-numbers --no-line-numbers a", "pdf o.pdf file [a] numbers 0"},
    {"--pdf o.pdf --digits 10 a", "pdf o.pdf file [a] digits 10"},
    {"--pdf o.pdf --tab 0 a", "pdf o.pdf file [a] tab 0"},
    {"--pdf o.pdf --tab 1 a", "pdf o.pdf file [a] tab 1"},
    {"--pdf o.pdf --tab 16 a", "pdf o.pdf file [a] tab 16"},
    {"--pdf o.pdf --no-border --header --no-footer a",
     "pdf o.pdf file [a] border 0 header 1 footer 0"},
    {"--pdf o.pdf --border --no-header --footer a",
     "pdf o.pdf file [a] border 1 header 0 footer 1"},
    {"--pdf o.pdf --font DejaVu_Sans_Mono --font-size 144 a",
     "pdf o.pdf file [a] font [DejaVu_Sans_Mono] size 144"},
    {"--pdf o.pdf --font-size 1 a", "pdf o.pdf file [a] size 1"},
    {"--pdf o.pdf --range 2-5 a", "pdf o.pdf file [a] range 2-5"},
    {"--pdf o.pdf --range 7 a", "pdf o.pdf file [a] range 7-7"},
    {"--pdf o.pdf --range 3- a", "pdf o.pdf file [a] range 3-1000000000"},
    {"--pdf o.pdf --range -4 a", "pdf o.pdf file [a] range 1-4"},
    {"--print --range 2-2 a", "print [] x1 file [a] range 2-2"},
    {"--pdf o.pdf --tab-stops a", "pdf o.pdf file [a] stops 1"},
    {"--pdf o.pdf --no-tab-stops a", "pdf o.pdf file [a] stops 0"},
    {"--print --no-tab-stops --tab 8 --tab-stops a", "print [] x1 file [a] tab 8 stops 1"},
    {"--pdf o.pdf --encoding auto a", "pdf o.pdf file [a] encoding [auto]"},
    {"--pdf o.pdf --encoding utf-8 a", "pdf o.pdf file [a] encoding [utf-8]"},
    {"--pdf o.pdf --encoding utf8 a", "pdf o.pdf file [a] encoding [utf8]"},
    {"--pdf o.pdf --encoding latin-1 a", "pdf o.pdf file [a] encoding [latin-1]"},
    {"--pdf o.pdf --encoding=latin1 a", "pdf o.pdf file [a] encoding [latin1]"},
    {"--pdf o.pdf --encoding iso-8859-1 a", "pdf o.pdf file [a] encoding [iso-8859-1]"},
    {"--pdf o.pdf --encoding iso-8859-15 a", "pdf o.pdf file [a] encoding [iso-8859-15]"},
    {"--pdf o.pdf --encoding cp1252 a", "pdf o.pdf file [a] encoding [cp1252]"},
    {"--print --encoding koi8-r a", "print [] x1 file [a] encoding [koi8-r]"},
    {"--pdf o.pdf --encoding latin-1 --encoding utf-8 a", "pdf o.pdf file [a] encoding [utf-8]"},
    // A unique beginning stands for the whole name.
    {"--pd o.pdf --pages 2 --no-l --font-s=12 a", "pdf o.pdf file [a] up 2 numbers 0 size 12"},
    {"--pdf o.pdf --tab-s --no-t --enc latin-1 a",
     "pdf o.pdf file [a] stops 0 encoding [latin-1]"},
    {"--print --printer P a", "print [P] x1 file [a]"},
    {"--help", "help"},
    {"--version", "version"},
    {"--hel", "help"},
    {"a b --help", "help"},
    {"--pdf o.pdf --version --bogus", "version"},
};

// Options are judged in the order they come: "--bogus --help" fails on the first word, while
// "--version --bogus" in the table above never gets to the second. Surplus files are only refused
// once no help was asked for. Number limits are tried just outside the range, such as 0 and 11 for
// digits from 1 to 10, and a number too long for an integer type gets the same message as one that
// is merely too large.
const Case kRefused[] = {
    {"a b", "error: extra operand 'b'"},
    {"--pdf o.pdf a b", "error: extra operand 'b'"},
    {"--bogus", "error: unrecognized option '--bogus'"},
    {"-x a", "error: invalid option -- 'x'"},
    {"--p a", "error: option '--p' is ambiguous; possibilities: '--pdf' '--print' '--printer' "
              "'--pages-per-sheet'"},
    {"--he a", "error: option '--he' is ambiguous; possibilities: '--help' '--header'"},
    {"--pdf", "error: option '--pdf' requires an argument"},
    {"--pdf= a", "error: option '--pdf' needs the name of the PDF file"},
    {"--pdf o.pdf", "error: missing file operand"},
    {"--print", "error: missing file operand"},
    {"--pdf o.pdf --print a", "error: options '--pdf' and '--print' cannot be used together"},
    {"--border=yes --pdf o.pdf a", "error: option '--border' doesn't allow an argument"},
    {"--wrap cut a", "error: option '--wrap' needs '--pdf' or '--print'"},
    {"--range 1-2 a", "error: option '--range' needs '--pdf' or '--print'"},
    {"--copies 2 a", "error: option '--copies' needs '--print'"},
    {"--pdf o.pdf --printer Keep a", "error: option '--printer' needs '--print'"},
    {"--pdf o.pdf --pages-per-sheet 3 a",
     "error: invalid argument '3' for '--pages-per-sheet'; valid arguments are 1, 2 and 4"},
    {"--pdf o.pdf --wrap line a",
     "error: invalid argument 'line' for '--wrap'; valid arguments are 'cut', 'char' and "
     "'word'"},
    {"--pdf o.pdf --digits 0 a",
     "error: invalid argument '0' for '--digits'; valid arguments are 1 to 10"},
    {"--pdf o.pdf --digits 11 a",
     "error: invalid argument '11' for '--digits'; valid arguments are 1 to 10"},
    {"--pdf o.pdf --digits -3 a",
     "error: invalid argument '-3' for '--digits'; valid arguments are 1 to 10"},
    {"--pdf o.pdf --tab 17 a",
     "error: invalid argument '17' for '--tab'; valid arguments are 0 to 16"},
    {"--pdf o.pdf --tab -1 a",
     "error: invalid argument '-1' for '--tab'; valid arguments are 0 to 16"},
    {"--pdf o.pdf --tab 4x a",
     "error: invalid argument '4x' for '--tab'; valid arguments are 0 to 16"},
    {"--pdf o.pdf --tab +4 a",
     "error: invalid argument '+4' for '--tab'; valid arguments are 0 to 16"},
    {"--pdf o.pdf --font-size 145 a",
     "error: invalid argument '145' for '--font-size'; valid arguments are 1 to 144"},
    {"--pdf o.pdf --font-size 99999999999999999999 a",
     "error: invalid argument '99999999999999999999' for '--font-size'; valid arguments are 1 "
     "to 144"},
    {"--print --copies 0 a",
     "error: invalid argument '0' for '--copies'; valid arguments are 1 to 9999"},
    {"--print --copies 10000 a",
     "error: invalid argument '10000' for '--copies'; valid arguments are 1 to 9999"},
    {"--pdf o.pdf --range 5-2 a", "error: invalid argument '5-2' for '--range'; valid arguments "
                                  "are FROM-TO, FROM- and -TO with pages from 1"},
    {"--pdf o.pdf --range 0-2 a", "error: invalid argument '0-2' for '--range'; valid arguments "
                                  "are FROM-TO, FROM- and -TO with pages from 1"},
    {"--pdf o.pdf --range - a", "error: invalid argument '-' for '--range'; valid arguments "
                                "are FROM-TO, FROM- and -TO with pages from 1"},
    {"--pdf o.pdf --range 1-2-3 a", "error: invalid argument '1-2-3' for '--range'; valid "
                                    "arguments are FROM-TO, FROM- and -TO with pages from 1"},
    {"--bogus --help", "error: unrecognized option '--bogus'"},
    {"--pdf o.pdf --tab-stops=yes a", "error: option '--tab-stops' doesn't allow an argument"},
    {"--tab-stops a", "error: option '--tab-stops' needs '--pdf' or '--print'"},
    {"--no-tab-stops a", "error: option '--no-tab-stops' needs '--pdf' or '--print'"},
    {"--encoding utf-8 a", "error: option '--encoding' needs '--pdf' or '--print'"},
    {"--pdf o.pdf a --encoding", "error: option '--encoding' requires an argument"},
    {"--pdf o.pdf --t a", "error: option '--t' is ambiguous; possibilities: '--tab' '--tab-stops'"},
    {"--pdf o.pdf --encoding klingon a", "error: invalid argument 'klingon' for '--encoding'; "
                                         "valid arguments are 'auto', 'utf-8', 'latin-1' and the "
                                         "name of a character set of one byte per character"},
    {"--pdf o.pdf --encoding= a", "error: invalid argument '' for '--encoding'; valid arguments "
                                  "are 'auto', 'utf-8', 'latin-1' and the name of a character "
                                  "set of one byte per character"},
    // Sets of more than one byte per character are not read.
    {"--pdf o.pdf --encoding utf-16 a", "error: invalid argument 'utf-16' for '--encoding'; "
                                        "valid arguments are 'auto', 'utf-8', 'latin-1' and the "
                                        "name of a character set of one byte per character"},
    {"--pdf o.pdf --encoding shift_jis a", "error: invalid argument 'shift_jis' for "
                                           "'--encoding'; valid arguments are 'auto', 'utf-8', "
                                           "'latin-1' and the name of a character set of one "
                                           "byte per character"},
};

} // namespace

TEST(CommandLine, AcceptedLinesAskForTheirAction)
{
    for (const Case& c : kAccepted)
        EXPECT_EQ(Describe(ParseCommandLine(Split(c.line))), c.expected) << "vellor " << c.line;
}

TEST(CommandLine, WrongLinesAreRefusedWithTheReason)
{
    // A wrong line that the parser lets through fails here as well, since its description would
    // begin with its action and not with "error: ".
    for (const Case& c : kRefused)
        EXPECT_EQ(Describe(ParseCommandLine(Split(c.line))), c.expected) << "vellor " << c.line;
}

// Arguments are taken as they are, spaces and all, as the shell passes them.
TEST(CommandLine, ArgumentsKeepTheirSpaces)
{
    // The arguments are given as a list because Split would cut "Big Queue" in two and leave
    // "Queue" as an operand.
    const CommandLine line =
        ParseCommandLine({"--print", "--printer", "Big Queue", "--font", "Nimbus Mono PS",
                          "my notes.txt"});
    EXPECT_EQ(line.action, ProgramAction::SendToPrinter);
    EXPECT_EQ(line.printer, "Big Queue");
    // With value_or a missing font shows up as a failed comparison instead of a read from an empty
    // optional.
    EXPECT_EQ(line.overrides.fontFace.value_or(""), "Nimbus Mono PS");
    EXPECT_EQ(line.file, "my notes.txt");
}

TEST(CommandLine, OnlyJobOptionsCountAsSettingOverrides)
{
    // Printer, copies and range belong to the one job and are kept in the command line itself, so
    // they leave the overrides empty.
    EXPECT_FALSE(ParseCommandLine({"--print", "--printer", "Q", "--copies", "2", "--range", "1-2",
                                   "a"})
                     .overrides.Any());
    // An option that switches something off counts too: what matters is that a value was given,
    // not that it is true.
    EXPECT_TRUE(ParseCommandLine({"--print", "--no-footer", "a"}).overrides.Any());
}

// --tab-stops and --no-tab-stops override what the configuration file
// stores, and leaving both out keeps it; the print engine is given it.
TEST(CommandLine, TheTabStopOptionsOverrideTheStoredSetting)
{
    // All six pairs of the two stored values with no option, the switching-on one and the
    // switching-off one.
    const struct {
        bool stored;
        const char* option;  // null: none
        bool used;
    } cases[] = {
        {false, nullptr, false}, {true, nullptr, true},      {false, "--tab-stops", true},
        {true, "--tab-stops", true}, {true, "--no-tab-stops", false},
        {false, "--no-tab-stops", false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--pdf", "o.pdf", "a"};
        if (c.option != nullptr)
            args.insert(args.begin(), c.option);
        // Parsing does not depend on the stored value, which is only set below.
        const CommandLine line = ParseCommandLine(args);
        ASSERT_EQ(line.action, ProgramAction::WritePdf) << line.error;
        // The stored value must be set before the overrides are applied, and anew for each case,
        // because the previous case left its own result there. For example, true is stored,
        // "--no-tab-stops" is applied, and false must be read back.
        PrefBool(PREF_TABS_STOPS) = c.stored;
        ApplySettingOverrides(line.overrides);
        const std::string name = std::string(c.option != nullptr ? c.option : "none") +
                                 (c.stored ? " over stops" : " over no stops");
        EXPECT_EQ(PrefBool(PREF_TABS_STOPS), c.used) << name;
        // The settings are built after the overrides are applied, so this shows that the changed
        // preference also reaches what printing uses.
        EXPECT_EQ(TablePageSettings().tabStops, c.used) << name;
        // Without an option there is nothing to apply, which is why the stored value stays.
        EXPECT_EQ(line.overrides.Any(), c.option != nullptr) << name;
    }
    // The preferences outlive this test, and the last case leaves tab stops off; later tests in
    // the same process should find the defaults.
    ResetPrefsToDefaults();
}
