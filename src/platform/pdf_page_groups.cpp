#include "platform/pdf_page_groups.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/retry_interrupted.h"

namespace {

// The end of a PDF that holds "startxref" and the table's offset.
constexpr off_t kTailBytes = 1024;

// How much of an object is read to find its dictionary's entries: a page
// dictionary of ours takes a few hundred bytes.
constexpr std::size_t kObjectHeadBytes = 2048;

// Up to `size` bytes from `offset` (fewer at the end of the file).
bool ReadAt(int fd, off_t offset, std::size_t size, std::string& bytes)
{
    bytes.assign(size, '\0');
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = RetryInterrupted(
            [&] { return pread(fd, &bytes[got], size - got, offset + off_t(got)); });
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    bytes.resize(got);
    return true;
}

bool IsWhite(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool IsDelimiter(char c)
{
    return IsWhite(c) || std::strchr("()<>[]{}/%", c) != nullptr;
}

// A reader of PDF tokens in a buffer.
class Scanner {
public:
    explicit Scanner(const std::string& text) : m_text(text) {}

    std::size_t Position() const { return m_at; }
    bool AtEnd() const { return m_at >= m_text.size(); }

    // Skips white space and comments.
    void SkipBlanks()
    {
        while (!AtEnd()) {
            if (m_text[m_at] == '%') {
                while (!AtEnd() && m_text[m_at] != '\n' && m_text[m_at] != '\r')
                    ++m_at;
            } else if (IsWhite(m_text[m_at])) {
                ++m_at;
            } else {
                return;
            }
        }
    }

    bool Take(const char* literal)
    {
        const std::size_t length = std::strlen(literal);
        if (m_text.compare(m_at, length, literal) != 0)
            return false;
        m_at += length;
        return true;
    }

    bool TakeNumber()
    {
        const std::size_t start = m_at;
        while (!AtEnd() && m_text[m_at] >= '0' && m_text[m_at] <= '9')
            ++m_at;
        return m_at > start;
    }

    // A name's characters after its "/".
    std::string TakeNameAfterSlash()
    {
        const std::size_t start = m_at;
        while (!AtEnd() && !IsDelimiter(m_text[m_at]))
            ++m_at;
        return m_text.substr(start, m_at - start);
    }

    // Skips a literal string whose "(" was taken; false when it runs off.
    bool SkipString()
    {
        int depth = 1;
        while (!AtEnd() && depth > 0) {
            const char c = m_text[m_at++];
            if (c == '\\')
                ++m_at;
            else if (c == '(')
                ++depth;
            else if (c == ')')
                --depth;
        }
        return depth == 0;
    }

    void Skip() { ++m_at; }

private:
    const std::string& m_text;
    std::size_t m_at = 0;
};

// Where a page dictionary's transparency group lies in an object's text.
struct GroupEntry {
    std::size_t start = 0;
    std::size_t end = 0;  // past its dictionary's ">>"
};

// What one pass over an object's dictionary finds.
struct DictionaryFacts {
    bool complete = false;  // its closing ">>" was reached
    bool isPage = false;    // "/Type /Page"
    bool hasGroup = false;
    GroupEntry group;       // an inline "/Group << ... /S /Transparency ... >>"
};

// Reads the dictionary that starts at the scanner (after "<<").
DictionaryFacts ReadDictionary(Scanner& in)
{
    DictionaryFacts facts;
    int depth = 1;
    std::string previousName;          // the last name at the top level
    std::size_t groupStart = std::string::npos;
    bool groupIsTransparency = false;
    while (true) {
        in.SkipBlanks();
        if (in.AtEnd())
            return facts;
        const std::size_t at = in.Position();
        if (in.Take("<<")) {
            ++depth;
        } else if (in.Take(">>")) {
            --depth;
            if (depth == 1 && groupStart != std::string::npos) {
                if (groupIsTransparency) {
                    facts.hasGroup = true;
                    facts.group = {groupStart, in.Position()};
                }
                groupStart = std::string::npos;
            }
            if (depth == 0) {
                facts.complete = true;
                return facts;
            }
        } else if (in.Take("/")) {
            const std::string name = in.TakeNameAfterSlash();
            if (depth == 1) {
                if (previousName == "Type" && name == "Page")
                    facts.isPage = true;
                if (name == "Group") {
                    in.SkipBlanks();
                    if (in.Take("<<")) {
                        ++depth;
                        groupStart = at;
                    }
                }
                previousName = name;
            } else if (depth == 2 && groupStart != std::string::npos && name == "Transparency") {
                groupIsTransparency = true;
            }
        } else if (in.Take("(")) {
            if (!in.SkipString())
                return facts;
        } else {
            in.Skip();
            if (depth == 1)
                previousName.clear();
        }
    }
}

// The transparency group of the page object whose text `head` begins, if
// the object is a page with one.
bool FindPageGroup(const std::string& head, GroupEntry& group)
{
    Scanner in(head);
    in.SkipBlanks();
    if (!in.TakeNumber())
        return false;
    in.SkipBlanks();
    if (!in.TakeNumber())
        return false;
    in.SkipBlanks();
    if (!in.Take("obj"))
        return false;
    in.SkipBlanks();
    if (!in.Take("<<"))
        return false;
    const DictionaryFacts facts = ReadDictionary(in);
    if (!facts.complete || !facts.isPage || !facts.hasGroup)
        return false;
    group = facts.group;
    return true;
}

// The offset of the cross-reference table, from the file's end; false
// when there is none (a file written otherwise).
bool FindCrossReference(int fd, off_t size, off_t& table, bool& ioFailed)
{
    std::string tail;
    const off_t start = size > kTailBytes ? size - kTailBytes : 0;
    if (!ReadAt(fd, start, std::size_t(size - start), tail)) {
        ioFailed = true;
        return false;
    }
    const std::size_t keyword = tail.rfind("startxref");
    if (keyword == std::string::npos)
        return false;
    const long long offset = std::strtoll(tail.c_str() + keyword + 9, nullptr, 10);
    if (offset <= 0 || offset >= size)
        return false;
    table = off_t(offset);
    return true;
}

// The offsets of the objects in use, from the table at `table`.
bool ReadObjectOffsets(int fd, off_t table, off_t size, std::vector<off_t>& offsets,
                       bool& ioFailed)
{
    std::string text;
    if (!ReadAt(fd, table, std::size_t(size - table), text)) {
        ioFailed = true;
        return false;
    }
    if (text.compare(0, 4, "xref") != 0)
        return false;
    const char* at = text.c_str() + 4;
    char* next = nullptr;
    // Sections of "first count" and then `count` entries, up to "trailer".
    for (;;) {
        std::strtoll(at, &next, 10);
        if (next == at)
            return true;
        at = next;
        const long long count = std::strtoll(at, &next, 10);
        if (next == at || count < 0)
            return false;
        at = next;
        for (long long i = 0; i < count; ++i) {
            const long long offset = std::strtoll(at, &next, 10);
            if (next == at)
                return false;
            std::strtoll(next, &next, 10);  // the generation
            while (*next == ' ')
                ++next;
            if (*next == 'n' && offset > 0 && offset < size)
                offsets.push_back(off_t(offset));
            else if (*next != 'f' && *next != 'n')
                return false;
            at = next + 1;
        }
    }
}

bool WriteAt(int fd, off_t offset, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = RetryInterrupted([&] {
            return pwrite(fd, bytes.data() + written, bytes.size() - written,
                          offset + off_t(written));
        });
        if (n <= 0)
            return false;
        written += std::size_t(n);
    }
    return true;
}

bool Blank(int fd, off_t offset, std::size_t length)
{
    return WriteAt(fd, offset, std::string(length, ' '));
}

// The objects in use of the PDF at `fd`, by offset; false, with `ioFailed`
// set when reading failed, when they cannot be found.
bool ObjectOffsets(int fd, std::vector<off_t>& offsets, bool& ioFailed)
{
    struct stat status;
    if (fstat(fd, &status) != 0) {
        ioFailed = true;
        return false;
    }
    off_t table = 0;
    return FindCrossReference(fd, status.st_size, table, ioFailed) &&
           ReadObjectOffsets(fd, table, status.st_size, offsets, ioFailed);
}

// The number after `key` in `object` (up to its "endobj"): where its digits
// start and how many characters it may take, up to the next delimiter.
bool FindNumber(const std::string& object, const char* key, std::size_t& start,
                std::size_t& length)
{
    const std::size_t at = object.find(key);
    if (at == std::string::npos)
        return false;
    start = at + std::strlen(key);
    while (start < object.size() && object[start] == ' ')
        ++start;
    std::size_t end = start;
    while (end < object.size() && !IsDelimiter(object[end]))
        ++end;
    length = end - start;
    return length > 0;
}

// The PostScript name of the font that the font descriptor `object`
// describes when it embeds a Type 1 file, without the subset's tag.
bool Type1DescriptorName(const std::string& object, std::string& name)
{
    if (object.find("/Type /FontDescriptor") == std::string::npos ||
        object.find("/FontFile ") == std::string::npos)
        return false;
    const std::size_t key = object.find("/FontName /");
    if (key == std::string::npos)
        return false;
    std::size_t start = key + std::strlen("/FontName /");
    std::size_t end = start;
    while (end < object.size() && !IsDelimiter(object[end]))
        ++end;
    name = object.substr(start, end - start);
    const std::size_t tag = name.find('+');
    if (tag != std::string::npos)
        name.erase(0, tag + 1);
    return !name.empty();
}

// Writes `value` over the number at `start` (`length` characters), padded
// with blanks; a value that does not fit is left out.
bool ReplaceNumber(int fd, off_t object, std::size_t start, std::size_t length, int value)
{
    const std::string text = std::to_string(value);
    if (text.size() > length)
        return true;
    return WriteAt(fd, object + off_t(start), text + std::string(length - text.size(), ' '));
}

} // namespace

bool RemovePageTransparencyGroups(int fd)
{
    bool ioFailed = false;
    std::vector<off_t> offsets;
    if (!ObjectOffsets(fd, offsets, ioFailed))
        return !ioFailed;
    std::string head;
    for (const off_t offset : offsets) {
        if (!ReadAt(fd, offset, kObjectHeadBytes, head))
            return false;
        GroupEntry group;
        if (FindPageGroup(head, group) &&
            !Blank(fd, offset + off_t(group.start), group.end - group.start))
            return false;
    }
    return true;
}

bool CorrectType1FontExtents(int fd, const ExtentsLookup& extentsOf)
{
    bool ioFailed = false;
    std::vector<off_t> offsets;
    if (!ObjectOffsets(fd, offsets, ioFailed))
        return !ioFailed;
    std::string object;
    for (const off_t offset : offsets) {
        if (!ReadAt(fd, offset, kObjectHeadBytes, object))
            return false;
        object.resize(std::min(object.size(), object.find("endobj")));
        std::string name;
        int ascent = 0, descent = 0;
        std::size_t start = 0, length = 0;
        if (!Type1DescriptorName(object, name) || !extentsOf(name, ascent, descent))
            continue;
        if (FindNumber(object, "/Ascent", start, length) &&
            !ReplaceNumber(fd, offset, start, length, ascent))
            return false;
        if (FindNumber(object, "/Descent", start, length) &&
            !ReplaceNumber(fd, offset, start, length, descent))
            return false;
    }
    return true;
}
