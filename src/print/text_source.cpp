#include "print/text_source.h"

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

const unsigned char* MapTextFile(const wxString& fileName, wxInt64& size)
{
    size = 0;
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

wxInt64 SkipLineEnd(const unsigned char* view, wxInt64 size, wxInt64 position)
{
    if (position >= size)
        return size;
    if (view[position] == '\r' && position + 1 < size && view[position + 1] == '\n')
        return position + 2;
    return position + 1;
}

wxInt64 FindLineEnd(const unsigned char* view, wxInt64 size, wxInt64 position)
{
    if (position >= size)
        return size;
    const unsigned char* from = view + position;
    const size_t length = static_cast<size_t>(size - position);
    const void* lf = std::memchr(from, '\n', length);
    const size_t lfAt = lf ? static_cast<const unsigned char*>(lf) - from : length;
    // A lone CR ends a line too; it can only matter before the first LF.
    const void* cr = std::memchr(from, '\r', lfAt);
    const size_t end = cr ? static_cast<const unsigned char*>(cr) - from : lfAt;
    return position + static_cast<wxInt64>(end);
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
            if (tabSpaces > 0)
                line.append(static_cast<size_t>(tabSpaces), L' ');
        } else {
            line.append(1, ByteToChar(byte));
        }
    }
    position = SkipLineEnd(view, size, end);
    size_t kept = line.length();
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
