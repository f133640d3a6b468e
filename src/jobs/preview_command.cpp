// The preview command: the toolkit's preview frame on the chosen file. Its
// print button prints through the program's own print command, which
// paginates for the printer (the toolkit's own print routine would find
// no pages to print).
#include <wx/cmndata.h>
#include <wx/msgdlg.h>
#include <wx/print.h>

#include "app/app_globals.h"
#include "app/my_dialog.h"
#include "jobs/page_list_stash.h"
#include "jobs/print_command.h"
#include "print/my_printout.h"

namespace {

class MyPrintPreview : public wxPrintPreview {
public:
    MyPrintPreview(MyDialog& dialog, const wxString& fileName, wxPrintDialogData* data)
        : wxPrintPreview(new MyPrintout(fileName), new MyPrintout(fileName), data),
          m_dialog(dialog),
          m_fileName(fileName)
    {
    }

    // Drawing a page lets the GUI repaint now and then; the canvas must not
    // show (and so take hold of) the picture of the page while it is being
    // drawn, or the drawing goes elsewhere and the page stays blank.
    bool UpdatePageRendering() override
    {
        const RenderingGuard rendering(m_rendering);
        return wxPrintPreview::UpdatePageRendering();
    }

    bool PaintPage(wxPreviewCanvas* canvas, wxDC& dc) override
    {
        if (m_rendering)
            return DrawBlankPage(canvas, dc);
        return wxPrintPreview::PaintPage(canvas, dc);
    }

    // The dialogs of the job belong to the preview frame: the frame keeps
    // the program's other windows disabled while it is open.
    bool Print(bool) override
    {
        PageListStash shownPages;
        PrintTextFile(m_dialog, m_fileName, GetFrame());
        return wxPrinter::GetLastError() == wxPRINTER_NO_ERROR;
    }

private:
    class RenderingGuard {
    public:
        explicit RenderingGuard(bool& flag) : m_flag(flag) { m_flag = true; }
        ~RenderingGuard() { m_flag = false; }
        RenderingGuard(const RenderingGuard&) = delete;
        RenderingGuard& operator=(const RenderingGuard&) = delete;

    private:
        bool& m_flag;
    };

    MyDialog& m_dialog; // the frame's parent, which outlives it
    wxString m_fileName;
    bool m_rendering = false;
};

} // namespace

void MyDialog::OnPreview(wxCommandEvent&)
{
    if (!HaveFileToPrint(*this))
        return;
    int pagesPerSheet = 1;
    ApplyPageLayout(&pagesPerSheet);

    wxPrintDialogData data(g_printData != nullptr ? *g_printData : wxPrintData());
    auto* preview = new MyPrintPreview(*this, m_fileName, &data);
    if (!preview->IsOk()) {
        delete preview;
        wxMessageBox("There was a problem previewing.\nPerhaps your current printer is not set correctly/",
                     "Previewing", wxOK);
        return;
    }
    auto* frame = new wxPreviewFrame(preview, this, "Vellor Print Preview", wxPoint(100, 100),
                                     wxSize(600, 650), wxDEFAULT_FRAME_STYLE, "frame");
    frame->Centre(wxBOTH);
    frame->Initialize();
    frame->Show();
}
