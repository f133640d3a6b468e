// The text file being printed: a read-only view of its bytes, mapped as a
// whole, and the rules that cut the bytes into source lines.
//
// Each byte is the character of the same code (ISO 8859-1). Lines end at
// CR LF, at a lone LF or at a lone CR.
#pragma once

#include <wx/defs.h>
#include <wx/string.h>

#include "platform/mapped_text_file.h"

// The text source's message table: 0 "No error", 1 "Can't open file %s",
// 2 "Can't map file %s", 3 "Unknown error". Other codes give entry 3.
const wxString& TextSourceMessage(int code);

// Which file was mapped, and in which state (device, inode, size and
// modification time); the default value stands for no file.
using TextIdentity = FileIdentity;

// Maps the whole file read-only and writes its size into `size` (and which
// file it was into `identity`, when given). On failure the user is told why
// (caption "Notice"), `size` is 0, `identity` names no file and the result
// is null.
const unsigned char* MapTextFile(const wxString& fileName, wxInt64& size,
                                 TextIdentity* identity = nullptr);

// Releases a view made by MapTextFile. Returns false for anything else.
bool UnmapTextFile(const unsigned char* view);

// A number that changes whenever a mapped file lost part of its content
// because another program made it shorter; and how much of `view` is still
// the file's own (its full size while nothing was lost).
unsigned TextLossCount();
wxInt64 ReadableTextSize(const unsigned char* view);

// Asks whether the file behind `view` is now shorter than what is still
// counted readable; when it is, that loss is recorded as if a read had
// failed there (TextLossCount moves on). A file cut to a length inside a
// memory page reads as zeros up to the page's end instead of failing, so
// the reader calls this when it meets zero bytes.
void RecheckTextSize(const unsigned char* view);

// A file name as the header shows it: bytes of the name that are not UTF-8
// (held by the toolkit as characters of its private use range) read as the
// file's own bytes do, each as the character of the same code.
wxString NameAsText(const wxString& name);

// The character a byte stands for: the one with the same code.
inline wchar_t ByteToChar(unsigned char byte)
{
    return static_cast<wchar_t>(byte);
}

// White space that a line may end with and that trimming removes: space,
// TAB, vertical tab, form feed. (LF and CR never occur inside a line.)
inline bool IsLineWhiteSpace(unsigned char byte)
{
    return byte == ' ' || byte == '\t' || byte == '\v' || byte == '\f';
}

inline bool IsLineEnd(unsigned char byte)
{
    return byte == '\n' || byte == '\r';
}

// The position just past the line end that starts at `position` (LF, CR, or
// CR LF), or `size` when the file ends first. `position` must point at a
// line end or be `size`.
wxInt64 SkipLineEnd(const unsigned char* view, wxInt64 size, wxInt64 position);

// The position of the first LF or CR at or after `position`, or `size`.
// Reads at most about as far again past that position as it lies ahead.
wxInt64 FindLineEnd(const unsigned char* view, wxInt64 size, wxInt64 position);

// Appends the source line at `position` to `line` (which holds the row
// prefix), each TAB as `tabSpaces` spaces, then removes trailing white space
// from the whole string, prefix included; advances `position` past the line
// end. At the end of the file `line` becomes empty.
void ReadSourceLine(wxString& line, const unsigned char* view, wxInt64 size,
                    wxInt64& position, int tabSpaces);
