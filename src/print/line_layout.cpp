#include "print/line_layout.h"

#include <algorithm>
#include <chrono>

#include "print/engine_hooks.h"
#include "print/line_cursor.h"
#include "print/text_measure.h"
#include "settings/pref_table.h"

namespace {

// Yields keep the progress text repainted; more than one per this interval
// only costs time.
constexpr std::chrono::milliseconds kYieldInterval(50);

using Clock = std::chrono::steady_clock;
Clock::time_point g_lastYield;
bool g_yieldDue = true;

void AppendNumber(wxString& out, long value)
{
    wchar_t digits[24];
    int n = 0;
    const bool negative = value < 0;
    unsigned long rest = negative ? 0UL - static_cast<unsigned long>(value)
                                  : static_cast<unsigned long>(value);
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
    const long width = numbered ? std::max(1L, digits + 3) : 1L;
    return wxString(static_cast<size_t>(width), L' ');
}

int CurrentWrapMode()
{
    const long mode = PrefInt(PREF_LINE_WRAP);
    return mode == WRAP_CUT || mode == WRAP_CHARACTER ? static_cast<int>(mode) : WRAP_WORD;
}

LineLayout::LineLayout(wxDC* dc, TextMeasure& measure, bool draw, const RowPlace& place)
    : m_dc(dc),
      m_measure(measure),
      m_draw(draw),
      m_place(place),
      m_mode(CurrentWrapMode()),
      m_numbered(PrefBool(PREF_LINE_NO_WANTED)),
      m_digits(PrefInt(PREF_LINE_NO_DIGITS)),
      m_continuation(ContinuationPrefix(m_numbered, m_digits))
{
    m_measure.SetLimit(place.width);
    m_beyond = m_measure.CountBeyondLimit();
    m_drawCap = 4 * m_beyond + 64;
}

int LineLayout::OutputLine(LineCursor& line, int& y, int rowsDone, int rowsMax, bool& cut,
                           size_t& restStart)
{
    if (line.Available(1) == 0)
        return 1;
    Head none;
    if (RestFits(none, line, 0)) {
        DrawRow(none, line, 0, m_beyond + m_drawCap, y);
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
    const size_t keep = std::max<size_t>(CutPoint(none, line, 0, 0), 1);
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
        size_t keep = std::max(point, head.length + 1);
        if (from == 0 && head.length == 0)
            keep = std::max(keep, line.PrefixLength() + 1);
        const size_t next = line.Available(from + (keep - head.length));
        DrawRow(head, line, from, next, y);
        y += m_place.step;
        ++rows;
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
        line.Release(from);
        if (RestFits(head, line, from)) {
            DrawRow(head, line, from, from + m_beyond + m_drawCap, y);
            YieldAfterWrap();
            return rows + 1;
        }
    }
}

int LineLayout::WrapAtWord(LineCursor& line, int& y, int rowsDone, int rowsMax, bool& cut,
                           size_t& restStart)
{
    const int width = m_place.width;
    const long k = m_numbered ? std::max(0L, m_digits + 3) : 0L;
    Head head;
    size_t from = line.Available(static_cast<size_t>(k));
    HeadFromLine(head, line, 0, from);
    // Moving prefix characters is no progress: the row must take text.
    size_t rowStart = std::max(from, line.PrefixLength());
    int rows = 0;
    for (;;) {
        while (line.Has(from) && line.At(from) == L' ') {
            HeadAppend(head, L' ');
            ++from;
        }
        while (line.Has(from)) {
            const size_t end = WordEnd(line, from);
            if (static_cast<long long>(HeadWidth(head)) + PieceWidth(line, from, end) >= width)
                break;
            HeadFromLine(head, line, from, end);
            from = end;
            if (line.Has(from) && line.At(from) == L' ')
                ++from;
            while (line.Has(from) && line.At(from) == L' '
                   && static_cast<long long>(HeadWidth(head)) + m_measure.Width(L" ") < width) {
                HeadAppend(head, L' ');
                ++from;
            }
            HeadAppend(head, L' ');
        }
        if (from <= rowStart && line.Has(from)) {
            // Not even the first word fits behind the prefix: break it where
            // the row is full, as character wrap would.
            const size_t wordLength = WordEnd(line, from) - from;
            const size_t most = wordLength > 1 ? wordLength - 1 : 1;
            size_t take = 1;
            while (take < most
                   && static_cast<long long>(HeadWidth(head))
                              + PieceWidth(line, from, from + take + 1) < width)
                ++take;
            // The row takes the prefix whole, or a page could start inside it.
            take = std::max(take, line.Available(line.PrefixLength() + 1) - std::min(from, line.PrefixLength() + 1));
            HeadFromLine(head, line, from, from + take);
            from += take;
        }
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
        line.Release(from);
        if (RestFits(head, line, from)) {
            DrawRow(head, line, from, from + m_beyond + m_drawCap, y);
            YieldAfterWrap();
            return rows + 1;
        }
    }
}

void LineLayout::StartContinuation(Head& head)
{
    ResetHead(head);
    for (size_t i = 0; i < m_continuation.length(); ++i)
        HeadAppend(head, L' ');
}

void LineLayout::ResetHead(Head& head)
{
    head.text.clear();
    head.length = 0;
}

void LineLayout::HeadAppend(Head& head, wchar_t c)
{
    if (head.text.length() < m_drawCap)
        head.text.append(1, c);
    ++head.length;
}

void LineLayout::HeadFromLine(Head& head, LineCursor& line, size_t from, size_t to)
{
    if (head.text.length() < m_drawCap) {
        const size_t room = m_drawCap - head.text.length();
        line.AppendTo(head.text, from, std::min(to, from + room));
    }
    head.length += to - from;
}

int LineLayout::HeadWidth(const Head& head)
{
    if (m_measure.IsFixedPitch())
        return m_measure.WidthOfCount(head.length);
    if (head.length > m_beyond || head.text.length() < head.length)
        return m_place.width + 1;
    return m_measure.Width(head.text);
}

int LineLayout::JoinedWidth(const Head& head, LineCursor& line, size_t from, size_t to)
{
    const size_t count = head.length + (to - from);
    if (m_measure.IsFixedPitch())
        return m_measure.WidthOfCount(count);
    if (count > m_beyond || head.text.length() < head.length)
        return m_place.width + 1;
    wxString text = head.text;
    line.AppendTo(text, from, to);
    return m_measure.Width(text);
}

int LineLayout::PieceWidth(LineCursor& line, size_t from, size_t to)
{
    Head none;
    return JoinedWidth(none, line, from, to);
}

bool LineLayout::RestFits(const Head& head, LineCursor& line, size_t from)
{
    const size_t end = line.Available(from + m_beyond);
    if (end - from >= m_beyond)
        return false;
    return JoinedWidth(head, line, from, end) <= m_place.width;
}

size_t LineLayout::CutPoint(const Head& head, LineCursor& line, size_t from, size_t start)
{
    // Row lengths j from `start` on; stop at the first whose width reaches
    // the text width or that leaves at most one character. The row keeps
    // j - 1 characters.
    size_t j = start;
    for (;;) {
        const size_t tail = j > head.length ? j - head.length : 0;
        const size_t to = line.Available(from + tail);
        int width;
        if (j <= head.length) {
            Head part;
            part.length = j;
            part.text = head.text.Left(j);
            width = HeadWidth(part);
        } else {
            width = JoinedWidth(head, line, from, to);
        }
        if (width >= m_place.width)
            break;
        const size_t rest = line.Available(from + tail + 2) - from;
        if (head.length + rest <= j + 1)
            break;
        ++j;
    }
    return j > 0 ? j - 1 : 0;
}

size_t LineLayout::WordEnd(LineCursor& line, size_t from)
{
    const size_t end = line.Available(from + m_beyond);
    size_t at = from;
    while (at < end && line.At(at) != L' ')
        ++at;
    return at;
}

void LineLayout::DrawRow(const Head& head, LineCursor& line, size_t from, size_t to, int y)
{
    if (!m_draw)
        return;
    wxString text = head.text;
    if (text.length() < m_drawCap)
        line.AppendTo(text, from, std::min(to, from + (m_drawCap - text.length())));
    m_dc->DrawText(DisplayText(text), m_place.x, y);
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
    g_yieldDue = false;
    g_lastYield = now;
    EngineYield();
}
