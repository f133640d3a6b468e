/*
 * Turns the argument list into one CommandLine: an action with its settings, or a usage error with
 * its message. ParseCommandLine walks the arguments from left to right, sets operands aside and
 * hands each long option to ReadOption, which looks it up in the table and lets the row's applier
 * store the value. Conclude checks how the options go together only after the last argument, so
 * those checks don't depend on their order. Errors travel as text, where an empty string means
 * success, and the first one ends the parsing.
 */
#include "app/command_line.h"

#include <cerrno>
#include <cstdlib>

#include <wx/string.h>

#include "print/page_settings.h"
#include "print/text_encoding.h"
#include "print/wrap_mode.h"

namespace {

// Which action an option belongs to.
enum class Scope { Any, Job, Printer, Pdf };

using Applier = std::string (*)(CommandLine& line, const std::string& value);

// One row of the option table. The scope isn't checked when the option is read, because the --pdf
// or --print it needs may come later on the line; ReadOption notes it and Conclude decides.
struct KnownOption {
    const char* name;  // without the leading "--"
    bool takesValue;
    Scope scope;
    Applier apply;     // stores the value; returns what is wrong with it, or ""
};

// Highest page number accepted, and the end of an open range such as "5-". It has to fit an int,
// as ReadNumber narrows its result to one.
constexpr long kLargestPage = 1000000000;

std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

// The text in `valid` goes into the message as it stands. Callers spell their limits out there, so
// a change to a constant such as MAX_DIGITS needs the same change in its message.
std::string Invalid(const std::string& value, const char* option, const char* valid)
{
    return "invalid argument " + Quoted(value) + " for '--" + option + "'; valid arguments are " +
           valid;
}

// A decimal number from `low` to `high` and nothing else.
bool ReadNumber(const std::string& text, long low, long high, int& number)
{
    // strtol would skip leading blanks and accept a plus sign, so " 5" and "+5" are turned away
    // here. A lone "-" gets through, but strtol then converts nothing and leaves `end` on the
    // dash, which the test below rejects.
    if (text.empty() || (text[0] != '-' && (text[0] < '0' || text[0] > '9')))
        return false;
    // strtol sets errno on overflow but doesn't clear it on success, so a value left by an earlier
    // call would make a good number look bad.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high)
        return false;
    // Written only on success: a failed call leaves the caller's number as it was.
    number = static_cast<int>(value);
    return true;
}

// "FROM-TO", "FROM-", "-TO" or a single page.
bool ReadRange(const std::string& text, PageRange& range)
{
    // The first dash splits the text: "3-7" gives 3 to 7, "5-" gives 5 to kLargestPage, "-7" gives
    // 1 to 7 and "4" gives 4 to 4. With a second dash, as in "3-7-9", the right part is "7-9",
    // which ReadNumber refuses.
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos) {
        if (!ReadNumber(text, 1, kLargestPage, range.from))
            return false;
        range.to = range.from;
        return true;
    }
    const std::string from = text.substr(0, dash);
    const std::string to = text.substr(dash + 1);
    if (from.empty() && to.empty())
        return false;
    // Both ends start at their widest, so a side left out needs no further handling.
    range.from = 1;
    range.to = static_cast<int>(kLargestPage);
    if (!from.empty() && !ReadNumber(from, 1, kLargestPage, range.from))
        return false;
    if (!to.empty() && !ReadNumber(to, 1, kLargestPage, range.to))
        return false;
    // A reversed range such as "7-3" is refused, not swapped.
    return range.from <= range.to;
}

std::string SetPagesPerSheet(CommandLine& line, const std::string& value)
{
    if (value != "1" && value != "2" && value != "4")
        return Invalid(value, "pages-per-sheet", "1, 2 and 4");
    // The comparison above lets only a single digit through, so subtracting '0' gives the number;
    // "04" never gets here.
    line.overrides.pagesPerSheet = value[0] - '0';
    return {};
}

std::string SetWrap(CommandLine& line, const std::string& value)
{
    if (value == "cut")
        line.overrides.wrapMode = WRAP_CUT;
    else if (value == "char")
        line.overrides.wrapMode = WRAP_CHARACTER;
    else if (value == "word")
        line.overrides.wrapMode = WRAP_WORD;
    else
        return Invalid(value, "wrap", "'cut', 'char' and 'word'");
    return {};
}

std::string SetDigits(CommandLine& line, const std::string& value)
{
    int digits = 0;
    if (!ReadNumber(value, MIN_DIGITS, MAX_DIGITS, digits))
        return Invalid(value, "digits", "1 to 10");
    line.overrides.digits = digits;
    return {};
}

std::string SetTab(CommandLine& line, const std::string& value)
{
    int spaces = 0;
    if (!ReadNumber(value, MIN_TAB_SPACES, MAX_TAB_SPACES, spaces))
        return Invalid(value, "tab", "0 to 16");
    line.overrides.tabSpaces = spaces;
    return {};
}

std::string SetEncoding(CommandLine& line, const std::string& value)
{
    // The parsed choice serves only as a check. What is kept is the name as typed, so whoever uses
    // it has to parse it again.
    EncodingChoice choice;
    if (!ParseEncodingChoice(wxString::FromUTF8(value.c_str()), choice))
        return Invalid(value, "encoding",
                       "'auto', 'utf-8', 'latin-1' and the name of a character set of one byte "
                       "per character");
    line.encoding = value;
    return {};
}

std::string SetFont(CommandLine& line, const std::string& value)
{
    // Reached by "--font=" or by an empty argument after --font.
    if (value.empty())
        return "option '--font' needs a font face";
    line.overrides.fontFace = value;
    return {};
}

std::string SetFontSize(CommandLine& line, const std::string& value)
{
    int points = 0;
    if (!ReadNumber(value, MIN_FONT_POINTS, MAX_FONT_POINTS, points))
        return Invalid(value, "font-size", "1 to 144");
    line.overrides.fontPoints = points;
    return {};
}

std::string SetRange(CommandLine& line, const std::string& value)
{
    // ReadRange may fill one end before it fails, so it works on a local and line.range changes
    // only when the whole text is good.
    PageRange range;
    if (!ReadRange(value, range))
        return Invalid(value, "range", "FROM-TO, FROM- and -TO with pages from 1");
    line.range = range;
    return {};
}

std::string SetCopies(CommandLine& line, const std::string& value)
{
    int copies = 0;
    if (!ReadNumber(value, 1, CLI_MAX_COPIES, copies))
        return Invalid(value, "copies", "1 to 9999");
    line.copies = copies;
    return {};
}

std::string SetSignature(CommandLine& line, const std::string& value)
{
    int sheets = 0;
    if (!ReadNumber(value, 1, MAX_SIGNATURE_SHEETS, sheets))
        return Invalid(value, "signature", "1 to 8");
    line.overrides.signatureSheets = sheets;
    return {};
}

// Conclude recognises a given --side by onlyPass being something other than PassKind::Whole, so
// each value accepted here has to set another kind.
std::string SetSide(CommandLine& line, const std::string& value)
{
    if (value == "front")
        line.onlyPass = PassKind::Fronts;
    else if (value == "back")
        line.onlyPass = PassKind::Backs;
    else
        return Invalid(value, "side", "'front' and 'back'");
    return {};
}

// Names may be shortened to a unique beginning, so a new row can make a short form ambiguous that
// worked before. The order of rows shows only in the list of possibilities in that message.
const KnownOption kOptions[] = {
    {"help", false, Scope::Any, [](CommandLine& l, const std::string&) {
         l.action = ProgramAction::ShowHelp;
         return std::string();
     }},
    {"version", false, Scope::Any, [](CommandLine& l, const std::string&) {
         l.action = ProgramAction::ShowVersion;
         return std::string();
     }},
    {"pdf", true, Scope::Any, [](CommandLine& l, const std::string& v) {
         if (v.empty())
             return std::string("option '--pdf' needs the name of the PDF file");
         l.pdfOut = v;
         return std::string();
     }},
    {"force", false, Scope::Pdf, [](CommandLine& l, const std::string&) {
         l.force = true;
         return std::string();
     }},
    {"print", false, Scope::Any, [](CommandLine&, const std::string&) { return std::string(); }},
    {"printer", true, Scope::Printer, [](CommandLine& l, const std::string& v) {
         l.printer = v;
         return std::string();
     }},
    {"copies", true, Scope::Printer, SetCopies},
    {"pages-per-sheet", true, Scope::Job, SetPagesPerSheet},
    {"wrap", true, Scope::Job, SetWrap},
    {"line-numbers", false, Scope::Job, [](CommandLine& l, const std::string&) {
         // This option and its "no-" partner write the same field, so the later one on the line
         // wins. The other pairs below work the same way.
         l.overrides.lineNumbers = true;
         return std::string();
     }},
    {"no-line-numbers", false, Scope::Job, [](CommandLine& l, const std::string&) {
         l.overrides.lineNumbers = false;
         return std::string();
     }},
    {"digits", true, Scope::Job, SetDigits},
    {"tab", true, Scope::Job, SetTab},
    {"tab-stops", false, Scope::Job, [](CommandLine& l, const std::string&) {
         l.overrides.tabStops = true;
         return std::string();
     }},
    {"no-tab-stops", false, Scope::Job, [](CommandLine& l, const std::string&) {
         l.overrides.tabStops = false;
         return std::string();
     }},
    {"encoding", true, Scope::Job, SetEncoding},
    {"border", false, Scope::Job, [](CommandLine& l, const std::string&) {
         l.overrides.border = true;
         return std::string();
     }},
    {"no-border", false, Scope::Job, [](CommandLine& l, const std::string&) {
         l.overrides.border = false;
         return std::string();
     }},
    {"header", false, Scope::Job, [](CommandLine& l, const std::string&) {
         l.overrides.header = true;
         return std::string();
     }},
    {"no-header", false, Scope::Job, [](CommandLine& l, const std::string&) {
         l.overrides.header = false;
         return std::string();
     }},
    {"footer", false, Scope::Job, [](CommandLine& l, const std::string&) {
         l.overrides.footer = true;
         return std::string();
     }},
    {"no-footer", false, Scope::Job, [](CommandLine& l, const std::string&) {
         l.overrides.footer = false;
         return std::string();
     }},
    {"font", true, Scope::Job, SetFont},
    {"font-size", true, Scope::Job, SetFontSize},
    {"range", true, Scope::Job, SetRange},
    {"booklet", false, Scope::Job, [](CommandLine& l, const std::string&) {
         l.overrides.booklet = true;
         return std::string();
     }},
    {"no-booklet", false, Scope::Job, [](CommandLine& l, const std::string&) {
         l.overrides.booklet = false;
         return std::string();
     }},
    {"signature", true, Scope::Job, SetSignature},
    {"manual-duplex", false, Scope::Printer, [](CommandLine& l, const std::string&) {
         l.manualDuplex = true;
         return std::string();
     }},
    {"side", true, Scope::Job, SetSide},
};

// The option `name` names, in full or by a unique beginning; null with the
// reason in `error` otherwise.
const KnownOption* FindOption(const std::string& name, std::string& error)
{
    // An exact name wins at once, even when a longer one begins with it: "print" finds --print
    // despite --printer, while "pri" matches both and is refused as ambiguous. "ver" matches only
    // --version and finds it.
    const KnownOption* found = nullptr;
    std::string candidates;
    int matches = 0;
    for (const KnownOption& option : kOptions) {
        const std::string full = option.name;
        if (full == name)
            return &option;
        // A name longer than the row's never compares equal. An empty name, as in "--=x", matches
        // each row and so ends up ambiguous.
        if (full.compare(0, name.size(), name) == 0) {
            found = &option;
            ++matches;
            candidates += " '--" + full + "'";
        }
    }
    // `found` holds the latest match, so it is meaningful only when there was exactly one.
    if (matches == 1)
        return found;
    error = matches == 0 ? "unrecognized option '--" + name + "'"
                         : "option '--" + name + "' is ambiguous; possibilities:" + candidates;
    return nullptr;
}

// What the reading of the arguments has gathered so far.
struct Reading {
    // Filled by the appliers while the options are read; its action is settled by Conclude, except
    // for help and version.
    CommandLine line;
    std::vector<std::string> files;
    bool pdf = false;
    bool print = false;
    std::string jobOption;      // the first option that needs --pdf or --print
    std::string printerOption;  // the first option that needs --print
    std::string pdfOption;      // the first option that needs --pdf
};

// Starts from a fresh CommandLine, so settings read before the error don't travel along with it.
CommandLine Refuse(const std::string& error)
{
    CommandLine line;
    line.action = ProgramAction::UsageError;
    line.error = error;
    return line;
}

// Reads the option at args[i] (which starts with "--"), and its value,
// advancing i past what it used. False with the reason in `error`.
bool ReadOption(const std::vector<std::string>& args, std::size_t& i, Reading& reading,
                std::string& error)
{
    const std::string& arg = args[i];
    // Only the first equals sign separates, so "--font=A=B" has the value "A=B". For "--tab=4" it
    // stands at index 5, and the name is the 3 characters from index 2.
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos
                                                                        : equals - 2);
    const KnownOption* option = FindOption(name, error);
    if (option == nullptr)
        return false;
    // The full name from the table replaces a shortened one, so that the comparisons below and the
    // messages work for both.
    const std::string full = std::string("--") + option->name;
    std::string value;
    if (!option->takesValue && equals != std::string::npos) {
        error = "option '" + full + "' doesn't allow an argument";
        return false;
    }
    if (option->takesValue) {
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, so "--range -7" works, and
            // "--font --border" makes "--border" the font face. Moving i here keeps
            // ParseCommandLine from reading the value again as an option or operand.
            value = args[++i];
        } else {
            error = "option '" + full + "' requires an argument";
            return false;
        }
    }
    error = option->apply(reading.line, value);
    if (!error.empty())
        return false;
    // The applier of --print stores nothing, so this is where it is noticed. For the scopes only
    // the first option is kept, as a message names just one; other options with Scope::Any match
    // no branch and need no action.
    if (full == "--pdf")
        reading.pdf = true;
    else if (full == "--print")
        reading.print = true;
    else if (option->scope == Scope::Job && reading.jobOption.empty())
        reading.jobOption = full;
    else if (option->scope == Scope::Printer && reading.printerOption.empty())
        reading.printerOption = full;
    else if (option->scope == Scope::Pdf && reading.pdfOption.empty())
        reading.pdfOption = full;
    return true;
}

// The action the options and operands make together, or what is wrong.
CommandLine Conclude(Reading& reading)
{
    CommandLine line = reading.line;
    // The order of these checks decides which complaint is shown when several apply: with
    // "--copies 2 --wrap cut" alone, it is the one about --copies.
    if (reading.pdf && reading.print)
        return Refuse("options '--pdf' and '--print' cannot be used together");
    if (!reading.printerOption.empty() && !reading.print)
        return Refuse("option '" + reading.printerOption + "' needs '--print'");
    if (!reading.pdfOption.empty() && !reading.pdf)
        return Refuse("option '" + reading.pdfOption + "' needs '--pdf'");
    // Options with Scope::Job are content with either action, unlike the printer and PDF ones
    // above.
    const bool job = reading.pdf || reading.print;
    if (!job && !reading.jobOption.empty())
        return Refuse("option '" + reading.jobOption + "' needs '--pdf' or '--print'");
    if (reading.files.size() > 1)
        return Refuse("extra operand " + Quoted(reading.files[1]));
    // A file is required only for a job; without one the window opens with line.file left unset.
    if (job && reading.files.empty())
        return Refuse("missing file operand");
    // Each of the two options chooses which sides a run prints, so they exclude each other.
    if (line.manualDuplex && line.onlyPass != PassKind::Whole)
        return Refuse("options '--manual-duplex' and '--side' cannot be used together");
    if (!reading.files.empty())
        line.file = reading.files.front();
    line.action = reading.pdf     ? ProgramAction::WritePdf
                  : reading.print ? ProgramAction::SendToPrinter
                                  : ProgramAction::OpenWindow;
    return line;
}

} // namespace

bool SettingOverrides::Any() const
{
    // A new override has to be added here too, or a command line that gives only that one would
    // count as having none.
    return pagesPerSheet || wrapMode || lineNumbers || digits || tabSpaces || tabStops || border ||
           header || footer || fontFace || fontPoints || booklet || signatureSheets;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    Reading reading;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Operands may stand between options. A lone "-" and an empty argument count as operands
        // too, and testing for them first means that anything past this point has at least two
        // characters, which the look at arg[1] below needs.
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            reading.files.push_back(arg);
            continue;
        }
        // After "--" everything is an operand, so a file named "-notes.txt" can be given.
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // There are no short options: "-pdf" is refused with a message that names "p".
        if (arg[1] != '-')
            return Refuse("invalid option -- '" + arg.substr(1, 1) + "'");
        std::string error;
        if (!ReadOption(args, i, reading, error))
            return Refuse(error);
        // Help and version are answered at once, whatever follows.
        if (reading.line.action == ProgramAction::ShowHelp ||
            reading.line.action == ProgramAction::ShowVersion)
            return reading.line;
    }
    return Conclude(reading);
}
