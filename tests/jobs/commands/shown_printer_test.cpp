// The main dialog's printer choice shows the printer the next job counts
// for: after a print on another printer than the one shown, from the main
// dialog or from the preview frame, the choice, the remembered printer and
// the configuration file all follow the printer that printed.
#include "jobs/commands/commands_test_support.h"

#include <wx/choice.h>
#include <wx/print.h>
#include <wx/xrc/xmlres.h>

using namespace commands_test;

namespace {

wxChoice* PrinterChoice()
{
    return dynamic_cast<wxChoice*>(MainDialog().FindWindow(XRCID("XRCID_SEL_PRINTER")));
}

// The print dialog answered with `printer` chosen in it (a queue, or the
// file `pdf` when it is "Print to File").
AnswerPrintDialog ChooseInPrintDialog(const wxString& printer, const wxString& pdf)
{
    return ConfirmPrint(nullptr, [printer, pdf](wxPrintDialogData& data) {
        data.GetPrintData().SetPrinterName(printer);
        if (printer == "Print to File") {
            data.GetPrintData().SetPrintMode(wxPRINT_MODE_FILE);
            data.GetPrintData().SetFilename(pdf);
        }
    });
}

// Print pressed in the preview frame of the main dialog's file.
void PrintFromPreview()
{
    wxCommandEvent event;
    MainDialog().OnPreview(event);
    LetTheGuiRun();
    wxPreviewFrame* frame = OpenPreviewFrame();
    ASSERT_NE(frame, nullptr);
    wxWindow* button = frame->GetControlBar()->FindWindow(wxID_PREVIEW_PRINT);
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, wxID_PREVIEW_PRINT);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    frame->Close(true);
    LetTheGuiRun();
}

class ShownPrinter : public ProgramOnPrivateCups {};

} // namespace

// Each case starts with Keep chosen in the main dialog (its pages are
// counted for Keep), chooses another printer in the print dialog and
// answers Yes to the question about the change.
TEST_F(ShownPrinter, ThePrinterThatPrintedIsTheOneShown)
{
    const struct {
        const char* name;
        const char* chosen;      // in the print dialog
        bool fromPreview;        // Print pressed in the preview frame
        bool unlisted;           // not in the main dialog's list before
        const char* shown;       // the main dialog's printer afterwards
    } cases[] = {
        {"a printer with margins", "Margins", false, false, "Margins"},
        {"from the preview frame", "Other", true, false, "Other"},
        {"a printer the list did not have", "Other", false, true, "Other"},
        {"a file is not a printer", "Print to File", false, false, "Keep"},
    };
    ChooseFile(NumberedText(120));
    const wxString pdf = m_sandbox.Path("out.pdf");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectPrinter("Keep");
        wxChoice* choice = PrinterChoice();
        if (c.unlisted)
            choice->Delete(choice->FindString(c.chosen));
        Asked asked;
        if (c.fromPreview) {
            wxTEST_DIALOG(PrintFromPreview(), ChooseInPrintDialog(c.chosen, pdf),
                          AnswerMessage(wxID_YES, &asked));
        } else {
            wxTEST_DIALOG(Print(), ChooseInPrintDialog(c.chosen, pdf),
                          AnswerMessage(wxID_YES, &asked));
        }
        EXPECT_EQ(asked.message, "You changed the printer!\nYou SHOULD repaginate the file");
        ASSERT_EQ(wxPrinter::GetLastError(), wxPRINTER_NO_ERROR);

        EXPECT_EQ(g_printData->GetPrinterName(), c.shown) << "the printer the next job counts for";
        EXPECT_EQ(choice->GetStringSelection(), c.shown) << "the printer the main dialog shows";
        EXPECT_EQ(MainDialog().m_printerName, c.shown);
        EXPECT_EQ(PrefString(PREF_LAST_PRINTER_NAME), c.shown) << "the printer remembered";
        EXPECT_EQ(choice->FindString(c.shown), choice->GetSelection()) << "listed once";

        // The next print opens on the printer shown and asks nothing (an
        // unexpected question fails the test).
        PrintDialogSeen seen;
        wxTEST_DIALOG(Print(), ConfirmPrint(&seen));
        EXPECT_EQ(seen.openedWith.GetPrintData().GetPrinterName(), c.shown);
        EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_NO_ERROR);
    }
}

// No to the question prints nothing and changes nothing the dialog shows.
TEST_F(ShownPrinter, ACancelledChangeKeepsThePrinterShown)
{
    ChooseFile(NumberedText(120));
    SelectPrinter("Keep");
    Asked asked;
    wxTEST_DIALOG(Print(), ChooseInPrintDialog("Margins", wxString()),
                  AnswerMessage(wxID_NO, &asked),
                  ExpectMessage("You cancelled printing", "Printing", kOkBox, wxID_OK, nullptr));
    EXPECT_TRUE(KeptDocuments().empty());
    EXPECT_EQ(g_printData->GetPrinterName(), "Keep");
    EXPECT_EQ(PrinterChoice()->GetStringSelection(), "Keep");
    EXPECT_EQ(MainDialog().m_printerName, "Keep");
    EXPECT_EQ(PrefString(PREF_LAST_PRINTER_NAME), "Keep");
}

// The printer that printed is the one the configuration file keeps, so the
// next start shows it and counts for it.
TEST_F(ShownPrinter, ThePrinterThatPrintedIsSavedForTheNextStart)
{
    ChooseFile(NumberedText(120));
    Asked asked;
    wxTEST_DIALOG(Print(), ChooseInPrintDialog("Margins", wxString()),
                  AnswerMessage(wxID_YES, &asked));
    ASSERT_EQ(wxPrinter::GetLastError(), wxPRINTER_NO_ERROR);

    MainDialog().Close();
    ASSERT_TRUE(ProgramWindowsGone());
    const std::string ini = m_sandbox.ReadFile("vellor.ini");
    EXPECT_NE(ini.find("[LAST_Printer]\nName=Margins\n"), std::string::npos) << ini;

    EndProgram();
    ASSERT_TRUE(StartProgram());
    EXPECT_EQ(PrinterChoice()->GetStringSelection(), "Margins");
    EXPECT_EQ(g_printData->GetPrinterName(), "Margins");
}
