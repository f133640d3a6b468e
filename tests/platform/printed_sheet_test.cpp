// Printed sheets as a user gets them: files printed through the program's
// printer context into PDF and read back with pdftotext. The text reads as
// the source, every glyph stays in its cell and on the printable area, and
// no frame line runs through a word.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/cmndata.h>
#include <wx/dcscreen.h>

#include "platform/pdf_printer_dc.h"
#include "platform/printable_area.h"
#include "print/engine_hooks.h"
#include "print/my_printout.h"
#include "print/page_list.h"
#include "private_cups.h"
#include "settings/pref_table.h"
#include "support/pdf_words.h"

namespace {

using private_cups::TempDir;

bool WriteFile(const wxString& path, const std::string& bytes)
{
    FILE* file = fopen(path.fn_str(), "wb");
    if (file == nullptr)
        return false;
    const bool whole = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && whole;
}

// A word and its box, in points from the sheet's top-left corner.
using Box = Word;

// The word boxes of every page of `pdf`.
std::vector<std::vector<Box>> WordBoxes(const wxString& pdf)
{
    std::vector<std::vector<Box>> pages;
    for (const SheetWords& sheet : WordsOf(pdf))
        pages.push_back(sheet.words);
    return pages;
}

// A rectangle in points on the sheet.
struct Area {
    double left, top, right, bottom;
    bool Holds(const Box& b, double slack = 0.5) const
    {
        return b.xMin >= left - slack && b.xMax <= right + slack && b.yMin >= top - slack
               && b.yMax <= bottom + slack;
    }
};

class PrintedSheetTest : public testing::Test {
protected:
    PrintedSheetTest() : m_hooks(EngineHooks{[](const wxString&, const wxString&) {},
                                             [](const wxString&) {}, [] {}, {}})
    {
        ResetPrefsToDefaults();
    }
    ~PrintedSheetTest() override { ResetPrefsToDefaults(); }

    // Prints `path` into a PDF as Print to File does (or on `queue`, whose
    // document is kept before it is sent); returns the PDF's path (for a
    // queue whose printer takes PostScript, the PostScript made into a
    // PDF).
    wxString Print(const wxString& path, long layout, const wxString& queue = wxString())
    {
        PrefInt(PREF_N_UP_PAGES) = layout;
        m_perSheet = layout == LAYOUT_TWO_UP ? 2 : layout == LAYOUT_FOUR_UP ? 4 : 1;
        wxPrintData data;
        data.SetPaperId(wxPAPER_LETTER);
        data.SetOrientation(layout == LAYOUT_TWO_UP ? wxLANDSCAPE : wxPORTRAIT);
        const wxString pdf = m_dir.File(wxString::Format("sheet-%ld.pdf", layout));
        if (queue.empty()) {
            data.SetPrintMode(wxPRINT_MODE_FILE);
            data.SetFilename(pdf);
        } else {
            data.SetPrinterName(queue);
            PdfPrinterDC::KeepDocumentsIn(m_dir.Path());
        }
        m_metrics = PrintableMetricsFor(data);
        PdfPrinterDC dc(data);
        EXPECT_TRUE(dc.IsOk());
        MyPrintout printout(path);
        printout.SetPPIScreen(wxScreenDC().GetPPI());
        printout.SetPPIPrinter(dc.GetPPI());
        printout.SetDC(&dc);
        printout.SetPageSizePixels(dc.GetSize().x, dc.GetSize().y);
        printout.SetPageSizeMM(dc.GetSizeMM().x, dc.GetSizeMM().y);
        printout.m_countOnly = true;
        printout.OnPreparePrinting();
        m_pages = printout.m_numPages;
        EXPECT_TRUE(dc.StartDoc("sheet test"));
        for (int page = 1; page <= m_pages; page += m_perSheet) {
            dc.StartPage();
            for (int k = 0; k < m_perSheet && page + k <= m_pages; ++k) {
                printout.OnPrintPage(page + k);
                m_areas.push_back(ToPoints(printout, printout.LayoutPage(page + k, 1)));
            }
            dc.EndPage();
        }
        dc.EndDoc();
        PdfPrinterDC::KeepDocumentsIn(wxString());
        if (queue.empty())
            return pdf;
        const wxString postScript = m_dir.File("document-1.ps");
        return wxFileExists(postScript) ? private_cups::KeptAsPdf(postScript)
                                        : m_dir.File("document-1.pdf");
    }

    // The frame and cell of a page in points on the sheet.
    struct PageAreas {
        Area cell, frame;
    };
    PageAreas ToPoints(MyPrintout& printout, const PageArea& a) const
    {
        int screenX = 96, screenY = 96;
        printout.GetPPIScreen(&screenX, &screenY);
        const double fx = 72.0 / screenX / (m_perSheet == 1 ? 1 : 2);
        const double fy = 72.0 / screenY / (m_perSheet == 4 ? 2 : 1);
        const double ox = m_metrics.printable.x * 72.0 / 600;
        const double oy = m_metrics.printable.y * 72.0 / 600;
        auto area = [&](const wxRect& r) {
            return Area{ox + r.x * fx, oy + r.y * fy, ox + (r.x + r.width - 1) * fx,
                        oy + (r.y + r.height - 1) * fy};
        };
        return {area(a.cell), area(a.frame)};
    }

    TempDir m_dir;
    ScopedEngineHooks m_hooks;
    PageMetrics m_metrics;
    int m_perSheet = 1;
    int m_pages = 0;
    std::vector<PageAreas> m_areas;
};

// Lines of many lengths with tabs and runs of spaces; every line fits a
// row at one page per sheet and wraps at two and four.
std::string SampleText()
{
    std::string text;
    for (int i = 1; i <= 150; ++i) {
        text += "line " + std::to_string(1000 + i) + ":  the quick\tbrown fox";
        for (int j = 0; j < i % 9; ++j)
            text += " jumps";
        text += '\n';
    }
    return text;
}

bool Crosses(const Box& b, const Area& frame)
{
    auto vertical = [&](double x) {
        return b.xMin < x && x < b.xMax && b.yMax > frame.top && b.yMin < frame.bottom;
    };
    auto horizontal = [&](double y) {
        return b.yMin < y && y < b.yMax && b.xMax > frame.left && b.xMin < frame.right;
    };
    return vertical(frame.left) || vertical(frame.right) || horizontal(frame.top)
           || horizontal(frame.bottom);
}

TEST_F(PrintedSheetTest, GlyphsStayInTheirCellsAndNoFrameLineCrossesAWord)
{
    const std::string source = SampleText();
    TempDir files;
    const wxString path = files.File("sample.txt");
    ASSERT_TRUE(WriteFile(path, source));
    for (long layout : {LAYOUT_ONE_UP, LAYOUT_TWO_UP, LAYOUT_FOUR_UP}) {
        m_areas.clear();
        const wxString pdf = Print(path, layout);
        const std::vector<std::vector<Box>> sheets = WordBoxes(pdf);
        ASSERT_EQ(int(sheets.size()), (m_pages + m_perSheet - 1) / m_perSheet) << layout;
        const double sheetW = m_metrics.pixels.x * 72.0 / 600;
        const double sheetH = m_metrics.pixels.y * 72.0 / 600;
        for (size_t s = 0; s < sheets.size(); ++s) {
            for (const Box& b : sheets[s]) {
                ASSERT_TRUE((Area{0, 0, sheetW, sheetH}.Holds(b))) << b.text;
                bool inCell = false;
                for (size_t k = 0; k < size_t(m_perSheet); ++k) {
                    const size_t index = s * m_perSheet + k;
                    if (index >= m_areas.size())
                        break;
                    inCell = inCell || m_areas[index].cell.Holds(b);
                    EXPECT_FALSE(Crosses(b, m_areas[index].frame))
                        << "layout " << layout << " sheet " << s + 1 << ": " << b.text;
                }
                EXPECT_TRUE(inCell) << "layout " << layout << ": " << b.text;
            }
        }
    }
}

// The rows of a page as the glyph boxes place them: words joined by as many
// spaces as fit the gaps between them (one character's width each).
std::vector<std::string> RowsOf(std::vector<Box> boxes)
{
    // In reading order: the extractor may take the columns of a sheet one
    // after the other.
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
        return std::lround(a.yMin * 10) != std::lround(b.yMin * 10) ? a.yMin < b.yMin
                                                                     : a.xMin < b.xMin;
    });
    std::vector<std::string> rows;
    double rowTop = -1, end = 0, advance = 1;
    for (const Box& b : boxes) {
        if (b.text.empty())
            continue;
        const double gap = (b.xMin - end) / advance;
        // A wide gap on one line separates the rows of two cells.
        if (std::abs(b.yMin - rowTop) > 0.1 || gap > 8) {
            rows.emplace_back();
            rowTop = b.yMin;
            advance = (b.xMax - b.xMin) / b.text.size();
        } else {
            rows.back() += std::string(size_t(std::max(std::lround(gap), 1L)), ' ');
        }
        rows.back() += b.text;
        end = b.xMax;
    }
    return rows;
}

// The text of the printed PDF reads as the source: its words, its spaces,
// its expanded tabs; nothing squeezed in or added, also where two pages
// share a sheet and their glyphs are condensed.
TEST_F(PrintedSheetTest, ExtractedTextIsTheSourceRow)
{
    PrefInt(PREF_TABS_SPACES) = 4;
    PrefInt(PREF_LINE_WRAP) = WRAP_CUT;
    const std::string source = SampleText();
    TempDir files;
    const wxString path = files.File("sample.txt");
    ASSERT_TRUE(WriteFile(path, source));
    for (long layout : {LAYOUT_ONE_UP, LAYOUT_TWO_UP, LAYOUT_FOUR_UP}) {
        std::vector<std::string> rows;
        for (const std::vector<Box>& sheet : WordBoxes(Print(path, layout)))
            for (const std::string& row : RowsOf(sheet))
                rows.push_back(row);
        for (int i = 1; i <= 150; i += 7) {
            // Cut rows keep the start of the line, after its number.
            const std::string start =
                std::to_string(i) + "  line " + std::to_string(1000 + i) + ":  the quick    brown";
            bool found = false;
            for (const std::string& row : rows)
                found = found || row.find(start) == 0;
            EXPECT_TRUE(found) << "layout " << layout << ": " << start;
        }
    }
}

TEST_F(PrintedSheetTest, FourUpWithANewSettingsFileFillsTheFourQuarters)
{
    TempDir files;
    const wxString path = files.File("sample.txt");
    ASSERT_TRUE(WriteFile(path, SampleText() + SampleText()));
    const std::vector<std::vector<Box>> sheets = WordBoxes(Print(path, LAYOUT_FOUR_UP));
    ASSERT_FALSE(sheets.empty());
    // Each quarter holds one "Page:" of the footers.
    int quarters[4] = {0, 0, 0, 0};
    for (const Box& b : sheets[0]) {
        if (b.text != "Page:")
            continue;
        const int q = (b.xMin > 306 ? 1 : 0) + (b.yMin > 396 ? 2 : 0);
        ++quarters[q];
    }
    for (int q = 0; q < 4; ++q)
        EXPECT_EQ(quarters[q], 1) << "quarter " << q;
}

// A queue that cannot print the edges of the sheet: the context reports
// the printable area as its page, and nothing lands outside it.
TEST_F(PrintedSheetTest, NothingOutsideThePrintableAreaOfTheQueue)
{
    if (private_cups::Root().empty())
        GTEST_SKIP() << "no private CUPS server";
    TempDir files;
    const wxString path = files.File("sample.txt");
    ASSERT_TRUE(WriteFile(path, SampleText()));
    const wxString pdf = Print(path, LAYOUT_ONE_UP, "Margins");
    EXPECT_EQ(m_metrics.printable, wxRect(150, 300, 5100 - 300, 6600 - 600));
    const std::vector<std::vector<Box>> sheets = WordBoxes(pdf);
    ASSERT_FALSE(sheets.empty());
    const Area printable{18, 36, 594, 756};
    for (const Box& b : sheets[0])
        EXPECT_TRUE(printable.Holds(b)) << b.text << " at " << b.xMin << "," << b.yMin;
    // The header starts near the printable area's corner, not the paper's.
    EXPECT_GT(sheets[0].front().xMin, 18.0);
    EXPECT_GT(sheets[0].front().yMin, 36.0);
}

} // namespace
