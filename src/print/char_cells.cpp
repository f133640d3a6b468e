/*
 * Sorts characters by their ICU properties into cell counts and join flags, packed in one byte.
 * CellsOf and JoinClassOf unpack that byte, ClusterJoin keeps the state that decides from it where
 * clusters start, and ShownText runs a text through one ClusterJoin to insert the grid marks.
 */
#include "print/char_cells.h"

#include <algorithm>
#include <array>
#include <memory>

#include <unicode/uchar.h>

namespace {

// Per character of the Basic Multilingual Plane: its cells in the low two
// bits, then the join flags. Looked up once, on first use, from ICU.
enum : uint8_t {
    kCellsMask = 0x03,
    kJoiner = 0x04,
    kRegional = 0x08,
    kEmojiText = 0x10,
};

int CellsFromUnicode(UChar32 c)
{
    // Without this exit the soft hyphen U+00AD, which is default ignorable, would take no cell.
    if (c < 0x100)
        return 1;
    const int gcb = u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK);
    // Marks, variation selectors, joiners and the vowels and finals of
    // conjoining Hangul sit on what comes before them.
    if (gcb == U_GCB_EXTEND || gcb == U_GCB_ZWJ || gcb == U_GCB_V || gcb == U_GCB_T)
        return 0;
    const int type = u_charType(c);
    if (type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK)
        return 0;
    if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) && type != U_UNASSIGNED)
        return 0;
    const int width = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
    if (width == U_EA_WIDE || width == U_EA_FULLWIDTH)
        return 2;
    if (u_hasBinaryProperty(c, UCHAR_EMOJI_PRESENTATION))
        return 2;
    return 1;
}

uint8_t ClassFromUnicode(UChar32 c)
{
    uint8_t bits = static_cast<uint8_t>(CellsFromUnicode(c));
    if (c == 0x200D)
        bits |= kJoiner;
    if (c >= 0x100 && u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK)
                          == U_GCB_REGIONAL_INDICATOR)
        bits |= kRegional;
    // Digits, # and * have Unicode's emoji property too; the lower bound keeps them out.
    if (c >= 0x100 && u_hasBinaryProperty(c, UCHAR_EMOJI)
        && !u_hasBinaryProperty(c, UCHAR_EMOJI_PRESENTATION))
        bits |= kEmojiText;
    return bits;
}

const std::array<uint8_t, 0x10000>& BasicPlane()
{
    // Built whole on the first lookup; codes above U+FFFF ask ICU each time.
    static const std::unique_ptr<std::array<uint8_t, 0x10000>> table = [] {
        auto built = std::make_unique<std::array<uint8_t, 0x10000>>();
        for (UChar32 c = 0; c < 0x10000; ++c)
            (*built)[c] = ClassFromUnicode(c);
        return built;
    }();
    return *table;
}

uint8_t ClassBits(wchar_t c)
{
    const uint32_t code = static_cast<uint32_t>(c);
    if (code < 0x10000)
        return BasicPlane()[code];
    // The unsigned cast sends a negative wchar_t here too, so ICU is not asked about it.
    if (code > 0x10FFFF)
        return 1;
    return ClassFromUnicode(static_cast<UChar32>(code));
}

} // namespace

int CellsOf(wchar_t c)
{
    const uint32_t code = static_cast<uint32_t>(c);
    if (code < 0x100)
        return 1;
    if (c == WIDE_FILLER)
        return 1;
    // ClassBits would answer 1, as for any code beyond Unicode.
    if (c == CLUSTER_START)
        return 0;
    return ClassBits(c) & kCellsMask;
}

JoinClass JoinClassOf(wchar_t c)
{
    JoinClass join;
    if (static_cast<uint32_t>(c) < 0x100 || c == WIDE_FILLER || c == CLUSTER_START)
        return join;
    const uint8_t bits = ClassBits(c);
    join.zeroWidth = (bits & kCellsMask) == 0;
    join.joiner = (bits & kJoiner) != 0;
    join.regionalIndicator = (bits & kRegional) != 0;
    join.emojiText = (bits & kEmojiText) != 0;
    return join;
}

bool ClusterJoin::Joins(wchar_t c)
{
    const JoinClass join = JoinClassOf(c);
    const bool above = static_cast<uint32_t>(c) >= 0x100;
    if (m_open
        && (join.zeroWidth || (m_afterJoiner && above)
            || (m_singleRegional && join.regionalIndicator))) {
        // The second indicator closes the pair: of three in a row, the third starts a new cluster.
        if (join.regionalIndicator)
            m_singleRegional = false;
        // U+2764 starts with one cell; U+FE0F after it makes the cluster two cells wide.
        if (c == EMOJI_PRESENTATION_SELECTOR && m_emojiText)
            m_cells = 2;
        m_afterJoiner = join.joiner;
        return true;
    }
    m_open = true;
    m_cells = std::max(1, CellsOf(c));
    m_afterJoiner = join.joiner;
    m_singleRegional = join.regionalIndicator;
    m_emojiText = join.emojiText;
    return false;
}

wxString ShownText(const wxString& text)
{
    wxString shown;
    shown.reserve(text.length() + 1);
    ClusterJoin join;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wchar_t c = static_cast<wchar_t>((*it).GetValue());
        // Read before Joins, which overwrites the count when a new cluster starts. The filler
        // waits until then because a later selector can still widen the cluster: U+4E2D and then
        // 'a' become U+4E2D, WIDE_FILLER, 'a'.
        const int before = join.Cells();
        if (join.Joins(c)) {
            shown.append(1, c);
            continue;
        }
        if (before == 2)
            shown.append(1, WIDE_FILLER);
        if (CellsOf(c) == 0)
            shown.append(1, CLUSTER_START);
        shown.append(1, c);
    }
    // No further character comes to close the last cluster.
    if (join.Cells() == 2)
        shown.append(1, WIDE_FILLER);
    return shown;
}
