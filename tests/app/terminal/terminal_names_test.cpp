// Names and words a terminal run is given, as bytes: file names and font
// faces that are not UTF-8, names with control characters, a face the
// system does not have, and what the help says the header and footer are.
#include "app/terminal/cli_test_support.h"

#include <fstream>

using namespace cli_test;

namespace {

class TerminalNames : public TerminalTest {};

// The family fontconfig draws its fixed-pitch alias in.
std::string FixedPitchFamily()
{
    return CommandOutput("fc-match -f '%{family[0]}' monospace");
}

} // namespace

// A Latin-1 name from an old archive is a name like any other: the file
// is opened by its bytes, with a display and without one, and the header
// shows each byte that is not UTF-8 as the character of the same code.
TEST_F(TerminalNames, AFileNameThatIsNotUtf8IsPrinted)
{
    // Made by its bytes: the folder's name, then the Latin-1 one.
    std::ofstream(std::string(m_dir.Path().utf8_str()) + "/caf\xE9.txt") << "Latin one\n";
    for (bool display : {false, true}) {
        SCOPED_TRACE(display ? "with a display" : "without one");
        unlink(Std("out.pdf").c_str());
        const ProgramRun run = Vellor({"--pdf", "out.pdf", "caf\xE9.txt"}, display);
        ASSERT_EQ(run.signal, 0) << run.err;
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "vellor: " + Std("caf\\xE9.txt") + " was read as UTF-8\n");
        const std::vector<std::string> pages = PagesText(Path("out.pdf"));
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_TRUE(Contains(pages[0], "Latin one")) << pages[0];
        EXPECT_TRUE(Contains(pages[0], "File: " + Std("caf\xC3\xA9.txt"))) << pages[0];
    }
}

struct FontCase {
    const char* name;
    const char* face;      // --font's value
    const char* shownAs;   // how the message names it
};

// A face the system does not have would be drawn in fontconfig's default
// face, which is proportional: the pages are printed in the fixed-pitch
// family instead, the user is told so, and the print line names the face
// used. A face given in bytes that are not UTF-8 is one of them.
TEST_F(TerminalNames, AMissingFontFaceGivesWayToTheFixedPitchFamily)
{
    Write("listing.txt", NumberedText(10));
    const std::string fixedPitch = FixedPitchFamily();
    ASSERT_FALSE(fixedPitch.empty());
    const FontCase cases[] = {
        {"an unknown face", "NoSuchFont", "NoSuchFont"},
        {"a face that is not UTF-8", "Caf\xE9 Mono", "Caf\\xE9 Mono"},
    };
    for (const FontCase& c : cases) {
        for (bool display : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (display ? " with a display" : " without one"));
            unlink(Std("out.pdf").c_str());
            const ProgramRun run = Vellor({"--pdf", "out.pdf", "--font", c.face, "listing.txt"},
                                          display);
            ASSERT_EQ(run.signal, 0) << run.err;
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, "vellor: There is no font face " + std::string(c.shownAs) +
                                   "; the pages are printed in " + fixedPitch + "\n" +
                                   "vellor: " + Std("listing.txt") + " was read as UTF-8\n");
            const std::vector<std::string> pages = PagesText(Path("out.pdf"));
            ASSERT_FALSE(pages.empty());
            EXPECT_TRUE(Contains(pages[0], "Build: 890 - " + fixedPitch)) << pages[0];
            const std::string fonts = CommandOutput("pdffonts " + Quote(Path("out.pdf")));
            EXPECT_TRUE(Contains(fonts, "Mono")) << fonts;
        }
    }
}

// A face the system has, or one an alias stands for, is used as given,
// and nothing is said of it.
TEST_F(TerminalNames, AKnownFontFaceIsUsedWithoutAWord)
{
    Write("listing.txt", NumberedText(10));
    for (const char* face : {"Courier", "DejaVu Sans Mono"}) {
        SCOPED_TRACE(face);
        const ProgramRun run =
            Vellor({"--pdf", "out.pdf", "--font", face, "listing.txt"}, false);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "vellor: " + Std("listing.txt") + " was read as UTF-8\n");
        EXPECT_TRUE(Contains(PagesText(Path("out.pdf")).front(), std::string("Build: 890 - ") + face));
    }
}

// The header stands above the first page of each sheet only, the print
// line below it: the help and the manual page say so.
TEST_F(TerminalNames, TheHelpAndTheManualPagePlaceTheHeaderAndThePrintLine)
{
    const ProgramRun help = Vellor({"--help"}, false);
    ASSERT_EQ(help.status, 0);
    std::ifstream manual(VELLOR_SOURCE_DIR "/docs/vellor.1");
    std::stringstream page;
    page << manual.rdbuf();
    ASSERT_FALSE(page.str().empty());
    for (const std::string& text : {help.out, page.str()}) {
        EXPECT_FALSE(Contains(text, "above every page")) << text;
        EXPECT_FALSE(Contains(text, "print line below every")) << text;
        EXPECT_TRUE(Contains(text, "above the first page of")) << text;
    }
}
