// The About box: what the program is, its version as read at start-up, and
// the toolkit it was built with.
#include "app/my_dialog.h"

#include <wx/msgdlg.h>
#include <wx/version.h>

#include "app/app_globals.h"

void MyDialog::OnAbout(wxCommandEvent&)
{
    const wxString text = wxString::Format(
        "%s - prints plain-text files\n"
        "           Version %d.%d - Build: %d\n"
        "        linked with wxWidgets %d.%d.%d\n"
        "               Unicode version",
        m_appName, g_versionMajor, g_versionMinor, g_versionBuild,
        wxMAJOR_VERSION, wxMINOR_VERSION, wxRELEASE_NUMBER);
    wxMessageBox(text, wxString::Format("About %s", m_appName), wxOK | wxICON_INFORMATION);
}
