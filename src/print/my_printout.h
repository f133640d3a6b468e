// The printout of one text file: maps it, paginates it once into the shared
// page list, reports the page count and draws any page on its own from its
// record. Works on whatever device context the printing framework or a
// print job gives it: every context draws the rows one metric laid out.
#pragma once

#include <memory>

#include <wx/defs.h>
#include <wx/gdicmn.h>
#include <wx/prntbase.h>
#include <wx/string.h>

#include "print/layout_metric.h"
#include "print/line_cursor.h"
#include "print/page_settings.h"
#include "print/text_encoding.h"
#include "print/text_source.h"

class LayoutMetric;
class RowPainter;
struct MyPage;
class wxDC;
class wxFont;

// The font every page is printed in: the settings' face at their size, in
// the fixed-pitch family, normal style and weight.
wxFont MakePageFont(const PageSettings& settings);

// Where one logical page lies on its sheet, in logical units.
struct PageArea {
    wxRect cell;          // the page's share of the sheet
    wxRect frame;         // the frame's lines run along its edges
    int textX = 0;        // left edge of every row
    int textY = 0;        // top of the first row
    int textWidth = 0;    // no row is wider
    int rowsBottom = 0;   // no row reaches below
    int rowHeight = 1;
    int rows = 1;         // rows per page
    int headerY = 0;      // top of the header row
    int footerY = 0;      // top of the footer row

    int TextRight() const { return textX + textWidth; }
};

class MyPrintout : public wxPrintout {
public:
    // `program`: the margins and the print line's name and version.
    explicit MyPrintout(const wxString& fileName, const ProgramInputs& program = ProgramInputs());
    ~MyPrintout() override;

    // Gives up the view of the file, if one is held.
    void ReleaseText();

    void OnPreparePrinting() override;
    void OnBeginPrinting() override;
    void OnEndPrinting() override;
    bool OnBeginDocument(int startPage, int endPage) override;
    void OnEndDocument() override;
    // Whether page `page` is there to print: counted, and (when printing)
    // not past the end of a file that another program cut short meanwhile.
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;
    // Draws page `page` in cell `cell` of its sheet (from 0) rather than
    // the cell its number gives it, with the whole sheet turned by 180
    // degrees when `turned`: the pages of a booklet, the backs of a manual
    // duplex that must come out the other way up.
    bool PrintPageAt(int page, int cell, bool turned);
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

    // Sets the user scale of `dc` and the margin rectangle from the sizes
    // and the printer resolution the framework gave, for pages laid out at
    // LAYOUT_PPI (the framework's screen resolution plays no part), the
    // sheet upright. False (and nothing done) for null.
    bool SetupGeometry(wxDC* dc);

    // The point size of the page font for layout mode `layout`.
    static int FontSizeForLayout(long layout);

    // The area of page `page` counted from `firstPage` (which picks the
    // cell on the sheet), after SetupGeometry.
    PageArea LayoutPage(int page, int firstPage);

    // The settings this printout paginates and draws with: those in force
    // when it was made or last prepared.
    const PageSettings& Settings() const { return m_settings; }

    // The measure of the page font that pagination and drawing share.
    const LayoutMetric& Metric();

    // Measure the page font on `reference` instead of the program's
    // reference context (tests with a context of known widths). The
    // context must outlive the printout's use of it.
    void SetMetricReference(wxDC* reference);

    // Cuts the mapped file into pages (after SetupGeometry) and appends
    // their records to pageList.
    void Paginate();

    // When the printing pass found the file changed since its pages were
    // counted and counted them again: how many there were before; else -1.
    int PagesBeforeCountingAgain() const { return m_pagesBeforeCountingAgain; }

    // Whether the last pagination was stopped by the user (through the
    // engine's stop hook); it then left no records and no pages.
    bool WasStopped() const { return m_stopped; }

    // Whether the file lost its end to another program since it was last
    // mapped; and then the last page that still has text (0 for none).
    bool TextWasCut() const { return m_textCut; }
    int LastPageWithText();

    // How the mapped file's bytes are read: its encoding, where its text
    // starts (past a byte-order mark), how many bytes show as U+FFFD.
    const TextDecoding& Decoding() const { return m_decoding; }

    // Draws page `page` in its cell. Returns the rows it used, or -1 when
    // nothing was drawn (no text, no record).
    int DrawPage(int page, int firstPage);

    // The red outline of the sheet's margin rectangle.
    void DrawMarginFrame(wxDC* dc);

    const unsigned char* m_text;
    wxInt64 m_textSize;
    int m_tabSpaces;
    bool m_countOnly;
    int m_numPages;
    int m_frameInset;
    wxString m_fileName;
    wxRect m_marginRect;

private:
    void TakeSettings();
    // The mapped text as the line cursor reads it.
    LineSource Source() const;
    // Paginates the file mapped as `mapped` anew, in place of records made
    // from another state of it.
    void CountAgain(const TextIdentity& mapped);
    // The cell of the `index`th page of a sheet.
    wxRect CellOf(int index) const;
    // The rows a page of a cell `cellHeight` high holds by the page's own
    // figures, before the room that header, footer and frame leave bounds
    // them.
    int FiguredRows(int cellHeight, int rowHeight) const;
    // Notices that the file lost its end to another program: from then on
    // only what is left counts, and the user is told once.
    void CheckTextLoss();
    // Whether page `page` starts where the file, cut short, no longer
    // reaches; asks the file's size first, so that such a page is known
    // before it is drawn.
    bool IsPastCutEnd(int page);
    void AbandonPagination();
    void DrawFrame(wxDC* dc, const PageArea& area);
    void DrawHeader(RowPainter& painter, const PageArea& area);
    void DrawFooter(RowPainter& painter, int page, bool firstOfSheet, const PageArea& area);
    int DrawRows(RowPainter& painter, const MyPage& record, const PageArea& area);

    PageSettings m_settings;
    TextDecoding m_decoding;
    std::shared_ptr<const LayoutMetric> m_metric;
    wxDC* m_metricReference = nullptr;
    TextIdentity m_countedIdentity; // the file as the page records were made from it
    bool m_counted = false;         // whether this printout made page records
    int m_pagesBeforeCountingAgain = -1;
    unsigned m_lossCount = 0;
    bool m_lossReported = false;
    bool m_textCut = false;
    bool m_stopped = false;
};

// Turns whatever is drawn on `dc` from now on by 180 degrees, text
// included: both axes reversed about the far corner of its printable area.
void TurnSheet(wxDC& dc);

// Whether page `page` opens a sheet in layout mode `layout`: it carries the
// header and the print line.
bool IsFirstOfSheet(int page, long layout);
