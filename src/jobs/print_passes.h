// How a job's chosen pages reach the paper when both sides of it print:
// one pass of whole sheets as the print dialog planned them, a booklet for
// a duplexer, or the two passes of a manual duplex (the fronts, then the
// backs once the user has put the stack back). The main dialog's print, its
// preview and a print from the terminal all take their sides from here.
#pragma once

#include <vector>

#include <wx/string.h>

#include "jobs/side_order.h"
#include "platform/print_choices.h"

// What the user chose about both sides of the paper.
struct SidesChoice {
    bool booklet = false;
    // Sheets per folded bundle of a booklet: 1 to MAX_SIGNATURE_SHEETS, or
    // 0 for every page in one bundle.
    int sheetsPerSignature = 0;
    bool manualDuplex = false;
    bool reverseBacks = false; // see ManualDuplexOptions
    bool turnBacks = false;

    // Whether the job prints in two passes on `queueHasDuplexer`'s queue:
    // a manual duplex, or a booklet on a queue without a duplexer.
    bool IsManual(bool queueHasDuplexer) const
    {
        return manualDuplex || (booklet && !queueHasDuplexer);
    }
};

constexpr int MAX_SIGNATURE_SHEETS = 8;

// Whether a job for `printer` (a queue; empty: the default one), or for a
// file when `toFile`, gets both sides of its sheets in one pass: a queue
// with a duplexer, or a PDF, which holds every side in order.
bool PrintsBothSides(const wxString& printer, bool toFile);

// A stored or typed count of sheets per signature within 0 (one bundle) to
// MAX_SIGNATURE_SHEETS.
int BoundedSignatureSheets(long sheets);

// Which pass of a manual duplex a job prints.
enum class PassKind {
    Whole,  // every side of a job that is not a manual duplex
    Fronts, // the first pass
    Backs,  // the second pass, once the stack is back in the tray
};

struct PrintPass {
    PassKind kind = PassKind::Whole;
    SheetSides sides;
    // Documents of these sides: the copies when each copy is a document of
    // its own, 1 when the sides hold every copy (a manual duplex).
    int documents = 1;
};

// What a job of the chosen pages prints, pass by pass.
struct PassPlan {
    std::vector<PrintPass> passes; // one, or the fronts then the backs
    // The sides are meant to be flipped on the short edge (a booklet): a
    // duplexer must be asked for that.
    bool shortEdge = false;

    bool IsManual() const { return passes.size() == 2; }
};

// The print dialog's choices that shape the sheets of an ordinary job.
struct SheetChoices {
    int pagesPerSheet = 1;
    SheetSet sheetSet = SheetSet::All;
    bool reverse = false;
    int copies = 1;
};

// The passes of a job of `pages` (as ChosenPages gives them: ranges first).
// A booklet is two pages per side whatever `sheets.pagesPerSheet` says.
// Odd or even sheets and reverse order apply to an ordinary job only: a
// manual duplex or a booklet prints every side, each in its place, or the
// backs would no longer meet their fronts.
PassPlan PlanPasses(const std::vector<int>& pages, const SheetChoices& sheets,
                    const SidesChoice& sides, bool queueHasDuplexer);

// The options each CUPS job of `plan` carries, from those the print dialog
// chose: a manual duplex never sends the queue's two-sided or page-set
// options (the program makes both sides itself, one side per page); a
// booklet for a duplexer asks for two sides flipped on the short edge.
JobOptionList OptionsForPasses(const JobOptionList& chosen, const PassPlan& plan);
