#include "print/layout_metric.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <wx/dc.h>

#include "platform/fixed_text_measure.h"
#include "print/char_cells.h"

namespace {

// Drawn for bytes that have no glyph of their own.
constexpr wchar_t kStandIn = 0x00A4;

// The character whose advance is the page's character width.
constexpr int kLetterM = 'M';

// Each advance is measured over this many copies of the character, which
// gives it to a fraction of a pixel.
constexpr int kSampleLength = 32;

bool HasNoGlyph(wchar_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD;
}

template <typename Extent>
int32_t MeasureAdvance(const Extent& extent, wchar_t c)
{
    const int width = extent(wxString(kSampleLength, c)).width;
    const double subunits = double(width) * WIDTH_SUBUNITS / kSampleLength;
    return std::max<int32_t>(1, static_cast<int32_t>(std::lround(subunits)));
}

} // namespace

wchar_t DisplayChar(wchar_t c)
{
    return HasNoGlyph(c) ? kStandIn : c;
}

wxString DisplayText(const wxString& text)
{
    wxString shown;
    shown.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
        shown.append(1, DisplayChar(static_cast<wchar_t>((*it).GetValue())));
    return shown;
}

LayoutMetric::LayoutMetric(wxDC& reference, const wxFont& font) : m_font(font)
{
    // Measured at scale 1, and the context is left as it was found.
    double scaleX = 1.0, scaleY = 1.0;
    reference.GetUserScale(&scaleX, &scaleY);
    const wxFont previous = reference.GetFont();
    reference.SetUserScale(1.0, 1.0);
    reference.SetFont(font);
    Measure([&reference](const wxString& text) {
        TextExtent extent;
        reference.GetTextExtent(text, &extent.width, &extent.height, &extent.descent);
        return extent;
    });
    reference.SetUserScale(scaleX, scaleY);
    if (previous.IsOk())
        reference.SetFont(previous);
}

LayoutMetric::LayoutMetric(const wxFont& font) : m_font(font)
{
    Measure([&font](const wxString& text) {
        const MeasuredText measured = MeasureTextAt(font, text, LAYOUT_PPI);
        TextExtent extent;
        extent.width = measured.width;
        extent.height = measured.height;
        extent.descent = measured.descent;
        return extent;
    });
}

void LayoutMetric::Measure(const Extent& extent)
{
    // Bytes without a glyph of their own take the stand-in's advance.
    const int32_t standIn = MeasureAdvance(extent, kStandIn);
    for (int c = 0; c < 256; ++c) {
        const wchar_t shown = DisplayChar(static_cast<wchar_t>(c));
        m_advances[c] = shown == c ? MeasureAdvance(extent, shown) : standIn;
    }
    m_minAdvance = *std::min_element(m_advances + 32, m_advances + 256);
    m_fixedPitch = std::all_of(m_advances, m_advances + 256,
                               [this](int32_t advance) { return advance == m_advances[0]; });
    m_otherAdvance = m_advances[kLetterM];
    m_charWidth = std::max(1, CeilLogical(m_advances[kLetterM]));
    const TextExtent letterA = extent("A");
    m_rowHeight = std::max(1, letterA.height);
    m_ascent = std::max(0, letterA.height - letterA.descent);
}

int32_t LayoutMetric::ShownAdvance(wchar_t c) const
{
    if (static_cast<uint32_t>(c) < 256)
        return m_advances[c];
    // A cluster start gives its cluster the cell its first character does
    // not take.
    return c == CLUSTER_START || CellsOf(c) != 0 ? m_otherAdvance : 0;
}

int64_t LayoutMetric::Width(const wxString& text) const
{
    int64_t width = 0;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
        width += Advance(static_cast<wchar_t>((*it).GetValue()));
    return width;
}

std::shared_ptr<const LayoutMetric> LayoutMetric::ForFont(const wxFont& font)
{
    static std::map<wxString, std::shared_ptr<const LayoutMetric>> measured;
    const wxString key = font.GetNativeFontInfoDesc();
    auto found = measured.find(key);
    if (found != measured.end())
        return found->second;
    auto metric = std::make_shared<const LayoutMetric>(font);
    measured.emplace(key, metric);
    return metric;
}
