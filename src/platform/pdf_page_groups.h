// Two mends of a finished PDF for the printers it goes to, made in place:
// its page transparency groups removed, and the extents of its Type 1
// fonts told as the faces have them.
//
// cairo gives every page dictionary a transparency group ("/Group << /Type
// /Group /S /Transparency ... >>") though nothing on our pages is
// transparent. The usual PostScript filters of a print server take such a
// page for a transparent one and send it as one large picture instead of
// text. The entries are overwritten with blanks of the same length, so the
// offsets of every object and the cross-reference table stay valid; only
// the dictionaries of page objects are touched, never a stream's content.
#pragma once

#include <functional>
#include <string>

// Removes the transparency group of each page of the PDF open (for reading
// and writing) at `fd`. A PDF whose objects cannot be found through a
// cross-reference table is left as it is. False when reading or writing
// the file failed (errno tells why).
bool RemovePageTransparencyGroups(int fd);

// Gives `ascent` and `descent` (thousandths of the em) of the font whose
// PostScript name is the argument; false for a font it does not know.
using ExtentsLookup = std::function<bool(const std::string&, int& ascent, int& descent)>;

// The description of each embedded Type 1 font in the PDF at `fd` gets the
// ascent and descent that `extentsOf` gives for it, in place (blank-padded;
// a value longer than the one cairo wrote is left out). cairo writes the
// bounding box of a Type 1 file there, so a reader would take every line of
// text for a third taller than it is. False when reading or writing failed.
bool CorrectType1FontExtents(int fd, const ExtentsLookup& extentsOf);
