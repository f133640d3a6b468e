// What the command tests share: the program started in a sandbox of its
// own and pointed at the private CUPS server, a text file whose every row
// names its source line, the page records a job paginated, and readers of
// where the text of each page sits on the printed sheets.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <cups/cups.h>
#include <wx/choice.h>
#include <wx/cmndata.h>
#include <wx/filedlg.h>
#include <wx/xrc/xmlres.h>
#include <wx/filename.h>
#include <wx/utils.h>
#include <wx/msgdlg.h>
#include <wx/prntbase.h>
#include <wx/testing.h>

#include "app/app_globals.h"
#include "app/my_app.h"
#include "app/my_dialog.h"
#include "jobs/print_setup.h"
#include "jobs/job_test_support.h"
#include "jobs/pagination_progress.h"
#include "jobs/progress_window.h"
#include "platform/pdf_printer_dc.h"
#include "platform/private_cups.h"
#include "print/page_list.h"
#include "settings/pref_table.h"
#include "support/app/modal_expectations.h"
#include "support/app/program_sandbox.h"
#include "support/numbered_lines.h"
#include "support/pdf_words.h"

namespace commands_test {

using job_test::AnswerMessage;
using job_test::AnswerPrintDialog;
using job_test::Asked;

// The record of one page as pagination left it.
struct PageRecord {
    int pageNo;
    int firstLine;
    int rows;
    bool operator==(const PageRecord& o) const
    {
        return pageNo == o.pageNo && firstLine == o.firstLine && rows == o.rows;
    }
};

inline std::vector<PageRecord> PageRecords()
{
    std::vector<PageRecord> records;
    for (auto node = pageList.GetFirst(); node; node = node->GetNext())
        records.push_back({node->GetData()->pageNo, node->GetData()->firstLine,
                           node->GetData()->rows});
    return records;
}

// The cells of four pages per sheet as a configuration file places them:
// the quarters of a portrait Letter sheet, whose logical size is two page
// widths (816 units each) by two page heights (1056). The settings' own
// offsets are all 0, which stacks the four pages in the top left quarter.
inline void PlaceFourUpCells()
{
    PrefInt(PREF_4UP_LTR_2_X) = 816;
    PrefInt(PREF_4UP_LTR_3_Y) = 1056;
    PrefInt(PREF_4UP_LTR_4_X) = 816;
    PrefInt(PREF_4UP_LTR_4_Y) = 1056;
}

// The cell of a sheet that a point lies in: 1-up one cell, 2-up left and
// right halves, 4-up quarters numbered row by row from the top left.
inline int CellAt(const SheetWords& sheet, int pagesPerSheet, double x, double y)
{
    const bool right = x >= sheet.width / 2;
    const bool lower = y >= sheet.height / 2;
    switch (pagesPerSheet) {
    case 2: return right ? 1 : 0;
    case 4: return (lower ? 2 : 0) + (right ? 1 : 0);
    default: return 0;
    }
}

// For each source line found on the sheets: the sheet (from 1) and cell it
// was printed in. A line printed twice keeps its first place.
struct Place {
    int sheet;
    int cell;
    bool operator==(const Place& o) const { return sheet == o.sheet && cell == o.cell; }
};

inline std::map<int, Place> LinePlaces(const std::vector<SheetWords>& sheets, int pagesPerSheet)
{
    std::map<int, Place> places;
    const std::regex row("Row([0-9]{5})");
    for (std::size_t s = 0; s < sheets.size(); ++s)
        for (const Word& w : sheets[s].words) {
            std::smatch m;
            if (std::regex_match(w.text, m, row))
                places.emplace(std::stoi(m[1]),
                               Place{int(s) + 1, CellAt(sheets[s], pagesPerSheet, w.xMin, w.yMin)});
        }
    return places;
}

// The kinds of wxMessageBox(..., wxOK) and wxMessageBox(..., wxYES_NO).
constexpr long kOkBox = wxOK | wxICON_INFORMATION;
constexpr long kYesNoBox = wxYES_NO | wxICON_QUESTION;

inline const char* PrintingProblem()
{
    return "There was a problem printing.\nPerhaps your current printer is not set correctly?";
}

// The program, started in a sandbox of its own on the private CUPS server
// (whose default queue is Keep). Any dialog that a test does not answer
// fails it and is cancelled.
class ProgramOnPrivateCups : public testing::Test {
protected:
    void SetUp() override
    {
        if (private_cups::Root().empty())
            GTEST_SKIP() << "no private CUPS server: VELLOR_CUPS_ROOT is not set "
                            "(scripts/test.sh starts one)";
        // The sandbox's home is the client's home: no lpoptions of a user.
        unsetenv("LPDEST");
        unsetenv("PRINTER");
        private_cups::UseServer(private_cups::Socket());
        ASSERT_TRUE(StartProgram());
        ASSERT_EQ(g_printData->GetPrinterName(), "Keep") << "the server's default queue";
        PdfPrinterDC::KeepDocumentsIn(m_kept.Path());
        m_refuser = std::make_unique<job_test::RefuseUnexpectedDialogs>();
    }

    void TearDown() override
    {
        m_refuser.reset();
        PdfPrinterDC::KeepDocumentsIn(wxString());
    }

    // Writes `text` into the sandbox and makes it the dialog's file.
    wxString ChooseFile(const std::string& text, const wxString& name = "listing.txt")
    {
        m_sandbox.WriteFile(name, text);
        MainDialog().m_fileName = m_sandbox.Path(name);
        return MainDialog().m_fileName;
    }

    void Print()
    {
        wxCommandEvent event;
        MainDialog().OnPrint(event);
    }

    // The documents this test made, as the printer context kept them: the
    // PDF it sent, or for a PostScript printer the same pages made into a
    // PDF from the PostScript it sent (private_cups::KeptAsPdf).
    wxString KeptDocument(int n) const
    {
        const wxString postScript = m_kept.File(wxString::Format("document-%d.ps", n));
        if (wxFileExists(postScript))
            return private_cups::KeptAsPdf(postScript);
        return m_kept.File(wxString::Format("document-%d.pdf", n));
    }
    std::set<wxString> KeptDocuments() const
    {
        std::set<wxString> documents = private_cups::FilesIn(m_kept.Path(), "document-*.ps");
        for (const wxString& pdf : private_cups::FilesIn(m_kept.Path(), "document-*.pdf"))
            if (!pdf.EndsWith(".ps.pdf"))
                documents.insert(pdf);
        return documents;
    }

    static wxString QueueDir(const wxString& queue)
    {
        if (queue == "Margins")
            return private_cups::Root() + "/out-margins";
        if (queue == "Options")
            return private_cups::Root() + "/out-options";
        if (queue == "TwoSided")
            return private_cups::Root() + "/out-two-sided";
        return private_cups::Root() + (queue == "Other" ? "/out-other" : "/out");
    }

    // The jobs that the raw queue `queue` received for this test's kept
    // documents `first` to `last`: for each, a job file with exactly its
    // bytes. Other test processes may print on the same server meanwhile,
    // so jobs are told apart by what they hold. Waits a bounded time; a
    // document that never arrived has no entry.
    std::vector<wxString> JobsOf(const wxString& queue, int first, int last) const
    {
        std::vector<std::string> wanted;
        for (int n = first; n <= last; ++n)
            wanted.push_back(private_cups::ReadAll(KeptDocument(n)));
        std::vector<wxString> found;
        for (int tries = 0; tries < 600; ++tries) {
            found.clear();
            std::set<wxString> used;
            for (const std::string& bytes : wanted)
                for (const wxString& job : private_cups::FilesIn(QueueDir(queue), "job-*.pdf"))
                    if (used.count(job) == 0 &&
                        wxFileName::GetSize(job) == wxULongLong(bytes.size()) &&
                        private_cups::ReadAll(job) == bytes) {
                        used.insert(job);
                        found.push_back(job);
                        break;
                    }
            if (found.size() == wanted.size())
                break;
            wxMilliSleep(100);
        }
        return found;
    }

    // How many jobs `queue` has been given, in any state, whose title names
    // `file` (a job's title is "Printing " and the file's path). Each test
    // has a file of its own, so other tests' jobs do not count.
    static int JobsTitledFor(const wxString& queue, const wxString& file)
    {
        cups_job_t* jobs = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.utf8_str(), 0,
                                       CUPS_WHICHJOBS_ALL);
        int titled = 0;
        for (int i = 0; i < count; ++i)
            if (wxString::FromUTF8(jobs[i].title).EndsWith(file))
                ++titled;
        cupsFreeJobs(count, jobs);
        return titled;
    }

    // The PDF driver's output for this test's files (its names carry the
    // job's title, the path of the sandbox's file).
    wxString PdfDriverPattern() const
    {
        return "*" + wxFileName(m_sandbox.Root()).GetFullName() + "*.pdf";
    }

    ProgramSandbox m_sandbox;
    private_cups::TempDir m_kept;
    std::unique_ptr<job_test::RefuseUnexpectedDialogs> m_refuser;
};

// Picks `name` in the main dialog's printer choice, as a user does.
inline void SelectPrinter(const wxString& name)
{
    auto* choice = dynamic_cast<wxChoice*>(MainDialog().FindWindow(XRCID("XRCID_SEL_PRINTER")));
    ASSERT_NE(choice, nullptr);
    ASSERT_TRUE(choice->SetStringSelection(name)) << name << " is not listed";
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(choice->GetSelection());
    event.SetString(name);
    choice->GetEventHandler()->ProcessEvent(event);
}

// Answers the print dialog with OK, keeping what it was opened with, and
// records that together with the page records of the counting pass.
struct PrintDialogSeen {
    wxPrintDialogData openedWith;
    std::vector<PageRecord> records;
};

inline AnswerPrintDialog ConfirmPrint(PrintDialogSeen* seen,
                                      std::function<void(wxPrintDialogData&)> change = {})
{
    return AnswerPrintDialog(
        [seen, change](wxPrintDialogData& data) {
            if (seen != nullptr) {
                seen->openedWith = data;
                seen->records = PageRecords();
            }
            // The dialog shows a range from the first page, never from 0.
            if (!data.GetAllPages() && data.GetFromPage() < 1)
                data.SetFromPage(std::max(1, data.GetMinPage()));
            if (change)
                change(data);
        },
        wxID_OK);
}

// Answers the file chooser with `path`, as a user who picks that file.
class AnswerChooser : public wxExpectModalBase<wxFileDialog, AnswerChooser> {
public:
    explicit AnswerChooser(const wxString& path) : m_path(path) {}

protected:
    int OnInvoked(wxFileDialog* chooser) const override
    {
        chooser->SetPath(m_path);
        WaitForChooserPath(*chooser, m_path);
        return wxID_OK;
    }

private:
    wxString m_path;
};

// While it lives, a pagination shows its progress window from its first
// page on, so that a test can use it on a file of any size.
class ProgressWindowAtOnce {
public:
    ProgressWindowAtOnce() : m_former(PaginationProgress::SetShowDelay(std::chrono::milliseconds(0))) {}
    ~ProgressWindowAtOnce() { PaginationProgress::SetShowDelay(m_former); }
    ProgressWindowAtOnce(const ProgressWindowAtOnce&) = delete;
    ProgressWindowAtOnce& operator=(const ProgressWindowAtOnce&) = delete;

private:
    std::chrono::milliseconds m_former;
};

// The progress window of a pagination, when one is shown.
inline ProgressWindow* ShownProgressWindow()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* progress = dynamic_cast<ProgressWindow*>(window))
            if (progress->IsShown() && !progress->IsBeingDeleted())
                return progress;
    return nullptr;
}

// Lets the toolkit lay out and paint what was just opened.
inline void LetTheGuiRun()
{
    for (int i = 0; i < 30; ++i) {
        wxYield();
        wxMilliSleep(5);
    }
}

// The open preview frame (not one that is closing), or null.
inline wxPreviewFrame* OpenPreviewFrame()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* frame = dynamic_cast<wxPreviewFrame*>(window))
            if (!frame->IsBeingDeleted())
                return frame;
    return nullptr;
}

} // namespace commands_test
