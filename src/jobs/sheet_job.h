// The walk over the sheets of a print job, the same for a job from the main
// dialog and for one from the terminal: each copy is one document of the
// sheet sides of a plan, on a printout and its device context. What differs
// between the two comes in through small hooks: what to show before each
// sheet and each page, and whether printing must stop after each page.
#pragma once

#include <functional>

#include <wx/dc.h>
#include <wx/prntbase.h>

#include "jobs/side_order.h"

// Why a job must stop part way, as the stop hook tells it.
enum class SheetJobStop {
    None,    // go on
    ByUser,  // the user asked to stop
    TextCut, // another program cut the file short, so the pages would no
             // longer be the file's
};

struct SheetJobHooks {
    // Before each sheet: the sheet (from 1) among `sheets`, in the copy
    // (from 1) among `copies`. May be empty.
    std::function<void(int sheet, int sheets, int copy, int copies)> beforeSheet;
    // Before each page: how many pages of the whole job (every copy) were
    // drawn before it, of the `pages` the job draws. May be empty.
    std::function<void(int done, int pages)> beforePage;
    // At the start of each document, before each sheet and after each
    // page: whether to stop. May be empty: never.
    std::function<SheetJobStop()> shouldStop;
    // Draws page `page` in cell `cell` of the side begun, turned by 180
    // degrees when `turned`. May be empty: the printout's OnPrintPage, which
    // puts a page in the cell its number gives it.
    std::function<bool(int page, int cell, bool turned)> drawPage;
};

struct SheetJobRequest {
    const SheetSides& sides; // one printed page each, a blank side too
    int copies = 1;
    int firstPage = 1; // what each document is begun as
    int lastPage = 1;
};

enum class SheetJobEnd {
    Printed,        // every copy was delivered
    NotBegun,       // a document could not be begun
    StoppedByUser,
    TextCut,
    PageFailed,     // a page failed to print (SheetJobResult::failedPage)
    DeliveryFailed, // a document could not be written or handed to the queue
};

struct SheetJobResult {
    SheetJobEnd end = SheetJobEnd::Printed;
    int copiesPrinted = 0; // documents delivered whole
    int failedPage = 0;    // with PageFailed: which page
};

// Prints each copy of `request` on `printout`, whose device context is `dc`.
// A document whose printing stops part way is never ended: the device
// context abandons it, so nothing of it is delivered, and no later copy is
// begun. Does not call the printout's OnBeginPrinting or OnEndPrinting.
SheetJobResult PrintSheetJob(wxPrintout& printout, wxDC& dc, const SheetJobRequest& request,
                             const SheetJobHooks& hooks);
