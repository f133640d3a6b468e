// The printer the main dialog starts on, what its printer choice lists, and
// what choosing a printer there changes. The printers come from the private
// CUPS server of the test command when it runs, and from no server at all.
#include <gtest/gtest.h>

#include <cups/cups.h>
#include <wx/choice.h>
#include <wx/cmndata.h>
#include <wx/dialog.h>
#include <wx/xrc/xmlres.h>

#include "jobs/printer_selection.h"
#include "job_test_support.h"
#include "settings/pref_table.h"

namespace {

using job_test::TempDir;

// gtest builds a new fixture for each test. A test picks its server with UsePrivateServer or
// UseNoServer before it calls SetUpPrinterChoice, because that call reads the printers.
class PrinterChoice : public testing::Test {
protected:
    PrinterChoice()
    {
        // Preferences outlive a fixture, so a printer name remembered by one test would otherwise
        // reach the next.
        ResetPrefsToDefaults();
        setenv("HOME", m_home.Path().utf8_str(), 1); // no lpoptions of the developer's
        // CUPS lets LPDEST, then PRINTER, override the server's default printer, so either one
        // could replace the expected "Keep".
        unsetenv("LPDEST");
        unsetenv("PRINTER");
    }
    // A window with the printer choice, as MAIN_DIALOG has.
    wxChoice* AddChoice()
    {
        // The dialog member is built without a window, and a child control needs a parent that has
        // been created. The dialog then owns the choice, so tests must not delete it.
        m_dialog.Create(nullptr, wxID_ANY, "main");
        return new wxChoice(&m_dialog, XRCID("XRCID_SEL_PRINTER"));
    }

    bool UsePrivateServer()
    {
        const char* root = std::getenv("VELLOR_CUPS_ROOT");
        if (root == nullptr)
            return false;
        const std::string socket = std::string(root) + "/cups.sock";
        // cupsSetServer acts on the calling thread only; the variable serves threads that have yet
        // to read their CUPS settings. A value starting with a slash is taken as a local socket
        // path.
        setenv("CUPS_SERVER", socket.c_str(), 1);
        cupsSetServer(socket.c_str());
        return true;
    }

    void UseNoServer()
    {
        // Nothing in the fixture creates this socket in its own directory, so connecting to it
        // fails without touching a real server.
        const wxString socket = m_home.File("no-server.sock");
        setenv("CUPS_SERVER", socket.utf8_str(), 1);
        cupsSetServer(socket.utf8_str());
    }

    static wxArrayString Items(const wxChoice& choice)
    {
        return choice.GetStrings();
    }

    TempDir m_home;
    wxDialog m_dialog;
};

// This is a macro because GTEST_SKIP returns from the function it stands in; inside a helper it
// would leave only the helper and the test would run on.
#define REQUIRE_PRIVATE_CUPS()                                                 \
    do {                                                                       \
        if (!UsePrivateServer())                                               \
            GTEST_SKIP() << "no private CUPS server: VELLOR_CUPS_ROOT is not " \
                            "set (scripts/test.sh starts one)";                \
    } while (0)

// Arrays compare element by element, so the expected lists fix the order of the printers as well
// as their names.
wxArrayString Names(std::initializer_list<const char*> names)
{
    wxArrayString list;
    for (const char* name : names)
        list.push_back(name);
    return list;
}

} // namespace

TEST_F(PrinterChoice, RememberedPrinterIsSelectedIgnoringCase)
{
    REQUIRE_PRIVATE_CUPS();
    wxChoice* choice = AddChoice();
    PrefString(PREF_LAST_PRINTER_NAME) = "other";
    const PrinterChoiceSetup setup = SetUpPrinterChoice(choice);
    // The stored spelling survives in the result, while the control shows the list's own "Other".
    EXPECT_EQ(setup.initial, "other");
    EXPECT_EQ(setup.remembered, "other");
    EXPECT_EQ(setup.printers,
              Names({"Keep", "Margins", "Options", "Other", "PDF", "PostScript", "TwoSided"}));
    EXPECT_EQ(Items(*choice), Names({"Keep", "Margins", "Options", "Other", "PDF",
                                     "PostScript", "TwoSided"}));
    EXPECT_EQ(choice->GetStringSelection(), "Other");
    EXPECT_TRUE(setup.systemDefault.empty());
}

TEST_F(PrinterChoice, WithoutARememberedPrinterTheDefaultIsSelected)
{
    REQUIRE_PRIVATE_CUPS();
    wxChoice* choice = AddChoice();
    const PrinterChoiceSetup setup = SetUpPrinterChoice(choice);
    EXPECT_EQ(setup.initial, "Keep");
    // "Keep" also heads the list, so this field is what tells the default from a mere first entry.
    EXPECT_EQ(setup.systemDefault, "Keep");
    EXPECT_EQ(choice->GetStringSelection(), "Keep");
    // Only a choice made by the user is remembered.
    EXPECT_TRUE(setup.remembered.empty());
    EXPECT_TRUE(PrefString(PREF_LAST_PRINTER_NAME).empty());
}

TEST_F(PrinterChoice, VanishedPrinterIsKeptButNotSelected)
{
    REQUIRE_PRIVATE_CUPS();
    wxChoice* choice = AddChoice();
    PrefString(PREF_LAST_PRINTER_NAME) = "Vanished";
    EXPECT_EQ(SetUpPrinterChoice(choice).initial, "Vanished");
    EXPECT_EQ(choice->GetSelection(), wxNOT_FOUND);
    // The seven queues of the server remain; the vanished name is not added as an eighth.
    EXPECT_EQ(choice->GetCount(), 7u);
}

TEST_F(PrinterChoice, WithoutTheChoiceTheDefaultIsNotAsked)
{
    REQUIRE_PRIVATE_CUPS();
    // The empty name is the telling case: with nothing remembered a default would be of use, yet
    // without a control none is looked up and the initial name stays empty.
    for (const char* remembered : {"", "Other"}) {
        PrefString(PREF_LAST_PRINTER_NAME) = remembered;
        const PrinterChoiceSetup setup = SetUpPrinterChoice(nullptr);
        EXPECT_EQ(setup.initial, remembered);
        EXPECT_TRUE(setup.systemDefault.empty()) << remembered;
        EXPECT_EQ(setup.printers,
                  Names({"Keep", "Margins", "Options", "Other", "PDF", "PostScript", "TwoSided"}));
    }
}

TEST_F(PrinterChoice, NoServerLeavesTheChoiceEmpty)
{
    UseNoServer();
    wxChoice* choice = AddChoice();
    const PrinterChoiceSetup setup = SetUpPrinterChoice(choice);
    EXPECT_EQ(setup.initial, "");
    EXPECT_TRUE(setup.printers.empty());
    EXPECT_EQ(choice->GetCount(), 0u);
    EXPECT_EQ(choice->GetSelection(), wxNOT_FOUND);
}

TEST_F(PrinterChoice, TakingAPrinterRemembersItAndPrintsOnIt)
{
    wxPrintData printData;
    // Starting from another name makes the change to "Other" visible.
    printData.SetPrinterName("Keep");
    TakePrinterChoice("Other", &printData);
    EXPECT_EQ(PrefString(PREF_LAST_PRINTER_NAME), "Other");
    EXPECT_EQ(printData.GetPrinterName(), "Other");
    // Before start-up made the print data, only the name is remembered.
    TakePrinterChoice("Margins", nullptr);
    EXPECT_EQ(PrefString(PREF_LAST_PRINTER_NAME), "Margins");
}
