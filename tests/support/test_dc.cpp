/*
 * Implements a device context that measures by fixed rules and remembers what was drawn. TestDC is
 * a thin shell: wxWidgets passes its calls on to a TestDCImpl, which answers from its own copy of
 * the options and appends texts and single lines to its vectors. The accessors at the end reach
 * back into that same object, so drawing and reading share one set of records. Other shapes leave
 * no record.
 */
#include "support/test_dc.h"

#include <wx/dcmemory.h>

namespace {

class TestDCImpl : public wxDCImpl {
public:
    TestDCImpl(wxDC* owner, const TestDCOptions& options) : wxDCImpl(owner), m_options(options)
    {
        m_ok = true;
    }

    std::vector<RecordedText> m_texts;
    std::vector<RecordedLine> m_lines;
    int m_extentCalls = 0;

    bool CanDrawBitmap() const override { return false; }
    bool CanGetTextExtent() const override { return true; }
    void DoGetSize(int* width, int* height) const override
    {
        // Either pointer may be null. With the default options pixels, millimetres and resolution
        // agree: 5100 pixels at 600 per inch are 8.5 inches, about 216 mm. Changing one of them
        // alone breaks that agreement.
        if (width) *width = m_options.sizePixels.x;
        if (height) *height = m_options.sizePixels.y;
    }
    void DoGetSizeMM(int* width, int* height) const override
    {
        if (width) *width = m_options.sizeMM.x;
        if (height) *height = m_options.sizeMM.y;
    }
    int GetDepth() const override { return 24; }
    wxSize GetPPI() const override { return m_options.ppi; }

    void SetFont(const wxFont& font) override { m_font = font; }
    void SetPen(const wxPen& pen) override { m_pen = pen; }
    void SetBrush(const wxBrush& brush) override { m_brush = brush; }
    void SetBackground(const wxBrush& brush) override { m_backgroundBrush = brush; }
    void SetBackgroundMode(int mode) override { m_backgroundMode = mode; }
    void SetPalette(const wxPalette&) override {}
    void SetLogicalFunction(wxRasterOperationMode function) override { m_logicalFunction = function; }

    wxCoord GetCharHeight() const override { return m_options.charHeight; }
    wxCoord GetCharWidth() const override { return m_options.charWidth; }
    void DoGetTextExtent(const wxString& string, wxCoord* x, wxCoord* y, wxCoord* descent,
                         wxCoord* externalLeading, const wxFont*) const override
    {
        // The overridden method is const, so the count is raised through a cast.
        ++const_cast<TestDCImpl*>(this)->m_extentCalls;
        // The font argument is ignored, so widths depend on the string alone: at the default width
        // of 8, "abc" measures 24.
        if (x)
            *x = m_options.textWidth ? m_options.textWidth(string)
                                     : m_options.charWidth * static_cast<int>(string.length());
        // Only a negative textHeight falls back to charHeight: the default -1 gives 16, while 0 is
        // taken as a real height.
        if (y)
            *y = m_options.textHeight >= 0 ? m_options.textHeight : m_options.charHeight;
        if (descent) *descent = 0;
        if (externalLeading) *externalLeading = 0;
    }

    void Clear() override {}
    void DoSetDeviceClippingRegion(const wxRegion&) override {}
    void DoSetClippingRegion(wxCoord, wxCoord, wxCoord, wxCoord) override {}
    bool DoFloodFill(wxCoord, wxCoord, const wxColour&, wxFloodFillStyle) override { return false; }
    bool DoGetPixel(wxCoord, wxCoord, wxColour*) const override { return false; }
    void DoDrawPoint(wxCoord, wxCoord) override {}
    void DoDrawLine(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2) override
    {
        // The colour is copied now because a later SetPen replaces m_pen; without a valid pen an
        // invalid wxColour is recorded.
        m_lines.push_back({x1, y1, x2, y2, m_pen.IsOk() ? m_pen.GetColour() : wxColour()});
    }
    void DoDrawArc(wxCoord, wxCoord, wxCoord, wxCoord, wxCoord, wxCoord) override {}
    void DoDrawEllipticArc(wxCoord, wxCoord, wxCoord, wxCoord, double, double) override {}
    void DoDrawRectangle(wxCoord, wxCoord, wxCoord, wxCoord) override {}
    void DoDrawRoundedRectangle(wxCoord, wxCoord, wxCoord, wxCoord, double) override {}
    void DoDrawEllipse(wxCoord, wxCoord, wxCoord, wxCoord) override {}
    void DoCrossHair(wxCoord, wxCoord) override {}
    void DoDrawIcon(const wxIcon&, wxCoord, wxCoord) override {}
    void DoDrawBitmap(const wxBitmap&, wxCoord, wxCoord, bool) override {}
    void DoDrawText(const wxString& text, wxCoord x, wxCoord y) override
    {
        // The position is kept as passed, not scaled: a text drawn at x 100 under a user scale of
        // 2 is recorded as 100 with scale 2.
        m_texts.push_back({text, x, y, m_userScaleX, m_userScaleY});
    }
    void DoDrawRotatedText(const wxString&, wxCoord, wxCoord, double) override {}
    bool DoBlit(wxCoord, wxCoord, wxCoord, wxCoord, wxDC*, wxCoord, wxCoord,
                wxRasterOperationMode, bool, wxCoord, wxCoord) override
    {
        return false;
    }
    // Polylines are not split into segments, so they do not show up in Lines().
    void DoDrawLines(int, const wxPoint[], wxCoord, wxCoord) override {}
    void DoDrawPolygon(int, const wxPoint[], wxCoord, wxCoord, wxPolygonFillMode) override {}

    bool StartDoc(const wxString&) override { return Tell("doc"); }
    void EndDoc() override { Tell("end doc"); }
    void StartPage() override { Tell("page"); }
    void EndPage() override { Tell("end page"); }

private:
    // Returns true with or without a listener, which lets StartDoc report success.
    bool Tell(const wxString& event)
    {
        if (m_options.documentEvent)
            m_options.documentEvent(event);
        return true;
    }

    TestDCOptions m_options;
};

// The downcast holds only for a TestDC, whose constructor installs a TestDCImpl; any other wxDC
// must not be passed here.
TestDCImpl* ImplOf(const wxDC& dc)
{
    return static_cast<TestDCImpl*>(const_cast<wxDCImpl*>(dc.GetImpl()));
}

} // namespace

// The wxDC base takes ownership of the implementation and deletes it.
TestDC::TestDC(const TestDCOptions& options) : wxDC(new TestDCImpl(this, options))
{
}

const std::vector<RecordedText>& TestDC::Texts() const
{
    return ImplOf(*this)->m_texts;
}

const std::vector<RecordedLine>& TestDC::Lines() const
{
    return ImplOf(*this)->m_lines;
}

int TestDC::ExtentCalls() const
{
    return ImplOf(*this)->m_extentCalls;
}

// Options, pen and scale survive this; references obtained earlier from Texts() and Lines() stay
// valid and show empty vectors.
void TestDC::ClearRecords()
{
    ImplOf(*this)->m_texts.clear();
    ImplOf(*this)->m_lines.clear();
    ImplOf(*this)->m_extentCalls = 0;
}
