// What a folder holds, as a test compares it before and after a run: every
// name, hidden ones too, in order.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <dirent.h>

#include <wx/string.h>

inline std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline std::vector<std::string> NamesIn(const wxString& folder)
{
    return NamesIn(std::string(folder.fn_str()));
}
