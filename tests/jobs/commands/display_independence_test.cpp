// The sheets of a job are the same whatever display the program runs on: a
// scaled desktop (GDK_SCALE 1 or 2) and another font resolution (Xft.dpi
// 96 or 144). Each display of the test is an X server of its own, so that
// its settings reach no other test. On each, the same file is printed by
// `vellor --pdf`, from the main window (Print to File) and from the
// preview's print button; the preview's page records are kept too. The
// words of every PDF, with their boxes, and the records must be the same on
// every display.
#include "jobs/commands/commands_test_support.h"

#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/print.h>

#include "jobs/sheet_preview.h"
#include "support/program_run.h"

using namespace commands_test;

namespace {

// What the helper below prints, how, and where it writes, when it runs in
// a child process.
constexpr char kHelperDirVariable[] = "VELLOR_DISPLAY_HELPER_DIR";
constexpr char kHelperFileVariable[] = "VELLOR_DISPLAY_HELPER_FILE";
constexpr char kHelperLayoutVariable[] = "VELLOR_DISPLAY_HELPER_LAYOUT";

// An X server of its own for one display's settings; it ends with the
// object, and with the test program should that crash.
class PrivateDisplay {
public:
    explicit PrivateDisplay(int fontDpi)
    {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return;
        const pid_t parent = getpid();
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent)
                _exit(1);
            close(pipeFds[0]);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            const std::string fd = std::to_string(pipeFds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp",
                   "-screen", "0", "1280x1024x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeFds[1]);
        char number[16] = {};
        ssize_t got = 0;
        while (got < ssize_t(sizeof number) - 1) {
            const ssize_t n = read(pipeFds[0], number + got, sizeof number - 1 - got);
            if (n <= 0 || std::strchr(number, '\n') != nullptr)
                break;
            got += n;
        }
        close(pipeFds[0]);
        if (number[0] == '\0')
            return;
        m_name = ":" + std::string(number, std::strcspn(number, "\n"));
        // The font resolution as a desktop sets it, in the server's
        // resources, read by GTK when a program starts.
        const std::string merged = CommandOutput("echo 'Xft.dpi: " + std::to_string(fontDpi) +
                                                 "' | xrdb -display " + m_name +
                                                 " -merge && xrdb -display " + m_name + " -query");
        m_ok = merged.find("Xft.dpi:\t" + std::to_string(fontDpi)) != std::string::npos;
    }
    ~PrivateDisplay()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool IsOk() const { return m_ok; }
    const std::string& Name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
    bool m_ok = false;
};

std::string ReadText(const wxString& path)
{
    std::ifstream in(path.ToStdString());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The time of printing differs from run to run; all else must not.
std::string WithoutTime(const std::string& word)
{
    // Made once: a sanitized build takes long to make a pattern, and every
    // word of every sheet passes here.
    static const std::regex time("^[0-9]{2}:[0-9]{2}:[0-9]{2}$");
    return std::regex_replace(word, time, "hh:mm:ss");
}

// The words of a PDF with their boxes, one a line, the time left out.
std::string WordBoxes(const wxString& pdf)
{
    std::ostringstream boxes;
    boxes.precision(2);
    boxes << std::fixed;
    int sheet = 0;
    for (const SheetWords& words : WordsOf(pdf)) {
        ++sheet;
        boxes << "sheet " << sheet << " " << words.width << "x" << words.height << "\n";
        for (const Word& w : words.words)
            boxes << WithoutTime(w.text) << " " << w.xMin << " " << w.yMin << " " << w.xMax
                  << " " << w.yMax << "\n";
    }
    return boxes.str();
}

// A text whose pages and rows move with the slightest change of measure:
// short and long lines, tabs, words to wrap, and UTF-8 (characters of the
// page font, ideographs of a fallback face, marks, an emoji no face has).
std::string Listing()
{
    std::string text;
    for (int i = 1; i <= 160; ++i) {
        text += LineWord(i) + "\tint value" + std::to_string(i) + " = compute(";
        for (int j = 0; j < i % 17; ++j)
            text += "argument" + std::to_string(j) + ", ";
        text += "last);";
        if (i % 3 == 0)
            text += " // caf\u00e9 \u6f22\u5b57\u30c6\u30b9\u30c8 e\u0301 \U0001F44D \u0416";
        text += "\n";
    }
    return text;
}

struct DisplayCase {
    int scale;
    int fontDpi;
};

// What one display gave.
struct Outcome {
    std::string terminal, window, preview;  // word boxes of the three PDFs
    std::string headless;                    // vellor --pdf without a display
    std::string records;                     // the preview's page records
    std::string picture;                     // the preview's picture
};

class SameSheetsOnEveryDisplay : public ProgramOnPrivateCups {
protected:
    Outcome RunOn(const DisplayCase& c, long layout)
    {
        Outcome outcome;
        PrivateDisplay display(c.fontDpi);
        EXPECT_TRUE(display.IsOk()) << "no X server with Xft.dpi " << c.fontDpi;
        if (!display.IsOk())
            return outcome;
        const wxString dir = m_sandbox.Path(
            wxString::Format("layout-%ld-scale-%d-dpi-%d", layout, c.scale, c.fontDpi));
        wxFileName::Mkdir(dir);
        RunOptions options;
        options.workDir = std::string(m_sandbox.WorkDir().utf8_str());
        options.environment = {"DISPLAY=" + display.Name(), "GDK_SCALE=" + std::to_string(c.scale),
                               "GDK_DPI_SCALE=1", "NO_AT_BRIDGE=1",
                               std::string(kHelperDirVariable) + "=" + std::string(dir.utf8_str()),
                               std::string(kHelperFileVariable) + "=" +
                                   std::string(m_listing.utf8_str()),
                               std::string(kHelperLayoutVariable) + "=" + std::to_string(layout)};
        const std::string perSheet = layout == LAYOUT_TWO_UP ? "2" : layout == LAYOUT_FOUR_UP ? "4" : "1";
        const ProgramRun terminal = RunProgram(
            VellorExecutable(),
            {"--pdf", std::string((dir + "/terminal.pdf").utf8_str()), "--pages-per-sheet",
             perSheet, std::string(m_listing.utf8_str())},
            options);
        EXPECT_EQ(terminal.status, 0) << terminal.err;
        RunOptions headless = options;
        headless.display = false;
        headless.environment.clear();
        const ProgramRun noDisplay = RunProgram(
            VellorExecutable(),
            {"--pdf", std::string((dir + "/headless.pdf").utf8_str()), "--pages-per-sheet",
             perSheet, std::string(m_listing.utf8_str())},
            headless);
        EXPECT_EQ(noDisplay.status, 0) << noDisplay.err;
        outcome.headless = WordBoxes(dir + "/headless.pdf");
        const ProgramRun helper = RunProgram(
            CommandsTestsExecutable(),
            {"--gtest_also_run_disabled_tests",
             "--gtest_filter=SameSheetsOnEveryDisplay.DISABLED_HelperPrintsFromWindowAndPreview"},
            options);
        EXPECT_EQ(helper.status, 0) << helper.out << helper.err;
        outcome.terminal = WordBoxes(dir + "/terminal.pdf");
        outcome.window = WordBoxes(dir + "/window.pdf");
        outcome.preview = WordBoxes(dir + "/preview.pdf");
        outcome.records = ReadText(dir + "/records.txt");
        outcome.picture = ReadText(dir + "/picture.txt");
        return outcome;
    }

    static std::string CommandsTestsExecutable()
    {
        return VELLOR_BINARY_DIR "/tests/commands_tests";
    }

    wxString m_listing;
};

} // namespace

TEST_F(SameSheetsOnEveryDisplay, ScaleAndFontResolutionChangeNothing)
{
    m_listing = ChooseFile(Listing());
    for (long layout : {LAYOUT_TWO_UP, LAYOUT_ONE_UP}) {
        SCOPED_TRACE(testing::Message() << "layout " << layout);
        const Outcome plain = RunOn({1, 96}, layout);
        ASSERT_FALSE(plain.terminal.empty());
        ASSERT_NE(plain.records, "");
        EXPECT_EQ(plain.window, plain.terminal) << "the window printed other sheets";
        EXPECT_EQ(plain.headless, plain.terminal) << "without a display";
        EXPECT_NE(plain.terminal.find("\u6f22"), std::string::npos) << plain.terminal;
        EXPECT_EQ(plain.preview, plain.terminal) << "the preview printed other sheets";
        EXPECT_EQ(plain.picture, "picture scale 1 pixels per unit 1\n");
        for (const DisplayCase c : {DisplayCase{2, 96}, DisplayCase{1, 144}, DisplayCase{2, 144}}) {
            SCOPED_TRACE(testing::Message() << "GDK_SCALE " << c.scale << ", Xft.dpi " << c.fontDpi);
            const Outcome other = RunOn(c, layout);
            EXPECT_EQ(other.terminal, plain.terminal) << "vellor --pdf";
            EXPECT_EQ(other.window, plain.terminal) << "Print to File from the window";
            EXPECT_EQ(other.preview, plain.terminal) << "the preview's print";
            EXPECT_EQ(other.records, plain.records) << "the preview's pages";
            // The preview draws with the screen's own pixels.
            EXPECT_EQ(other.picture, "picture scale " + std::to_string(c.scale) +
                                         " pixels per unit " + std::to_string(c.scale) + "\n");
        }
    }
}

// Run in a child process on the display under test by the test above: the
// file printed from the main window and from the preview's print button
// into the folder it names, with the preview's page records and picture.
TEST_F(SameSheetsOnEveryDisplay, DISABLED_HelperPrintsFromWindowAndPreview)
{
    const char* dir = std::getenv(kHelperDirVariable);
    const char* file = std::getenv(kHelperFileVariable);
    const char* layout = std::getenv(kHelperLayoutVariable);
    ASSERT_TRUE(dir != nullptr && file != nullptr && layout != nullptr);
    const wxString out = wxString::FromUTF8(dir);
    MainDialog().m_fileName = wxString::FromUTF8(file);
    PrefInt(PREF_N_UP_PAGES) = std::atol(layout);

    const auto toFile = [](const wxString& pdf) {
        return [pdf](wxPrintDialogData& data) {
            data.GetPrintData().SetPrinterName("Print to File");
            data.GetPrintData().SetPrintMode(wxPRINT_MODE_FILE);
            data.GetPrintData().SetFilename(pdf);
        };
    };
    Asked asked;
    // The listing has a character no face draws: each print says so once.
    Asked noFace;
    wxTEST_DIALOG(Print(), ConfirmPrint(nullptr, toFile(out + "/window.pdf")),
                  AnswerMessage(wxID_YES, &asked), AnswerMessage(wxID_OK, &noFace));

    EXPECT_TRUE(noFace.message.Contains("U+1F44D")) << noFace.message;
    EXPECT_EQ(noFace.caption, "Notice");

    wxCommandEvent event;
    MainDialog().OnPreview(event);
    wxPreviewFrame* frame = OpenPreviewFrame();
    ASSERT_NE(frame, nullptr);
    auto* preview = dynamic_cast<SheetPreview*>(frame->GetControlBar()->GetPrintPreview());
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->RenderPage(1));
    std::ofstream records((out + "/records.txt").ToStdString());
    for (const PageRecord& r : PageRecords())
        records << r.pageNo << " " << r.firstLine << " " << r.rows << "\n";
    records << "sheets " << preview->GetMaxPage() << "\n";
    const wxBitmap* picture = preview->SheetPicture();
    ASSERT_NE(picture, nullptr);
    std::ofstream(out.ToStdString() + "/picture.txt")
        << "picture scale " << picture->GetScaleFactor() << " pixels per unit "
        << picture->GetWidth() / std::max(1, int(std::lround(picture->GetLogicalWidth())))
        << "\n";

    wxWindow* button = frame->GetControlBar()->FindWindow(wxID_PREVIEW_PRINT);
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, wxID_PREVIEW_PRINT);
    click.SetEventObject(button);
    // The pages are counted for the main dialog's printer again, so the
    // file is another printer once more.
    wxTEST_DIALOG(button->GetEventHandler()->ProcessEvent(click),
                  ConfirmPrint(nullptr, toFile(out + "/preview.pdf")),
                  AnswerMessage(wxID_YES, &asked), AnswerMessage(wxID_OK, &noFace));
    EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_NO_ERROR);
    frame->Close(true);
}
