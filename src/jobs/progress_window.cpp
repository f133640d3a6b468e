/*
 * Shows how far long work has got and turns Cancel or closing into a flag, without ending the work
 * or the window. The code doing the work sets the text, polls the flag and destroys the window
 * itself.
 */
#include "jobs/progress_window.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxBEGIN_EVENT_TABLE(ProgressWindow, wxDialog)
    EVT_BUTTON(wxID_CANCEL, ProgressWindow::OnCancel)
    EVT_CLOSE(ProgressWindow::OnClose)
wxEND_EVENT_TABLE()

ProgressWindow::ProgressWindow(wxWindow* parent, const wxString& document)
    : wxDialog(parent, wxID_ANY, "Preparing pages")
{
    auto* grid = new wxFlexGridSizer(2, wxSize(20, 6));
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, "Document:"));
    grid->Add(new wxStaticText(this, wxID_ANY, document));
    grid->Add(new wxStaticText(this, wxID_ANY, "Progress:"));
    m_progress = new wxStaticText(this, wxID_ANY, wxString());
    // The text is still empty when the window is fitted below, so this width reserves room for
    // later progress.
    m_progress->SetMinSize(wxSize(250, -1));
    grid->Add(m_progress);

    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(grid, wxSizerFlags().Expand().DoubleBorder());
    main->Add(CreateStdDialogButtonSizer(wxCANCEL), wxSizerFlags().Expand().DoubleBorder());
    SetSizerAndFit(main);
    CentreOnParent();
}

void ProgressWindow::SetProgressText(const wxString& text)
{
    // An unchanged text is not set again, which spares needless repainting during frequent
    // updates.
    if (m_progress->GetLabel() != text)
        m_progress->SetLabel(text);
}

void ProgressWindow::OnCancel(wxCommandEvent&)
{
    // The event is not skipped, so the dialog's own Cancel handling does not close the window.
    m_cancelRequested = true;
}

// The window goes when the work has stopped, not before: closing it asks
// for the stop, as Cancel does.
void ProgressWindow::OnClose(wxCloseEvent& event)
{
    m_cancelRequested = true;
    if (event.CanVeto())
        event.Veto();
}
