// Files dropped on the main dialog are checked and printed at once, one
// after another.
#pragma once

#include <wx/dnd.h>

class DnDFile : public wxFileDropTarget {
public:
    explicit DnDFile(wxWindow* owner) : m_owner(owner) {}

    // Each name in turn: becomes the dialog's file, is checked, and when it
    // passes is printed through the print command. Always true.
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& fileNames) override;

    wxWindow* m_owner;
};
