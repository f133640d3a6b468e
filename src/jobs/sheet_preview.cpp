#include "jobs/sheet_preview.h"

#include <algorithm>
#include <utility>

#include <wx/choice.h>
#include <wx/msgdlg.h>

#include "jobs/pagination_progress.h"
#include "platform/page_metrics.h"
#include "platform/printable_area.h"
#include "print/my_printout.h"
#include "print/text_encoding.h"

namespace {

// The shadow the canvas draws right of and below the paper.
constexpr int kShadow = 4;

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
                           int pagesPerSheet, PrintCommand print, const SidesChoice& sides)
    : wxPrintPreviewBase(shown, forPrinting, const_cast<wxPrintData*>(&data)),
      m_shown(shown),
      m_pagesPerSheet(pagesPerSheet > 0 ? pagesPerSheet : 1),
      m_sidesChoice(sides),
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
    m_shown->SetPPIScreen(LAYOUT_PPI, LAYOUT_PPI);
    m_shown->SetPPIPrinter(PRINTER_PPI, PRINTER_PPI);
    m_shown->SetPageSizePixels(metrics.printable.width, metrics.printable.height);
    const wxSize mm = metrics.PrintableMillimetres();
    m_shown->SetPageSizeMM(mm.x, mm.y);
    m_shown->SetPaperRectPixels(metrics.PaperRelativeToPrintable());
    m_pageWidth = metrics.printable.width;
    m_pageHeight = metrics.printable.height;
    // At 100 % an inch of paper takes as many of the screen's units as the
    // layout has in an inch, on every display.
    m_previewScaleX = float(LAYOUT_PPI) / PRINTER_PPI;
    m_previewScaleY = float(LAYOUT_PPI) / PRINTER_PPI;
}

int SheetPreview::ZoomToFit(const wxSize& room)
{
    // The paper at 100 %, with the margins the canvas keeps around it and
    // the page's shadow.
    const wxRect paper = m_shown->GetPaperRectPixels();
    const double paperW = double(paper.width) * m_previewScaleX;
    const double paperH = double(paper.height) * m_previewScaleY;
    const int spareW = room.x - 2 * m_leftMargin - kShadow;
    const int spareH = room.y - 2 * m_topMargin - kShadow;
    if (paperW <= 0 || paperH <= 0 || spareW <= 0 || spareH <= 0)
        return 0;
    return int(std::min(100.0 * spareW / paperW, 100.0 * spareH / paperH));
}

void SheetPreview::FitSheet()
{
    if (m_previewCanvas == nullptr)
        return;
    const int fitting = ZoomToFit(m_previewCanvas->GetClientSize());
    if (fitting <= 0)
        return;
    // The largest zoom the frame's zoom list offers that fits, so that the
    // list shows the zoom in use; in a frame too small for any, the exact
    // zoom that fits.
    int zoom = fitting;
    if (auto* frame = dynamic_cast<wxPreviewFrame*>(m_previewFrame)) {
        if (wxPreviewControlBar* bar = frame->GetControlBar()) {
            if (auto* list = dynamic_cast<wxChoice*>(bar->FindWindow(wxID_PREVIEW_ZOOM))) {
                int offered = 0;
                for (unsigned i = 0; i < list->GetCount(); ++i) {
                    long percent = 0;
                    if (list->GetString(i).BeforeFirst('%').ToLong(&percent) && percent <= fitting)
                        offered = std::max(offered, int(percent));
                }
                if (offered > 0)
                    zoom = offered;
            }
            bar->SetZoomControl(zoom);
        }
    }
    m_fittedZoom = zoom;
    SetZoom(zoom);
}

void SheetPreview::KeepSheetFitted()
{
    if (m_previewCanvas == nullptr)
        return;
    FitSheet();
    // Until the user picks a zoom, the sheet stays whole in the frame as the
    // window manager or the user sizes it.
    m_previewCanvas->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        if (GetZoom() == m_fittedZoom)
            FitSheet();
    });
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
    // The frame's title goes on to say how the file's bytes were read; a
    // file that gave no page was not read at all.
    if (m_previewFrame != nullptr && pages > 0)
        m_previewFrame->SetTitle(m_previewFrame->GetTitle() + " - " +
                                 EncodingName(m_shown->Decoding()));
    PlanSides(pages);
    m_minPage = 1;
    // A file that could not be read (its notice has told why) shows one
    // blank sheet: the page counter has no range without a page.
    m_maxPage = std::max(1, int(m_sides.size()));
    if (auto* frame = dynamic_cast<wxPreviewFrame*>(m_previewFrame)) {
        if (wxPreviewControlBar* bar = frame->GetControlBar())
            bar->SetPageInfo(m_minPage, m_maxPage);
    }
}

void SheetPreview::PlanSides(int pages)
{
    std::vector<int> all;
    for (int page = 1; page <= pages; ++page)
        all.push_back(page);
    // The preview shows one copy, as the queue of the print data prints it.
    const wxPrintData& data = m_printDialogData.GetPrintData();
    const bool duplexer =
        PrintsBothSides(data.GetPrinterName(), data.GetPrintMode() == wxPRINT_MODE_FILE);
    const PassPlan plan =
        PlanPasses(all, SheetChoices{m_pagesPerSheet, SheetSet::All, false, 1}, m_sidesChoice,
                   duplexer);
    m_sides.clear();
    m_passOfSide.clear();
    for (const PrintPass& pass : plan.passes) {
        m_sides.insert(m_sides.end(), pass.sides.begin(), pass.sides.end());
        m_passOfSide.insert(m_passOfSide.end(), pass.sides.size(), pass.kind);
    }
}

wxString SheetPreview::SideCaption(int side) const
{
    const wxString counter = wxString::Format(_("Page %d of %d"), side, m_maxPage);
    if (side < 1 || side > int(m_sides.size()))
        return counter;
    const std::size_t index = std::size_t(side - 1);
    const bool turned = m_sides[index].turned;
    const wxString turn = turned ? ", turned" : "";
    switch (m_passOfSide[index]) {
    case PassKind::Fronts:
        return counter + wxString::Format(" - first pass: front %d%s", side, turn);
    case PassKind::Backs: {
        const int fronts = int(std::count(m_passOfSide.begin(), m_passOfSide.end(),
                                          PassKind::Fronts));
        return counter + wxString::Format(" - second pass: back %d%s", side - fronts, turn);
    }
    default:
        if (!m_sidesChoice.booklet)
            return counter;
        return counter + wxString::Format(" - sheet %d, %s%s", int(index / 2) + 1,
                                          index % 2 == 0 ? "front" : "back", turn);
    }
}

bool SheetPreview::RenderPageIntoDC(wxDC& dc, int sheet)
{
    m_shown->SetDC(&dc);
    m_shown->SetPageSizePixels(m_pageWidth, m_pageHeight);
    PrepareOnce();
    const std::size_t index = std::size_t(std::max(1, sheet) - 1);
    const SheetSide side = index < m_sides.size() ? m_sides[index] : SheetSide();
    int first = 0, last = 0;
    for (int page : side.cells) {
        if (page == 0)
            continue;
        first = first == 0 ? page : std::min(first, page);
        last = std::max(last, page);
    }
    if (first == 0)
        first = last = 1; // a blank side
    m_shown->OnBeginPrinting();
    if (!m_shown->OnBeginDocument(first, last)) {
        m_shown->SetDC(nullptr);
        wxMessageBox(_("Could not start document preview."), _("Print Preview Failure"), wxOK);
        return false;
    }
    for (std::size_t cell = 0; cell < side.cells.size(); ++cell)
        if (side.cells[cell] != 0)
            m_shown->PrintPageAt(side.cells[cell], int(cell), side.turned);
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

bool SheetPreview::RenderPage(int sheet)
{
    if (m_previewCanvas == nullptr)
        return false;
    wxBusyCursor busy;
    wxRect pageRect, paperRect;
    CalcRects(m_previewCanvas, pageRect, paperRect);
    if (m_previewBitmap == nullptr) {
        // As many pixels as the screen shows in the page's room: on a
        // scaled desktop the sheet is drawn at the screen's own pixels, not
        // enlarged from a smaller picture.
        m_previewBitmap = new wxBitmap;
        if (!m_previewBitmap->CreateWithDIPSize(pageRect.GetSize(),
                                                m_previewCanvas->GetContentScaleFactor())) {
            InvalidatePreviewBitmap();
            wxMessageBox(_("Sorry, not enough memory to create a preview."),
                         _("Print Preview Failure"), wxOK);
            return false;
        }
    }
    if (!RenderPageIntoBitmap(*m_previewBitmap, sheet)) {
        InvalidatePreviewBitmap();
        wxMessageBox(_("Sorry, not enough memory to create a preview."),
                     _("Print Preview Failure"), wxOK);
        return false;
    }
    if (m_previewFrame != nullptr)
        m_previewFrame->SetStatusText(SideCaption(sheet));
    return true;
}

bool SheetPreview::PaintPage(wxPreviewCanvas* canvas, wxDC& dc)
{
    DrawBlankPage(canvas, dc);
    if (m_rendering || m_previewBitmap == nullptr || canvas == nullptr)
        return false;
    wxRect pageRect, paperRect;
    CalcRects(canvas, pageRect, paperRect);
    // Drawn at its size in the screen's units, with all its pixels.
    dc.DrawBitmap(*m_previewBitmap, pageRect.GetPosition());
    return true;
}
