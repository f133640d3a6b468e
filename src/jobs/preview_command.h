// The preview command: a preview frame of whole sheets of a file.
#pragma once

#include "jobs/print_command.h"
#include "jobs/sheet_preview.h"

// Opens a preview frame of the request's file over the request's parent,
// on a copy of the request's print data, `request.pagesPerSheet` pages to a
// sheet. The frame's print button runs `print` with the frame. Tells the
// user when there is nothing to preview on.
void PreviewTextFile(const PrintRequest& request, SheetPreview::PrintCommand print);
