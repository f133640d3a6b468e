// The preview command: a preview frame of whole sheets of the chosen file.
// Its print button prints through the program's own print command, which
// paginates for the printer (the toolkit's own print routine would find no
// pages to print).
#include <wx/cmndata.h>
#include <wx/msgdlg.h>
#include <wx/print.h>

#include "app/app_globals.h"
#include "app/my_dialog.h"
#include "app/window_placement.h"
#include "jobs/page_list_stash.h"
#include "jobs/print_command.h"
#include "jobs/sheet_preview.h"
#include "print/my_printout.h"

void MyDialog::OnPreview(wxCommandEvent&)
{
    if (!HaveFileToPrint(*this))
        return;
    int pagesPerSheet = 1;
    ApplyPageLayout(&pagesPerSheet);

    const wxPrintData data(g_printData != nullptr ? *g_printData : wxPrintData());
    const wxString fileName = m_fileName;
    // The dialogs of a job started from the frame belong to the frame,
    // which keeps the program's other windows disabled while it is open.
    auto print = [this, fileName](wxWindow* frame) {
        PageListStash shownPages;
        PrintTextFile(*this, fileName, frame);
        return wxPrinter::GetLastError() == wxPRINTER_NO_ERROR;
    };
    const ProgramInputs program = CurrentProgramInputs();
    auto* preview = new SheetPreview(new MyPrintout(fileName, program), new MyPrintout(fileName, program),
                                     data, pagesPerSheet, print);
    if (!preview->IsOk()) {
        delete preview;
        wxMessageBox("There was a problem previewing.\nPerhaps your current printer is not set correctly/",
                     "Previewing", wxOK);
        return;
    }
    auto* previewFrame = new wxPreviewFrame(preview, this, "Vellor Print Preview",
                                            wxPoint(100, 100), wxSize(600, 650),
                                            wxDEFAULT_FRAME_STYLE, "frame");
    previewFrame->Initialize();
    // As large as the screen allows, and the first zoom shows the whole
    // sheet.
    OpenFillingWorkArea(*previewFrame);
    previewFrame->Layout();
    preview->KeepSheetFitted();
    previewFrame->Show();
}
