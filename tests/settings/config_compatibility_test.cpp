// Settings files written by the program before it had the UTF-8 and tab
// stop settings, and by the program since, each read by the other. The
// files under files/ are as the programs wrote them, byte for byte:
//   saved_without_utf8_and_tab_stops.ini      saved by the program before
//                                              (options changed by the user)
//   saved_again_with_utf8_and_tab_stops.ini   that file saved by this program
//   saved_with_utf8_off_and_tab_stops_on.ini  saved by this program, both
//                                              new options changed
// and, under files/round_trip/, files in other encodings or edited by hand
// (NAME.ini), each with what a start and a close of the program save of it
// (NAME.saved), as the program before saved it. Only hand_edited.saved
// differs from that: the program before wrote every line anew, and now a
// line the toolkit reads as it stands is written back as it stood.
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include <wx/fileconf.h>
#include <wx/sstream.h>

#include "app/my_app.h"
#include "app/my_dialog.h"
#include "settings/config_file.h"
#include "settings/ini_config.h"
#include "settings/pref_table.h"
#include "support/app/modal_expectations.h"
#include "support/app/program_sandbox.h"

namespace {

std::string Fixture(const char* name)
{
    std::ifstream in(std::string(VELLOR_SOURCE_DIR "/tests/settings/files/") + name,
                     std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// `text` with the stored client size of the main dialog made `size`: the
// size a save writes is the dialog's, which the resource's layout and the
// system's fonts give it.
std::string WithClientSize(const std::string& text, const wxSize& size)
{
    std::string sized = std::regex_replace(text, std::regex("\nw=[0-9]+\n"),
                                           "\nw=" + std::to_string(size.x) + "\n");
    return std::regex_replace(sized, std::regex("\nh=[0-9]+\n"),
                              "\nh=" + std::to_string(size.y) + "\n");
}

std::string RoundTripFixture(const std::string& name)
{
    return Fixture(("round_trip/" + name).c_str());
}

// The settings the user had changed in the file saved before.
void ExpectTheUsersOptions(const char* file)
{
    SCOPED_TRACE(file);
    EXPECT_EQ(prefTable.version, 3);
    EXPECT_EQ(PrefInt(PREF_TABS_SPACES), 7);
    EXPECT_FALSE(PrefBool(PREF_BORDER_WANTED));
    EXPECT_TRUE(PrefBool(PREF_HEADER_WANTED));
    EXPECT_EQ(PrefString(PREF_FONT_NAME), "Nimbus Mono PS");
    EXPECT_EQ(PrefInt(PREF_LINE_WRAP), 0);
    EXPECT_EQ(PrefInt(PREF_N_UP_PAGES), 2);
    EXPECT_EQ(PrefInt(PREF_2UP_LET_2_X), 1016);
    EXPECT_EQ(PrefString(PREF_LAST_DIR_PATH), wxString::FromUTF8("/home/ada/Notizen/Übersicht.txt"));
    EXPECT_EQ(PrefString(PREF_LAST_PRINTER_NAME), "Office");
}

// The settings table as it was, whatever a test did to it.
class ConfigCompatibility : public testing::Test {
protected:
    ~ConfigCompatibility() override
    {
        prefTable.version = PREF_LAYOUT_VERSION;
        ResetPrefsToDefaults();
    }
};

} // namespace

// The file of the program before reads as it did, the new settings at
// their defaults; a save adds their keys and changes nothing else.
TEST_F(ConfigCompatibility, AFileSavedBeforeReadsUnchangedAndASaveAddsOnlyTheNewKeys)
{
    const std::string before = Fixture("saved_without_utf8_and_tab_stops.ini");
    ProgramSandbox sandbox;
    sandbox.WriteFile("vellor.ini", before);
    PrefBool(PREF_UTF8_WANTED) = false;  // what a former start left
    PrefBool(PREF_TABS_STOPS) = true;
    ASSERT_TRUE(StartQuietly());
    ExpectTheUsersOptions("saved_without_utf8_and_tab_stops.ini");
    EXPECT_TRUE(PrefBool(PREF_UTF8_WANTED)) << "missing: the default";
    EXPECT_FALSE(PrefBool(PREF_TABS_STOPS)) << "missing: the default";
    EXPECT_EQ(sandbox.ReadFile("vellor.ini"), before) << "starting writes nothing";

    const wxSize client = MainDialog().GetClientSize();
    MainDialog().Close();
    ASSERT_TRUE(ProgramWindowsGone());
    EXPECT_EQ(sandbox.ReadFile("vellor.ini"),
              WithClientSize(Fixture("saved_again_with_utf8_and_tab_stops.ini"), client));
}

TEST_F(ConfigCompatibility, AFileSavedNowKeepsTheNewSettingsAcrossAStart)
{
    const std::string saved = Fixture("saved_with_booklet_and_manual_duplex.ini");
    ProgramSandbox sandbox;
    sandbox.WriteFile("vellor.ini", saved);
    ASSERT_TRUE(StartQuietly());
    ExpectTheUsersOptions("saved_with_booklet_and_manual_duplex.ini");
    EXPECT_FALSE(PrefBool(PREF_UTF8_WANTED));
    EXPECT_TRUE(PrefBool(PREF_TABS_STOPS));
    EXPECT_TRUE(PrefBool(PREF_BOOKLET_WANTED));
    EXPECT_EQ(PrefInt(PREF_BOOKLET_SIGNATURE), 2);
    EXPECT_TRUE(PrefBool(PREF_MAN_DUPLEX_WANTED));
    EXPECT_FALSE(PrefBool(PREF_MAN_DUPLEX_REVERSE));
    EXPECT_TRUE(PrefBool(PREF_MAN_DUPLEX_TURN));
    const wxSize client = MainDialog().GetClientSize();
    MainDialog().Close();
    ASSERT_TRUE(ProgramWindowsGone());
    EXPECT_EQ(sandbox.ReadFile("vellor.ini"), WithClientSize(saved, client));
}

// A file the program wrote before both sides of the paper were choices
// reads as it did; a save adds their keys, at their defaults, at its end.
TEST_F(ConfigCompatibility, AFileWithoutBothSidesGainsOnlyTheirKeys)
{
    const std::string before = Fixture("saved_with_utf8_off_and_tab_stops_on.ini");
    ProgramSandbox sandbox;
    sandbox.WriteFile("vellor.ini", before);
    PrefBool(PREF_BOOKLET_WANTED) = true; // what a former start left
    PrefBool(PREF_MAN_DUPLEX_WANTED) = true;
    ASSERT_TRUE(StartQuietly());
    ExpectTheUsersOptions("saved_with_utf8_off_and_tab_stops_on.ini");
    EXPECT_FALSE(PrefBool(PREF_BOOKLET_WANTED)) << "missing: the default";
    EXPECT_FALSE(PrefBool(PREF_MAN_DUPLEX_WANTED)) << "missing: the default";
    EXPECT_EQ(sandbox.ReadFile("vellor.ini"), before) << "starting writes nothing";
    const wxSize client = MainDialog().GetClientSize();
    MainDialog().Close();
    ASSERT_TRUE(ProgramWindowsGone());
    EXPECT_EQ(sandbox.ReadFile("vellor.ini"),
              WithClientSize(before + "[BOOKLET]\nWanted=0\nSheets=0\n"
                                      "[MAN_DUPLEX]\nWanted=0\nReverse=0\nTurn=0\n",
                             client));
}

// The program before knew the entries up to PREF_LAST_PRINTER_NAME and
// read and wrote the file through the same reader, which keeps keys it is
// not asked for: its start reads its own settings from a file saved now,
// and its save (the place of the dialog, then its settings) leaves the new
// keys as they were, where they were.
TEST_F(ConfigCompatibility, AFileSavedNowReadsAndSavesInTheProgramBefore)
{
    const std::string saved = Fixture("saved_with_booklet_and_manual_duplex.ini");
    ProgramSandbox sandbox;
    sandbox.WriteFile("vellor.ini", saved);
    {
        IniConfig config("vellor.ini");
        EXPECT_FALSE(InitConfigLayout(config)) << "the layout is one the program reads";
        EXPECT_FALSE(TakeOlderConfigLayout(config)) << "and not an older one";
        ReadPrefs(config);
        ExpectTheUsersOptions("saved_with_booklet_and_manual_duplex.ini");
        const StoredWindowPlace place = ReadWindowPlace(config);
        WriteWindowPlace(config, place.position, place.clientSize);
        for (int i = 0; i <= PREF_LAST_PRINTER_NAME; ++i) {
            const PrefEntry& entry = prefTable.entries[i];
            switch (entry.type) {
            case PREF_BOOL: config.Write(PrefPath(entry), entry.cur.boolValue); break;
            case PREF_INT: config.Write(PrefPath(entry), entry.cur.intValue); break;
            case PREF_STRING: config.Write(PrefPath(entry), entry.cur.stringValue); break;
            case PREF_REAL: config.Write(PrefPath(entry), double(entry.cur.realValue)); break;
            }
        }
        // a value changed, so that the save cannot be left out
        config.Write("/TABS/Spaces", 9L);
        ASSERT_TRUE(config.Flush());
    }
    std::string expected = saved;
    expected.replace(expected.find("Spaces=7"), 8, "Spaces=9");
    EXPECT_EQ(sandbox.ReadFile("vellor.ini"), expected);
}

// Whatever the encoding and whatever was edited by hand, a start reads the
// user's settings and writes nothing, and a close saves the file as the
// fixture has it, byte for byte; that file, started and closed again, stays
// as it is.
TEST_F(ConfigCompatibility, EachFileIsSavedAsItsFixtureHasIt)
{
    const char* const names[] = {
        "utf8_with_mark",  "utf16le_with_mark", "utf16be_with_mark", "utf32le_with_mark",
        "utf32be_with_mark", "latin1",          "escapes",           "comments",
        "duplicates",      "unknown_groups",    "hand_edited",
    };
    for (const std::string name : names) {
        SCOPED_TRACE(name);
        const std::string stored = RoundTripFixture(name + ".ini");
        ProgramSandbox sandbox;
        sandbox.WriteFile("vellor.ini", stored);
        ASSERT_TRUE(StartQuietly());
        EXPECT_EQ(PrefInt(PREF_TABS_SPACES), 7);
        EXPECT_FALSE(PrefBool(PREF_BORDER_WANTED));
        EXPECT_EQ(PrefString(PREF_LAST_PRINTER_NAME), "Office");
        EXPECT_EQ(sandbox.ReadFile("vellor.ini"), stored) << "starting writes nothing";
        const wxSize client = MainDialog().GetClientSize();
        CloseProgram();
        const std::string saved = WithClientSize(RoundTripFixture(name + ".saved"), client);
        EXPECT_EQ(sandbox.ReadFile("vellor.ini"), saved);
        ASSERT_TRUE(StartQuietly());
        CloseProgram();
        EXPECT_EQ(sandbox.ReadFile("vellor.ini"), saved) << "saved again";
    }
}

// What each file means to the program, beyond the settings all of them
// share.
TEST_F(ConfigCompatibility, EachFileReadsAsItMeans)
{
    const wxString path = wxString::FromUTF8("/home/ada/Notizen/\xc3\x9c" "bersicht.txt");
    const struct {
        const char* name;
        PrefIndex index;
        wxString value;
    } cases[] = {
        {"utf16be_with_mark", PREF_LAST_DIR_PATH, path},
        {"utf32le_with_mark", PREF_LAST_DIR_PATH, path},
        {"latin1", PREF_LAST_DIR_PATH, path},
        {"escapes", PREF_FONT_NAME, "  Nimbus\tMono\\PS \"x\""},
        {"escapes", PREF_LAST_DIR_PATH, "C:\\ada\\Notizen\n\"2\""},
        {"hand_edited", PREF_FONT_NAME, "Nimbus Mono PS  "},
    };
    for (const auto& c : cases) {
        ProgramSandbox sandbox;
        sandbox.WriteFile("vellor.ini", RoundTripFixture(std::string(c.name) + ".ini"));
        LoadSettingsReadOnly("vellor.ini");
        EXPECT_EQ(PrefString(c.index), c.value) << c.name;
    }
    const struct {
        const char* name;
        PrefIndex index;
        long value;
    } numbers[] = {
        {"duplicates", PREF_TABS_SPACES, 7},  // the last of three, in two groups
        {"duplicates", PREF_BORDER_WANTED, 0},
        {"hand_edited", PREF_N_UP_PAGES, 2},  // after a lone CR
        {"comments", PREF_TABS_SPACES, 7},
    };
    for (const auto& c : numbers) {
        ProgramSandbox sandbox;
        sandbox.WriteFile("vellor.ini", RoundTripFixture(std::string(c.name) + ".ini"));
        LoadSettingsReadOnly("vellor.ini");
        const PrefEntry& entry = prefTable.entries[c.index];
        EXPECT_EQ(entry.type == PREF_BOOL ? long(entry.cur.boolValue) : entry.cur.intValue, c.value)
            << c.name;
    }
}

// Printing from a terminal reads the same file the same way.
TEST_F(ConfigCompatibility, TheTerminalsReaderTakesTheNewSettingsOrTheirDefaults)
{
    const struct {
        const char* file;
        bool utf8;
        bool tabStops;
    } cases[] = {
        {"saved_without_utf8_and_tab_stops.ini", true, false},
        {"saved_with_utf8_off_and_tab_stops_on.ini", false, true},
    };
    for (const auto& c : cases) {
        ProgramSandbox sandbox;
        sandbox.WriteFile("vellor.ini", Fixture(c.file));
        PrefBool(PREF_UTF8_WANTED) = !c.utf8;
        PrefBool(PREF_TABS_STOPS) = !c.tabStops;
        LoadSettingsReadOnly("vellor.ini");
        ExpectTheUsersOptions(c.file);
        EXPECT_EQ(PrefBool(PREF_UTF8_WANTED), c.utf8) << c.file;
        EXPECT_EQ(PrefBool(PREF_TABS_STOPS), c.tabStops) << c.file;
        EXPECT_EQ(sandbox.ReadFile("vellor.ini"), Fixture(c.file)) << "read, never written";
    }
}

// Each of the two is read as the other booleans are: any integer, true
// when it is not 0; anything else is its default.
TEST_F(ConfigCompatibility, TheNewValuesReadAsEveryBooleanDoes)
{
    const struct {
        const char* value;  // null: no key
        bool utf8;
        bool tabStops;
    } cases[] = {
        {nullptr, true, false}, {"0", false, false}, {"1", true, true},
        {"2  ", true, true},    {"yes", true, false}, {"", true, false},
    };
    for (const auto& c : cases) {
        const std::string value = c.value != nullptr ? c.value : "(none)";
        const std::string lines =
            c.value != nullptr ? std::string("[TABS]\nStops=") + c.value + "\n[UTF8]\nWanted=" +
                                     c.value + "\n"
                               : std::string();
        wxStringInputStream stream("PrefVersion=3\n" + lines);
        wxFileConfig config(stream);
        PrefBool(PREF_UTF8_WANTED) = !c.utf8;
        PrefBool(PREF_TABS_STOPS) = !c.tabStops;
        ReadPrefs(config);
        EXPECT_EQ(PrefBool(PREF_UTF8_WANTED), c.utf8) << value;
        EXPECT_EQ(PrefBool(PREF_TABS_STOPS), c.tabStops) << value;
    }
}
