// The bytes of a configuration file as the text the toolkit's reader is
// given: decoded once, bounded, and each group in one piece.
//
// Decoding is the toolkit's (wxConvAuto): the encoding a byte-order mark
// names (UTF-8, UTF-16 or UTF-32, either byte order), otherwise UTF-8, or
// ISO 8859-1 when the bytes are not UTF-8. A byte 0 is left out (the
// toolkit's reader would end the text there) and a code that is no
// character becomes U+FFFD (no UTF-8 writer could write it back). Bytes
// that do not decode in the encoding their mark names are not read at all.
//
// The toolkit's reader keeps every line and writes back as it stands what
// the program does not change; so lines are handed on as they are, but for
// these, which are left out: blank lines; keys without a name, which fail
// the toolkit's checks; keys of its read-only form ("!key"), whose change
// it would refuse with a warning. A header that names a group again (in any
// case, or through "." and "..") would fail its checks too: each group is
// handed on once, in the order the toolkit makes groups (the root's lines
// first, a group before the groups in it), with the lines of all its
// headers under the first one. A key met again in a group takes the place
// of its first line, so that the value read, the last, is the one written.
//
// A settings file is small; what goes beyond its reach, and would cost the
// reader memory, stack depth or time, is left out and counted: a group
// whose path has more than kMaxPathParts parts or more than kMaxPathLength
// characters (with the lines under it), a key whose name is longer than
// kMaxPathLength characters, a group that would make more than kMaxGroups
// groups (its path's parts included, with the lines under it), and every
// line after the first kMaxLines that are not blank.
#pragma once

#include <cstddef>
#include <string>

#include <wx/string.h>

struct IniText {
    static constexpr size_t kMaxPathParts = 64;
    static constexpr size_t kMaxPathLength = 1024;
    static constexpr size_t kMaxLines = 4096;
    static constexpr size_t kMaxGroups = 4096;

    // What was left out, as bits.
    enum Excess {
        EXCESS_NONE = 0,
        EXCESS_PATH_PARTS = 1,    // a group path of too many parts
        EXCESS_PATH_LENGTH = 2,   // a group path or a key name too long
        EXCESS_LINES = 4,         // more lines than are read
        EXCESS_GROUPS = 8,        // more groups than are kept
        EXCESS_UNDECODED = 16     // bytes not in the encoding their mark names
    };

    std::string utf8;           // the lines to read, each ended by LF
    int excess = EXCESS_NONE;
};

// The text of `bytes`, a whole file or, when `cut`, its head (whose last
// line, perhaps cut short, is left out).
IniText IniTextOfBytes(std::string bytes, bool cut);

// The lines of decoded `text` (split at LF, CR LF or CR, as the toolkit
// splits them) within the bounds.
IniText IniTextWithinBounds(const wxString& text);
