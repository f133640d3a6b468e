#include "print/line_cursor.h"

#include <algorithm>
#include <limits>

#include <unistd.h>

#include "print/text_encoding.h"
#include "print/text_source.h"

namespace {

// How many bytes one conversion step reads at most: enough for a row, small
// enough that nothing long is converted before it is needed.
constexpr wxInt64 kStepBytes = 512;

// No character below this joins the one before it or takes two cells.
constexpr char32_t kFirstJoining = 0x300;

bool IsWhiteUnit(char32_t unit)
{
    return unit == ' ' || unit == '\t' || unit == '\v' || unit == '\f';
}

bool IsEndUnit(char32_t unit)
{
    return unit == '\n' || unit == '\r';
}

} // namespace

void LineCursor::Start(const unsigned char* text, wxInt64 size, wxInt64 position,
                       const wxString& prefix, int tabSpaces)
{
    LineSource source;
    source.text = text;
    source.size = size;
    source.tabSpaces = tabSpaces;
    Start(source, position, prefix);
}

void LineCursor::Start(const LineSource& source, wxInt64 position, const wxString& prefix)
{
    const unsigned char* text = source.text;
    const wxInt64 size = source.size;
    if (text != m_text) {
        // Losses of this view are learnt from here on.
        m_readable = std::numeric_limits<wxInt64>::max();
        m_lossCount = TextLossCount();
        m_checkedPage = -1;
    }
    m_text = text;
    m_decoding = source.decoding;
    const TextEncoding encoding = m_decoding ? m_decoding->encoding : TextEncoding::Latin1;
    m_unit = encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE ? 2 : 1;
    m_plain = encoding == TextEncoding::Latin1;
    // What an earlier line of this view found lost stays lost, whatever
    // size the caller still knows.
    m_size = std::min(size, m_readable);
    m_tabSpaces = source.tabSpaces > 0 ? source.tabSpaces : 0;
    m_tabStops = source.tabStops;
    m_lineStart = position;
    m_position = position;
    m_whiteUntil = position;
    m_rowStartByte = position;
    m_ended = false;
    m_lost = position >= m_size && position < size;
    m_base = 0;
    m_chars.clear();
    m_offsets.clear();
    m_clusters.clear();
    m_clusterBase = 0;
    m_join.Reset();
    if (position >= m_size) {
        // Past the end: no prefix either.
        m_prefixLength = 0;
        m_rowStart = 0;
        m_ended = true;
        m_next = position;
        return;
    }
    wxInt64 firstText = position;
    while (firstText < m_size && IsWhiteUnit(UnitAt(firstText)))
        firstText += m_unit;
    if (firstText < m_size && UnitAt(firstText) == 0)
        CheckZeroAt(firstText);
    size_t prefixLength = prefix.length();
    if (firstText >= m_size || IsEndUnit(UnitAt(firstText))) {
        // Nothing but white space: it goes, and so do the prefix's own
        // trailing spaces.
        while (prefixLength > 0 && prefix[prefixLength - 1] == ' ')
            --prefixLength;
        EndAt(std::min(firstText, m_size));
    } else {
        m_whiteUntil = firstText;
    }
    m_prefixLength = prefixLength;
    m_rowStart = prefixLength;
    for (size_t i = 0; i < prefixLength; ++i)
        Push(static_cast<wchar_t>(prefix[i].GetValue()), position);
    NoteLosses();
}

char32_t LineCursor::TwoByteUnitAt(wxInt64 position) const
{
    if (position + 1 >= m_size)
        return REPLACEMENT_CHARACTER;
    const bool big = m_decoding->encoding == TextEncoding::Utf16BE;
    return big ? char32_t(m_text[position] << 8 | m_text[position + 1])
               : char32_t(m_text[position + 1] << 8 | m_text[position]);
}

wxInt64 LineCursor::FindEnd(wxInt64 position) const
{
    if (m_unit == 1)
        return FindLineEnd(m_text, m_size, position);
    while (position < m_size && !IsEndUnit(UnitAt(position)))
        position += m_unit;
    return std::min(position, m_size);
}

wxInt64 LineCursor::SkipEnd(wxInt64 position) const
{
    if (m_unit == 1)
        return SkipLineEnd(m_text, m_size, position);
    if (position >= m_size)
        return m_size;
    const wxInt64 next = std::min(position + m_unit, m_size);
    if (UnitAt(position) == '\r' && next < m_size && UnitAt(next) == '\n')
        return std::min(next + m_unit, m_size);
    return next;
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

void LineCursor::PushTab(wxInt64 offset)
{
    if (m_tabSpaces <= 0)
        return;
    int spaces = m_tabSpaces;
    if (m_tabStops) {
        const size_t column = m_base + m_chars.size() - std::min(m_rowStart, m_base + m_chars.size());
        spaces = m_tabSpaces - static_cast<int>(column % static_cast<size_t>(m_tabSpaces));
    }
    for (int i = 0; i < spaces; ++i)
        Push(L' ', offset);
    m_join.StartNarrow();
}

void LineCursor::PushChar(char32_t c, wxInt64 offset)
{
    const wchar_t w = static_cast<wchar_t>(c);
    if (c < kFirstJoining) {
        Push(w, offset);
        m_join.StartNarrow();
        return;
    }
    // A character that joins the cluster before it goes with that cluster,
    // as long as the cluster is still here to take it.
    const bool hasCluster = m_base + m_chars.size() > m_rowStart && !m_chars.empty();
    if (m_join.Joins(w) && hasCluster) {
        JoinLast(c);
        return;
    }
    if (CellsOf(w) == 0) {
        // Nothing to join: the character is a cluster of its own, a cell wide.
        m_clusters.push_back(std::u32string(1, c));
        Push(static_cast<wchar_t>(CLUSTER_CODE_BASE + (m_clusterBase + m_clusters.size() - 1)),
             offset);
    } else {
        Push(w, offset);
    }
    if (m_join.Cells() == 2)
        Push(WIDE_FILLER, offset);
}

void LineCursor::JoinLast(char32_t c)
{
    const bool wide = m_chars.back() == WIDE_FILLER;
    const size_t last = m_chars.size() - (wide && m_chars.size() > 1 ? 2 : 1);
    wchar_t& element = m_chars[last];
    if (IsClusterCode(element)) {
        m_clusters[static_cast<size_t>(element - CLUSTER_CODE_BASE) - m_clusterBase].push_back(c);
    } else {
        std::u32string cluster(1, static_cast<char32_t>(element));
        cluster.push_back(c);
        m_clusters.push_back(std::move(cluster));
        element = static_cast<wchar_t>(CLUSTER_CODE_BASE + (m_clusterBase + m_clusters.size() - 1));
    }
    // An emoji selector may make a one-cell character two cells wide.
    if (m_join.Cells() == 2 && !wide)
        Push(WIDE_FILLER, m_offsets[last]);
}

void LineCursor::EndAt(wxInt64 lineEnd)
{
    m_ended = true;
    m_position = lineEnd;
    m_next = SkipEnd(lineEnd);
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
        if (m_unit == 1) {
            // Most text is runs of visible characters of one byte each, which
            // need none of the checks below.
            const unsigned char highest = m_plain ? 0xFF : 0x7F;
            const wxInt64 runStart = at;
            for (unsigned char byte; at < stop && (byte = m_text[at]) > ' ' && byte <= highest; ++at)
                Push(static_cast<wchar_t>(byte), at);
            if (at > runStart)
                m_join.StartNarrow();
            if (at >= stop)
                break;
        }
        const char32_t unit = UnitAt(at);
        if (unit == 0)
            CheckZeroAt(at);
        if (IsEndUnit(unit)) {
            m_position = at;
            EndAt(at);
            break;
        }
        if (at >= m_whiteUntil && IsWhiteUnit(unit)) {
            // Only white space that text follows belongs to the line.
            wxInt64 end = at;
            while (end < m_size && IsWhiteUnit(UnitAt(end)))
                end += m_unit;
            end = std::min(end, m_size);
            if (end >= m_size || IsEndUnit(UnitAt(end))) {
                m_position = at;
                EndAt(end);
                break;
            }
            m_whiteUntil = end;
        }
        if (unit == '\t') {
            PushTab(at);
            at += m_unit;
        } else if (m_plain || (m_unit == 1 && unit < 0x80)) {
            Push(static_cast<wchar_t>(unit), at);
            m_join.StartNarrow();
            ++at;
        } else {
            const DecodedChar decoded = DecodeAt(*m_decoding, m_text, m_size, at);
            PushChar(decoded.code, at);
            at += decoded.length;
        }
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
    // Clusters of the characters that go are not asked for again either.
    size_t clustersUsed = m_clusterBase;
    for (size_t i = 0; i < drop; ++i) {
        if (IsClusterCode(m_chars[i]))
            clustersUsed = static_cast<size_t>(m_chars[i] - CLUSTER_CODE_BASE) + 1;
    }
    while (m_clusterBase < clustersUsed && !m_clusters.empty()) {
        m_clusters.pop_front();
        ++m_clusterBase;
    }
    m_chars.erase(m_chars.begin(), m_chars.begin() + drop);
    m_offsets.erase(m_offsets.begin(), m_offsets.begin() + drop);
    m_base += drop;
}

void LineCursor::StartRow(size_t index)
{
    if (m_tabStops && index > m_rowStart && Has(index)) {
        // What follows was converted for the row before, its TABs expanded
        // from that row's start: convert it again from here.
        const size_t at = index - m_base;
        const wxInt64 offset = m_offsets[at];
        wxInt64 restart = offset;
        const bool insideTab = at > 0 && m_offsets[at - 1] == offset && UnitAt(offset) == '\t';
        if (insideTab && offset == m_rowStartByte)
            restart = offset + m_unit;
        m_chars.resize(at);
        m_offsets.resize(at);
        m_position = restart;
        m_rowStartByte = restart;
        m_ended = false;
        m_join.Reset();
    }
    if (index > m_rowStart)
        m_rowStart = index;
    Release(index);
}

size_t LineCursor::RowEndAtOrBefore(size_t index, size_t least)
{
    // Seeing the element at `index` makes sure the one before it is whole.
    if (!Has(index) || At(index) != WIDE_FILLER)
        return index;
    if (index - 1 >= least && index - 1 >= m_base)
        return index - 1;
    return index + 1;
}

wxString LineCursor::Shown(const wxString& text) const
{
    wxString shown;
    shown.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wchar_t c = static_cast<wchar_t>((*it).GetValue());
        if (!IsClusterCode(c)) {
            shown.append(1, c);
            continue;
        }
        const size_t id = static_cast<size_t>(c - CLUSTER_CODE_BASE);
        if (id < m_clusterBase || id - m_clusterBase >= m_clusters.size())
            continue;
        const std::u32string& cluster = m_clusters[id - m_clusterBase];
        if (CellsOf(static_cast<wchar_t>(cluster[0])) == 0)
            shown.append(1, CLUSTER_START);
        for (char32_t part : cluster)
            shown.append(1, static_cast<wchar_t>(part));
    }
    return shown;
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
        EndAt(FindEnd(m_position));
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
