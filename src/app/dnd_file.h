// Files dropped on the main dialog are checked and printed at once, one
// after another.
#pragma once

#include <wx/dnd.h>

class DnDFile : public wxFileDropTarget {
public:
    // Each name in turn is checked, and one that passes is printed through
    // the print command. The file chosen for Print and Preview stays the
    // one it was, and the file name field shows it again. Always true.
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& fileNames) override;
};
