// What the command line asks for: the main window (with a file to take as
// if chosen, or none), a print from the terminal into a PDF file or onto a
// printer, the help, the version, or nothing because the line is wrong.
//
// Options are read as GNU programs read long options: "--name value" or
// "--name=value", a unique beginning of a name stands for the name, a later
// option overrides an earlier one, and "--" ends the options.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "jobs/print_passes.h"

enum class ProgramAction {
    OpenWindow,     // the main dialog, with `file` chosen when there is one
    WritePdf,       // --pdf OUT FILE
    SendToPrinter,  // --print FILE
    ShowHelp,
    ShowVersion,
    UsageError,     // `error` says what is wrong
};

// Pages FROM to TO, counted from 1; TO may lie beyond the last page.
struct PageRange {
    int from = 1;
    int to = 1;
};

// The settings the command line names; those left unset keep the value
// the configuration file gives them.
struct SettingOverrides {
    std::optional<int> pagesPerSheet;  // 1, 2 or 4
    std::optional<int> wrapMode;       // WRAP_CUT, WRAP_CHARACTER or WRAP_WORD
    std::optional<bool> lineNumbers;
    std::optional<int> digits;         // negative: left-aligned
    std::optional<int> tabSpaces;
    std::optional<bool> tabStops;
    std::optional<bool> border;
    std::optional<bool> header;
    std::optional<bool> footer;
    std::optional<std::string> fontFace;
    std::optional<int> fontPoints;
    std::optional<bool> booklet;
    std::optional<int> signatureSheets; // 1 to MAX_SIGNATURE_SHEETS

    bool Any() const;
};

struct CommandLine {
    ProgramAction action = ProgramAction::OpenWindow;
    std::string error;    // with UsageError: what is wrong, in one line
    std::string file;     // the text file, as given; may be empty with OpenWindow
    std::string pdfOut;   // with WritePdf; "-" is the standard output
    bool force = false;   // with WritePdf: an existing file that is not a PDF is replaced
    std::string printer;  // with SendToPrinter; empty means the default queue
    int copies = 1;       // with SendToPrinter
    std::optional<PageRange> range;
    // How the file's bytes are read, as given (a name ParseEncodingChoice
    // takes); empty: as the configuration file's UTF-8 setting says.
    std::string encoding;
    // With SendToPrinter: both sides in two passes, asking on the terminal
    // between them.
    bool manualDuplex = false;
    // The front or back sides of a manual duplex alone; Whole: every side.
    PassKind onlyPass = PassKind::Whole;
    SettingOverrides overrides;
};

// Bounds of the values the options take.
constexpr int CLI_MAX_COPIES = 9999;

// Reads the arguments that follow the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
