// Naming the file to print through the file chooser, and the check every
// named file passes before it is printed or offered for printing.
#include "app/my_dialog.h"

#include <wx/button.h>
#include <wx/file.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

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
    auto refuse = [this](const wxString& message) {
        wxMessageBox(message, "Error", wxOK | wxICON_INFORMATION, this);
        return false;
    };

    const FileKind kind = KindOfFile(m_fileName);
    // Only regular files are opened: opening a FIFO waits for a writer, and
    // opening a device may act on it. A name that is missing is still
    // opened, so that the toolkit reports why it cannot be.
    wxFile file;
    if (kind != FileKind::Special && kind != FileKind::Directory)
        file.Open(m_fileName, wxFile::read);

    if (kind == FileKind::Missing || kind == FileKind::Directory)
        return refuse(wxString::Format("Can't find file %s", m_fileName));
    if (kind == FileKind::Special || file.GetKind() != wxFILE_KIND_DISK)
        return refuse(wxString::Format("File %s is not a disk file", m_fileName));
    if (wxIsWild(m_fileName))
        return refuse("No Wildcards allowed");

    FindXrcControl<wxTextCtrl>(this, "XRCID_FILENAME")->SetValue(m_fileName);
    return true;
}
