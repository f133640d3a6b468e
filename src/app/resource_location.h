// Where the program finds its resource file main.xrc: in the working
// directory first (a copy there wins), then beside the executable (the
// build folder), then in the data folder of the installation the
// executable belongs to (share/vellor beside its bin folder), so that a
// start from the desktop's menu, in the home folder, finds it too.
#pragma once

#include <vector>

#include <wx/string.h>

// The folders looked in, in that order; "." is the working directory.
std::vector<wxString> ResourceFolders();

// The first of `folders` that holds a file `name`, joined with it; the
// plain name when none does, so that whoever opens it reports the file
// missing under the name it always had.
wxString FindResourceFile(const wxString& name, const std::vector<wxString>& folders);

// main.xrc, found so.
wxString MainXrcPath();
