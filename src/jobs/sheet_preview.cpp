#include "jobs/sheet_preview.h"

#include <algorithm>
#include <utility>

#include <wx/dcscreen.h>
#include <wx/msgdlg.h>

#include "jobs/pagination_progress.h"
#include "platform/page_metrics.h"
#include "platform/printable_area.h"
#include "print/my_printout.h"

namespace {

class Flag {
public:
    explicit Flag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~Flag() { m_flag = false; }
    Flag(const Flag&) = delete;
    Flag& operator=(const Flag&) = delete;

private:
    bool& m_flag;
};

} // namespace

SheetPreview::SheetPreview(MyPrintout* shown, MyPrintout* forPrinting, const wxPrintData& data,
                           int pagesPerSheet, PrintCommand print)
    : wxPrintPreviewBase(shown, forPrinting, const_cast<wxPrintData*>(&data)),
      m_shown(shown),
      m_pagesPerSheet(pagesPerSheet > 0 ? pagesPerSheet : 1),
      m_print(std::move(print))
{
    DetermineScaling();
}

bool SheetPreview::Print(bool)
{
    return m_print ? m_print(GetFrame()) : false;
}

void SheetPreview::DetermineScaling()
{
    // The printable area of the printer's paper, as the printer context
    // will report it, at the printer context's resolution.
    const PageMetrics metrics = PrintableMetricsFor(m_printDialogData.GetPrintData());
    const wxSize screen = wxScreenDC().GetPPI();
    m_shown->SetPPIScreen(screen);
    m_shown->SetPPIPrinter(PRINTER_PPI, PRINTER_PPI);
    m_shown->SetPageSizePixels(metrics.printable.width, metrics.printable.height);
    const wxSize mm = metrics.PrintableMillimetres();
    m_shown->SetPageSizeMM(mm.x, mm.y);
    m_shown->SetPaperRectPixels(metrics.PaperRelativeToPrintable());
    m_pageWidth = metrics.printable.width;
    m_pageHeight = metrics.printable.height;
    m_previewScaleX = float(screen.x) / PRINTER_PPI;
    m_previewScaleY = float(screen.y) / PRINTER_PPI;
}

void SheetPreview::PrepareOnce()
{
    if (m_printingPrepared)
        return;
    m_printingPrepared = true;
    {
        // A long pagination shows its progress over the frame; stopping it
        // ends the preview, which has nothing to show.
        const PaginationProgress progress(m_previewFrame, m_shown->GetTitle());
        m_shown->OnPreparePrinting();
    }
    if (m_shown->WasStopped()) {
        if (m_previewFrame != nullptr)
            m_previewFrame->Close();
        return;
    }
    const int pages = m_shown->m_numPages;
    m_minPage = 1;
    // A file that could not be read (its notice has told why) shows one
    // blank sheet: the page counter has no range without a page.
    m_maxPage = std::max(1, (pages + m_pagesPerSheet - 1) / m_pagesPerSheet);
    if (auto* frame = dynamic_cast<wxPreviewFrame*>(m_previewFrame)) {
        if (wxPreviewControlBar* bar = frame->GetControlBar())
            bar->SetPageInfo(m_minPage, m_maxPage);
    }
}

bool SheetPreview::RenderPageIntoDC(wxDC& dc, int sheet)
{
    m_shown->SetDC(&dc);
    m_shown->SetPageSizePixels(m_pageWidth, m_pageHeight);
    PrepareOnce();
    const int first = (sheet - 1) * m_pagesPerSheet + 1;
    const int last = first + m_pagesPerSheet - 1;
    m_shown->OnBeginPrinting();
    if (!m_shown->OnBeginDocument(first, last)) {
        m_shown->SetDC(nullptr);
        wxMessageBox(_("Could not start document preview."), _("Print Preview Failure"), wxOK);
        return false;
    }
    for (int page = first; page <= last && page <= m_shown->m_numPages; ++page)
        m_shown->OnPrintPage(page);
    m_shown->OnEndDocument();
    m_shown->OnEndPrinting();
    m_shown->SetDC(nullptr);
    return true;
}

bool SheetPreview::UpdatePageRendering()
{
    const Flag rendering(m_rendering);
    return wxPrintPreviewBase::UpdatePageRendering();
}

bool SheetPreview::PaintPage(wxPreviewCanvas* canvas, wxDC& dc)
{
    if (m_rendering)
        return DrawBlankPage(canvas, dc);
    return wxPrintPreviewBase::PaintPage(canvas, dc);
}
