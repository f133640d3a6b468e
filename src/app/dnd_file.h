// Files dropped on the main dialog are checked and printed at once, one
// after another.
#pragma once

#include <wx/dnd.h>

class DnDFile : public wxFileDropTarget {
public:
    explicit DnDFile(wxWindow* owner) : m_owner(owner) {}

    // Each name in turn is checked; one that passes becomes the dialog's
    // file and is printed through the print command, one that is refused
    // leaves the file in force as it was. Always true.
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& fileNames) override;

    wxWindow* m_owner;
};
