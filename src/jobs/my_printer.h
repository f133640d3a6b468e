// The printer object of the print command: the toolkit's printer with a job
// routine of its own (a counting pass, the printer-change question, several
// pages per sheet) and a print dialog that works on GTK.
#pragma once

#include <wx/print.h>

#include "jobs/print_passes.h"
#include "jobs/sheet_description.h"
#include "platform/print_choices.h"

class JobDC;

class MyPrinter : public wxPrinter {
public:
    MyPrinter();

    // The printer's own print dialog data: the print command and the job
    // work on these, never on GetPrintDialogData().
    wxPrintDialogData& GetDialogData() { return m_printDialogData; }
    // What the print dialog chose beyond them: every page range, odd or
    // even sheets, reverse order and the printer's job options.
    PrintChoices& GetChoices() { return m_choices; }
    // How both sides of the paper print (a booklet, a manual duplex);
    // neither unless set.
    void SetSidesChoice(const SidesChoice& sides) { m_sides = sides; }

    // Runs `printout` on this printer: with `prompt` through the print
    // dialog, with `countOnly` only up to the printout's preparation (the
    // counting pass). The chosen pages (all, the range, or the ranges of
    // GetChoices() in their order) go `pagesPerSheet` (1, 2 or 4) to a
    // sheet, each in the cell its number gives it (see PlanSheets); only
    // the odd or even sheets print when so chosen, last first when
    // reversed. Each copy is a document of its own. True when the
    // job or the counting ended without error; otherwise the reason is in
    // GetLastError(), except when no usable device context could be made
    // without the dialog, which leaves the status as it was.
    //
    // A counting pass for a printer the system does not have (or without
    // any print server) counts the pages on the default paper of the print
    // data, as "Print to File" prints them.
    //
    // A job whose printer (or paper) has another printable area than the
    // one its pages were counted on prints each sheet as counted, scaled
    // evenly to fit that area: no row is lost and the pages are the ones
    // the print dialog offered. Another printer than the counted one is
    // asked about first; No ends the job, cancelled, without printing.
    //
    // The abort window is the one window that takes input while sheets are
    // printed, and its Cancel is heard after every page. A document that
    // is cancelled, or whose page fails to print, is abandoned: nothing of
    // it reaches the printer or the file, and no later copy is printed.
    //
    // A booklet or a manual duplex (SetSidesChoice) prints the sides
    // PlanPasses gives. A manual duplex is two documents, the fronts and
    // the backs (each holding every copy), and between them the user is
    // asked to put the stack back; Cancel there ends the job, cancelled and
    // told, with the fronts printed and nothing more sent.
    bool RunJob(wxWindow* parent, wxPrintout* printout, bool prompt, bool countOnly,
                int pagesPerSheet);

    // Shows the system print dialog on the printer's own print dialog data
    // and copies the answer back into them. Returns the device context for
    // the chosen printer (the caller owns it), or null when the dialog was
    // cancelled (status wxPRINTER_CANCELLED) or no usable context could be
    // made for the answer (wxPRINTER_ERROR; UnusablePrinter() then names a
    // chosen printer that cannot be reached).
    wxDC* PrintDialog(wxWindow* parent) override;

    // After a job that ended in wxPRINTER_ERROR: the printer chosen in the
    // print dialog that could not be reached, or empty.
    const wxString& UnusablePrinter() const { return m_unusablePrinter; }
    // After a job that ended in wxPRINTER_ERROR: the page that failed to
    // print, or 0.
    int FailedPage() const { return m_failedPage; }
    // After a job that did not print: whether the user was already told why.
    bool ToldWhyNotPrinted() const { return m_told; }

private:
    // The device context of the run: the print dialog's with `prompt`,
    // else one made without a dialog. False when there is none to use.
    bool OpenDC(JobDC& dc, wxWindow* parent, bool prompt, bool countOnly);
    // The device context of a run without the dialog.
    wxDC* MakeDC(bool countOnly);
    // Reads the printout's page range into `minPage` and `maxPage` and
    // asks about a changed printer. False, with the status set, when there
    // is nothing to print (an error) or the user would not print on the
    // other printer (cancelled).
    bool ReadyToPrint(wxWindow* parent, wxPrintout* printout, int& minPage, int& maxPage);
    // After the printout counted its pages again (its file changed) and
    // found `pages` instead of the `counted` ones the user chose from:
    // tells the user, and false when the pages chosen mean nothing now.
    bool TakeNewPageCount(wxWindow* parent, const wxString& file, int counted, int pages);
    // The sides of each pass, from the pages `minPage` to `maxPage` that
    // the printout has, for the printer (or file) of `dc`.
    PassPlan PlanJob(wxPrintout* printout, wxDC* dc, int minPage, int maxPage,
                     int pagesPerSheet);
    // Every pass of `plan` in turn, asking for the second pass of a manual
    // duplex; sets the status as PrintCopies does.
    void PrintPasses(wxWindow* parent, wxPrintout* printout, wxDC* dc, int first, int last,
                     const PassPlan& plan);
    // The documents of `pass`, begun as the pages `first` to `last`, with
    // the abort window's progress and Cancel; sets the status (and the
    // failed page) by how the job ended.
    void PrintCopies(wxPrintout* printout, wxDC* dc, int first, int last, const PrintPass& pass);

    PrintChoices m_choices;
    SidesChoice m_sides;
    wxString m_unusablePrinter;
    int m_failedPage = 0;
    bool m_countedOnDefaultPaper = false; // the last counting pass had no printer
    CountedSheet m_countedSheet;          // what the last counting pass laid pages out on
    bool m_told = false;                  // the user knows why the job did not print
};
