// `vellor --pdf` writes the PDF that Print to File writes from the main
// dialog: the same file printed both ways, in each layout and with other
// settings changed, gives the same sheets, with the same words in the same
// places.
#include "jobs/commands/commands_test_support.h"

#include <cmath>

#include "support/program_run.h"

using namespace commands_test;

namespace {

class TerminalPdfAndPrintToFile : public ProgramOnPrivateCups {
protected:
    // Prints the dialog's file with Print to File chosen in the print
    // dialog, into `pdf`. The first time, the job asks about the printer
    // that changed from the one counted for, and is told to go on; from
    // then on Print to File is the current printer.
    void PrintToFile(const wxString& pdf)
    {
        const auto toFile = [pdf](wxPrintDialogData& data) {
            data.GetPrintData().SetPrinterName("Print to File");
            data.GetPrintData().SetPrintMode(wxPRINT_MODE_FILE);
            data.GetPrintData().SetFilename(pdf);
        };
        Asked asked;
        if (g_printData->GetPrinterName() == "Print to File") {
            wxTEST_DIALOG(Print(), ConfirmPrint(nullptr, toFile));
        } else {
            wxTEST_DIALOG(Print(), ConfirmPrint(nullptr, toFile), AnswerMessage(wxID_YES, &asked));
        }
    }
};

struct SettingsCase {
    const char* name;
    long layout;
    long wrap;
    bool numbered;
    bool border;
    std::vector<std::string> options;  // the same settings on the command line
};

const SettingsCase kCases[] = {
    {"one page per sheet", LAYOUT_ONE_UP, WRAP_WORD, true, true, {"--pages-per-sheet", "1"}},
    {"two pages per sheet", LAYOUT_TWO_UP, WRAP_WORD, true, true, {"--pages-per-sheet", "2"}},
    {"four pages per sheet, character wrap, no numbers", LAYOUT_FOUR_UP, WRAP_CHARACTER, false,
     true, {"--pages-per-sheet", "4", "--wrap", "char", "--no-line-numbers"}},
    {"one page per sheet, cut, no frame", LAYOUT_ONE_UP, WRAP_CUT, true, false,
     {"--pages-per-sheet", "1", "--wrap", "cut", "--no-border"}},
};

// The time of printing differs from run to run; all else must not.
std::string WithoutTime(const std::string& word)
{
    return std::regex_replace(word, std::regex("^[0-9]{2}:[0-9]{2}:[0-9]{2}$"), "hh:mm:ss");
}

void ExpectSameSheets(const wxString& printed, const wxString& written)
{
    const std::vector<SheetWords> a = WordsOf(printed);
    const std::vector<SheetWords> b = WordsOf(written);
    ASSERT_GT(a.size(), 1u);
    ASSERT_EQ(a.size(), b.size()) << "sheets";
    for (std::size_t s = 0; s < a.size(); ++s) {
        EXPECT_EQ(a[s].width, b[s].width);
        EXPECT_EQ(a[s].height, b[s].height);
        ASSERT_EQ(a[s].words.size(), b[s].words.size()) << "words on sheet " << s + 1;
        for (std::size_t w = 0; w < a[s].words.size(); ++w) {
            const Word& x = a[s].words[w];
            const Word& y = b[s].words[w];
            EXPECT_EQ(WithoutTime(x.text), WithoutTime(y.text)) << "sheet " << s + 1;
            EXPECT_LT(std::fabs(x.xMin - y.xMin) + std::fabs(x.yMin - y.yMin), 0.01)
                << x.text << " on sheet " << s + 1;
        }
    }
}

} // namespace

TEST_F(TerminalPdfAndPrintToFile, WriteTheSameSheets)
{
    ChooseFile(NumberedText(400) + "\tTabbed " + std::string(250, 'w') + " TAILEND\n");
    // The quarters of the sheet for four pages per sheet, in the dialog and
    // in the file the command line reads; everything else it takes from
    // its options.
    PlaceFourUpCells();
    m_sandbox.WriteFile("vellor.ini", "PrefVersion=3\n[4-UP]\nLtr-2-x=816\nLtr-3-y=1056\n"
                                      "Ltr-4-x=816\nLtr-4-y=1056\n");
    for (const SettingsCase& c : kCases) {
        SCOPED_TRACE(c.name);
        PrefInt(PREF_N_UP_PAGES) = c.layout;
        PrefInt(PREF_LINE_WRAP) = c.wrap;
        PrefBool(PREF_LINE_NO_WANTED) = c.numbered;
        PrefBool(PREF_BORDER_WANTED) = c.border;

        const wxString printed = m_sandbox.Path("printed.pdf");
        PrintToFile(printed);
        ASSERT_TRUE(wxFileExists(printed));

        std::vector<std::string> args = {"--pdf", "written.pdf"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("listing.txt");
        RunOptions options;
        options.workDir = std::string(m_sandbox.WorkDir().utf8_str());
        const ProgramRun run = RunProgram(VellorExecutable(), args, options);
        ASSERT_EQ(run.status, 0) << run.err;
        ExpectSameSheets(printed, m_sandbox.Path("written.pdf"));
        wxRemoveFile(printed);
    }
}
