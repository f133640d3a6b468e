#include "app/dnd_file.h"

#include <wx/textctrl.h>

#include "app/app_globals.h"
#include "app/my_app.h"
#include "app/my_dialog.h"
#include "app/xrc_lookup.h"

// Names arrive as the file manager gives them. A backslash is an ordinary
// character of a file name here, so names are taken as they are.
bool DnDFile::OnDropFiles(wxCoord, wxCoord, const wxArrayString& fileNames)
{
    MyDialog* dialog = g_app->m_dialog;
    for (const wxString& name : fileNames) {
        if (dialog->AcceptFile(name)) {
            wxCommandEvent print;
            dialog->OnPrint(print);
        }
        FindXrcControl<wxTextCtrl>(dialog, "XRCID_FILENAME")->SetValue(wxString());
    }
    return true;
}
