// What the job tests share: a printout that records the hooks the job calls
// and marks each page it draws, answers for the print dialog and the
// printer-change question, and readers of the documents a job made.
#pragma once

#include <gtest/gtest.h>

#include "support/command_output.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <wx/dc.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/testing.h>

#include "platform/pdf_printer_dc.h"
#include "platform/print_dialog.h"

namespace job_test {

// A printout of `pages` pages that logs every hook in order. Each page draws
// "page-N" in its own band of the sheet, so the documents show which pages
// share a sheet.
class RecordingPrintout : public wxPrintout {
public:
    explicit RecordingPrintout(int pages) : wxPrintout("recording"), m_pages(pages) {}

    std::vector<std::string> log;
    int failOnDraw = 0;         // this OnPrintPage call (from 1, over the job) fails
    int cancelOnDraw = 0;       // this OnPrintPage call presses Cancel
    bool beginDocumentOk = true;
    int draws = 0;              // OnPrintPage calls so far

    void OnPreparePrinting() override { log.push_back("prepare"); }
    void GetPageInfo(int* minPage, int* maxPage, int* from, int* to) override
    {
        log.push_back("page info");
        *minPage = m_pages > 0 ? 1 : 0;
        *maxPage = m_pages;
        *from = *minPage;
        *to = m_pages;
    }
    bool HasPage(int page) override { return page >= 1 && page <= m_pages; }
    void OnBeginPrinting() override { log.push_back("begin printing"); }
    bool OnBeginDocument(int from, int to) override
    {
        log.push_back("begin document " + std::to_string(from) + "-" + std::to_string(to));
        return beginDocumentOk && wxPrintout::OnBeginDocument(from, to);
    }
    void OnEndDocument() override
    {
        log.push_back("end document");
        wxPrintout::OnEndDocument();
    }
    bool OnPrintPage(int page) override
    {
        log.push_back("page " + std::to_string(page));
        wxDC* dc = GetDC();
        dc->SetUserScale(1.0, 1.0);
        dc->SetFont(wxFont(wxFontInfo(60).Family(wxFONTFAMILY_TELETYPE)));
        dc->DrawText(wxString::Format("page-%d", page), 300, 300 + ((page - 1) % 4) * 1200);
        ++draws;
        if (draws == cancelOnDraw)
            wxPrinterBase::sm_abortIt = true; // as the abort window's Cancel does
        return draws != failOnDraw;
    }
    void OnEndPrinting() override { log.push_back("end printing"); }

private:
    int m_pages;
};

using Sheets = std::vector<std::vector<int>>;

// The pages drawn on each sheet of a PDF the job made, in page order (the
// text comes back in the order of its place on the sheet).
inline Sheets SheetsOf(const wxString& pdf)
{
    const std::string quoted = "'" + std::string(pdf.utf8_str()) + "'";
    const std::string info = CommandOutput("pdfinfo " + quoted + " 2>/dev/null");
    std::smatch match;
    if (!std::regex_search(info, match, std::regex("Pages: +([0-9]+)")))
        return {};
    Sheets sheets;
    const int count = std::stoi(match[1]);
    for (int sheet = 1; sheet <= count; ++sheet) {
        const std::string text = CommandOutput("pdftotext -f " + std::to_string(sheet) + " -l " +
                                     std::to_string(sheet) + " " + quoted + " - 2>/dev/null");
        std::vector<int> pages;
        const std::regex mark("page-([0-9]+)");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), mark);
             it != std::sregex_iterator(); ++it)
            pages.push_back(std::stoi((*it)[1]));
        std::sort(pages.begin(), pages.end());
        sheets.push_back(pages);
    }
    return sheets;
}

using ::TempDir;

// Answers the system print dialog: lets `fill` change its data (the user's
// choices), remembers what it was opened with, and closes it with `id`.
class AnswerPrintDialog
    : public wxExpectModalBase<SystemPrintDialog, AnswerPrintDialog> {
public:
    AnswerPrintDialog(std::function<void(wxPrintDialogData&)> fill, int id = wxID_OK,
                      wxPrintDialogData* openedWith = nullptr,
                      std::function<void(PrintChoices&)> choose = {})
        : m_fill(std::move(fill)), m_id(id), m_openedWith(openedWith),
          m_choose(std::move(choose))
    {
    }

protected:
    int OnInvoked(SystemPrintDialog* dialog) const override
    {
        if (m_openedWith)
            *m_openedWith = dialog->GetPrintDialogData();
        if (m_fill)
            m_fill(dialog->GetPrintDialogData());
        if (m_choose)
            m_choose(dialog->GetChoices());
        return m_id;
    }

private:
    std::function<void(wxPrintDialogData&)> m_fill;
    int m_id;
    wxPrintDialogData* m_openedWith;
    std::function<void(PrintChoices&)> m_choose; // ranges, sheets, order, options
};

// What a message box said.
struct Asked {
    wxString message;
    wxString caption;
    long style = 0;
};

// Answers a message box with the button `id` (wxID_YES, wxID_NO, ...) and
// remembers what it said.
class AnswerMessage : public wxExpectModalBase<wxMessageDialog, AnswerMessage> {
public:
    AnswerMessage(int id, Asked* asked) : m_id(id), m_asked(asked) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        m_asked->message = dialog->GetMessage();
        m_asked->caption = dialog->GetCaption();
        m_asked->style = dialog->GetMessageDialogStyle();
        return m_id;
    }

private:
    int m_id;
    Asked* m_asked;
};

// A dialog that no expectation answered fails the test and is cancelled,
// rather than waiting for a user that is not there.
class RefuseUnexpectedDialogs : public wxModalDialogHook {
public:
    RefuseUnexpectedDialogs() { Register(); }
    ~RefuseUnexpectedDialogs() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override
    {
        ADD_FAILURE() << "unexpected dialog: " << dialog->GetClassInfo()->GetClassName();
        return wxID_CANCEL;
    }
};

} // namespace job_test
