/*
 * Fits one row string at a time into the text width and either paints the rows or only counts
 * them. OutputLine sends the line out whole when RestFits allows it, and otherwise cuts it or
 * wraps it by character or word. The wraps compose each row from a Head, measured as it grows, and
 * characters still in the LineCursor, then try RestFits again after each break so that a fitting
 * tail ends the line. The cursor only moves forward, so a row is drawn before StartRow releases
 * its characters. The yield timer is file-wide and shared by all layouts.
 */
#include "print/line_layout.h"

#include <algorithm>
#include <chrono>

#include "print/engine_hooks.h"
#include "print/layout_metric.h"
#include "print/line_cursor.h"
#include "print/page_settings.h"
#include "print/row_painter.h"
#include "print/wrap_mode.h"

namespace {

// Yields keep the progress text repainted; more than one per this interval
// only costs time.
constexpr std::chrono::milliseconds kYieldInterval(50);

using Clock = std::chrono::steady_clock;
Clock::time_point g_lastYield;
// Starts true because g_lastYield holds no real time before the first yield.
bool g_yieldDue = true;

void AppendNumber(wxString& out, long value)
{
    wchar_t digits[24];
    int n = 0;
    const bool negative = value < 0;
    // Subtracting as unsigned stays defined for the smallest long, whose positive value a long
    // cannot hold.
    unsigned long rest = negative ? 0UL - static_cast<unsigned long>(value)
                                  : static_cast<unsigned long>(value);
    // Digits come out lowest first, so -42 is stored as 2, 4, - and read back from the end.
    // Testing after the body gives 0 its one digit.
    do {
        digits[n++] = static_cast<wchar_t>(L'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (negative)
        digits[n++] = L'-';
    while (n > 0)
        out.append(1, digits[--n]);
}

} // namespace

wxString LineStartPrefix(bool numbered, long digits, long lineNo)
{
    if (!numbered)
        return wxString(L' ');
    wxString number;
    AppendNumber(number, lineNo);
    const long length = static_cast<long>(number.length());
    // A negative field width left-aligns, as printf's "%*d" does.
    const long field = digits < 0 ? -digits : digits;
    const size_t padding = field > length ? static_cast<size_t>(field - length) : 0;
    wxString prefix(L' ');
    if (digits >= 0)
        prefix.append(padding, L' ');
    prefix += number;
    if (digits < 0)
        prefix.append(padding, L' ');
    prefix.append(2, L' ');
    return prefix;
}

wxString ContinuationPrefix(bool numbered, long digits)
{
    // The floor of 1 also keeps a negative sum from turning into a huge count in the cast to
    // size_t.
    const long width = numbered ? std::max(1L, digits + 3) : 1L;
    return wxString(static_cast<size_t>(width), L' ');
}

LineLayout::LineLayout(const LayoutMetric& metric, const PageSettings& settings,
                       RowPainter* painter, const RowPlace& place)
    : m_metric(metric),
      m_painter(painter),
      m_place(place),
      m_width(LayoutMetric::ToSubunits(place.width)),
      m_fixed(metric.IsFixedPitch()),
      m_advance(metric.Advance(L'M')),
      m_keepText(painter != nullptr || !metric.IsFixedPitch()),
      m_mode(settings.wrapMode),
      m_numbered(settings.numbered),
      m_digits(settings.digits),
      m_continuation(ContinuationPrefix(m_numbered, m_digits))
{
    const int64_t room = std::max<int64_t>(m_width, 0);
    // With a width of 100 and a smallest advance of 10 this is 12, and 12 characters take at least
    // 120. Scans and draws that stop here therefore cover any row that fits.
    m_beyond = static_cast<size_t>(room / metric.MinAdvance()) + 2;
}

// `cut` and `restStart` are written only when the page fills inside the line, so the caller must
// clear `cut` beforehand. The page test comes after drawing, so one row goes out even if no rows
// were left.
int LineLayout::OutputLine(LineCursor& line, int& y, int rowsDone, int rowsMax, bool& cut,
                           size_t& restStart)
{
    // An empty row string draws nothing but still takes up a row.
    if (line.Available(1) == 0)
        return 1;
    Head none;
    if (RestFits(none, line, 0)) {
        DrawRow(none, line, 0, m_beyond, y);
        return 1;
    }
    switch (m_mode) {
    case WRAP_CUT:
        return Cut(line, y);
    case WRAP_CHARACTER:
        return WrapAtCharacter(line, y, rowsDone, rowsMax, cut, restStart);
    default:
        return WrapAtWord(line, y, rowsDone, rowsMax, cut, restStart);
    }
}

int LineLayout::Cut(LineCursor& line, int y)
{
    Head none;
    // A character cut at the edge is cut whole, never half of it shown.
    const size_t keep = line.RowEndAtOrBefore(std::max<size_t>(CutPoint(none, line, 0, 0), 1), 1);
    DrawRow(none, line, 0, keep, y);
    return 1;
}

int LineLayout::WrapAtCharacter(LineCursor& line, int& y, int rowsDone, int rowsMax, bool& cut,
                                size_t& restStart)
{
    Head head;
    size_t from = 0;       // the rest of the line starts here
    size_t start = 0;      // where the next cut-point scan begins
    int rows = 0;
    for (;;) {
        const size_t point = CutPoint(head, line, from, start);
        start = point + 1;
        // At least one character of the rest goes into every row, and the
        // first row holds its whole prefix and a character of the line.
        size_t keep = std::max(point, head.Length() + 1);
        // `keep` counts the head as well, `least` is an index in the line. With a head of 8 and a
        // cut point of 19 the row takes 11 characters of the line; with a cut point of 5 it still
        // takes one.
        size_t least = from + 1;
        if (from == 0 && head.Length() == 0) {
            keep = std::max(keep, line.PrefixLength() + 1);
            least = line.PrefixLength() + 1;
        }
        // A character that would straddle the edge goes to the next row.
        const size_t next =
            line.RowEndAtOrBefore(line.Available(from + (keep - head.Length())), least);
        DrawRow(head, line, from, next, y);
        y += m_place.step;
        ++rows;
        // Tested before the page limit, so a line that ends on the page's last row is not reported
        // as cut.
        if (!line.Has(next)) {
            y -= m_place.step;
            return rows;
        }
        if (rows + rowsDone >= rowsMax) {
            cut = true;
            restStart = next;
            return rows;
        }
        StartContinuation(head);
        from = next;
        // Must follow DrawRow, which still reads the released characters, and precede RestFits,
        // since moving the TAB stops can change the width of the rest.
        line.StartRow(from);
        if (RestFits(head, line, from)) {
            DrawRow(head, line, from, from + m_beyond, y);
            YieldAfterWrap();
            return rows + 1;
        }
    }
}

int LineLayout::WrapAtWord(LineCursor& line, int& y, int rowsDone, int rowsMax, bool& cut,
                           size_t& restStart)
{
    // Leading characters moved into the head unexamined, so the number's padding is not taken for
    // word gaps. A number wider than its field makes the prefix longer than this, hence the
    // separate use of PrefixLength below.
    const long k = m_numbered ? std::max(0L, m_digits + 3) : 0L;
    const int64_t space = m_metric.Advance(L' ');
    Head head;
    size_t from = line.Available(static_cast<size_t>(k));
    HeadFromLine(head, line, 0, from);
    // Moving prefix characters is no progress: the row must take text.
    size_t rowStart = std::max(from, line.PrefixLength());
    int rows = 0;
    for (;;) {
        // Spaces at the start of a row are kept and count as progress: if the first word then does
        // not fit, the row goes out with the spaces alone.
        while (line.Has(from) && line.At(from) == L' ') {
            HeadAppend(head, L' ');
            ++from;
        }
        while (line.Has(from)) {
            const size_t end = WordEnd(line, from);
            // A word must leave the row narrower than the width: at width 100 and advance 10, a
            // head of 10 accepts 8 characters but not 9, which would make exactly 100.
            if (head.width + PieceWidth(line, from, end) >= m_width)
                break;
            HeadFromLine(head, line, from, end);
            from = end;
            if (line.Has(from) && line.At(from) == L' ')
                ++from;
            while (line.Has(from) && line.At(from) == L' ' && head.width + space < m_width) {
                HeadAppend(head, L' ');
                ++from;
            }
            // Stands for the space skipped after the word: of three spaces one is skipped, two are
            // copied by the loop and one is added here. If the loop stopped for lack of room, this
            // space brings the head up to the width, so the next pass breaks out.
            HeadAppend(head, L' ');
        }
        if (from <= rowStart && line.Has(from)) {
            // Not even the first word fits behind the prefix: break it where
            // the row is full, as character wrap would.
            const size_t wordLength = WordEnd(line, from) - from;
            // Leaves the last character of a longer word for the next row.
            const size_t most = wordLength > 1 ? wordLength - 1 : 1;
            size_t take = 1;
            int64_t width = head.width + m_metric.Advance(line.At(from));
            while (take < most) {
                const int64_t wider = width + m_metric.Advance(line.At(from + take));
                if (wider >= m_width)
                    break;
                width = wider;
                ++take;
            }
            // The row takes the prefix whole, or a page could start inside it.
            const size_t prefixEnd = line.Available(line.PrefixLength() + 1);
            // `prefixEnd` takes in one character of text after the prefix. The inner min keeps the
            // unsigned subtraction from wrapping on later rows, where `from` is already past it.
            take = std::max(take, prefixEnd - std::min(from, prefixEnd));
            const size_t end = line.RowEndAtOrBefore(from + take, std::max(from + 1, prefixEnd));
            HeadFromLine(head, line, from, end);
            from = end;
        }
        // The range is empty because the head already holds the whole row.
        DrawRow(head, line, from, from, y);
        ++rows;
        y += m_place.step;
        if (!line.Has(from)) {
            y -= m_place.step;
            return rows;
        }
        if (rows + rowsDone >= rowsMax) {
            cut = true;
            restStart = from;
            return rows;
        }
        StartContinuation(head);
        rowStart = from;
        line.StartRow(from);
        if (RestFits(head, line, from)) {
            DrawRow(head, line, from, from + m_beyond, y);
            YieldAfterWrap();
            return rows + 1;
        }
    }
}

void LineLayout::StartContinuation(Head& head)
{
    head.text.clear();
    head.length = 0;
    head.width = 0;
    for (size_t i = 0; i < m_continuation.length(); ++i)
        HeadAppend(head, L' ');
}

void LineLayout::HeadAppend(Head& head, wchar_t c)
{
    if (m_keepText)
        head.text.append(1, c);
    ++head.length;
    head.width += m_metric.Advance(c);
}

void LineLayout::HeadFromLine(Head& head, LineCursor& line, size_t from, size_t to)
{
    to = line.Available(to);
    // Text is dropped only when counting in a fixed pitch, so one multiplication equals appending
    // the characters singly.
    if (!m_keepText) {
        head.length += to - from;
        head.width += int64_t(to - from) * m_advance;
        return;
    }
    for (size_t i = from; i < to; ++i)
        HeadAppend(head, line.At(i));
}

int64_t LineLayout::PieceWidth(LineCursor& line, size_t from, size_t to)
{
    to = line.Available(to);
    if (m_fixed)
        return int64_t(to - from) * m_advance;
    int64_t width = 0;
    for (size_t i = from; i < to; ++i)
        width += m_metric.Advance(line.At(i));
    return width;
}

bool LineLayout::RestFits(const Head& head, LineCursor& line, size_t from)
{
    if (m_fixed) {
        // Only the length matters: is there a character beyond the room?
        const int64_t room = m_width - head.width;
        // A negative room would become a huge count in the cast below.
        if (room < 0)
            return false;
        // With 70 left and an advance of 10 the rest may have 7 characters, so one at from + 7
        // means it does not fit. Filling the width exactly is allowed here, unlike in the wraps.
        const size_t most = static_cast<size_t>(room / m_advance);
        return !line.Has(from + most);
    }
    int64_t width = head.width;
    for (size_t i = from; line.Has(i); ++i) {
        width += m_metric.Advance(line.At(i));
        if (width > m_width)
            return false;
    }
    return width <= m_width;
}

size_t LineLayout::CutPoint(const Head& head, LineCursor& line, size_t from, size_t start)
{
    // The string is the head followed by the line from `from`. Row lengths j
    // from `start` on; stop at the first whose width reaches the text width
    // or that leaves at most one character. The row keeps j - 1 characters.
    const size_t headLength = head.Length();
    auto has = [&](size_t k) { return k < headLength || line.Has(from + (k - headLength)); };
    if (m_fixed) {
        // The first length that reaches the width, or the last but one of
        // the string, whichever comes first, but never below `start`.
        const size_t reach = static_cast<size_t>((std::max<int64_t>(m_width, 0) + m_advance - 1)
                                                 / m_advance);
        // Asks the line for just one character beyond `reach`. At width 100 and advance 10,
        // `reach` is 10; a longer string gives `end` 11 and `j` 10, so the row keeps 9.
        const size_t end = reach + 1 > headLength
                               ? headLength + (line.Available(from + (reach + 1 - headLength)) - from)
                               : reach + 1;
        const size_t j = end > reach ? reach : (end > 0 ? end - 1 : 0);
        const size_t cut = std::max(start, j);
        return cut > 0 ? cut - 1 : 0;
    }
    auto charAt = [&](size_t k) {
        return k < headLength ? static_cast<wchar_t>(head.text[k].GetValue())
                              : line.At(from + (k - headLength));
    };
    int64_t width = 0;
    for (size_t k = 0; k < start && has(k); ++k)
        width += m_metric.Advance(charAt(k));
    size_t j = start;
    while (width < m_width && has(j + 1)) {
        width += m_metric.Advance(charAt(j));
        ++j;
    }
    return j > 0 ? j - 1 : 0;
}

size_t LineLayout::WordEnd(LineCursor& line, size_t from)
{
    // A longer word is reported as ending here, which is harmless to the fit test because a piece
    // of this length is already too wide.
    const size_t end = line.Available(from + m_beyond);
    size_t at = from;
    while (at < end && line.At(at) != L' ')
        ++at;
    return at;
}

void LineLayout::DrawRow(const Head& head, LineCursor& line, size_t from, size_t to, int y)
{
    if (m_painter == nullptr)
        return;
    wxString text = head.text;
    // `to` may lie past the end of the line; AppendTo stops there.
    line.AppendTo(text, from, to);
    m_painter->DrawRow(DisplayText(line.Shown(text)), m_place.x, y);
}

void AllowNextYield()
{
    g_yieldDue = true;
}

void LineLayout::YieldAfterWrap()
{
    const Clock::time_point now = Clock::now();
    if (!g_yieldDue && now - g_lastYield < kYieldInterval)
        return;
    // Both are set before yielding, so a wrap run from within EngineYield already finds the
    // interval started.
    g_yieldDue = false;
    g_lastYield = now;
    EngineYield();
}
