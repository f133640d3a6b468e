// The controls of main.xrc that the program uses without looking first, so
// that a resource file without one of them ends start-up with a message
// rather than a crash later.
#pragma once

#include <wx/string.h>

class wxXmlResource;

// What the first missing control of the loaded resources is, as a message
// that names it (and the dialog, and the kind of control the program needs
// there); empty when every needed control is there. A resource file without
// MAIN_DIALOG is left to the resource library, which reports it when the
// dialog is built.
wxString DescribeMissingControl(const wxXmlResource& resources, const wxString& fileName);
