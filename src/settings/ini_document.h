// The content of a configuration file as the toolkit's text format means
// it, and that content written back in a form the toolkit's reader takes
// without a warning or an assertion.
//
// Reading follows the toolkit's reader: groups are paths ("[A/B]", with "."
// and ".." resolved), names compare without regard to case, a group that
// appears twice is one group, and of a key that appears twice in a group
// the last value counts. What the reader would refuse or complain about is
// left out: lines that are neither a group, a key=value pair nor a comment,
// keys without a name, keys of the toolkit's read-only form ("!key"), and
// whatever follows a group's closing bracket. Comments stay with the group
// they stand in.
//
// A settings file is small; reading one costs memory in proportion to its
// text, and what goes beyond a settings file's reach is left out and
// counted: a group whose path has more than kMaxPathParts parts or more
// than kMaxPathLength characters (with the keys and comments under it), a
// key whose name is longer than kMaxPathLength characters, a group that
// would make more than kMaxGroups groups (its path's parts included), and
// every line after the first kMaxLines that are not blank.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include <wx/string.h>

class IniDocument {
public:
    static constexpr size_t kMaxPathParts = 64;
    static constexpr size_t kMaxPathLength = 1024;
    static constexpr size_t kMaxLines = 4096;
    static constexpr size_t kMaxGroups = 4096;

    // What reading left out for lying beyond those bounds, as bits.
    enum Excess {
        EXCESS_NONE = 0,
        EXCESS_PATH_PARTS = 1,    // a group path of too many parts
        EXCESS_PATH_LENGTH = 2,   // a group path or a key name too long
        EXCESS_LINES = 4,         // more lines than are read
        EXCESS_GROUPS = 8         // more groups than are kept
    };

    // Reads `text` (already decoded) line by line.
    explicit IniDocument(const wxString& text);

    // The content, one line per LF: the root group's keys first, then every
    // group once, in the order of first appearance, each key once, names and
    // values escaped. Reading this text gives the same content again.
    wxString Text() const;

    // The value of key `name` in group `path` ("" for the root, "A/B" for a
    // subgroup), unescaped; false when there is none.
    bool Find(const wxString& path, const wxString& name, wxString& value) const;

    // The Excess bits of what was left out; EXCESS_NONE when nothing was.
    int Excess() const { return m_excess; }

private:
    struct Line {
        bool comment;
        wxString name;   // the key, or the comment's whole text
        wxString value;
    };
    // A group holds its own part of the path only, so that a deep path
    // costs its length once, not once for each of its prefixes.
    struct Group {
        wxString name;    // its last path part; "" for the root
        size_t parent;    // index of the group it lies in (the root: itself)
        bool written;     // has a header or lines of its own
        std::vector<Line> lines;
        std::map<wxString, size_t> keys;       // each key's line, by its name in lower case
        std::map<wxString, size_t> subgroups;  // by name in lower case
    };

    // False once no more lines are read.
    bool ReadLine(const wxString& line);
    void ReadHeader(const wxString& line, size_t open);
    void ReadKey(const wxString& line, size_t start);
    // The group that a header's resolved path names, made when new;
    // kIgnored when that would make too many groups.
    size_t GroupFor(const std::vector<wxString>& parts);
    size_t FindGroup(const std::vector<wxString>& parts) const;
    wxString PathOf(size_t group) const;

    std::vector<Group> m_groups;   // [0] is the root; in the order of first appearance
    size_t m_current = 0;          // kIgnored under a group left out
    size_t m_lines = 0;            // lines read that are not blank
    int m_excess = EXCESS_NONE;
};
