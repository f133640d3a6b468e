// Both sides of the paper from the terminal: booklets imposed for saddle
// stitching (with and without bundles) and the passes of a manual duplex,
// read back from the page numbers in the footers of the PDF and of the
// jobs the private CUPS server received, against the order worked out
// here from how the sheets are folded; what each job asked the queue for;
// and the question between the passes on a real terminal (tmux).
#include "app/terminal/cli_test_support.h"

#include <chrono>
#include <cmath>
#include <thread>

#include <unistd.h>

#include "support/printed_sides.h"

using namespace cli_test;

namespace {

class BothSides : public TerminalTest {
protected:
    void SetUp() override
    {
        TerminalTest::SetUp();
        Write("listing.txt", NumberedText(2400));
    }

    // The PDF the terminal writes for `args` and the listing.
    std::string WrittenSides(std::vector<std::string> args, int cells)
    {
        args.insert(args.begin(), {"--pdf", "out.pdf"});
        args.push_back("listing.txt");
        std::remove(Std("out.pdf").c_str());
        const ProgramRun run = Vellor(args, false);
        EXPECT_EQ(run.status, 0) << run.err;
        return FooterSides(Path("out.pdf"), cells);
    }
};

} // namespace

// The booklets of 1 to 16 pages, in one bundle and in bundles of one and
// two sheets: each sheet as folding wants it, padded with blank pages.
TEST_F(BothSides, ABookletIsImposedForFoldingWithAndWithoutBundles)
{
    EXPECT_EQ(ExpectedBooklet(8, 0), "8|1 2|7 6|3 4|5") << "the rule itself";
    for (int pages : {1, 2, 3, 4, 5, 7, 8, 9, 16}) {
        const std::string range = "1-" + std::to_string(pages);
        EXPECT_EQ(WrittenSides({"--booklet", "--range", range}, 2), ExpectedBooklet(pages, 0))
            << pages << " pages";
    }
    for (int pages : {5, 9, 16}) {
        const std::string range = "1-" + std::to_string(pages);
        for (int sheets : {1, 2})
            EXPECT_EQ(WrittenSides({"--booklet", "--signature", std::to_string(sheets), "--range",
                                    range},
                                   2),
                      ExpectedBooklet(pages, sheets))
                << pages << " pages in bundles of " << sheets;
    }
}

// A page range picks the pages first; the booklet is made of them alone,
// each keeping its own number.
TEST_F(BothSides, ARangeIsBoundIntoABookletOfItsOwn)
{
    EXPECT_EQ(WrittenSides({"--booklet", "--range", "3-7"}, 2), "-|3 4|- -|5 6|7");
}

// The two passes of a manual duplex, each written alone: fronts ascending,
// backs descending after a blank back for an odd count, two up too.
TEST_F(BothSides, EachPassOfAManualDuplexIsWrittenInItsPrintingOrder)
{
    const struct {
        std::vector<std::string> args;
        int cells;
        const char* sides;
    } cases[] = {
        {{"--side", "front", "--range", "1-4", "--pages-per-sheet", "1"}, 1, "1 3"},
        {{"--side", "back", "--range", "1-4", "--pages-per-sheet", "1"}, 1, "4 2"},
        {{"--side", "front", "--range", "1-5", "--pages-per-sheet", "1"}, 1, "1 3 5"},
        {{"--side", "back", "--range", "1-5", "--pages-per-sheet", "1"}, 1, "- 4 2"},
        {{"--side", "back", "--range", "2-6", "--pages-per-sheet", "2"}, 2, "-|- 5|4"},
        {{"--side", "front", "--range", "1-8", "--booklet"}, 2, "8|1 6|3"},
        {{"--side", "back", "--range", "1-8", "--booklet"}, 2, "~4|5 ~2|7"},
    };
    for (const auto& c : cases) {
        std::string name;
        for (const std::string& arg : c.args)
            name += arg + " ";
        EXPECT_EQ(WrittenSides(c.args, c.cells), c.sides) << name;
    }
}

// The backs of a single page are blank: there is nothing to print alone.
TEST_F(BothSides, NoBackSidesAreSaidSoAndNothingIsWritten)
{
    const ProgramRun run = Vellor({"--pdf", "out.pdf", "--side", "back", "--range", "1",
                                   "listing.txt"},
                                  false);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Contains(run.err, "Every back side is blank: nothing was printed")) << run.err;
    EXPECT_FALSE(wxFileExists(Path("out.pdf")));
}

TEST_F(BothSides, ContradictoryOrWrongSideOptionsAreRefused)
{
    const struct {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"--print", "--manual-duplex", "--side", "front", "listing.txt"},
         "options '--manual-duplex' and '--side' cannot be used together"},
        {{"--pdf", "x.pdf", "--manual-duplex", "listing.txt"},
         "option '--manual-duplex' needs '--print'"},
        {{"--pdf", "x.pdf", "--side", "middle", "listing.txt"},
         "invalid argument 'middle' for '--side'"},
        {{"--pdf", "x.pdf", "--booklet", "--signature", "9", "listing.txt"},
         "invalid argument '9' for '--signature'"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Vellor(c.args, false);
        EXPECT_EQ(run.status, 2) << c.said;
        EXPECT_TRUE(Contains(run.err, c.said)) << run.err;
    }
}

namespace {

// The jobs of the private server's queues that keep their options.
class BothSidesAtTheServer : public BothSides {
protected:
    void SetUp() override
    {
        BothSides::SetUp();
        if (private_cups::Root().empty())
            GTEST_SKIP() << "no private CUPS server: VELLOR_CUPS_ROOT is not set "
                            "(scripts/test.sh starts one)";
        // The header of a page names the file, in a folder of this test's
        // own: that tells this test's jobs apart, blank pages aside.
        m_mark = std::string(wxFileName(m_dir.Path()).GetFullName().utf8_str());
    }

    static wxString QueueDir(const std::string& queue)
    {
        return private_cups::Root() + (queue == "TwoSided" ? "/out-two-sided" : "/out-options");
    }

    // This test's jobs on `queue`, oldest first, once there are `count`
    // (waiting a bounded time), or as many as came.
    std::vector<wxString> Jobs(const std::string& queue, std::size_t count) const
    {
        std::vector<wxString> jobs;
        for (int tries = 0; tries < 300; ++tries) {
            if (tries > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            jobs.clear();
            for (const wxString& job : private_cups::FilesIn(QueueDir(queue), "job-*.pdf"))
                if (Contains(CommandOutput("pdftotext " + Quote(job) + " - 2>/dev/null"), m_mark))
                    jobs.push_back(job);
            if (jobs.size() >= count)
                break;
        }
        std::sort(jobs.begin(), jobs.end(), [](const wxString& a, const wxString& b) {
            return JobNumber(a) < JobNumber(b);
        });
        return jobs;
    }

    static long JobNumber(const wxString& job)
    {
        long number = 0;
        job.AfterLast('-').BeforeFirst('.').ToLong(&number);
        return number;
    }

    // The options the backend got with `job`.
    static std::string OptionsOf(const wxString& job)
    {
        return ReadAll(job.BeforeLast('.') + ".opts");
    }

    std::string m_mark;
};

// The page numbers on each side of a PDF, in order within a side: "1 8 2 7"
// for two sides of two pages each, "1 8|2 7". For a queue whose filters
// turn the sheets, where only which pages share a side can be read back.
std::string PagesBySide(const wxString& pdf)
{
    std::string text;
    const int sides = std::stoi("0" + private_cups::PdfInfo(pdf, "Pages"));
    const std::regex number("Page: ([0-9]+)");
    for (int side = 1; side <= sides; ++side) {
        const std::string page = private_cups::PdfText(pdf, side);
        std::vector<int> pages;
        for (std::sregex_iterator it(page.begin(), page.end(), number), end; it != end; ++it)
            pages.push_back(std::stoi((*it)[1]));
        std::sort(pages.begin(), pages.end());
        text += side > 1 ? "|" : "";
        for (std::size_t i = 0; i < pages.size(); ++i)
            text += (i ? " " : "") + std::to_string(pages[i]);
    }
    return text;
}

} // namespace

// On a queue with a duplexer a booklet is one job flipped on the short
// edge; each pass of a manual duplex is a job without any two-sided or
// page-set option, its copies in turn.
TEST_F(BothSidesAtTheServer, EachJobAsksTheQueueForWhatItPrints)
{
    ProgramRun run = Vellor({"--print", "--printer", "TwoSided", "--booklet", "--range", "1-8",
                             "listing.txt"},
                            false);
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<wxString> jobs = Jobs("TwoSided", 1);
    ASSERT_EQ(jobs.size(), 1u);
    // The queue's filters turn the landscape sheets onto the paper: which
    // pages share each side is what can be read back there.
    EXPECT_EQ(PagesBySide(jobs[0]), "1 8|2 7|3 6|4 5");
    EXPECT_TRUE(Contains(OptionsOf(jobs[0]), "sides=two-sided-short-edge")) << OptionsOf(jobs[0]);

    for (const char* side : {"front", "back"}) {
        run = Vellor({"--print", "--printer", "Options", "--side", side, "--copies", "2",
                      "--range", "1-3", "--pages-per-sheet", "1", "listing.txt"},
                     false);
        ASSERT_EQ(run.status, 0) << run.err;
    }
    jobs = Jobs("Options", 2);
    ASSERT_EQ(jobs.size(), 2u) << "one job per pass, copies inside";
    EXPECT_EQ(FooterSides(jobs[0], 1), "1 3 1 3");
    EXPECT_EQ(FooterSides(jobs[1], 1), "- 2 - 2");
    for (const wxString& job : jobs) {
        const std::string options = OptionsOf(job);
        EXPECT_FALSE(Contains(options, "sides")) << options;
        EXPECT_FALSE(Contains(options, "page-set")) << options;
        EXPECT_FALSE(Contains(options, "Duplex")) << options;
    }
}

// Two passes need someone to put the stack back: without a terminal to
// ask on, nothing is sent.
TEST_F(BothSidesAtTheServer, TwoPassesWithoutATerminalAreRefused)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--print", "--printer", "Options", "--manual-duplex",
                                   "listing.txt"},
          std::vector<std::string>{"--print", "--printer", "Options", "--booklet",
                                   "listing.txt"}}) {
        const ProgramRun run = Vellor(args, false);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(Contains(run.err, "need a terminal to ask when the stack is back in the tray"))
            << run.err;
    }
    EXPECT_TRUE(Jobs("Options", 0).empty()) << "nothing was sent";
}

namespace {

// A tmux server of its own, ended with the test.
class Tmux {
public:
    Tmux() : m_socket("vellor-" + std::to_string(getpid()) + "-" + std::to_string(++s_count)) {}
    ~Tmux() { Run("kill-server"); }
    Tmux(const Tmux&) = delete;
    Tmux& operator=(const Tmux&) = delete;

    std::string Run(const std::string& command) const
    {
        return CommandOutput("tmux -L " + m_socket + " " + command + " 2>&1");
    }
    // What the pane shows, its lines joined.
    std::string Screen() const
    {
        std::string screen = Run("capture-pane -p -J -t run");
        screen.erase(std::remove(screen.begin(), screen.end(), '\n'), screen.end());
        return screen;
    }
    // Waits (bounded) until the pane shows `text`.
    bool WaitFor(const std::string& text) const
    {
        for (int tries = 0; tries < 300; ++tries) {
            if (Screen().find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

private:
    std::string m_socket;
    static int s_count;
};

int Tmux::s_count = 0;

} // namespace

// On a terminal the program asks between the passes: Enter prints the
// backs, the end of the input stops with the fronts alone.
TEST_F(BothSidesAtTheServer, TheTerminalAsksBetweenThePasses)
{
    const std::string prompt = "press Enter when the stack is back in the tray";
    for (const bool answer : {true, false}) {
        const std::string status = Std(answer ? "status-enter" : "status-stop");
        const std::string command =
            "cd " + Quote(m_dir.Path()) + " && env HOME=" + Quote(Path("home")) +
            " CUPS_SERVER=" + Quote(private_cups::Socket()) + " DISPLAY= " + VellorExecutable() +
            " --print --printer Options --manual-duplex --range 1-3 --pages-per-sheet 1"
            " listing.txt; echo $? > " + status + "; sleep 30";
        Tmux tmux;
        tmux.Run("new-session -d -s run -x 200 -y 40 " + Quote(command));
        ASSERT_TRUE(tmux.WaitFor(prompt)) << tmux.Screen();
        const std::size_t sent = answer ? 1 : 3; // this run's fronts, after the first run's
        EXPECT_EQ(Jobs("Options", sent).size(), sent) << "the fronts went before the question";
        tmux.Run(answer ? "send-keys -t run Enter" : "send-keys -t run C-d");
        for (int tries = 0; tries < 300 && !wxFileExists(status); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::string code = ReadAll(status);
        EXPECT_EQ(code, answer ? "0\n" : "1\n") << tmux.Screen();
        if (!answer) {
            EXPECT_TRUE(tmux.WaitFor("Only the front sides were printed")) << tmux.Screen();
        }
    }
    const std::vector<wxString> jobs = Jobs("Options", 3);
    ASSERT_EQ(jobs.size(), 3u) << "fronts and backs, then fronts alone";
    EXPECT_EQ(FooterSides(jobs[0], 1), "1 3");
    EXPECT_EQ(FooterSides(jobs[1], 1), "- 2");
    EXPECT_EQ(FooterSides(jobs[2], 1), "1 3");
}
