// The layout metric: what it measures on a context, and that pagination
// with it gives the same pages on every kind of context, at every scale.
#include <string>
#include <vector>

#include <wx/cmndata.h>
#include <wx/dcmemory.h>

#include "platform/pdf_printer_dc.h"
#include "print/layout_metric.h"
#include "print_test_support.h"
#include "support/test_dc.h"

namespace {

TEST(LayoutMetricTest, AdvancesRowHeightAndStandInsOnTheRecordingContext)
{
    TestDCOptions options;
    options.charWidth = 9;
    options.charHeight = 17;
    TestDC dc(options);
    const LayoutMetric metric(dc, wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE)));
    EXPECT_EQ(metric.Advance(L'a'), 9 * WIDTH_SUBUNITS);
    EXPECT_EQ(metric.Advance(L'\x01'), 9 * WIDTH_SUBUNITS);  // shown as one stand-in
    EXPECT_EQ(metric.Width("abc"), 27 * WIDTH_SUBUNITS);
    EXPECT_EQ(metric.RowHeight(), 17);
    EXPECT_EQ(metric.CharWidth(), 9);
    EXPECT_EQ(DisplayText(wxString("a\tb\x7f")), wxString(L"a\u00a4b\u00a4"));
}

// A context whose widths are rounded sums of a fractional advance: the
// metric keeps the fraction, so a long row is as wide as the context says.
TEST(LayoutMetricTest, FractionalAdvanceIsKept)
{
    TestDCOptions options;
    options.textWidth = [](const wxString& s) { return int(s.length() * 7.25 + 0.5); };
    TestDC dc(options);
    const LayoutMetric metric(dc, wxFont(wxFontInfo(9).Family(wxFONTFAMILY_TELETYPE)));
    EXPECT_EQ(metric.Advance(L'x'), int(7.25 * WIDTH_SUBUNITS));
    EXPECT_EQ(LayoutMetric::CeilLogical(metric.Width(wxString(400, 'x'))), 2900);
}

TEST(LayoutMetricTest, MeasuringLeavesTheContextsScaleAndFontAlone)
{
    TestDC dc;
    dc.SetUserScale(3.0, 6.0);
    const wxFont before(wxFontInfo(20).Family(wxFONTFAMILY_SWISS));
    dc.SetFont(before);
    const LayoutMetric metric(dc, wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE)));
    double sx = 0, sy = 0;
    dc.GetUserScale(&sx, &sy);
    EXPECT_EQ(sx, 3.0);
    EXPECT_EQ(sy, 6.0);
    EXPECT_TRUE(dc.GetFont() == before);
}

// The page font on the program's reference context: whole cells of the
// fixed-pitch face, no ligatures, and the same metric object every time.
TEST(LayoutMetricTest, PageFontOnTheReferenceContext)
{
    ResetPrefsToDefaults();
    const wxFont font = MakePageFont(CurrentPageSettings());
    const auto metric = LayoutMetric::ForFont(font);
    EXPECT_EQ(metric, LayoutMetric::ForFont(font));
    EXPECT_GT(metric->Advance(L'M'), 0);
    for (wchar_t c : {L'i', L'W', L'f', L' ', L'\u00e9'})
        EXPECT_EQ(metric->Advance(c), metric->Advance(L'M')) << int(c);
    EXPECT_GT(metric->RowHeight(), metric->CharWidth());
}

// The program's measure of the page font gives what a memory context gives
// on a 96-dpi screen at scale 1 (the tests' display): the figures of the
// pages stay those of such a screen.
TEST(LayoutMetricTest, ReferenceMeasureKeepsTheFiguresOfA96DpiScreen)
{
    for (int points : {6, 8, 10, 13}) {
        ResetPrefsToDefaults();
        PrefInt(PREF_1UP_FONTSIZE) = points;
        const wxFont font = MakePageFont(CurrentPageSettings());
        wxBitmap pixel(1, 1);
        wxMemoryDC screen(pixel);
        const LayoutMetric onScreen(screen, font);
        const auto reference = LayoutMetric::ForFont(font);
        for (int c = 0; c < 256; ++c)
            EXPECT_EQ(reference->Advance(wchar_t(c)), onScreen.Advance(wchar_t(c)))
                << points << " pt, character " << c;
        EXPECT_EQ(reference->RowHeight(), onScreen.RowHeight()) << points;
        EXPECT_EQ(reference->Ascent(), onScreen.Ascent()) << points;
        EXPECT_EQ(reference->CharWidth(), onScreen.CharWidth()) << points;
    }
}

// The context kinds a file is paginated and drawn on.
struct ContextCase {
    std::string name;
    long layout;
};

class SamePagesEverywhereTest : public EngineTest {
protected:
    // Lines of every length, wrapped words, tabs, and UTF-8 of one, two and
    // no cells: a file whose page breaks move with the slightest change of
    // width.
    static std::string Sample()
    {
        std::string text;
        for (int i = 1; i <= 400; ++i) {
            text += "line " + std::to_string(i) + ":\tthe quick brown fox";
            if (i % 5 == 0)
                text += " caf\u00e9 \u6f22\u5b57\u30c6\u30b9\u30c8 e\u0301 \u0416";
            for (int j = 0; j < i % 23; ++j)
                text += " jumps over the lazy dog";
            text += '\n';
        }
        return text;
    }

    // Paginates on `dc` (with its size, resolution and paper as a job or
    // the preview gives them), then draws every page and checks each draws
    // the rows its record promises.
    std::vector<MyPage> PaginateAndDraw(wxDC& dc, wxSize pagePixels, int printerPPI,
                                        const wxString& path, const std::string& label)
    {
        MyPrintout printout(path);
        printout.SetPPIScreen(96, 96);
        printout.SetPPIPrinter(printerPPI, printerPPI);
        printout.SetDC(&dc);
        printout.SetPageSizePixels(pagePixels.x, pagePixels.y);
        printout.SetPageSizeMM(216, 279);
        Prepare(printout);
        const std::vector<MyPage> records = Records();
        for (const MyPage& record : records) {
            printout.SetupGeometry(&dc);
            const int used = printout.DrawPage(record.pageNo, 1);
            if (record.pageNo < printout.m_numPages) {
                EXPECT_EQ(used, record.rows) << label << " page " << record.pageNo;
            }
        }
        pageList.DeleteContents(true);
        pageList.Clear();
        return records;
    }
};

void ExpectSameRecords(const std::vector<MyPage>& a, const std::vector<MyPage>& b,
                       const std::string& label)
{
    ASSERT_EQ(a.size(), b.size()) << label;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].firstLine, b[i].firstLine) << label << " page " << i + 1;
        EXPECT_EQ(a[i].rows, b[i].rows) << label << " page " << i + 1;
        EXPECT_EQ(a[i].startOffset, b[i].startOffset) << label << " page " << i + 1;
        EXPECT_EQ(a[i].midLine, b[i].midLine) << label << " page " << i + 1;
    }
}

TEST_F(SamePagesEverywhereTest, RecordingMemoryPreviewZoomsAndPdfContextAgree)
{
    TempTextFile file(Sample());
    for (long layout : {LAYOUT_ONE_UP, LAYOUT_TWO_UP, LAYOUT_FOUR_UP}) {
        for (int wrap : {WRAP_CHARACTER, WRAP_WORD}) {
            PrefInt(PREF_N_UP_PAGES) = layout;
            PrefInt(PREF_LINE_WRAP) = wrap;
            const std::string base = "layout " + std::to_string(layout) + " wrap "
                                     + std::to_string(wrap);
            const bool landscape = layout == LAYOUT_TWO_UP;
            const wxSize page600 = landscape ? wxSize(6600, 5100) : wxSize(5100, 6600);

            // The recording context, as a 600 dpi printer.
            TestDCOptions options;
            options.sizePixels = page600;
            TestDC recording(options);
            const std::vector<MyPage> expected =
                PaginateAndDraw(recording, page600, 600, file.Path(), base + " recording");
            ASSERT_GT(expected.size(), 2u) << base;

            // The preview's memory context at zooms from 10 % to 200 %.
            for (int zoom : {10, 35, 70, 75, 90, 100, 150, 200}) {
                const wxSize bitmapSize(page600.x * 96 / 600 * zoom / 100,
                                        page600.y * 96 / 600 * zoom / 100);
                wxBitmap bitmap(bitmapSize);
                wxMemoryDC memory(bitmap);
                ExpectSameRecords(expected,
                                  PaginateAndDraw(memory, page600, 600, file.Path(),
                                                  base + " zoom " + std::to_string(zoom)),
                                  base + " zoom " + std::to_string(zoom));
            }

            // The program's printer context, printing to a file.
            wxPrintData data;
            data.SetPrintMode(wxPRINT_MODE_FILE);
            data.SetFilename("/dev/null");
            data.SetOrientation(landscape ? wxLANDSCAPE : wxPORTRAIT);
            PdfPrinterDC pdf(data);
            ASSERT_TRUE(pdf.IsOk());
            ExpectSameRecords(expected,
                              PaginateAndDraw(pdf, pdf.GetSize(), 600, file.Path(), base + " pdf"),
                              base + " pdf");
        }
    }
}

} // namespace
