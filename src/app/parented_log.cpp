/*
 * Puts the toolkit's log messages in a message box whose parent is looked up as each box opens. A
 * batch is joined into one text and then takes the path of a single message.
 */
#include "app/parented_log.h"

#include <typeinfo>

#include <wx/msgdlg.h>

#include "app/message_parent.h"

void ParentedLogGui::DoShowSingleLogMessage(const wxString& message, const wxString& title,
                                            int style)
{
    wxMessageBox(message, title, wxOK | style, MessageParent());
}

// Several messages at once are shown as one box, newest last.
void ParentedLogGui::DoShowMultipleLogMessages(const wxArrayString& messages,
                                               const wxArrayInt&, const wxArrayLong&,
                                               const wxString& title, int style)
{
    wxString text;
    for (const wxString& message : messages) {
        if (!text.empty())
            text += '\n';
        text += message;
    }
    DoShowSingleLogMessage(text, title, style);
}

void InstallParentedLog()
{
    wxLog* current = wxLog::GetActiveTarget();
    // The exact type is compared, so a log derived from wxLogGui stays, and a second call changes
    // nothing.
    if (current == nullptr || typeid(*current) != typeid(wxLogGui))
        return;
    // SetActiveTarget hands back the replaced log, which is then the caller's to delete.
    delete wxLog::SetActiveTarget(new ParentedLogGui);
}
