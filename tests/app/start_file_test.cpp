// `vellor FILE`: the file named on the command line is taken as if chosen
// in the file chooser once the main dialog is up: the same check and
// messages, the same remembered place, Print and Preview enabled when it
// passes.
#include <gtest/gtest.h>

#include <wx/xrc/xmlres.h>

#include "app/my_app.h"
#include "app/my_dialog.h"
#include "settings/pref_table.h"
#include "support/app/dialog_controls.h"
#include "support/app/modal_expectations.h"
#include "support/app/program_sandbox.h"

namespace {

// The sandbox is a member, so it stands before a test's body runs and outlasts TearDown. The cases
// of one test share its folder and settings file.
class StartFile : public testing::Test {
protected:
    // The start file is kept in the application object, not in the sandbox. Left set, it would be
    // taken by the next test that calls StartProgram in this process.
    void TearDown() override { TheApp().SetStartFile(std::string()); }

    // Gives the full path as UTF-8 bytes, the form in which an argument reaches SetStartFile.
    std::string Std(const wxString& name) const
    {
        return std::string(m_sandbox.Path(name).utf8_str());
    }

    ProgramSandbox m_sandbox;
};

} // namespace

TEST_F(StartFile, AnAcceptedFileIsShownRememberedAndEnablesPrintAndPreview)
{
    struct Case {
        const char* name;
        std::string argument;
        wxString file;  // as the window shows it
    };
    // The literal is split after \x9C because the b that follows is a hex digit and would be read
    // as part of the escape.
    const wxString utf8Name = wxString::FromUTF8("\xC3\x9C" "bersicht \xE2\x82\xAC \xD0\x97.txt");
    m_sandbox.WriteFile("listing.txt", "text\n");
    m_sandbox.WriteFile(utf8Name, "text\n");
    const Case cases[] = {
        {"a name in the working directory", "listing.txt", "listing.txt"},
        {"a relative path", "./sub/../listing.txt", "listing.txt"},
        {"a full path", Std("listing.txt"), "listing.txt"},
        {"a name in UTF-8, shown as written", std::string(utf8Name.utf8_str()), utf8Name},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TheApp().SetStartFile(c.argument);
        ASSERT_TRUE(StartProgram());
        const wxString path = m_sandbox.Path(c.file);
        EXPECT_EQ(MainDialog().m_fileName, path);
        EXPECT_EQ(ControlText(MainDialog(), "XRCID_FILENAME"), path);
        // Despite its name, m_lastDir holds the full path of the file, not its folder.
        EXPECT_EQ(MainDialog().m_lastDir, path);
        EXPECT_TRUE(Enabled("XRCID_PRINT"));
        EXPECT_TRUE(Enabled("XRCID_PREVIEW"));

        // The place is remembered for the next start, as a chosen file's.
        wxCommandEvent close;
        MainDialog().OnCloseButton(close);
        EXPECT_TRUE(ProgramWindowsGone());
        // The search text joins section, key and line end, so Path must come first in its section
        // and its value must match to the last byte.
        EXPECT_NE(m_sandbox.ReadFile("vellor.ini").find("[LAST_DIR]\nPath=" + std::string(path.utf8_str()) + "\n"),
                  std::string::npos)
            << m_sandbox.ReadFile("vellor.ini");
        EndProgram();
    }
}

TEST_F(StartFile, ARefusedFileIsToldAndEnablesNothing)
{
    struct Case {
        const char* name;
        std::string argument;
        wxString message;
    };
    // The ".." case is resolved from the working directory, so the message names the sandbox's
    // root rather than the two dots.
    const Case cases[] = {
        {"no such file", "missing.txt", "Can't find file " + m_sandbox.Path("missing.txt")},
        {"no such file, named in UTF-8", "\xC3\x84rger \xE2\x82\xAC.txt",
         "Can't find file " + m_sandbox.Path(wxString::FromUTF8("\xC3\x84rger \xE2\x82\xAC.txt"))},
        {"not a disk file", "/dev/null", "File /dev/null is not a disk file"},
        {"a folder", "..", "Can't find file " + m_sandbox.Root()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TheApp().SetStartFile(c.argument);
        bool started = false;
        // The message box opens inside StartProgram, so the expectation has to wrap the call
        // itself.
        wxTEST_DIALOG(started = StartProgram(),
                      ExpectMessage(c.message, "Error", wxOK | wxICON_INFORMATION));
        ASSERT_TRUE(started) << "the program runs on without a file";
        EXPECT_FALSE(Enabled("XRCID_PRINT"));
        EXPECT_FALSE(Enabled("XRCID_PREVIEW"));
        EndProgram();
    }
}
