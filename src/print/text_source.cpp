/*
 * Gives the printing engine a file's bytes as one read-only view and cuts them into source lines.
 * A caller maps the file, then hands the view, its size and a running position to ReadSourceLine,
 * which looks for the line end, appends the bytes before it as characters and moves the position
 * to the next line; a position equal to the size means the end. No state is kept here: releasing a
 * view and asking about lost content go straight to the mapped-file functions.
 */
#include "print/text_source.h"

#include <algorithm>
#include <cstring>

#include "platform/mapped_text_file.h"
#include "print/engine_hooks.h"

const wxString& TextSourceMessage(int code)
{
    static const wxString messages[] = {
        "No error",
        "Can't open file %s",
        "Can't map file %s",
        "Unknown error",
    };
    if (code < 0 || code > 3)
        code = 3;
    return messages[code];
}

const unsigned char* MapTextFile(const wxString& fileName, wxInt64& size,
                                 TextIdentity* identity)
{
    // Both results are reset before the attempt, so the failure returns below can leave them
    // alone.
    size = 0;
    if (identity != nullptr)
        *identity = TextIdentity();
    MappedView view;
    const MapStatus status = MapFileReadOnly(fileName.fn_str(), view);
    if (status == MAP_OPEN_FAILED) {
        EngineNotice(wxString::Format("WIN32 - Can't open file %s", fileName), "Notice");
        return nullptr;
    }
    if (status != MAP_DONE) {
        EngineNotice(wxString::Format(TextSourceMessage(2), fileName), "Notice");
        return nullptr;
    }
    size = view.size;
    if (identity != nullptr)
        *identity = view.identity;
    return view.data;
}

bool UnmapTextFile(const unsigned char* view)
{
    return UnmapFile(view);
}

unsigned TextLossCount()
{
    return MappedFileLossCount();
}

wxInt64 ReadableTextSize(const unsigned char* view)
{
    return MappedFileReadableSize(view);
}

void RecheckTextSize(const unsigned char* view)
{
    RecheckMappedFileSize(view);
}

wxString NameAsText(const wxString& name)
{
    // Where the toolkit's byte-keeping conversion puts a byte it could not
    // read as UTF-8: this base plus the byte.
    constexpr unsigned kKeptByteBase = 0x100000;
    wxString text;
    text.reserve(name.length());
    for (wxString::const_iterator it = name.begin(); it != name.end(); ++it) {
        const unsigned code = (*it).GetValue();
        // A byte 0xE9 held as 0x1000E9 becomes 0xE9 again. The range starts at 0x80 because lower
        // bytes are valid UTF-8 by themselves.
        text.append(1, code >= kKeptByteBase + 0x80 && code <= kKeptByteBase + 0xFF
                           ? wxUniChar(ByteToChar(static_cast<unsigned char>(code - kKeptByteBase)))
                           : wxUniChar(code));
    }
    return text;
}

wxInt64 SkipLineEnd(const unsigned char* view, wxInt64 size, wxInt64 position)
{
    if (position >= size)
        return size;
    // The bounds test comes before the second read: a CR as the last byte of the view ends its
    // line alone.
    if (view[position] == '\r' && position + 1 < size && view[position + 1] == '\n')
        return position + 2;
    return position + 1;
}

namespace {

// Where the search for a line end starts and how far its blocks may grow.
constexpr wxInt64 kFirstBlock = 64;
constexpr wxInt64 kLargestBlock = 1 << 20;

// The offset of the first LF or CR in `block`, or `length`.
size_t FirstLineEndIn(const unsigned char* block, size_t length)
{
    const void* lf = std::memchr(block, '\n', length);
    const size_t lfAt = lf ? static_cast<const unsigned char*>(lf) - block : length;
    // Searching only up to the LF means that a CR found here comes first. In "ab\rcd\n" the LF is
    // at 5 and the CR at 2, so the result is 2.
    const void* cr = std::memchr(block, '\r', lfAt);
    return cr ? static_cast<const unsigned char*>(cr) - block : lfAt;
}

} // namespace

wxInt64 FindLineEnd(const unsigned char* view, wxInt64 size, wxInt64 position)
{
    // Blocks that start small and double: the search stops at whichever of
    // CR or LF comes first, reading little past it, so walking a file of
    // lines that end in CR alone stays linear.
    wxInt64 block = kFirstBlock;
    while (position < size) {
        const size_t length = static_cast<size_t>(std::min(block, size - position));
        const size_t end = FirstLineEndIn(view + position, length);
        if (end < length)
            return position + static_cast<wxInt64>(end);
        position += static_cast<wxInt64>(length);
        // Blocks run 64, 128, 256 and so on: a line end 100 bytes ahead is found in the second
        // block, which covers offsets 64 to 191.
        block = std::min(block * 2, kLargestBlock);
    }
    return size;
}

void ReadSourceLine(wxString& line, const unsigned char* view, wxInt64 size,
                    wxInt64& position, int tabSpaces)
{
    if (position >= size) {
        line.clear();
        return;
    }
    const wxInt64 end = FindLineEnd(view, size, position);
    for (wxInt64 at = position; at < end; ++at) {
        const unsigned char byte = view[at];
        if (byte == '\t') {
            // With `tabSpaces` at zero or below, a TAB adds nothing.
            if (tabSpaces > 0)
                line.append(static_cast<size_t>(tabSpaces), L' ');
        } else {
            line.append(1, ByteToChar(byte));
        }
    }
    position = SkipLineEnd(view, size, end);
    size_t kept = line.length();
    // A blank source line after the prefix "12: " leaves "12:". Codes from 127 up stop the
    // trimming, so a no-break space (0xA0) stays.
    while (kept > 0) {
        const wxUniChar c = line[kept - 1];
        const unsigned code = c.GetValue();
        if (code >= 127 || !(code == ' ' || code == '\t' || code == '\n' || code == '\v'
                             || code == '\f' || code == '\r'))
            break;
        --kept;
    }
    line.Truncate(kept);
}
