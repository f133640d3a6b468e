// Naming the file to print through the file chooser, and the check every
// named file passes before it is printed or offered for printing.
#include "app/my_dialog.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "app/file_check.h"
#include "app/file_kind.h"
#include "platform/xrc_lookup.h"
#include "settings/pref_table.h"

namespace {

// "All files" keeps its text, but matches every name: on Linux "*.*" would
// hide README, Makefile and every other name without a dot.
const char kFileFilter[] =
    "Text files (*.txt)|*.txt|C files (*.c,*.h,*.cpp)|*.c;*.h;*.cpp|All files (*.*)|*";

} // namespace

void MyDialog::OnSelectFile(wxCommandEvent& event)
{
    // LAST_DIR/Path holds the last file's full path; the chooser opens in
    // its directory with that file preselected.
    wxString directory;
    wxString file;
    if (!m_lastDir.empty())
        SplitChooserStart(PrefString(PREF_LAST_DIR_PATH), directory, file);

    wxFileDialog chooser(this, "Choose a file", directory, file, kFileFilter, wxFD_OPEN,
                         wxDefaultPosition, wxDefaultSize, "filedlg");
    chooser.SetFilterIndex(PrefInt(PREF_LAST_PAT_PATTERN));
    if (chooser.ShowModal() != wxID_OK)
        return;

    m_filterIndex = chooser.GetFilterIndex();
    PrefInt(PREF_LAST_PAT_PATTERN) = m_filterIndex;
    if (!TakeChosenFile(chooser.GetPath()))
        return;
    const wxButton* button = wxDynamicCast(event.GetEventObject(), wxButton);
    if (button == nullptr || button->GetParent() == nullptr)
        return;
    FindWindow(XRCID("XRCID_PRINT"))->Enable();
    FindWindow(XRCID("XRCID_PREVIEW"))->Enable();
}

bool MyDialog::TakeChosenFile(const wxString& path)
{
    m_lastDir = path;
    PrefString(PREF_LAST_DIR_PATH) = m_lastDir;
    return AcceptFile(path);
}

bool MyDialog::AcceptFile(const wxString& name)
{
    const wxString accepted = m_fileName;
    m_fileName = name;
    if (ValidateFile())
        return true;
    m_fileName = accepted;
    return false;
}

bool MyDialog::ValidateFile()
{
    const wxString problem = FileProblem(m_fileName, kWindowFileRules);
    if (!problem.empty()) {
        wxMessageBox(problem, "Error", wxOK | wxICON_INFORMATION, this);
        return false;
    }
    FindXrcControl<wxTextCtrl>(this, "XRCID_FILENAME")->SetValue(m_fileName);
    return true;
}
