/*
 * Measures row text on a device context, and avoids most of the measuring when the font is
 * fixed-pitch. Attach must come first: it binds the context and finds out by measuring whether a
 * text's width depends on its length alone. If so, widths come from m_widths, indexed by character
 * count and filled on demand up to the limit; if not, each text is measured whole as it will be
 * displayed.
 */
#include "print/text_measure.h"

#include <algorithm>

namespace {

// Drawn for bytes that have no glyph of their own.
constexpr wchar_t kStandIn = 0x00A4;

// Lengths beyond this are measured when asked but not kept.
constexpr size_t kMaxKeptWidths = 16384;

bool HasNoGlyph(wchar_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD;
}

// The sample whose prefixes give the width of each length.
wxString Sample(size_t count)
{
    wxString text;
    text.reserve(count);
    // Runs from "!" to "~" and starts over, so a shorter sample is always the beginning of a
    // longer one.
    for (size_t i = 0; i < count; ++i)
        text.append(1, static_cast<wchar_t>('!' + i % 94));
    return text;
}

// Strings in which a font that joins or kerns characters shows it.
const wchar_t* const kPairs[] = {L"ff", L"fi", L"fl", L"ffi", L"ffl", L"AV", L"To",
                                 L"WA", L"LT", L"Te", L"r.", L"\u00e6\u00e6"};

} // namespace

wchar_t DisplayChar(wchar_t c)
{
    return HasNoGlyph(c) ? kStandIn : c;
}

wxString DisplayText(const wxString& text)
{
    wxString shown;
    shown.reserve(text.length());
    // One character replaces one character, so the length stays the same and Width can skip this
    // step for a fixed-pitch font.
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
        shown.append(1, DisplayChar(static_cast<wchar_t>((*it).GetValue())));
    return shown;
}

void TextMeasure::Attach(wxDC* dc)
{
    const wxFont font = dc->GetFont();
    const wxString key = wxString(dc->GetClassInfo()->GetClassName())
                         + "|" + (font.IsOk() ? font.GetNativeFontInfoDesc() : wxString());
    double sx = 0, sy = 0;
    dc->GetUserScale(&sx, &sy);
    const bool same = dc == m_dc && key == m_fontKey && sx == m_scaleX && sy == m_scaleY
                      && m_widths.size() > 1;
    // The same context and font may still measure differently, so the shortest and longest kept
    // widths are checked before the table is reused.
    if (same && (!m_fixedPitch || (MeasureCount(1) == m_widths[1]
                                   && MeasureCount(m_widths.size() - 1) == m_widths.back())))
        return;
    m_dc = dc;
    m_fontKey = key;
    m_scaleX = sx;
    m_scaleY = sy;
    // Entry 0 is the empty text's width; WidthOfCount relies on the table never being empty.
    m_widths.assign(1, 0);
    m_fixedPitch = CheckFixedPitch();
}

int TextMeasure::MeasureCount(size_t count)
{
    return count == 0 ? 0 : m_dc->GetTextExtent(Sample(count)).x;
}

bool TextMeasure::CheckFixedPitch()
{
    const int cell = m_dc->GetTextExtent(wxString(L'M')).x;
    m_minCharWidth = cell;
    bool same = cell > 0;
    wxString all;
    // The loop goes on after a mismatch because the narrowest width is needed for fonts that
    // aren't fixed-pitch.
    for (wchar_t c = 0x20; c <= 0xFF; ++c) {
        if (HasNoGlyph(c) && c != 0x20)
            continue;
        const int width = m_dc->GetTextExtent(wxString(c)).x;
        m_minCharWidth = std::min(m_minCharWidth, width);
        same = same && width == cell;
        all.append(1, c);
    }
    all.append(1, kStandIn);
    const int standIn = m_dc->GetTextExtent(wxString(kStandIn)).x;
    // At least 1, since CountBeyondLimit divides by it.
    m_minCharWidth = std::max(1, std::min(m_minCharWidth, standIn));
    if (!same || standIn != cell)
        return false;
    // Equal single widths aren't enough: the characters together must also be as wide as a sample
    // of the same length.
    if (m_dc->GetTextExtent(all).x != MeasureCount(all.length()))
        return false;
    for (const wchar_t* pair : kPairs) {
        const wxString text(pair);
        if (m_dc->GetTextExtent(text).x != MeasureCount(text.length()))
            return false;
    }
    return true;
}

void TextMeasure::SetLimit(int limit)
{
    m_limit = limit;
}

int TextMeasure::WidthOfCount(size_t count)
{
    if (count < m_widths.size())
        return m_widths[count];
    // Widths grow with the length: once one is past the limit, all longer
    // ones are, and the exact value no longer matters.
    const int last = m_widths.back();
    // An estimate that stays above the limit: with limit 600 and 61 characters measuring 610, a
    // count of 100 gives 610 + 39 = 649. The cap keeps the addition small.
    if (last > m_limit)
        return last + static_cast<int>(std::min<size_t>(count - (m_widths.size() - 1), 1 << 20));
    while (m_widths.size() <= count && m_widths.size() < kMaxKeptWidths) {
        m_widths.push_back(MeasureCount(m_widths.size()));
        // The table has just passed the limit, so the nested call ends in the estimate above.
        if (m_widths.back() > m_limit)
            return count < m_widths.size() ? m_widths[count] : WidthOfCount(count);
    }
    if (count < m_widths.size())
        return m_widths[count];
    return MeasureCount(count);
}

int TextMeasure::Width(const wxString& text)
{
    if (m_fixedPitch)
        return WidthOfCount(text.length());
    return m_dc->GetTextExtent(DisplayText(text)).x;
}

size_t TextMeasure::CountBeyondLimit()
{
    if (m_fixedPitch) {
        size_t n = 1;
        while (WidthOfCount(n) <= m_limit)
            n = n < 64 ? n + 1 : n + n / 2;
        return n;
    }
    // No character is narrower than the narrowest measured one; a margin
    // covers kerning.
    const int limit = std::max(m_limit, 0);
    // With limit 1000 and a narrowest width of 7 this gives 142 * 2 + 16 = 300.
    return static_cast<size_t>(limit / m_minCharWidth) * 2 + 16;
}
