// Page rendering: one logical page from its record, in its cell of the
// sheet, with outline, frame, header, footer and rows, every text placed by
// the layout metric through the context's row painter.
#include <algorithm>

#include <wx/datetime.h>
#include <wx/dc.h>
#include <wx/filefn.h>

#include "print/char_cells.h"
#include "print/engine_hooks.h"
#include "print/layout_metric.h"
#include "print/layout_mode.h"
#include "print/line_cursor.h"
#include "print/line_layout.h"
#include "print/my_printout.h"
#include "print/text_source.h"
#include "print/page_list.h"
#include "print/row_painter.h"

namespace {

void ClearFill(wxDC* dc)
{
    dc->SetBackgroundMode(wxTRANSPARENT);
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
}

// The text for a file date that cannot be read.
const char kUnknownDate[] = "Unknow file date";

// Seconds from 1970 to the start of year 1 and to the end of year 9999 (in
// universal time): a date beyond them would overflow the toolkit's dates.
constexpr wxLongLong_t kFirstDateSeconds = -62135596800LL;
constexpr wxLongLong_t kLastDateSeconds = 253402300799LL;
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

// The file's modification time in the print line's form, or the fixed text
// when the file's status cannot be read or its date lies outside the years
// 1 to 9999 (a file system takes any time a program sets).
wxString FileDateText(const wxString& fileName)
{
    wxStructStat status;
    if (wxStat(fileName, &status) != 0)
        return kUnknownDate;
    const wxLongLong_t seconds = status.st_mtime;
    if (seconds < kFirstDateSeconds || seconds > kLastDateSeconds)
        return kUnknownDate;
    const wxDateTime date(wxLongLong(seconds) * 1000);
    // The local year may lie across a bound that universal time is within.
    if (date.GetYear() < kFirstYear || date.GetYear() > kLastYear)
        return kUnknownDate;
    return date.Format("%c");
}

// The longest start of `text` (in the form painters take) no wider than
// `width` logical units, ending with a whole cluster: texts that are not
// rows (header, print line) are cut where their room ends.
wxString Fitting(const wxString& text, int width, const LayoutMetric& metric)
{
    const int64_t room = LayoutMetric::ToSubunits(width);
    int64_t used = 0;
    size_t fits = 0;  // the end of the last whole cluster that fits
    for (size_t n = 0; n < text.length(); ++n) {
        const wchar_t c = static_cast<wchar_t>(text[n].GetValue());
        used += metric.ShownAdvance(c);
        if (used > room)
            break;
        const bool clusterEnds = n + 1 == text.length()
            || !IsClusterContinuation(static_cast<wchar_t>(text[n + 1].GetValue()));
        if (clusterEnds)
            fits = n + 1;
    }
    return text.Left(fits);
}

// Draws as much of `text` as fits in `width` from `x`, if anything does.
void DrawFitting(RowPainter& painter, const wxString& text, int width, int x, int y,
                 const LayoutMetric& metric)
{
    const wxString shown = Fitting(text, width, metric);
    if (!shown.empty())
        painter.DrawRow(shown, x, y);
}

} // namespace

bool IsFirstOfSheet(int page, long layout)
{
    return LayoutModeOf(layout).OpensSheet(page);
}

int MyPrintout::DrawPage(int page, int firstPage)
{
    CheckTextLoss();
    wxDC* dc = GetDC();
    if (m_textSize <= 0 || dc == nullptr)
        return -1;
    const MyPage* record = FindPage(page);
    if (record == nullptr) {
        EngineNotice(wxString::Format("Can't find page: %d", page), "Notice");
        return -1;
    }
    const PageArea area = LayoutPage(page, firstPage);
    const LayoutMetric& metric = Metric();
    // Setting a font makes some contexts build it anew: only when it changes.
    if (!(dc->GetFont() == metric.Font()))
        dc->SetFont(metric.Font());
    std::unique_ptr<RowPainter> painter = MakeRowPainter(*dc, metric);
    DrawMarginFrame(dc);
    if (m_settings.border)
        DrawFrame(dc, area);
    // Layout values other than the three known ones have no first page.
    const bool firstOfSheet = IsFirstOfSheet(page, m_settings.layout);
    if (m_settings.header && firstOfSheet)
        DrawHeader(*painter, area);
    if (m_settings.footer)
        DrawFooter(*painter, page, firstOfSheet, area);
    const int rows = DrawRows(*painter, *record, area);
    painter->Flush();
    return rows;
}

void MyPrintout::DrawMarginFrame(wxDC* dc)
{
    // Around the whole sheet's share of the margin rectangle, just inside
    // it, so that it stays on the printable area and clear of every cell.
    const wxSize grid = CellGridFor(m_settings.pagesPerSheet);
    const int across = grid.x;
    const int down = grid.y;
    const int x0 = m_marginRect.x;
    const int y0 = m_marginRect.y;
    const int x1 = x0 + std::max(0, m_marginRect.width * across - 1);
    const int y1 = y0 + std::max(0, m_marginRect.height * down - 1);
    dc->SetPen(*wxRED_PEN);
    dc->DrawLine(x0, y0, x0, y1);
    dc->DrawLine(x1, y0, x1, y1);
    dc->DrawLine(x0, y0, x1, y0);
    dc->DrawLine(x0, y1, x1, y1);
    ClearFill(dc);
}

void MyPrintout::DrawFrame(wxDC* dc, const PageArea& area)
{
    const wxRect& f = area.frame;
    const int right = f.x + f.width - 1;
    const int bottom = f.y + f.height - 1;
    dc->SetPen(*wxBLACK_PEN);
    dc->DrawLine(f.x, f.y, right, f.y);
    dc->DrawLine(right, f.y, right, bottom);
    dc->DrawLine(f.x, bottom, right, bottom);
    dc->DrawLine(f.x, f.y, f.x, bottom);
    ClearFill(dc);
}

void MyPrintout::DrawHeader(RowPainter& painter, const PageArea& area)
{
    const wxString name = wxString::Format("File: %s", NameAsText(m_fileName));
    const wxString header = wxString::Format("%-s, %s", name, FileDateText(m_fileName));
    DrawFitting(painter, DisplayText(ShownText(header)), area.textWidth, area.textX, area.headerY,
                Metric());
}

void MyPrintout::DrawFooter(RowPainter& painter, int page, bool firstOfSheet,
                            const PageArea& area)
{
    const LayoutMetric& metric = Metric();
    const wxString number = wxString::Format("Page: %d", page);
    const int numberWidth = LayoutMetric::CeilLogical(metric.Width(number));
    const int numberX = std::max(area.textX, area.TextRight() - numberWidth);
    DrawFitting(painter, number, area.TextRight() - numberX, numberX, area.footerY, metric);
    if (!firstOfSheet)
        return;
    const wxString line = wxString::Format(
        "Printed: %s %s, %d.%d, Build: %d - %s", wxDateTime::Now().Format("%c"),
        m_settings.program.appName, m_settings.program.versionMajor,
        m_settings.program.versionMinor, m_settings.program.versionBuild,
        metric.Font().GetFaceName());
    // The print line gives way to the page number, with a character between.
    const int room = numberX - metric.CharWidth() - area.textX;
    DrawFitting(painter, DisplayText(ShownText(line)), room, area.textX, area.footerY, metric);
}

int MyPrintout::DrawRows(RowPainter& painter, const MyPage& record, const PageArea& area)
{
    const bool numbered = m_settings.numbered;
    const long digits = m_settings.digits;
    long lineNo = record.firstLine;
    const int rowsMax = record.rows;
    bool midLine = record.midLine;
    wxInt64 position = record.startOffset;

    LineLayout layout(Metric(), m_settings, &painter,
                      RowPlace{area.textWidth, area.textX, area.rowHeight});
    const LineSource source = Source();
    LineCursor line;
    int y = area.textY;
    int rowsDone = 0;
    for (;;) {
        const wxString prefix = midLine ? ContinuationPrefix(numbered, digits)
                                        : LineStartPrefix(numbered, digits, lineNo);
        line.Start(source, position, prefix);
        midLine = false;
        bool cut = false;
        size_t rest = 0;
        rowsDone += layout.OutputLine(line, y, rowsDone, rowsMax, cut, rest);
        if (cut)
            break;  // the page is full; the rest belongs to the next one
        ++lineNo;
        y += area.rowHeight;
        position = line.NextLinePosition();
        CheckTextLoss();
        if (rowsDone >= rowsMax || y + area.rowHeight > area.rowsBottom
            || position >= m_textSize)
            break;
    }
    return rowsDone;
}
