// The width of a row on real contexts: the fixed-pitch table against the
// context's own text extent.
#include <random>

#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/dcgraph.h>

#include "print/text_measure.h"
#include "print_test_support.h"
#include "support/test_dc.h"

namespace {

// Codes run from 32 to 255, so no tab or line end gets in, but the range 0x80 to 0x9f and Latin-1
// letters do. 0x7f is the one code replaced, by 'x'.
wxString RandomText(std::mt19937& random, size_t length)
{
    wxString text;
    for (size_t i = 0; i < length; ++i) {
        const unsigned code = random() % 224 + 32;
        text.append(1, static_cast<wchar_t>(code == 0x7f ? 'x' : code));
    }
    return text;
}

void CompareWithExtents(wxDC& dc, const wxString& face, int points, double scale)
{
    // Scale and font are set before Attach, since the table is built for the context as it stands
    // then.
    dc.SetUserScale(scale, scale);
    dc.SetFont(wxFont(wxFontInfo(points).Family(wxFONTFAMILY_TELETYPE).FaceName(face)));
    TextMeasure measure;
    measure.SetLimit(1 << 20);
    measure.Attach(&dc);
    // A failed ASSERT returns from this helper alone; the calling test goes on with its next font
    // or scale.
    ASSERT_TRUE(measure.IsFixedPitch()) << face << " " << points;
    // Seeding with the point size repeats the same strings on each run, so a reported length can
    // be reproduced.
    std::mt19937 random(points);
    // The step grows with the length: 0 to 16 one by one, then 18, 20 and so on to 32, then 35.
    // Short rows are covered densely and long ones cheaply.
    for (size_t length = 0; length <= 420; length += 1 + length / 16) {
        for (int round = 0; round < 3; ++round) {
            const wxString text = RandomText(random, length);
            // Width gets the raw text while the context gets DisplayText's result, so Width has to
            // account for whatever that conversion changes.
            ASSERT_EQ(measure.Width(text), dc.GetTextExtent(DisplayText(text)).x)
                << face << " " << points << "pt, length " << length;
        }
    }
}

TEST(TextMeasureTest, FixedPitchTableMatchesTheMemoryContext)
{
    wxBitmap bitmap(200, 200);
    wxMemoryDC dc(bitmap);
    for (int points : {4, 8, 10, 13})
        CompareWithExtents(dc, "Courier", points, 1.0);
    CompareWithExtents(dc, "Courier", 10, 3.125);
    CompareWithExtents(dc, "DejaVu Sans Mono", 9, 1.0);
}

TEST(TextMeasureTest, FixedPitchTableMatchesAGraphicsContext)
{
    wxBitmap bitmap(200, 200);
    wxMemoryDC memory(bitmap);
    wxGCDC dc(memory);
    CompareWithExtents(dc, "Courier", 10, 6.25);
    CompareWithExtents(dc, "Courier", 7, 1.0);
}

TEST(TextMeasureTest, ProportionalFontIsMeasuredStringByString)
{
    wxBitmap bitmap(200, 200);
    wxMemoryDC dc(bitmap);
    dc.SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS).FaceName("DejaVu Sans")));
    TextMeasure measure;
    measure.SetLimit(1 << 20);
    measure.Attach(&dc);
    EXPECT_FALSE(measure.IsFixedPitch());
    for (const wxString& text : {wxString("iiii"), wxString("WWWW"), wxString("a\tb")})
        EXPECT_EQ(measure.Width(text), dc.GetTextExtent(DisplayText(text)).x);
}

TEST(TextMeasureTest, RecordingContextWithUnevenWidthsIsNotFixedPitch)
{
    TestDCOptions options;
    options.textWidth = [](const wxString& s) {
        int width = 0;
        for (wxUniChar c : s)
            width += c == 'i' ? 3 : 8;
        return width;
    };
    TestDC dc(options);
    TextMeasure measure;
    measure.Attach(&dc);
    EXPECT_FALSE(measure.IsFixedPitch());
    // Two 'i' at 3 and one other character at 8 make 3 + 3 + 8 = 14.
    EXPECT_EQ(measure.Width("iix"), 14);
}

// A context whose widths are rounded sums of a fractional advance: the
// table gives what the context gives, not n times the width of one.
TEST(TextMeasureTest, FractionalAdvanceIsRoundedAsTheContextRounds)
{
    TestDCOptions options;
    options.textWidth = [](const wxString& s) {
        // One character is 8 wide (8.48 cut), yet 400 are 3192, not 3200, and 123 are 982, not
        // 984.
        return static_cast<int>(s.length() * 7.98 + 0.5);
    };
    TestDC dc(options);
    TextMeasure measure;
    measure.SetLimit(1 << 20);
    measure.Attach(&dc);
    ASSERT_TRUE(measure.IsFixedPitch());
    EXPECT_EQ(measure.WidthOfCount(400), 3192);
    EXPECT_EQ(measure.Width(wxString('q', 123)), static_cast<int>(123 * 7.98 + 0.5));
}

TEST(TextMeasureTest, TableIsKeptForTheSameContextAndFont)
{
    TestDC dc;
    TextMeasure measure;
    measure.SetLimit(800);
    measure.Attach(&dc);
    measure.WidthOfCount(100);
    const int calls = dc.ExtentCalls();
    measure.Attach(&dc);
    // Attaching again may probe the context up to twice, but must not measure the table anew.
    EXPECT_LE(dc.ExtentCalls() - calls, 2);
    dc.SetUserScale(2, 2);
    measure.Attach(&dc);
    // The new scale makes the old widths stale. The count still runs from before the second
    // Attach, so up to two of these calls belong to that one.
    EXPECT_GT(dc.ExtentCalls() - calls, 100);
}

} // namespace
