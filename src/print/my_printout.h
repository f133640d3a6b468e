// The printout of one text file: maps it, paginates it once into the shared
// page list, reports the page count and draws any page on its own from its
// record. Works on whatever device context the printing framework or a
// print job gives it.
#pragma once

#include <cstddef>

#include <wx/defs.h>
#include <wx/gdicmn.h>
#include <wx/prntbase.h>
#include <wx/string.h>

#include "print/text_measure.h"

class LineCursor;
struct MyPage;
class wxDC;
class wxFont;

// The font every page is printed in: the face FONT/Name at `pointSize`
// points, in the fixed-pitch family, normal style and weight.
wxFont MakePageFont(int pointSize);

class MyPrintout : public wxPrintout {
public:
    explicit MyPrintout(const wxString& fileName);
    ~MyPrintout() override;

    // Gives up the view of the file, if one is held.
    void ReleaseText();

    void OnPreparePrinting() override;
    void OnBeginPrinting() override;
    void OnEndPrinting() override;
    bool OnBeginDocument(int startPage, int endPage) override;
    void OnEndDocument() override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

    // Sets the user scale of `dc` and the margin rectangle from the sizes
    // and resolutions the framework gave. False (and nothing done) for null.
    bool SetupGeometry(wxDC* dc);

    // The point size of the page font for layout mode `layout`.
    static int FontSizeForLayout(long layout);

    // Sets the page font on `dc` and computes the text area of page `page`
    // counted from `firstPage` (which picks the cell on the sheet). `cellY`
    // is written only for four pages per sheet.
    void LayoutPage(wxDC* dc, int page, int firstPage, int& textWidth, int& textHeight,
                    int& rowHeight, int& textX, int& textY, int& cellX, int& cellY);

    // Rows per page on `dc` with the page font set, for a text area from
    // LayoutPage: never more than fit between the first row and the bottom.
    int RowsPerPage(wxDC* dc, int textHeight, int rowHeight, int textY, int cellY);

    // Cuts the mapped file into pages on the printout's context (after
    // SetupGeometry) and appends their records to pageList.
    void Paginate();

    // Whether the last pagination was stopped by the user (through the
    // engine's stop hook); it then left no records and no pages.
    bool WasStopped() const { return m_stopped; }

    // Draws page `page` in its cell. Returns the rows it used, or -1 when
    // nothing was drawn (no text, no record).
    int DrawPage(int page, int firstPage);

    // The red outline of the margin rectangle at the logical origin.
    void DrawMarginFrame(wxDC* dc);

    // Lays out the row string in `line` on `dc` (which has the page font):
    // see LineLayout. On a page break `restStart` is where the unprinted
    // text begins.
    int OutputLine(bool draw, LineCursor& line, int width, int x, int& y, int step, wxDC* dc,
                   int rowsDone, int rowsMax, bool& cut, size_t& restStart);
    int WrapAtCharacter(bool draw, LineCursor& line, int width, int x, int& y, int step,
                        wxDC* dc, int rowsDone, int rowsMax, bool& cut, size_t& restStart);

    // Appends the source line at `position` to `line` with this printout's
    // tab width and advances `position` past it.
    void ReadLine(wxString& line, const unsigned char* view, wxInt64 size,
                  wxInt64& position) const;

    const unsigned char* m_text;
    wxInt64 m_textSize;
    int m_tabSpaces;
    bool m_countOnly;
    int m_numPages;
    int m_frameInset;
    wxString m_fileName;
    wxRect m_marginRect;

private:
    // Notices that the file lost its end to another program: from then on
    // only what is left counts, and the user is told once.
    void CheckTextLoss();
    void AbandonPagination();
    void DrawFrame(wxDC* dc, int cellX, int cellY, int textWidth, int textHeight, int textY);
    void DrawHeader(wxDC* dc, int textX, int textY, int rowHeight);
    void DrawFooter(wxDC* dc, int page, bool firstOfSheet, int cellX, int cellY,
                    int textWidth, int textHeight);
    int DrawRows(wxDC* dc, const MyPage& record, int textWidth, int textHeight,
                 int rowHeight, int textX, int textY, int cellY);

    TextMeasure m_measure;
    unsigned m_lossCount = 0;
    bool m_lossReported = false;
    bool m_stopped = false;
};

// Whether page `page` opens a sheet in the current layout mode: it carries
// the header and the print line.
bool IsFirstOfSheet(int page);
