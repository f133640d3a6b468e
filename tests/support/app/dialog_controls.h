// The controls of the program's dialogs as tests reach them: by XRC name,
// pressed as a click delivers it, enabled or not.
#pragma once

#include "platform/xrc_lookup.h"

class wxWindow;

// The control `name` of `dialog`, if it is a T; null otherwise.
template <class T>
T* Control(wxWindow& dialog, const char* name)
{
    return FindXrcControl<T>(&dialog, name);
}

// The button `name` of `dialog` pressed, as a click delivers it.
void Press(wxWindow& dialog, const char* name);

// Whether the main dialog's control `name` takes input.
bool Enabled(const char* name);
