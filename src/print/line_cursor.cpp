#include "print/line_cursor.h"

#include <algorithm>
#include <limits>

#include <unistd.h>

#include "print/text_source.h"

namespace {

// How many bytes one conversion step reads at most: enough for a row, small
// enough that nothing long is converted before it is needed.
constexpr wxInt64 kStepBytes = 512;

} // namespace

void LineCursor::Start(const unsigned char* text, wxInt64 size, wxInt64 position,
                       const wxString& prefix, int tabSpaces)
{
    if (text != m_text) {
        // Losses of this view are learnt from here on.
        m_readable = std::numeric_limits<wxInt64>::max();
        m_lossCount = TextLossCount();
        m_checkedPage = -1;
    }
    m_text = text;
    // What an earlier line of this view found lost stays lost, whatever
    // size the caller still knows.
    m_size = std::min(size, m_readable);
    m_tabSpaces = tabSpaces > 0 ? tabSpaces : 0;
    m_lineStart = position;
    m_position = position;
    m_whiteUntil = position;
    m_ended = false;
    m_lost = position >= m_size && position < size;
    m_base = 0;
    m_chars.clear();
    m_offsets.clear();
    if (position >= m_size) {
        // Past the end: no prefix either.
        m_prefixLength = 0;
        m_ended = true;
        m_next = position;
        return;
    }
    wxInt64 firstText = position;
    while (firstText < m_size && IsLineWhiteSpace(text[firstText]))
        ++firstText;
    if (firstText < m_size && text[firstText] == 0)
        CheckZeroAt(firstText);
    size_t prefixLength = prefix.length();
    if (firstText >= m_size || IsLineEnd(text[firstText])) {
        // Nothing but white space: it goes, and so do the prefix's own
        // trailing spaces.
        while (prefixLength > 0 && prefix[prefixLength - 1] == ' ')
            --prefixLength;
        EndAt(firstText);
    } else {
        m_whiteUntil = firstText;
    }
    m_prefixLength = prefixLength;
    for (size_t i = 0; i < prefixLength; ++i)
        Push(static_cast<wchar_t>(prefix[i].GetValue()), position);
    NoteLosses();
}

void LineCursor::NoteLosses()
{
    if (TextLossCount() == m_lossCount)
        return;
    m_lossCount = TextLossCount();
    ClipTo(ReadableTextSize(m_text));
}

void LineCursor::Push(wchar_t c, wxInt64 offset)
{
    m_chars.push_back(c);
    m_offsets.push_back(offset);
}

void LineCursor::EndAt(wxInt64 lineEnd)
{
    m_ended = true;
    m_position = lineEnd;
    m_next = SkipLineEnd(m_text, m_size, lineEnd);
}

void LineCursor::CheckZeroAt(wxInt64 offset)
{
    static const wxInt64 pageSize = sysconf(_SC_PAGESIZE);
    const wxInt64 page = offset / pageSize;
    // A file cut inside a memory page reads as zeros up to the page's end
    // (or the view's): a page that ends in anything else was not cut, and
    // its zeros are the file's own, as in binary files, with no need to ask.
    const wxInt64 pageEnd = std::min((page + 1) * pageSize, m_size);
    if (page == m_checkedPage || m_text[pageEnd - 1] != 0)
        return;
    m_checkedPage = page;
    RecheckTextSize(m_text);
}

void LineCursor::ConvertSome()
{
    const wxInt64 stop = std::min(m_size, m_position + kStepBytes);
    wxInt64 at = m_position;
    while (at < stop) {
        const unsigned char byte = m_text[at];
        if (byte == 0)
            CheckZeroAt(at);
        if (IsLineEnd(byte)) {
            m_position = at;
            EndAt(at);
            break;
        }
        if (at >= m_whiteUntil && IsLineWhiteSpace(byte)) {
            // Only white space that text follows belongs to the line.
            wxInt64 end = at;
            while (end < m_size && IsLineWhiteSpace(m_text[end]))
                ++end;
            if (end >= m_size || IsLineEnd(m_text[end])) {
                m_position = at;
                EndAt(end);
                break;
            }
            m_whiteUntil = end;
        }
        if (byte == '\t') {
            for (int i = 0; i < m_tabSpaces; ++i)
                Push(L' ', at);
        } else {
            Push(ByteToChar(byte), at);
        }
        ++at;
    }
    if (!m_ended) {
        m_position = at;
        if (at >= m_size)
            EndAt(m_size);
    }
    NoteLosses();
}

size_t LineCursor::Available(size_t upTo)
{
    while (m_base + m_chars.size() < upTo && !m_ended)
        ConvertSome();
    return std::min(upTo, m_base + m_chars.size());
}

wxInt64 LineCursor::OffsetOf(size_t index)
{
    if (index < m_prefixLength)
        return m_lineStart;
    if (Has(index))
        return m_offsets[index - m_base];
    return m_ended ? m_position : m_lineStart;
}

wxInt64 LineCursor::RestartOffset(size_t index)
{
    if (index < m_prefixLength)
        index = m_prefixLength;
    while (Has(index) && m_offsets[index - m_base] <= m_lineStart)
        ++index;
    return OffsetOf(index);
}

void LineCursor::Release(size_t index)
{
    if (index <= m_base)
        return;
    const size_t drop = std::min(index - m_base, m_chars.size());
    // Move the kept characters down only when that pays off.
    if (drop < 4096 && drop * 2 < m_chars.size())
        return;
    m_chars.erase(m_chars.begin(), m_chars.begin() + drop);
    m_offsets.erase(m_offsets.begin(), m_offsets.begin() + drop);
    m_base += drop;
}

void LineCursor::AppendTo(wxString& out, size_t from, size_t to)
{
    to = Available(to);
    if (from < m_base)
        from = m_base;
    if (from >= to)
        return;
    out.append(m_chars.data() + (from - m_base), to - from);
}

wxInt64 LineCursor::NextLinePosition()
{
    if (!m_ended)
        EndAt(FindLineEnd(m_text, m_size, m_position));
    NoteLosses();
    return m_next;
}

void LineCursor::ClipTo(wxInt64 size)
{
    if (size >= m_size)
        return;
    m_size = size;
    m_readable = std::min(m_readable, size);
    if (m_lineStart >= size) {
        // The line is gone altogether: as at the end of the file.
        m_chars.clear();
        m_offsets.clear();
        m_base = 0;
        m_prefixLength = 0;
        m_ended = true;
        m_lost = true;
        m_position = m_next = size;
        return;
    }
    size_t keep = m_chars.size();
    while (keep > 0 && m_offsets[keep - 1] >= size)
        --keep;
    m_chars.resize(keep);
    m_offsets.resize(keep);
    if (!m_ended || m_next > size || m_position > size) {
        m_ended = true;
        m_position = std::min(m_position, size);
        m_next = size;
    }
}
