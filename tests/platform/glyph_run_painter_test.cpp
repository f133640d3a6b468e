// Rows drawn as glyph runs on a cairo-backed memory context (the preview's
// kind): the ink of a row spans the width the layout metric gave it, under
// every user scale the layouts use, so a row never runs past its text width.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>
#include <wx/cmndata.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "platform/pdf_printer_dc.h"
#include "print/layout_metric.h"
#include "print/my_printout.h"
#include "print/row_painter.h"
#include "settings/pref_table.h"
#include "private_cups.h"

namespace {

wxPrintData PrintToFile(const wxString& path)
{
    wxPrintData data;
    data.SetPaperId(wxPAPER_LETTER);
    data.SetPrintMode(wxPRINT_MODE_FILE);
    data.SetFilename(path);
    return data;
}

struct Ink {
    int left = -1;
    int right = -1;
};

// The first and last columns of `image` with any ink (glyphs condensed to
// a few pixels are drawn in light grey).
Ink InkOf(const wxImage& image)
{
    Ink ink;
    for (int x = 0; x < image.GetWidth(); ++x) {
        for (int y = 0; y < image.GetHeight(); ++y) {
            if (image.GetRed(x, y) < 224) {
                if (ink.left < 0)
                    ink.left = x;
                ink.right = x;
                break;
            }
        }
    }
    return ink;
}

struct ScaleCase {
    double x, y;
};

TEST(GlyphRunPainter, RowInkSpansItsMeasuredWidthAtEveryScale)
{
    ResetPrefsToDefaults();
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    const wxFont font = MakePageFont(CurrentPageSettings());
    const auto metric = LayoutMetric::ForFont(font);
    // "M" fills its cell: its ink starts and ends within a pixel or two of
    // the cell's edges.
    const wxString row(100, 'M');
    const double width = double(metric->Width(row)) / WIDTH_SUBUNITS;
    const ScaleCase scales[] = {{1.0, 1.0}, {0.5, 1.0}, {0.5, 0.5}, {1.5, 1.5}, {0.3125, 0.625}};
    for (const ScaleCase& s : scales) {
        wxBitmap bitmap(1400, 120);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetUserScale(s.x, s.y);
            dc.SetFont(font);
            std::unique_ptr<RowPainter> painter = MakeRowPainter(dc, *metric);
            painter->DrawRow(row, 20, 20);
        }
        const Ink ink = InkOf(bitmap.ConvertToImage());
        const std::string label = std::to_string(s.x) + " x " + std::to_string(s.y);
        ASSERT_GE(ink.left, 0) << label;
        EXPECT_NEAR(ink.left, 20 * s.x, 2.0 + 2 * s.x) << label;
        EXPECT_NEAR(ink.right - ink.left, width * s.x, 2.0 + 4 * s.x) << label;
        EXPECT_LE(ink.right, (20 + width) * s.x + 1) << label;
    }
}

} // namespace

// Text that has no UTF-8 form (a lone surrogate, as a name decoded from
// invalid UTF-8 holds, or a value past U+10FFFF) is drawn as the
// replacement character: given to cairo as it is, it would put the
// document's context into an error state that draws nothing more.
TEST(GlyphRunPainter, CharactersWithoutUtf8FormAreReplaced)
{
    ResetPrefsToDefaults();
    PrefInt(PREF_N_UP_PAGES) = LAYOUT_ONE_UP;
    const wxFont font = MakePageFont(CurrentPageSettings());
    const auto metric = LayoutMetric::ForFont(font);
    // Past U+10FFFF, but not U+110000 and U+110001: a row to draw holds
    // those as its own marks of a wide character's second cell and of the
    // start of a cluster.
    static const wchar_t invalid[] = {wchar_t(0xD800), wchar_t(0xDFFF), wchar_t(0x110002)};
    private_cups::TempDir dir;
    for (const wchar_t c : invalid) {
        SCOPED_TRACE(int(c));
        const wxString pdf = dir.File("out.pdf");
        PdfPrinterDC dc(PrintToFile(pdf));
        ASSERT_TRUE(dc.StartDoc("invalid text"));
        dc.StartPage();
        dc.SetFont(font);
        {
            std::unique_ptr<RowPainter> painter = MakeRowPainter(dc, *metric);
            ASSERT_TRUE(painter);
            painter->DrawRow("first row", 20, 20);
            wxString odd("File: a");
            odd.append(1, wxUniChar(static_cast<wxUint32>(c)));
            odd.append("b.txt");
            painter->DrawRow(odd, 20, 40);
            painter->Flush();
            painter->DrawRow("last row", 20, 60);
        }
        dc.EndPage();
        dc.EndDoc();
        EXPECT_FALSE(dc.HasFailed()) << dc.FailureReason();
        const std::string text = private_cups::PdfText(pdf, 1);
        EXPECT_NE(text.find("first row"), std::string::npos) << text;
        EXPECT_NE(text.find("File: a\xEF\xBF\xBD" "b.txt"), std::string::npos) << text;
        EXPECT_NE(text.find("last row"), std::string::npos) << text;
    }
}
