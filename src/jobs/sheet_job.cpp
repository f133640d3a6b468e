#include "jobs/sheet_job.h"

#include <algorithm>

#include "platform/pdf_printer_dc.h"

namespace {

SheetJobEnd EndFor(SheetJobStop stop)
{
    return stop == SheetJobStop::TextCut ? SheetJobEnd::TextCut : SheetJobEnd::StoppedByUser;
}

class SheetWalk {
public:
    SheetWalk(wxPrintout& printout, wxDC& dc, const SheetJobRequest& request,
              const SheetJobHooks& hooks)
        : m_printout(printout), m_dc(dc), m_request(request), m_hooks(hooks),
          m_pagesInJob(PagesOf(request.sides) * request.copies)
    {
    }

    SheetJobResult Run()
    {
        for (int copy = 1; copy <= m_request.copies; ++copy) {
            if (!PrintDocument(copy))
                return m_result;
            ++m_result.copiesPrinted;
        }
        m_result.end = SheetJobEnd::Printed;
        return m_result;
    }

private:
    static int PagesOf(const SheetSides& sides)
    {
        int pages = 0;
        for (const SheetSide& side : sides)
            pages += int(std::count_if(side.cells.begin(), side.cells.end(),
                                       [](int page) { return page != 0; }));
        return pages;
    }

    // True, with the reason kept, when the hook says to stop.
    bool MustStop()
    {
        const SheetJobStop stop = m_hooks.shouldStop ? m_hooks.shouldStop() : SheetJobStop::None;
        if (stop == SheetJobStop::None)
            return false;
        m_result.end = EndFor(stop);
        return true;
    }

    bool PrintDocument(int copy)
    {
        if (!m_printout.OnBeginDocument(m_request.firstPage, m_request.lastPage)) {
            m_result.end = SheetJobEnd::NotBegun;
            return false;
        }
        if (MustStop())
            return false;
        const int sheets = int(m_request.sides.size());
        for (int sheet = 0; sheet < sheets; ++sheet) {
            if (m_hooks.beforeSheet)
                m_hooks.beforeSheet(sheet + 1, sheets, copy, m_request.copies);
            if (MustStop() || !PrintSide(m_request.sides[sheet]))
                return false;
        }
        m_printout.OnEndDocument();
        // A document that could not be written or spooled did not print.
        auto* printer = dynamic_cast<PdfPrinterDC*>(&m_dc);
        if (printer != nullptr && printer->HasFailed()) {
            m_result.end = SheetJobEnd::DeliveryFailed;
            return false;
        }
        return true;
    }

    bool DrawPage(int page, int cell, bool turned)
    {
        return m_hooks.drawPage ? m_hooks.drawPage(page, cell, turned)
                                : m_printout.OnPrintPage(page);
    }

    // The stop hook is asked after every page, so that a stop is heard at
    // once however long a sheet takes. A blank side is a page of its own
    // all the same: it keeps the sides of a manual duplex in step.
    bool PrintSide(const SheetSide& side)
    {
        m_dc.StartPage();
        for (std::size_t cell = 0; cell < side.cells.size(); ++cell) {
            const int page = side.cells[cell];
            if (page == 0)
                continue;
            if (m_hooks.beforePage)
                m_hooks.beforePage(m_pagesDone, m_pagesInJob);
            ++m_pagesDone;
            if (!DrawPage(page, int(cell), side.turned)) {
                m_result.end = SheetJobEnd::PageFailed;
                m_result.failedPage = page;
                return false;
            }
            if (MustStop())
                return false;
        }
        m_dc.EndPage();
        return true;
    }

    wxPrintout& m_printout;
    wxDC& m_dc;
    const SheetJobRequest& m_request;
    const SheetJobHooks& m_hooks;
    const int m_pagesInJob; // every page of every copy
    int m_pagesDone = 0;    // of them, begun
    SheetJobResult m_result;
};

} // namespace

SheetJobResult PrintSheetJob(wxPrintout& printout, wxDC& dc, const SheetJobRequest& request,
                             const SheetJobHooks& hooks)
{
    return SheetWalk(printout, dc, request, hooks).Run();
}
