// The page transparency groups of a finished PDF, removed in place.
//
// cairo gives every page dictionary a transparency group ("/Group << /Type
// /Group /S /Transparency ... >>") though nothing on our pages is
// transparent. The usual PostScript filters of a print server take such a
// page for a transparent one and send it as one large picture instead of
// text. The entries are overwritten with blanks of the same length, so the
// offsets of every object and the cross-reference table stay valid; only
// the dictionaries of page objects are touched, never a stream's content.
#pragma once

// Removes the transparency group of each page of the PDF open (for reading
// and writing) at `fd`. A PDF whose objects cannot be found through a
// cross-reference table is left as it is. False when reading or writing
// the file failed (errno tells why).
bool RemovePageTransparencyGroups(int fd);
