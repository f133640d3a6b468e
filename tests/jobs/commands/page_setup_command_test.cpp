// The page-setup command: the dialog (answered here through the toolkit's
// modal hook) and the Letter-only rule.
#include "jobs/commands/commands_test_support.h"

#include <wx/printdlg.h>

using namespace commands_test;

namespace {

// The page-setup dialog, answered with `id` after the user chose `paper`,
// landscape and the margins `topLeft` and `bottomRight` (millimetres). The
// GTK dialog keeps its parent to itself, so the parent is not checked.
class AnswerPageSetup : public wxExpectModalBase<wxPageSetupDialogBase, AnswerPageSetup> {
public:
    AnswerPageSetup(wxPaperSize paper, wxPoint topLeft, wxPoint bottomRight, int id,
                    wxPageSetupDialogData* openedWith)
        : m_paper(paper), m_topLeft(topLeft), m_bottomRight(bottomRight), m_id(id),
          m_openedWith(openedWith)
    {
    }

protected:
    int OnInvoked(wxPageSetupDialogBase* dialog) const override
    {
        wxPageSetupDialogData& data = dialog->GetPageSetupDialogData();
        *m_openedWith = data;
        data.GetPrintData().SetPaperId(m_paper);
        data.GetPrintData().SetOrientation(wxLANDSCAPE);
        data.SetMarginTopLeft(m_topLeft);
        data.SetMarginBottomRight(m_bottomRight);
        return m_id;
    }

private:
    wxPaperSize m_paper;
    wxPoint m_topLeft, m_bottomRight;
    int m_id;
    wxPageSetupDialogData* m_openedWith;
};

class PageSetupCommand : public ProgramOnPrivateCups {
protected:
    void PageSetup()
    {
        wxCommandEvent event;
        MainDialog().OnPageSetup(event);
    }
};

const wxPoint kMarginsTopLeft(12, 15);
const wxPoint kMarginsBottomRight(18, 21);

} // namespace

// Every paper of 8.5 by 11 inches is taken with its margins and the rest
// of the dialog's print data; the dialog opens on the global print data.
TEST_F(PageSetupCommand, LetterSizedPaperIsTaken)
{
    for (wxPaperSize paper :
         {wxPAPER_LETTER, wxPAPER_LETTERSMALL, wxPAPER_NOTE, wxPAPER_LETTER_ROTATED}) {
        SCOPED_TRACE(paper);
        g_printData->SetPaperId(wxPAPER_LETTER);
        g_printData->SetOrientation(wxPORTRAIT);
        g_pageSetupData->SetMarginTopLeft(wxPoint(0, 0));
        g_pageSetupData->SetMarginBottomRight(wxPoint(0, 0));
        wxPageSetupDialogData opened;
        wxTEST_DIALOG(PageSetup(), AnswerPageSetup(paper, kMarginsTopLeft, kMarginsBottomRight,
                                                   wxID_OK, &opened));
        EXPECT_EQ(opened.GetPrintData().GetPrinterName(), "Keep");
        EXPECT_EQ(opened.GetPrintData().GetPaperId(), wxPAPER_LETTER);
        EXPECT_EQ(g_printData->GetPaperId(), paper);
        EXPECT_EQ(g_printData->GetOrientation(), wxLANDSCAPE);
        EXPECT_EQ(g_pageSetupData->GetMarginTopLeft(), kMarginsTopLeft);
        EXPECT_EQ(g_pageSetupData->GetMarginBottomRight(), kMarginsBottomRight);
    }
}

// Other paper is refused with the Letter-only message over the main dialog,
// and nothing of the dialog's answer is kept; nor is anything kept when the
// dialog is cancelled.
TEST_F(PageSetupCommand, OtherPaperIsRefusedAndCancelKeepsNothing)
{
    struct Case {
        const char* name;
        wxPaperSize paper;
        int answer;
        bool refused;
    };
    const Case cases[] = {
        {"A4", wxPAPER_A4, wxID_OK, true},
        {"legal", wxPAPER_LEGAL, wxID_OK, true},
        {"letter, cancelled", wxPAPER_LETTER, wxID_CANCEL, false},
        {"A4, cancelled", wxPAPER_A4, wxID_CANCEL, false},
    };
    g_pageSetupData->SetMarginTopLeft(wxPoint(5, 6));
    g_pageSetupData->SetMarginBottomRight(wxPoint(7, 8));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxPageSetupDialogData opened;
        const AnswerPageSetup answer(c.paper, kMarginsTopLeft, kMarginsBottomRight, c.answer,
                                     &opened);
        if (c.refused) {
            wxTEST_DIALOG(PageSetup(), answer,
                          ExpectMessage("Currently only Letter (8.5x11\") paper size is supported",
                                            "Page Setup", wxOK | wxICON_INFORMATION, wxID_OK,
                                            &MainDialog()));
        } else {
            wxTEST_DIALOG(PageSetup(), answer);
        }
        EXPECT_EQ(g_printData->GetPaperId(), wxPAPER_LETTER);
        EXPECT_EQ(g_printData->GetOrientation(), wxPORTRAIT);
        EXPECT_EQ(g_pageSetupData->GetMarginTopLeft(), wxPoint(5, 6));
        EXPECT_EQ(g_pageSetupData->GetMarginBottomRight(), wxPoint(7, 8));
    }
}
