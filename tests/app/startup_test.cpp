/*
 * Starts the program inside the test process, in a sandbox folder, and checks what start-up
 * leaves: windows, globals, the settings file and the lock. A test puts vellor.ini or main.xrc in
 * place before StartProgram, because both are read during that call. A start that must fail is
 * judged by its false return, by what it logs or shows in a message box, and by the absence of
 * windows. Where two instances must meet, the built program runs as a child process that shares
 * the sandbox's home.
 */
#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/cmndata.h>
#include <wx/filename.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include "app/app_globals.h"
#include "app/my_app.h"
#include "app/my_dialog.h"
#include "jobs/print_setup.h"
#include "settings/pref_table.h"
#include "support/app/dialog_controls.h"
#include "support/app/modal_expectations.h"
#include "support/app/program_sandbox.h"

namespace {

// The whole file a first start writes in an empty directory.
const char kFreshIni[] =
    "PrefVersion=3\n"
    "[LINE_NO]\nWanted=1\nDigits=4\n"
    "[TABS]\nSpaces=4\nStops=0\n"
    "[FONT]\nName=Courier\n"
    "[BORDER]\nWanted=1\n"
    "[HEADER]\nWanted=1\n"
    "[FOOTER]\nWanted=1\n"
    "[LINE_WRAP]\nLineWrap=2\n"
    "[N-UP]\nPages=1\n"
    "[1-UP]\nFONTSIZE=10\nLtr-1-x=0\nLtr-1-y=0\nLtr-2-x=0\nLtr-2-y=0\n"
    "Ltr-3-x=0\nLtr-3-y=0\nLtr-4-x=0\nLtr-4-y=0\n"
    "[2-UP]\nFONTSIZE=8\nLtr-1-x=0\nLtr-1-y=0\nLet-2-x=1016\nLtr-2-y=0\n"
    "Ltr-3-x=0\nLtr-3-y=0\nLtr-4-x=0\nLtr-4-y=0\n"
    "[4-UP]\nFONTSIZE=4\nLtr-1-x=0\nLtr-1-y=0\nLtr-2-x=0\nLtr-2-y=0\n"
    "Ltr-3-x=0\nLtr-3-y=0\nLtr-4-x=0\nLtr-4-y=0\n"
    "[LAST_DIR]\nPath=/\n"
    "[LAST_PAT]\nPattern=0\n"
    "[LAST_Printer]\nName=\n"
    "[UTF8]\nWanted=1\n"
    "[BOOKLET]\nWanted=0\nSheets=0\n"
    "[MAN_DUPLEX]\nWanted=0\nReverse=0\nTurn=0\n";

// Gives null when no control has the name or when it is of another class than T. The tests use the
// result at once, so T must match the class in main.xrc.
template <class T>
T* Control(const char* name)
{
    return dynamic_cast<T*>(MainDialog().FindWindow(XRCID(name)));
}

// The settings file of a start with some of everything changed.
std::string IniWith(const std::string& lines)
{
    // The version line stands ahead of the sections; after a section header it would count as a
    // key of that section.
    return "PrefVersion=3\n" + lines;
}

} // namespace

TEST(StartUp, FirstStartInAnEmptyDirectoryWritesTheDefaultsFile)
{
    ProgramSandbox sandbox;
    ASSERT_TRUE(StartProgram());
    // The text is compared whole, so a new setting, another default or a changed order of keys
    // needs a change in kFreshIni too.
    EXPECT_EQ(sandbox.ReadFile("vellor.ini"), kFreshIni);
    // The fresh file has no [MainFrame] section, so this is the position used when none is stored.
    EXPECT_EQ(MainDialog().GetPosition(), wxPoint(50, 50));
}

TEST(StartUp, TheMainDialogComesUpWithNothingToPrint)
{
    ProgramSandbox sandbox;
    ASSERT_TRUE(StartProgram());
    MyDialog& dialog = MainDialog();
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_EQ(wxTheApp->GetTopWindow(), &dialog);
    EXPECT_EQ(dialog.GetTitle(), "vellor");
    EXPECT_EQ(dialog.m_appName, "vellor");
    EXPECT_FALSE(Enabled("XRCID_PRINT"));
    EXPECT_FALSE(Enabled("XRCID_PREVIEW"));
    // Setup is disabled along with Print and Preview, while choosing a file stays possible.
    EXPECT_FALSE(Enabled("XRCID_SETUP"));
    EXPECT_TRUE(Enabled("XRCID_SELECT_FILE"));
    EXPECT_TRUE(dialog.m_fileName.empty());
    EXPECT_NE(dialog.GetDropTarget(), nullptr);
    EXPECT_EQ(g_app, &TheApp());
    ASSERT_NE(g_printData, nullptr);
    EXPECT_EQ(g_printData->GetPaperId(), wxPAPER_LETTER);
    EXPECT_NE(g_pageSetupData, nullptr);
}

TEST(StartUp, TheVersionComesFromTheBuild)
{
    ProgramSandbox sandbox;
    ASSERT_TRUE(StartProgram());
    // These numbers must move with the build's version; program_inputs_test.cpp expects the same
    // three.
    EXPECT_EQ(g_versionMajor, 0);
    EXPECT_EQ(g_versionMinor, 5);
    EXPECT_EQ(g_versionBuild, 890);
}

TEST(StartUp, TheControlsShowTheStoredSettings)
{
    ProgramSandbox sandbox;
    // Nearly all values differ from those a first start writes, such as 7 spaces against 4, so a
    // control left at its default is noticed. The header's 1 is the default and serves as contrast
    // to the footer's 0.
    sandbox.WriteFile("vellor.ini",
                      IniWith("[LINE_NO]\nWanted=0\n[TABS]\nSpaces=7\nStops=1\n[BORDER]\nWanted=0\n"
                              "[HEADER]\nWanted=1\n[FOOTER]\nWanted=0\n[N-UP]\nPages=2\n"
                              "[LAST_DIR]\nPath=/usr/include/stdio.h\n[LAST_PAT]\nPattern=1\n"
                              "[MainFrame]\nx=120\ny=90\nw=10\nh=10\n"));
    ASSERT_TRUE(StartProgram());
    EXPECT_EQ(Control<wxSpinCtrl>("XRCID_N_TABS")->GetValue(), 7);
    EXPECT_TRUE(Control<wxCheckBox>("XRCID_TAB_STOPS")->GetValue());
    EXPECT_FALSE(Control<wxCheckBox>("XRCID_LINE_NUMBERS")->GetValue());
    EXPECT_FALSE(Control<wxCheckBox>("XRCID_BORDER")->GetValue());
    EXPECT_TRUE(Control<wxCheckBox>("XRCID_HEADER")->GetValue());
    EXPECT_FALSE(Control<wxCheckBox>("XRCID_FOOTER")->GetValue());
    // A radio box counts from 0, so the stored 2 selects the third entry; the number is used as an
    // index, without conversion.
    EXPECT_EQ(Control<wxRadioBox>("XRCID_RB_LAYOUT")->GetSelection(), 2);
    EXPECT_EQ(MainDialog().m_lastDir, "/usr/include/stdio.h");
    EXPECT_EQ(MainDialog().m_filterIndex, 1);
    EXPECT_EQ(MainDialog().GetPosition(), wxPoint(120, 90));
    EXPECT_NE(MainDialog().GetClientSize(), wxSize(10, 10)) << "the stored size is not applied";
}

TEST(StartUp, ALayoutOutsideTheRadioBoxKeepsTheResourcesSelection)
{
    ProgramSandbox sandbox;
    // An index of 7 lies past the end of the radio box.
    sandbox.WriteFile("vellor.ini", IniWith("[N-UP]\nPages=7\n"));
    ASSERT_TRUE(StartProgram());
    EXPECT_EQ(PrefInt(PREF_N_UP_PAGES), 7) << "stored as it is";
    // The 0 comes from the resource file: falling back to the default Pages=1 would have selected
    // entry 1.
    EXPECT_EQ(Control<wxRadioBox>("XRCID_RB_LAYOUT")->GetSelection(), 0);
}

TEST(StartUp, WithoutMainXrcStartUpEndsAfterTheResourceError)
{
    ProgramSandbox sandbox(false);
    // The capture must exist before the start, since the error is logged during StartProgram.
    LogCapture log;
    EXPECT_FALSE(StartProgram());
    EXPECT_TRUE(log.Contains("main.xrc")) << "the resource library reports the file";
    EXPECT_TRUE(wxTopLevelWindows.empty());
    EXPECT_FALSE(sandbox.Exists("vellor.ini")) << "a start that ends writes nothing";
}

// A resource file without a control that the program uses blindly, or
// with another kind of control under its name, ends start-up with a
// message that names the control, before any window or file is made.
TEST(StartUp, AResourceFileWithoutANeededControlIsRefusedByName)
{
    // In each case the first occurrence of "from" in the real main.xrc becomes "to". Most cases
    // rename a control, so that it is not found; the XRCID_N_TABS case keeps the name and changes
    // the class, which shows that the kind is checked as well. The last one renames a whole
    // dialog.
    const struct {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"name=\"XRCID_PRINT\"", "name=\"XRCID_PRINTS\"",
         "The resource file main.xrc has no control named XRCID_PRINT in MAIN_DIALOG."},
        {"name=\"XRCID_FILENAME\"", "name=\"XRCID_FILE\"",
         "The resource file main.xrc has no wxTextCtrl named XRCID_FILENAME in MAIN_DIALOG."},
        {"<object class=\"wxSpinCtrl\" name=\"XRCID_N_TABS\">",
         "<object class=\"wxTextCtrl\" name=\"XRCID_N_TABS\">",
         "The resource file main.xrc has no wxSpinCtrl named XRCID_N_TABS in MAIN_DIALOG."},
        {"name=\"XRCID_FOOTER\"", "name=\"XRCID_FOOT\"",
         "The resource file main.xrc has no wxCheckBox named XRCID_FOOTER in MAIN_DIALOG."},
        {"name=\"XRCID_N_DIGITS\"", "name=\"XRCID_DIGITS\"",
         "The resource file main.xrc has no wxSpinCtrl named XRCID_N_DIGITS in PREFS_DIALOG."},
        {"name=\"PREFS_DIALOG\"", "name=\"PREFERENCES\"",
         "The resource file main.xrc has no dialog PREFS_DIALOG."},
    };
    // The text is read once from a sandbox that has main.xrc. The inner block ends that sandbox
    // before the cases make their own, which start without the file.
    std::string xrc;
    {
        ProgramSandbox reader;
        xrc = reader.ReadFile("main.xrc");
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        ProgramSandbox sandbox(false);
        const std::size_t at = xrc.find(c.from);
        // Without this stop, a text no longer found in main.xrc would give npos, and replace would
        // throw instead of naming the case.
        ASSERT_NE(at, std::string::npos);
        // The edit is made on a copy, so each case carries just its own change.
        sandbox.WriteFile("main.xrc", std::string(xrc).replace(at, strlen(c.from), c.to));
        // Begins as true so that the check below fails if StartProgram never sets it.
        bool started = true;
        wxTEST_DIALOG(started = StartProgram(),
                      ExpectMessage(c.message, "Error", wxOK | wxICON_ERROR));
        EXPECT_FALSE(started);
        ProgramWindowsGone();
        EXPECT_TRUE(wxTopLevelWindows.empty());
        EXPECT_FALSE(sandbox.Exists("vellor.ini"));
    }
}

TEST(StartUp, ABrokenOrIncompleteResourceFileEndsStartUp)
{
    // The first text fails in parsing; the second is well-formed and loads, but lacks the dialog
    // asked for.
    const struct {
        const char* name;
        const char* xrc;
    } cases[] = {
        {"not XML", "this is not a resource file <"},
        {"no MAIN_DIALOG",
         "<?xml version=\"1.0\"?>\n<resource xmlns=\"http://www.wxwidgets.org/wxxrc\">\n"
         "<object class=\"wxDialog\" name=\"OTHER\"><title>x</title></object>\n</resource>\n"},
    };
    for (const auto& c : cases) {
        ProgramSandbox sandbox(false);
        sandbox.WriteFile("main.xrc", c.xrc);
        LogCapture log;
        EXPECT_FALSE(StartProgram()) << c.name;
        // The wording belongs to the library, so it is enough that something was logged. These
        // failures go to the log, not to a message box.
        EXPECT_FALSE(log.Messages().empty()) << c.name << ": the resource library says why";
        ProgramWindowsGone();
        EXPECT_TRUE(wxTopLevelWindows.empty()) << c.name;
    }
}

// A real first instance runs in its own process; this process is the second.
TEST(StartUp, ASecondInstanceOfTheSameUserIsRefused)
{
    ProgramSandbox sandbox;
    ProgramSandbox firstPlace;   // the first instance's own directory, same home
    // Making the second sandbox moved the process into that one's folder, so it goes back to its
    // own before the start.
    wxSetWorkingDirectory(sandbox.WorkDir());
    const wxString home = sandbox.Home();
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        // The lock file lies in the home folder, so both processes need the same HOME to meet;
        // their working folders stay apart, which keeps their vellor.ini files apart.
        setenv("HOME", home.fn_str(), 1);
        if (chdir(firstPlace.WorkDir().fn_str()) == 0)
            execl(VELLOR_BINARY_DIR "/vellor", "vellor", static_cast<char*>(nullptr));
        // Reached only if chdir or execl failed. _exit ends the child without running the exit
        // handlers it inherited from the test process.
        _exit(127);
    }
    // The first instance holds the lock once its configuration file exists.
    for (int i = 0; i < 200 && !firstPlace.Exists("vellor.ini"); ++i)
        wxMilliSleep(50);
    // The loop gives the first instance at most 200 times 50 ms, which is 10 seconds.
    ASSERT_TRUE(firstPlace.Exists("vellor.ini")) << "the first instance did not start";
    // This process takes the shared home only now, just before its own start looks for the lock.
    setenv("HOME", home.fn_str(), 1);

    LogCapture log;
    EXPECT_FALSE(StartProgram());
    EXPECT_TRUE(log.Contains("Another program instance is already running, aborting."));
    EXPECT_TRUE(wxTopLevelWindows.empty());
    // The refusal comes before a main dialog is made, so the pointer is still null.
    EXPECT_EQ(TheApp().m_dialog, nullptr);
    EXPECT_FALSE(sandbox.Exists("vellor.ini")) << "the configuration file is not touched";

    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child runs; had it ended, the result would be its
    // process id.
    EXPECT_EQ(waitpid(first, &status, WNOHANG), 0) << "the first instance goes on running";
    EXPECT_TRUE(wxFileName::FileExists(home + "/Vellor-" + wxGetUserId()))
        << "and keeps its lock";
    // The child is ended only after the checks on it and its lock; the waitpid that follows
    // collects it, so that no zombie stays behind.
    kill(first, SIGTERM);
    waitpid(first, &status, 0);
}

TEST(StartUp, TheLockIsPerUserAndReleasedAtTheEnd)
{
    ProgramSandbox sandbox;
    ASSERT_TRUE(StartProgram());
    const wxString lock = sandbox.Home() + "/Vellor-" + wxGetUserId();
    EXPECT_TRUE(wxFileName::FileExists(lock));
    // Closing the window is not enough to free the lock: it belongs to m_checker, and the
    // application object that owns the checker lives on after the test. So the window goes first,
    // then the checker is dropped by hand.
    MainDialog().Close();
    EXPECT_TRUE(ProgramWindowsGone());
    TheApp().m_checker.reset();   // what the application's destructor does
    EXPECT_FALSE(wxFileName::FileExists(lock));
}
