// Pagination: one pass over the file that lays every line out as drawing
// will, with the same metric, and records where each page starts.
#include <wx/dc.h>

#include "print/engine_hooks.h"
#include "print/line_cursor.h"
#include "print/line_layout.h"
#include "print/my_printout.h"
#include "print/page_list.h"

void MyPrintout::Paginate()
{
    if (m_textSize <= 0 || GetDC() == nullptr)
        return;
    m_numPages = 0;
    m_stopped = false;
    EngineProgress(wxString::Format("Preparing Page: %d", 0));

    const PageArea area = LayoutPage(0, 0);
    const int rowsMax = area.rows;
    AllowNextYield();
    LineLayout layout(Metric(), m_settings, nullptr, RowPlace{area.textWidth, 0, area.rowHeight});
    const bool numbered = m_settings.numbered;
    const long digits = m_settings.digits;
    const wxString continuation = ContinuationPrefix(numbered, digits);

    long lineNo = 1;          // the next source line
    long firstLine = 1;       // the page's first line
    int rowsUsed = 0;
    // A byte-order mark is not text: the first page starts behind it.
    wxInt64 position = m_decoding.textStart;
    wxInt64 pageStart = position;
    bool midLine = false;
    int y = 0;
    const LineSource source = Source();
    LineCursor line;
    while (position < m_textSize) {
        line.Start(source, position, LineStartPrefix(numbered, digits, lineNo));
        for (;;) {
            if (line.Lost())
                break;  // the file now ends before this line: it takes no row
            bool cut = false;
            size_t rest = 0;
            rowsUsed += layout.OutputLine(line, y, rowsUsed, rowsMax, cut, rest);
            if (!cut)
                ++lineNo;
            if (rowsUsed < rowsMax)
                break;
            ++m_numPages;
            EngineProgress(wxString::Format("Preparing Page: %d", m_numPages));
            pageList.Append(new MyPage(m_numPages, firstLine, rowsMax, pageStart, midLine));
            if (EngineStopRequested()) {
                AbandonPagination();
                return;
            }
            midLine = cut;
            firstLine = lineNo;
            rowsUsed = 0;
            if (!cut) {
                pageStart = line.NextLinePosition();
                break;
            }
            // The next page draws the rest from its own record: continue
            // from exactly the row string that drawing will build there.
            pageStart = line.RestartOffset(rest);
            line.Start(source, pageStart, continuation);
        }
        position = line.Lost() ? m_textSize : line.NextLinePosition();
        CheckTextLoss();
    }
    if (rowsUsed != 0) {
        ++m_numPages;
        pageList.Append(new MyPage(m_numPages, firstLine, rowsMax, pageStart, midLine));
    }
    EngineProgress(wxString());
}

void MyPrintout::AbandonPagination()
{
    // Half a pagination is worth nothing: no page may be printed from it.
    DeleteAllPages();
    m_numPages = 0;
    m_stopped = true;
    EngineProgress(wxString());
}
