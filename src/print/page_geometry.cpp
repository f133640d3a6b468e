// Page geometry: the user scale that maps a page laid out in 1/96 inch
// units onto the context, the margin rectangle, the page font, the cells of a
// sheet and the areas of one logical page inside its cell: frame, header,
// rows and footer, none of which crosses another.
#include <algorithm>
#include <cstdlib>

#include <wx/dc.h>
#include <wx/font.h>

#include "print/layout_metric.h"
#include "print/layout_mode.h"
#include "print/page_settings.h"
#include "print/my_printout.h"

namespace {

// A ratio whose divisor is missing (a framework that gave no resolution or
// size) leaves the scale alone instead of making it infinite.
double Ratio(double numerator, double divisor)
{
    return divisor != 0.0 ? numerator / divisor : 1.0;
}

} // namespace

wxFont MakePageFont(const PageSettings& settings)
{
    // Built in one go: setting the face on an existing font loses a face
    // that is not a family of its own (such as Courier), which then falls
    // back to a font with other metrics.
    return wxFont(wxFontInfo(settings.fontPoints)
                      .Family(wxFONTFAMILY_TELETYPE)
                      .FaceName(settings.fontName));
}

int MyPrintout::FontSizeForLayout(long layout)
{
    return LayoutModeOf(layout).PrintPoints(StoredFontSize(layout));
}

bool MyPrintout::SetupGeometry(wxDC* dc)
{
    if (dc == nullptr)
        return false;
    const wxSize cells = CellGridFor(m_settings.pagesPerSheet);
    int printerX = 0, printerY = 0;
    int pageW = 0, pageH = 0, pageMmW = 0, pageMmH = 0, dcW = 0, dcH = 0;
    GetPPIPrinter(&printerX, &printerY);
    GetPageSizePixels(&pageW, &pageH);
    GetPageSizeMM(&pageMmW, &pageMmH);
    dc->GetSize(&dcW, &dcH);

    const double rx = Ratio(printerX, LAYOUT_PPI);
    const double ry = Ratio(printerY, LAYOUT_PPI);
    const double sx = Ratio(dcW, double(pageW) * cells.x);
    const double sy = Ratio(dcH, double(pageH) * cells.y);
    dc->SetUserScale(rx * sx, ry * sy);
    dc->SetAxisOrientation(true, false);
    dc->SetDeviceOrigin(0, 0);

    // The page in logical units: from its device pixels where the printer's
    // resolution is known (exact), else from its size in millimetres.
    int paperW = int(pageMmW * LAYOUT_PPI / 25.4);
    int paperH = int(pageMmH * LAYOUT_PPI / 25.4);
    if (printerX > 0 && printerY > 0 && pageW > 0 && pageH > 0) {
        paperW = int(double(pageW) * LAYOUT_PPI / printerX);
        paperH = int(double(pageH) * LAYOUT_PPI / printerY);
    }
    const wxPoint topLeft = m_settings.program.marginTopLeft;
    const wxPoint bottomRight = m_settings.program.marginBottomRight;
    const int left = int(topLeft.x * LAYOUT_PPI / 25.4);
    const int top = int(topLeft.y * LAYOUT_PPI / 25.4);
    const int right = int(bottomRight.x * LAYOUT_PPI / 25.4);
    const int bottom = int(bottomRight.y * LAYOUT_PPI / 25.4);
    m_marginRect = wxRect(left, top, std::max(0, paperW - (left + right)),
                          std::max(0, paperH - (top + bottom)));
    return true;
}

wxRect MyPrintout::CellOf(int index) const
{
    const int n = m_settings.pagesPerSheet;
    const int w = m_marginRect.width;
    const int h = m_marginRect.height;
    if (n == 1)
        return m_marginRect;
    wxPoint offsets[4];
    for (int i = 0; i < n; ++i)
        offsets[i] = m_settings.cellOffsets[i];
    if (m_settings.quarters) {
        offsets[1] = wxPoint(w, 0);
        offsets[2] = wxPoint(0, h);
        offsets[3] = wxPoint(w, h);
    }
    // Cells share the sheet: where two of them would overlap, both give up
    // the overlap along the direction in which they lie further apart.
    int cellW = w, cellH = h;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            const int dx = std::abs(offsets[i].x - offsets[j].x);
            const int dy = std::abs(offsets[i].y - offsets[j].y);
            if ((dx == 0 && dy == 0) || dx >= cellW || dy >= cellH)
                continue;
            if (dx >= dy)
                cellW = dx;
            else
                cellH = dy;
        }
    }
    // And no cell runs off the sheet, unless the user placed it mostly off.
    const wxSize cells = CellGridFor(n);
    for (int i = 0; i < n; ++i) {
        const int roomW = w * cells.x - offsets[i].x;
        const int roomH = h * cells.y - offsets[i].y;
        if (roomW >= w / 2)
            cellW = std::min(cellW, roomW);
        if (roomH >= h / 2)
            cellH = std::min(cellH, roomH);
    }
    const wxPoint at = offsets[((index % n) + n) % n];
    return wxRect(m_marginRect.x + at.x, m_marginRect.y + at.y, cellW, cellH);
}

PageArea MyPrintout::LayoutPage(int page, int firstPage)
{
    const LayoutMetric& metric = Metric();
    const int c = metric.CharWidth();
    const int r = metric.RowHeight();
    const int g = m_frameInset;
    // Rows keep clear of the frame's lines by the inset and the line itself.
    const int inset = m_settings.border ? g + 1 : 0;

    PageArea area;
    area.cell = CellOf(page - firstPage);
    area.rowHeight = r;
    const wxRect& cell = area.cell;
    const int left = cell.x + c;
    const int right = cell.x + cell.width - c;

    area.headerY = cell.y + r / 2 + r;
    area.footerY = cell.y + cell.height - r - r / 2;
    const int frameTop = m_settings.header ? area.headerY + r + g : cell.y + g;
    const int frameBottom = m_settings.footer ? area.footerY - g : cell.y + cell.height - g;
    area.frame = wxRect(wxPoint(left, frameTop), wxPoint(right, frameBottom));

    area.textX = left + inset;
    // Rows are three characters narrower than the cell (and the inset less
    // inside a frame), unless the frame leaves less room than that.
    const int room = right - inset - area.textX;
    const int figured = cell.width - 3 * c - (m_settings.border ? g : 0);
    area.textWidth = std::max(0, std::min(room, figured));
    if (m_settings.border) {
        area.textY = frameTop + inset;
        area.rowsBottom = frameBottom - inset;
    } else {
        area.textY = m_settings.header ? area.headerY + r : cell.y;
        area.rowsBottom = m_settings.footer ? area.footerY : cell.y + cell.height;
    }
    area.rows = std::max(1, std::min(FiguredRows(cell.height, r), (area.rowsBottom - area.textY) / r));
    return area;
}

int MyPrintout::FiguredRows(int cellHeight, int rowHeight) const
{
    // What header, footer and frame take from the cell's height, then room
    // for the inset four times over and two lines of the frame, and two rows
    // kept free.
    const int g = m_frameInset;
    int textHeight = cellHeight;
    if (m_settings.header)
        textHeight -= rowHeight;
    if (m_settings.footer)
        textHeight -= rowHeight;
    if (m_settings.border)
        textHeight -= 2 * g;
    return (textHeight - 4 * g - 2) / rowHeight - 2;
}
