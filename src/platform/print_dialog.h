// The system print dialog: GTK's own, shown directly, because the toolkit's
// print dialog gives no usable device context on GTK outside the toolkit's
// own print routine. It starts from, and answers into, a wxPrintDialogData:
// the printer (or "Print to File" with its file), the copies and the range;
// what that cannot hold (every range, odd or even sheets, reverse order, the
// printer's options) goes into PrintChoices.
#pragma once

#include <wx/cmndata.h>
#include <wx/dialog.h>

#include "platform/print_choices.h"

class SystemPrintDialog : public wxDialog {
public:
    SystemPrintDialog(wxWindow* parent, const wxPrintDialogData& data);

    // Shows the dialog and waits for the user: wxID_OK with the answer in
    // GetPrintDialogData(), wxID_CANCEL otherwise. Goes through the
    // toolkit's modal dialog hooks first, so tests answer it with
    // wx/testing.h (wxTEST_DIALOG) by filling in GetPrintDialogData().
    int ShowModal() override;

    wxPrintDialogData& GetPrintDialogData() { return m_data; }
    // The rest of the answer; the range of GetPrintDialogData() spans its
    // ranges.
    PrintChoices& GetChoices() { return m_choices; }

    // Shows GTK's dialog itself, past the modal dialog hooks, and answers as
    // ShowModal() does: for tests that drive the real dialog from a hook.
    int RunGtkDialog();

private:

    wxWindow* m_parentWindow;
    wxPrintDialogData m_data;
    PrintChoices m_choices;
};
