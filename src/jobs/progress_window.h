// The small window of long work: what is being prepared, how far it got,
// and a Cancel button. It only records that the user asked to stop; the
// work reads that when it can stop.
#pragma once

#include <wx/dialog.h>

class wxStaticText;

class ProgressWindow : public wxDialog {
public:
    // Centred on `parent`; shows `document` and an empty progress text.
    ProgressWindow(wxWindow* parent, const wxString& document);

    void SetProgressText(const wxString& text);
    // True once Cancel, Escape or the close box was used.
    bool CancelRequested() const { return m_cancelRequested; }

private:
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    wxStaticText* m_progress; // a child: the window deletes it
    bool m_cancelRequested = false;

    wxDECLARE_EVENT_TABLE();
};
