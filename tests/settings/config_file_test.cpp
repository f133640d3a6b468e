/*
 * Runs the program inside a throwaway directory holding a chosen vellor.ini, then compares what
 * the settings table holds in memory with what the file holds on disk. The helpers build the
 * file's text and start the program, either expecting the overwrite question or failing on it. A
 * sandbox has to exist, and its file has to be written, before the start that reads it. A second
 * start in the same test comes after the first run has been ended, because both runs share one
 * process and one settings table.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/xrc/xmlres.h>

#include "app/my_app.h"
#include "app/my_dialog.h"
#include "settings/pref_table.h"
#include "support/app/modal_expectations.h"
#include "support/app/program_sandbox.h"

namespace {

const char kConfirm[] =
    "The configuration file version is incompatible\nwith the current application.\n"
    "OK to overwrite?";

// What a start in an empty directory writes.
std::string FreshFile()
{
    // The returned string is built before the sandbox is destroyed, so the text stays usable after
    // the directory's owner is gone.
    ProgramSandbox sandbox;
    EXPECT_TRUE(StartProgram());
    return sandbox.ReadFile("vellor.ini");
}

// A file of some layout version whose tab width is 7 and border off.
std::string FileOfVersion(const std::string& versionLine)
{
    // The version line brings its own line end, or is empty, in which case the file begins at
    // [TABS]. Both stored values differ from the defaults, which are 4 and true, so a kept file
    // and a rebuilt one cannot be mistaken for each other.
    return versionLine + "[TABS]\nSpaces=7\n[BORDER]\nWanted=0\n";
}

// Starts the program, answering the "Confirm" question with `answer`, or
// failing on any question when `answer` is 0.
bool StartAnswering(int answer)
{
    // The start runs as an expression inside the dialog macro, so its result has to leave through
    // this variable. It stays false if the start does not succeed.
    bool started = false;
    // Zero can stand for "no question" because wxID_YES and wxID_NO are both nonzero.
    if (answer == 0) {
        started = StartQuietly();
    } else {
        // (the message box adds the question icon to a Yes/No question)
        wxTEST_DIALOG(started = StartProgram(),
                      ExpectMessage(kConfirm, "Confirm", wxYES_NO | wxICON_QUESTION, answer));
    }
    return started;
}

} // namespace

TEST(ConfigFile, EveryStoredVersionIsHandledAsItsRowSays)
{
    // Taken before the loop, so that its sandbox is gone before the first case makes its own.
    // Rebuilt files are compared with this text as a whole, which also catches a leftover line.
    const std::string fresh = FreshFile();
    // The stored version decides the outcome: 3 is kept silently, a lower integer asks, and a
    // higher one or no integer at all is rebuilt silently. The value 4294967299 is 2^32 + 3, so a
    // reader that cut it to 32 bits would see 3 and wrongly keep the file.
    const struct {
        const char* name;
        const char* versionLine;   // null: no file at all
        int answer;                // 0: no question
        bool rebuilt;
    } cases[] = {
        {"no file", nullptr, 0, true},
        {"no version", "", 0, true},
        {"not an integer", "PrefVersion=three\n", 0, true},
        {"integer and text", "PrefVersion=3x\n", 0, true},
        {"4", "PrefVersion=4\n", 0, true},
        {"5", "PrefVersion=5\n", 0, true},
        {"beyond 32 bits", "PrefVersion=4294967299\n", 0, true},
        {"3", "PrefVersion=3\n", 0, false},
        {"3 with trailing blanks", "PrefVersion=3  \n", 0, false},
        {"2, Yes", "PrefVersion=2\n", wxID_YES, true},
        {"2, No", "PrefVersion=2\n", wxID_NO, false},
        {"0, No", "PrefVersion=0\n", wxID_NO, false},
        {"-1, Yes", "PrefVersion=-1\n", wxID_YES, true},
    };
    for (const auto& c : cases) {
        ProgramSandbox sandbox;
        std::string before;
        // A null version line leaves the directory without a file, while an empty one still writes
        // the two groups. These are different starts with the same expected result.
        if (c.versionLine != nullptr) {
            before = FileOfVersion(c.versionLine);
            sandbox.WriteFile("vellor.ini", before);
        }
        ASSERT_TRUE(StartAnswering(c.answer)) << c.name;
        if (c.rebuilt) {
            EXPECT_EQ(sandbox.ReadFile("vellor.ini"), fresh) << c.name;
            EXPECT_EQ(PrefInt(PREF_TABS_SPACES), 4) << c.name;
            EXPECT_TRUE(PrefBool(PREF_BORDER_WANTED)) << c.name;
            EXPECT_EQ(prefTable.version, PREF_LAYOUT_VERSION) << c.name;
        } else {
            // Read while the program is still running, so this covers the start alone and not the
            // save made on closing.
            EXPECT_EQ(sandbox.ReadFile("vellor.ini"), before) << c.name << ": nothing written";
            EXPECT_EQ(PrefInt(PREF_TABS_SPACES), 7) << c.name;
            EXPECT_FALSE(PrefBool(PREF_BORDER_WANTED)) << c.name;
        }
    }
}

TEST(ConfigFile, AKeptOldFileAsksAgainAtTheNextStart)
{
    ProgramSandbox sandbox;
    sandbox.WriteFile("vellor.ini", FileOfVersion("PrefVersion=2\n"));
    ASSERT_TRUE(StartAnswering(wxID_NO));
    // The old number stays in the table after No. That is what lets the save on closing write 2
    // again instead of the current layout's number.
    EXPECT_EQ(prefTable.version, 2);
    // Closing the dialog triggers the save. The file is checked after that and before the program
    // is ended, and the second start then has to find version 2 to ask again.
    MainDialog().Close();
    ASSERT_TRUE(ProgramWindowsGone());
    EXPECT_NE(sandbox.ReadFile("vellor.ini").find("PrefVersion=2\n"), std::string::npos)
        << "the stored version is not rewritten";
    EndProgram();
    ASSERT_TRUE(StartAnswering(wxID_NO));
    EXPECT_EQ(PrefInt(PREF_TABS_SPACES), 7);
}

TEST(ConfigFile, EachMissingOrMalformedValueTakesItsOwnDefault)
{
    ProgramSandbox sandbox;
    // One file mixes good, malformed, empty and absent values, to show that a bad value costs its
    // own setting and no other. Digits=-3 and Pages=7 are integers, so they are taken without a
    // range check. 1.5 is not an integer, so LineWrap falls back to 2 and is not cut to 1.
    sandbox.WriteFile("vellor.ini",
                      "PrefVersion=3\n"
                      "[LINE_NO]\nWanted=yes\nDigits=-3\n"
                      "[FONT]\nName=Nimbus Mono PS\n"
                      "[BORDER]\nWanted=0   \n"
                      "[HEADER]\nWanted=\n"
                      "[LINE_WRAP]\nLineWrap=1.5\n"
                      "[N-UP]\nPages=7\n"
                      "[2-UP]\nLet-2-x=900\nLtr-2-x=5\n");
    ASSERT_TRUE(StartAnswering(0));
    EXPECT_TRUE(PrefBool(PREF_LINE_NO_WANTED)) << "not an integer: the default";
    EXPECT_EQ(PrefInt(PREF_LINE_NO_DIGITS), -3) << "stored as it is";
    EXPECT_EQ(PrefString(PREF_FONT_NAME), "Nimbus Mono PS");
    EXPECT_FALSE(PrefBool(PREF_BORDER_WANTED)) << "trailing blanks are dropped";
    EXPECT_TRUE(PrefBool(PREF_HEADER_WANTED)) << "empty: the default";
    EXPECT_EQ(PrefInt(PREF_LINE_WRAP), 2) << "not an integer: the default";
    EXPECT_EQ(PrefInt(PREF_N_UP_PAGES), 7);
    EXPECT_EQ(PrefInt(PREF_2UP_LET_2_X), 900);
    EXPECT_EQ(PrefInt(PREF_TABS_SPACES), 4) << "missing: the default";
    EXPECT_EQ(PrefInt(PREF_2UP_FONTSIZE), 8) << "missing: the default";
    // The settings already hold defaults here, yet the file still lacks the group. The same group
    // is looked for again after closing, which tells reading apart from saving.
    EXPECT_EQ(sandbox.ReadFile("vellor.ini").find("[TABS]"), std::string::npos)
        << "no default is written while reading";

    MainDialog().Close();
    ASSERT_TRUE(ProgramWindowsGone());
    const std::string saved = sandbox.ReadFile("vellor.ini");
    EXPECT_NE(saved.find("[TABS]\nSpaces=4\n"), std::string::npos) << "the save writes it back";
    EXPECT_NE(saved.find("Digits=-3\n"), std::string::npos);
}

TEST(ConfigFile, EnvironmentVariablesInStringsAreExpanded)
{
    ProgramSandbox sandbox;
    // The variables are set before the start because the strings are expanded as the program reads
    // them. The last argument replaces a value the environment may already hold.
    setenv("VELLOR_TEST_PLACE", "/srv/listings", 1);
    setenv("VELLOR_TEST_QUEUE", "Keep", 1);
    sandbox.WriteFile("vellor.ini", "PrefVersion=3\n"
                                    "[LAST_DIR]\nPath=$VELLOR_TEST_PLACE/a.txt\n"
                                    "[LAST_Printer]\nName=${VELLOR_TEST_QUEUE}\n"
                                    "[FONT]\nName=$VELLOR_TEST_UNSET_NAME\n");
    ASSERT_TRUE(StartAnswering(0));
    EXPECT_EQ(PrefString(PREF_LAST_DIR_PATH), "/srv/listings/a.txt");
    EXPECT_EQ(PrefString(PREF_LAST_PRINTER_NAME), "Keep");
    EXPECT_EQ(PrefString(PREF_FONT_NAME), "$VELLOR_TEST_UNSET_NAME") << "an unset variable stays";
    // The environment belongs to the whole test process, so the variables are removed before other
    // tests run.
    unsetenv("VELLOR_TEST_PLACE");
    unsetenv("VELLOR_TEST_QUEUE");
}

TEST(ConfigFile, StringsSurviveTheRoundTrip)
{
    // Each name carries something the file format gives a meaning to or might drop: outer blanks,
    // a backslash, a quote, a semicolon with an equals sign, and letters beyond ASCII.
    const wxString names[] = {"  padded  ", "back\\slash", "quote\"d", "semi;colon=eq", "Ünïcödé"};
    for (const wxString& name : names) {
        ProgramSandbox sandbox;
        ASSERT_TRUE(StartAnswering(0));
        PrefString(PREF_FONT_NAME) = name;
        // Closing saves the name, and the next start has to read it from the file, so the
        // comparison does not merely see the value left in memory.
        CloseProgram();
        ASSERT_TRUE(StartAnswering(0));
        EXPECT_EQ(PrefString(PREF_FONT_NAME), name);
    }
}

TEST(ConfigFile, AnotherCurrentDirectoryHasItsOwnFile)
{
    ProgramSandbox first;
    ASSERT_TRUE(StartAnswering(0));
    PrefInt(PREF_TABS_SPACES) = 12;
    CloseProgram();

    ProgramSandbox second;
    ASSERT_TRUE(StartAnswering(0));
    // The default 4, not 12, shows that neither the first directory's file nor the value left in
    // the table reaches this start.
    EXPECT_EQ(PrefInt(PREF_TABS_SPACES), 4);
    EXPECT_TRUE(second.Exists("vellor.ini"));
    // The first sandbox is still alive here, so its file can be read although the second one was
    // made after it.
    EXPECT_NE(first.ReadFile("vellor.ini").find("Spaces=12"), std::string::npos);
}
