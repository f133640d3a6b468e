// Page geometry: the user scale that maps a page laid out in screen pixels
// onto the context, the margin rectangle, the page font and the text area
// of one logical page in its cell of the sheet.
#include <algorithm>

#include <wx/cmndata.h>
#include <wx/dc.h>
#include <wx/font.h>

#include "app/app_globals.h"
#include "print/my_printout.h"
#include "settings/pref_table.h"

namespace {

// A ratio whose divisor is missing (a framework that gave no resolution or
// size) leaves the scale alone instead of making it infinite.
float Ratio(float numerator, float divisor)
{
    return divisor != 0.0f ? numerator / divisor : 1.0f;
}

} // namespace

wxFont MakePageFont(int pointSize)
{
    // Built in one go: setting the face on an existing font loses a face
    // that is not a family of its own (such as Courier), which then falls
    // back to a font with other metrics.
    return wxFont(wxFontInfo(std::max(pointSize, 1))
                      .Family(wxFONTFAMILY_TELETYPE)
                      .FaceName(PrefString(PREF_FONT_NAME)));
}

int MyPrintout::FontSizeForLayout(long layout)
{
    if (layout == LAYOUT_TWO_UP)
        return static_cast<int>(PrefInt(PREF_2UP_FONTSIZE));
    if (layout == LAYOUT_FOUR_UP)
        return 10;
    return static_cast<int>(PrefInt(PREF_1UP_FONTSIZE));
}

bool MyPrintout::SetupGeometry(wxDC* dc)
{
    if (dc == nullptr)
        return false;
    const long layout = PrefInt(PREF_N_UP_PAGES);
    const int perSheet = layout == LAYOUT_TWO_UP ? 2 : layout == LAYOUT_FOUR_UP ? 4 : 1;
    int screenX = 0, screenY = 0, printerX = 0, printerY = 0;
    int pageW = 0, pageH = 0, pageMmW = 0, pageMmH = 0, dcW = 0, dcH = 0;
    GetPPIScreen(&screenX, &screenY);
    GetPPIPrinter(&printerX, &printerY);
    GetPageSizePixels(&pageW, &pageH);
    GetPageSizeMM(&pageMmW, &pageMmH);
    dc->GetSize(&dcW, &dcH);

    const float rx = Ratio(float(printerX), float(screenX));
    const float ry = Ratio(float(printerY), float(screenY));
    float sx, sy;
    if (layout == LAYOUT_FOUR_UP) {
        sx = Ratio(float(dcW), float(pageW) * 2.0f);
        sy = Ratio(float(dcH), float(pageH) * 2.0f);
    } else {
        sx = Ratio(float(dcW), float(pageW) * float(perSheet));
        sy = Ratio(float(dcH), float(pageH));
    }
    dc->SetUserScale(double(rx * sx), double(ry * sy));

    const float ux = float(screenX) / 25.4f;
    const float uy = float(screenY) / 25.4f;
    const int paperW = int(float(pageMmW) * ux);
    const int paperH = int(float(pageMmH) * uy);
    wxPoint topLeft(0, 0), bottomRight(0, 0);
    if (g_pageSetupData != nullptr) {
        topLeft = g_pageSetupData->GetMarginTopLeft();
        bottomRight = g_pageSetupData->GetMarginBottomRight();
    }
    const int left = int(float(topLeft.x) * ux);
    const int top = int(float(topLeft.y) * uy);
    const int right = int(float(bottomRight.x) * ux);
    const int bottom = int(float(bottomRight.y) * uy);
    m_marginRect = wxRect(left, top, paperW - (left + right), paperH - (top + bottom));
    return true;
}

void MyPrintout::LayoutPage(wxDC* dc, int page, int firstPage, int& textWidth, int& textHeight,
                            int& rowHeight, int& textX, int& textY, int& cellX, int& cellY)
{
    const long layout = PrefInt(PREF_N_UP_PAGES);
    dc->SetFont(MakePageFont(FontSizeForLayout(layout)));
    rowHeight = dc->GetTextExtent("A").y;
    const int charWidth = dc->GetCharWidth();

    textWidth = m_marginRect.width - 3 * charWidth;
    textHeight = m_marginRect.height;
    cellX = charWidth;
    textX = m_marginRect.x;
    textY = m_marginRect.y;

    const int distance = page - firstPage;
    if (layout == LAYOUT_TWO_UP) {
        const long offset = distance % 2 == 0 ? PrefInt(PREF_2UP_LTR_1_X)
                                              : PrefInt(PREF_2UP_LET_2_X);
        cellX = charWidth + int(offset);
        textX = m_marginRect.x + cellX;
    } else if (layout == LAYOUT_FOUR_UP) {
        static const PrefIndex offsets[4][2] = {
            {PREF_4UP_LTR_1_X, PREF_4UP_LTR_1_Y}, {PREF_4UP_LTR_2_X, PREF_4UP_LTR_2_Y},
            {PREF_4UP_LTR_3_X, PREF_4UP_LTR_3_Y}, {PREF_4UP_LTR_4_X, PREF_4UP_LTR_4_Y}};
        const int cell = (distance % 4 + 4) % 4;
        cellX = charWidth + int(PrefInt(offsets[cell][0]));
        textX = m_marginRect.x + cellX;
        cellY = int(PrefInt(offsets[cell][1]));
        textY = m_marginRect.y + cellY;
    }
    if (PrefBool(PREF_HEADER_WANTED)) {
        textY += rowHeight / 2;
        textHeight -= rowHeight;
        textY += 2 * rowHeight;
    }
    if (PrefBool(PREF_FOOTER_WANTED))
        textHeight -= rowHeight;
    if (PrefBool(PREF_BORDER_WANTED)) {
        textHeight -= 2 * m_frameInset;
        textWidth -= m_frameInset;
    }
}

int MyPrintout::RowsPerPage(wxDC* dc, int textHeight, int rowHeight, int textY, int cellY)
{
    const int charHeight = std::max(dc->GetCharHeight(), 1);
    const int rows = (textHeight - 4 * m_frameInset - 2) / charHeight - 2;
    // Drawing stops at the bottom limit (a row must start no lower than one
    // row height above cell y + text height); a page must never count rows
    // that drawing would not reach, or they would be lost between pages.
    const int step = std::max(rowHeight, 1);
    const int room = cellY + textHeight - step - textY;
    const int fit = room >= 0 ? room / step + 1 : 1;
    return std::min(rows, fit);
}
