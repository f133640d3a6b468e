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
#pragma once

#include <map>
#include <vector>

#include <wx/string.h>

class IniDocument {
public:
    // Reads `text` (already decoded) line by line.
    explicit IniDocument(const wxString& text);

    // The content, one line per LF: the root group's keys first, then every
    // group once, in the order of first appearance, each key once, names and
    // values escaped. Reading this text gives the same content again.
    wxString Text() const;

    // The value of key `name` in group `path` ("" for the root, "A/B" for a
    // subgroup), unescaped; false when there is none.
    bool Find(const wxString& path, const wxString& name, wxString& value) const;

private:
    struct Line {
        bool comment;
        wxString name;   // the key, or the comment's whole text
        wxString value;
    };
    struct Group {
        wxString path;   // "" for the root
        bool written;    // has a header or lines of its own
        std::vector<Line> lines;
        std::map<wxString, size_t> keys;   // each key's line, by its name in lower case
    };

    void ReadLine(const wxString& line);
    void ReadHeader(const wxString& line, size_t open);
    void ReadKey(const wxString& line, size_t start);
    // The group that a header's path (before resolving) names, made when new.
    Group& GroupFor(const wxString& rawPath);
    Group& AddGroup(const wxString& path);
    Group* FindGroup(const wxString& path);
    const Group* FindGroup(const wxString& path) const;

    std::vector<Group> m_groups;            // [0] is the root
    std::map<wxString, size_t> m_groupIndex;  // by path in lower case
    size_t m_current = 0;
};
