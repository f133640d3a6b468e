#include "app/dnd_file.h"

#include <wx/textctrl.h>

#include "app/app_globals.h"
#include "app/my_app.h"
#include "app/my_dialog.h"
#include "platform/xrc_lookup.h"

// Names arrive as the file manager gives them. A backslash is an ordinary
// character of a file name here, so names are taken as they are. A drop
// prints the files dropped; it does not change the file chosen for Print
// and Preview, which the file name field shows again afterwards.
bool DnDFile::OnDropFiles(wxCoord, wxCoord, const wxArrayString& fileNames)
{
    MyDialog* dialog = g_app->m_dialog;
    const wxString chosen = dialog->m_fileName;
    for (const wxString& name : fileNames) {
        if (dialog->AcceptFile(name)) {
            wxCommandEvent print;
            dialog->OnPrint(print);
        }
    }
    dialog->m_fileName = chosen;
    FindXrcControl<wxTextCtrl>(dialog, "XRCID_FILENAME")->SetValue(chosen);
    return true;
}
