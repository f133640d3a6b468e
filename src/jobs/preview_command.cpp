// The preview command: a preview frame of whole sheets of the chosen file.
// Its print button prints through the program's own print command, which
// paginates for the printer (the toolkit's own print routine would find no
// pages to print).
#include "jobs/preview_command.h"

#include <wx/cmndata.h>
#include <wx/msgdlg.h>
#include <wx/print.h>

#include "platform/window_placement.h"
#include "print/my_printout.h"

void PreviewTextFile(const PrintRequest& request, SheetPreview::PrintCommand print)
{
    const wxPrintData data(request.printData != nullptr ? *request.printData : wxPrintData());
    auto* preview = new SheetPreview(new MyPrintout(request.fileName, request.program),
                                     new MyPrintout(request.fileName, request.program), data,
                                     request.pagesPerSheet, std::move(print), request.sides);
    if (!preview->IsOk()) {
        delete preview;
        wxMessageBox("There was a problem previewing.\nPerhaps your current printer is not set correctly/",
                     "Previewing", wxOK);
        return;
    }
    auto* previewFrame = new wxPreviewFrame(preview, request.parent, "Vellor Print Preview",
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
