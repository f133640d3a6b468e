// Page rendering: one logical page from its record, in its cell of the
// sheet, with outline, frame, header, footer and rows.
#include <wx/datetime.h>
#include <wx/dc.h>
#include <wx/filefn.h>

#include "app/app_globals.h"
#include "print/engine_hooks.h"
#include "print/line_cursor.h"
#include "print/line_layout.h"
#include "print/my_printout.h"
#include "print/page_list.h"
#include "settings/pref_table.h"

namespace {

void ClearFill(wxDC* dc)
{
    dc->SetBackgroundMode(wxTRANSPARENT);
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
}

// The file's modification time in the print line's form, or the fixed text
// when the file's status cannot be read.
wxString FileDateText(const wxString& fileName)
{
    wxStructStat status;
    if (wxStat(fileName, &status) != 0)
        return "Unknow file date";
    return wxDateTime(status.st_mtime).Format("%c");
}

} // namespace

bool IsFirstOfSheet(int page)
{
    switch (PrefInt(PREF_N_UP_PAGES)) {
    case LAYOUT_ONE_UP: return true;
    case LAYOUT_TWO_UP: return page % 2 == 1;
    case LAYOUT_FOUR_UP: return page % 4 == 1;
    default: return false;
    }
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
    int textWidth, textHeight, rowHeight, textX, textY, cellX, cellY = 0;
    LayoutPage(dc, page, firstPage, textWidth, textHeight, rowHeight, textX, textY, cellX,
               cellY);
    DrawMarginFrame(dc);
    if (PrefBool(PREF_BORDER_WANTED))
        DrawFrame(dc, cellX, cellY, textWidth, textHeight, textY);
    const bool firstOfSheet = IsFirstOfSheet(page);
    if (PrefBool(PREF_HEADER_WANTED) && firstOfSheet)
        DrawHeader(dc, textX, textY, rowHeight);
    if (PrefBool(PREF_FOOTER_WANTED))
        DrawFooter(dc, page, firstOfSheet, cellX, cellY, textWidth, textHeight);
    return DrawRows(dc, *record, textWidth, textHeight, rowHeight, textX, textY, cellY);
}

void MyPrintout::DrawMarginFrame(wxDC* dc)
{
    const int w = m_marginRect.width;
    const int h = m_marginRect.height;
    dc->SetPen(*wxRED_PEN);
    dc->DrawLine(0, 0, 0, h);
    dc->DrawLine(w, 0, w, h);
    dc->DrawLine(0, 0, w, 0);
    dc->DrawLine(0, h, w, h);
    ClearFill(dc);
}

void MyPrintout::DrawFrame(wxDC* dc, int cellX, int cellY, int textWidth, int textHeight,
                           int textY)
{
    const int g = m_frameInset;
    const int top = m_marginRect.y;
    dc->SetPen(*wxBLACK_PEN);
    dc->DrawLine(cellX + g, textY + g, cellX + textWidth - g, textY + g);
    dc->DrawLine(cellX + textWidth - g, textY + g, cellX + textWidth - g, cellY + textHeight - g);
    dc->DrawLine(cellX + g, cellY + top + textHeight - g, cellX + textWidth - g,
                 cellY + top + textHeight - g);
    dc->DrawLine(cellX + g, textY + g, cellX + g, cellY + textHeight - g);
    ClearFill(dc);
}

void MyPrintout::DrawHeader(wxDC* dc, int textX, int textY, int rowHeight)
{
    const wxString name = wxString::Format("File: %s", m_fileName);
    dc->DrawText(wxString::Format("%-s, %s", name, FileDateText(m_fileName)), textX + 2,
                 textY - rowHeight);
}

void MyPrintout::DrawFooter(wxDC* dc, int page, bool firstOfSheet, int cellX, int cellY,
                            int textWidth, int textHeight)
{
    const int top = m_marginRect.y;
    const wxString number = wxString::Format("Page: %d", page);
    const int numberWidth = dc->GetTextExtent(number).x;
    dc->DrawText(number, cellX + textWidth - numberWidth - 5, cellY + top + textHeight);
    if (!firstOfSheet)
        return;
    const wxFont font = dc->GetFont();
    const wxString line = wxString::Format(
        "Printed: %s %s, %d.%d, Build: %d - %s", wxDateTime::Now().Format("%c"),
        MainDialogAppName(), g_versionMajor, g_versionMinor, g_versionBuild, font.GetFaceName());
    dc->DrawText(line, cellX, top + textHeight);
}

int MyPrintout::DrawRows(wxDC* dc, const MyPage& record, int textWidth, int textHeight,
                         int rowHeight, int textX, int textY, int cellY)
{
    const bool numbered = PrefBool(PREF_LINE_NO_WANTED);
    const long digits = PrefInt(PREF_LINE_NO_DIGITS);
    long lineNo = record.firstLine;
    const int rowsMax = record.rows;
    bool midLine = record.midLine;
    wxInt64 position = record.startOffset;

    m_measure.Attach(dc);
    LineLayout layout(dc, m_measure, true, RowPlace{textWidth, textX, rowHeight});
    LineCursor line;
    int y = textY;
    int rowsDone = 0;
    for (;;) {
        const wxString prefix = midLine ? ContinuationPrefix(numbered, digits)
                                        : LineStartPrefix(numbered, digits, lineNo);
        line.Start(m_text, m_textSize, position, prefix, m_tabSpaces);
        midLine = false;
        bool cut = false;
        size_t rest = 0;
        rowsDone += layout.OutputLine(line, y, rowsDone, rowsMax, cut, rest);
        if (cut)
            break;  // the page is full; the rest belongs to the next one
        ++lineNo;
        y += rowHeight;
        position = line.NextLinePosition();
        CheckTextLoss();
        if (rowsDone >= rowsMax || y > cellY + textHeight - rowHeight || position >= m_textSize)
            break;
    }
    return rowsDone;
}
