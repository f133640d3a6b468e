/*
 * Drives the main dialog's file chooser, its file check and its drop target, then compares the
 * dialog's fields, its controls and the stored preferences. The fixture starts the program in a
 * sandbox with one text file ready. Modal hooks stand in for the user: one checks how the chooser
 * opens and answers it, another questions its native filter. A chosen name goes on to the file
 * check, so a refused choice needs two expectations in that order, chooser and then message. The
 * place, name and filter expected on a second click come from the answer to the first.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include "app/dnd_file.h"
#include "app/my_app.h"
#include "app/my_dialog.h"
#include "settings/pref_table.h"
#include "support/app/dialog_controls.h"
#include "support/app/modal_expectations.h"
#include "support/app/program_sandbox.h"

namespace {

// Pairs of label and pattern, split by bars. Filter indices count the pairs from 0, so 0 is text,
// 1 is C files and 2 is all files. The last pattern is a bare * although its label says *.*, and
// AllFilesShowsEveryName depends on both.
const char kFilter[] =
    "Text files (*.txt)|*.txt|C files (*.c,*.h,*.cpp)|*.c;*.h;*.cpp|All files (*.*)|*";

// The file chooser as it must open, answered with a path and a filter.
class ExpectChooser : public wxExpectModalBase<wxFileDialog, ExpectChooser> {
public:
    // The first three arguments are what the chooser must open with, the rest is the answer. With
    // wxID_CANCEL the answer path and filter are not used.
    ExpectChooser(const wxString& directory, const wxString& file, int filterIndex,
                  const wxString& answerPath, int answerFilter, int answer = wxID_OK)
        : m_directory(directory), m_file(file), m_filterIndex(filterIndex),
          m_answerPath(answerPath), m_answerFilter(answerFilter), m_answer(answer)
    {
    }

protected:
    // Runs in place of showing the chooser. The id it returns becomes the result of ShowModal, so
    // the program carries on as if a user had answered.
    int OnInvoked(wxFileDialog* chooser) const override
    {
        EXPECT_EQ(chooser->GetMessage(), "Choose a file");
        EXPECT_EQ(chooser->GetWildcard(), kFilter);
        // The mask leaves out unrelated style bits. Equality with wxFD_OPEN alone also proves that
        // saving, multiple choice and the must-exist check are off.
        EXPECT_EQ(chooser->GetWindowStyleFlag() & (wxFD_OPEN | wxFD_SAVE | wxFD_MULTIPLE |
                                                   wxFD_FILE_MUST_EXIST), wxFD_OPEN);
        EXPECT_EQ(chooser->GetParent(), &MainDialog());
        EXPECT_EQ(chooser->GetDirectory(), m_directory);
        EXPECT_EQ(chooser->GetFilename(), m_file);
        EXPECT_EQ(chooser->GetFilterIndex(), m_filterIndex);
        if (m_answer == wxID_OK) {
            // The GTK chooser takes the name in its own time, and the
            // filter once it has.
            chooser->SetPath(m_answerPath);
            WaitForChooserPath(*chooser, m_answerPath);
            chooser->SetFilterIndex(m_answerFilter);
            // Waits again because the name must still stand after the filter change, before the
            // program reads the chooser.
            WaitForChooserPath(*chooser, m_answerPath);
        }
        return m_answer;
    }

private:
    wxString m_directory, m_file;
    int m_filterIndex;
    wxString m_answerPath;
    int m_answerFilter;
    int m_answer;
};

// GoogleTest builds a new fixture for each test, so a choice made in one does not reach the next.
class FileChoice : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test reaches for a
        // main dialog that did not start.
        ASSERT_TRUE(StartProgram());
        m_text = m_sandbox.Path("notes.txt");
        m_sandbox.WriteFile("notes.txt", "some text\n");
    }

    ProgramSandbox m_sandbox;
    wxString m_text;
};

} // namespace

TEST_F(FileChoice, AnAcceptedChoiceIsShownRememberedAndEnablesPrintAndPreview)
{
    // A fresh program opens the chooser at "/" with no name and filter 0. Answering with filter 2
    // makes the stored index differ from that start value.
    wxTEST_DIALOG(ClickSelectFile(), ExpectChooser("/", "", 0, m_text, 2));
    MyDialog& dialog = MainDialog();
    EXPECT_EQ(dialog.m_fileName, m_text);
    EXPECT_EQ(ControlText(dialog, "XRCID_FILENAME"), m_text);
    EXPECT_EQ(dialog.m_lastDir, m_text) << "the file's full path, not its directory";
    EXPECT_EQ(PrefString(PREF_LAST_DIR_PATH), m_text);
    EXPECT_EQ(dialog.m_filterIndex, 2);
    EXPECT_EQ(PrefInt(PREF_LAST_PAT_PATTERN), 2);
    EXPECT_TRUE(Enabled("XRCID_PRINT"));
    EXPECT_TRUE(Enabled("XRCID_PREVIEW"));
    // Accepting a file leaves Setup disabled, unlike Print and Preview.
    EXPECT_FALSE(Enabled("XRCID_SETUP"));

    // The next choice opens in that file's directory with the file selected.
    wxTEST_DIALOG(ClickSelectFile(),
                  ExpectChooser(m_sandbox.WorkDir(), "notes.txt", 2, "", 0, wxID_CANCEL));
}

TEST_F(FileChoice, CancellingTheChooserChangesNothing)
{
    // An accepted choice comes first so that the state is away from its defaults, and a cancel
    // that reset it would show.
    wxTEST_DIALOG(ClickSelectFile(), ExpectChooser("/", "", 0, m_text, 2));
    wxTEST_DIALOG(ClickSelectFile(),
                  ExpectChooser(m_sandbox.WorkDir(), "notes.txt", 2, "/etc/passwd", 0, wxID_CANCEL));
    EXPECT_EQ(MainDialog().m_fileName, m_text);
    EXPECT_EQ(ControlText(MainDialog(), "XRCID_FILENAME"), m_text);
    EXPECT_EQ(PrefString(PREF_LAST_DIR_PATH), m_text);
    EXPECT_EQ(PrefInt(PREF_LAST_PAT_PATTERN), 2);
    EXPECT_TRUE(Enabled("XRCID_PRINT"));
}

// The chooser starts there next time, but the name is not the file to print.
TEST_F(FileChoice, ARefusedChoiceIsRememberedButEnablesNothing)
{
    // (The chooser offers only existing files; names of missing ones are
    // refused by the check as the drop shows.)
    const wxString wild = m_sandbox.Path("c[1].c");
    // The file must exist, or the check would stop earlier with "Can't find file" and the bracket
    // would not be reached.
    m_sandbox.WriteFile("c[1].c", "int x;\n");
    // The expectations are met in order, chooser first and then the message. A dialog too many or
    // too few fails the test.
    wxTEST_DIALOG(ClickSelectFile(),
                  ExpectChooser("/", "", 0, wild, 1),
                  ExpectMessage("No Wildcards allowed", "Error", wxOK | wxICON_INFORMATION));
    EXPECT_EQ(MainDialog().m_fileName, "") << "a refused name is no file to print";
    EXPECT_EQ(PrefString(PREF_LAST_DIR_PATH), wild);
    EXPECT_EQ(PrefInt(PREF_LAST_PAT_PATTERN), 1);
    EXPECT_EQ(ControlText(MainDialog(), "XRCID_FILENAME"), "");
    EXPECT_FALSE(Enabled("XRCID_PRINT"));
    EXPECT_FALSE(Enabled("XRCID_PREVIEW"));
}

TEST_F(FileChoice, OnlyAClickOnAButtonEnablesPrintAndPreview)
{
    // Has the button's id but the type of a menu command, and goes straight to the handler. The
    // file is then accepted as usual while Print and Preview stay disabled, because enabling
    // depends on the event being a button's.
    wxCommandEvent event(wxEVT_MENU, XRCID("XRCID_SELECT_FILE"));
    wxTEST_DIALOG(MainDialog().OnSelectFile(event), ExpectChooser("/", "", 0, m_text, 0));
    EXPECT_EQ(ControlText(MainDialog(), "XRCID_FILENAME"), m_text) << "the file is accepted";
    EXPECT_FALSE(Enabled("XRCID_PRINT"));
    EXPECT_FALSE(Enabled("XRCID_PREVIEW"));
}

TEST_F(FileChoice, TheChosenFilterAndPlaceOutliveTheProgram)
{
    const wxString source = m_sandbox.Path("main.c");
    m_sandbox.WriteFile("main.c", "int main(void) { return 0; }\n");
    wxTEST_DIALOG(ClickSelectFile(), ExpectChooser("/", "", 0, source, 1));
    MainDialog().Close();
    ASSERT_TRUE(ProgramWindowsGone());
    // The first run must be fully over before StartProgram is called again. The sandbox stays, so
    // the second run finds what the first one saved.
    EndProgram();

    ASSERT_TRUE(StartProgram());
    // The path comes back as the chooser's starting point, not as the file to print, so Print
    // stays disabled after a restart.
    EXPECT_TRUE(MainDialog().m_fileName.empty());
    EXPECT_FALSE(Enabled("XRCID_PRINT"));
    wxTEST_DIALOG(ClickSelectFile(),
                  ExpectChooser(m_sandbox.WorkDir(), "main.c", 1, "", 0, wxID_CANCEL));
}

TEST_F(FileChoice, TheFileCheck)
{
    const wxString dir = m_sandbox.WorkDir();
    const wxString fifo = m_sandbox.Path("pipe");
    // A pipe exists but is no regular file, which sets it apart from a missing name in the cases
    // below.
    ASSERT_EQ(mkfifo(fifo.fn_str(), 0600), 0);
    // These names really exist, so their refusal can come only from the characters in them.
    for (const char* name : {"a*b.txt", "a?b.txt", "a[b.txt", "a{b.txt", "x\\[1].txt", "plain.txt"})
        m_sandbox.WriteFile(name, "text\n");

    // The table also fixes the order of the checks. The name a*.txt holds a wildcard but no file
    // is called that, so it gets "Can't find file" and not the wildcard message. A directory is
    // reported as not found too, while a device and a pipe are "not a disk file".
    const struct {
        wxString name;
        wxString message;   // empty: accepted
    } cases[] = {
        {dir + "/missing.txt", "Can't find file " + dir + "/missing.txt"},
        {dir, "Can't find file " + dir},
        {"/dev/null", "File /dev/null is not a disk file"},
        {fifo, "File " + fifo + " is not a disk file"},
        {dir + "/a*b.txt", "No Wildcards allowed"},
        {dir + "/a?b.txt", "No Wildcards allowed"},
        {dir + "/a[b.txt", "No Wildcards allowed"},
        {dir + "/a{b.txt", "No Wildcards allowed"},
        {dir + "/a*.txt", "Can't find file " + dir + "/a*.txt"},
        {dir + "/x\\[1].txt", ""},   // a bracket after a backslash is ordinary
        {dir + "/plain.txt", ""},
    };
    for (const auto& c : cases) {
        MyDialog& dialog = MainDialog();
        // ChangeValue sends no text event, so no handler reacts to the marker. A refused name must
        // leave "before" standing, an accepted one must replace it.
        static_cast<wxTextCtrl*>(dialog.FindWindow(XRCID("XRCID_FILENAME")))->ChangeValue("before");
        dialog.m_fileName = c.name;
        LogCapture log;   // the toolkit's own open errors
        bool accepted = false;
        if (c.message.empty()) {
            // A hook without expectations turns any modal dialog into a failure, so an accepted
            // name must pass silently.
            wxTestingModalHook none(__FILE__, __LINE__);
            accepted = dialog.ValidateFile();
            none.CheckUnmetExpectations();
            EXPECT_EQ(ControlText(dialog, "XRCID_FILENAME"), c.name);
        } else {
            wxTEST_DIALOG(accepted = dialog.ValidateFile(),
                          ExpectMessage(c.message, "Error", wxOK | wxICON_INFORMATION));
            EXPECT_EQ(ControlText(dialog, "XRCID_FILENAME"), "before") << c.name;
        }
        EXPECT_EQ(accepted, c.message.empty()) << c.name;
    }
}

TEST_F(FileChoice, ADropChecksAndPrintsEachFileInTurn)
{
    const wxString second = m_sandbox.Path("b.txt");
    m_sandbox.WriteFile("b.txt", "more\n");
    const wxString dir = m_sandbox.WorkDir();
    wxArrayString names;
    names.Add(m_text);
    // The two refused names lie between two good ones, so the last file prints only if a refusal
    // does not end the loop.
    names.Add(dir);
    names.Add(dir + "/c[1].txt");
    names.Add(second);
    m_sandbox.WriteFile("c[1].txt", "x\n");

    MyDialog& dialog = MainDialog();
    // Gives the file name the dialog holds at that moment. It comes back as the context of each
    // recorded dialog and ties that dialog to a dropped file.
    auto current = [&dialog] { return dialog.m_fileName; };
    bool result = false;
    std::vector<ModalRecorder<decltype(current)>::Shown> shown;
    {
        ModalRecorder<decltype(current)> recorder(current);
        // The null test comes first, so a dialog without a drop target gives false and the cast
        // pointer is not used.
        result = dialog.GetDropTarget() != nullptr
            && static_cast<DnDFile*>(dialog.GetDropTarget())->OnDropFiles(10, 10, names);
        shown = recorder.Dialogs();
    }
    EXPECT_TRUE(result);

    // Refused names show their check's message; accepted ones reach the
    // print command, which shows something of its own for that file.
    std::vector<wxString> refusals, printed;
    // One file may raise several dialogs while printing, so a context equal to the last one is not
    // added again. Contexts notes.txt, notes.txt, b.txt give two entries.
    for (const auto& s : shown) {
        if (s.isMessageBox && s.caption == "Error")
            refusals.push_back(s.text);
        else if (printed.empty() || printed.back() != s.context)
            printed.push_back(s.context);
    }
    EXPECT_EQ(refusals, (std::vector<wxString>{"Can't find file " + dir, "No Wildcards allowed"}));
    EXPECT_EQ(printed, (std::vector<wxString>{m_text, second}));

    EXPECT_EQ(ControlText(dialog, "XRCID_FILENAME"), "");
    EXPECT_EQ(dialog.m_fileName, "") << "a drop chooses no file for Print and Preview";
    EXPECT_FALSE(Enabled("XRCID_PRINT")) << "a drop never enables Print";
    EXPECT_FALSE(Enabled("XRCID_PREVIEW"));
    EXPECT_EQ(PrefString(PREF_LAST_DIR_PATH), "/") << "nor changes the chooser's place";
    EXPECT_EQ(dialog.m_lastDir, "/");
}

namespace {

// Opens the chooser on "All files" and asks its own filter which of
// `names` it shows, then cancels it.
class AskAllFilesFilter : public wxExpectModalBase<wxFileDialog, AskAllFilesFilter> {
public:
    // The results leave through pointers because OnInvoked is const. Both targets must outlive the
    // click that opens the chooser.
    AskAllFilesFilter(std::vector<std::string> names, std::vector<std::string>* shown,
                      wxString* label)
        : m_names(std::move(names)), m_shown(shown), m_label(label)
    {
    }

protected:
    int OnInvoked(wxFileDialog* chooser) const override
    {
        chooser->SetFilterIndex(2);
        // Lets GTK handle the filter change before the native filter is read back.
        wxYield();
        GtkFileChooser* native = GTK_FILE_CHOOSER(chooser->m_widget);
        GtkFileFilter* filter = gtk_file_chooser_get_filter(native);
        // Without a filter the label and the list stay empty, and the comparisons in the test
        // fail.
        if (filter == nullptr)
            return wxID_CANCEL;
        *m_label = wxString::FromUTF8(gtk_file_filter_get_name(filter));
        for (const std::string& name : m_names) {
            // Zeroing leaves the fields not filled in below null. The contains flags tell GTK
            // which fields are valid, and a rule that needs another one is skipped.
            GtkFileFilterInfo info = {};
            info.contains = GtkFileFilterFlags(GTK_FILE_FILTER_DISPLAY_NAME |
                                               GTK_FILE_FILTER_FILENAME);
            // Must live until the filter call, since info.filename points into it. No such file is
            // needed, as the filter matches names only.
            const std::string path = "/tmp/" + name;
            info.display_name = name.c_str();
            info.filename = path.c_str();
            if (gtk_file_filter_filter(filter, &info))
                m_shown->push_back(name);
        }
        return wxID_CANCEL;
    }

private:
    std::vector<std::string> m_names;
    std::vector<std::string>* m_shown;
    wxString* m_label;
};

} // namespace

// "All files" shows every name, those without a dot too, and keeps its
// label as written.
TEST_F(FileChoice, AllFilesShowsEveryName)
{
    // The first three names have no dot, so a filter taking *.* literally would drop them.
    const std::vector<std::string> names = {"README", "Makefile", "GPL-3", "notes.txt",
                                            "a.tar.gz"};
    std::vector<std::string> shown;
    wxString label;
    wxTEST_DIALOG(ClickSelectFile(), AskAllFilesFilter(names, &shown, &label));
    EXPECT_EQ(label, "All files (*.*)");
    EXPECT_EQ(shown, names);
}
