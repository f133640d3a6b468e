// Finding a control by its XRC name at the moment it is needed.
#pragma once

#include <wx/window.h>
#include <wx/xrc/xmlres.h>

// The child of `parent` (at any depth) whose id is the XRC id of `name`, if
// it is a T; null otherwise.
template <class T>
T* FindXrcControl(const wxWindow* parent, const char* name)
{
    return dynamic_cast<T*>(parent->FindWindow(XRCID(name)));
}
