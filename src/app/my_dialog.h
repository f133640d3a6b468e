// The main dialog: the file to print, the printer, the options.
//
// The window and its controls come from the XRC resource MAIN_DIALOG; the
// object exists before its window (start-up builds the window into it).
// Controls are never kept in members: each access looks the control up by
// its XRC name when it is needed.
#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>

#include "jobs/print_command.h"
#include "jobs/printer_selection.h"

class wxCloseEvent;
class wxCommandEvent;
class wxSpinEvent;
class wxUpdateUIEvent;

class MyDialog : public wxDialog {
public:
    MyDialog();
    ~MyDialog() override;

    void SetAppName(const wxString& name) { m_appName = name; }

    // Checks m_fileName: it must exist, not be a directory, be a disk file
    // and hold no wildcard. Tells the user why not (caption "Error") and
    // returns false; on success shows the name in XRCID_FILENAME.
    bool ValidateFile();

    // Makes `name` the file to print when it passes ValidateFile; a refused
    // name leaves the file accepted before (the one XRCID_FILENAME shows)
    // in force, so that Print and Preview never act on a refused name.
    bool AcceptFile(const wxString& name);
    // A file chosen by its full path (in the file chooser, or on the
    // command line): it becomes the file to print and the remembered
    // location, then passes ValidateFile, whose result is returned.
    bool TakeChosenFile(const wxString& path);

    // The pages per sheet of the current layout mode (1, 2 or 4) into
    // *pagesPerSheet, and the matching orientation into g_printData.
    void ApplyPageLayout(int* pagesPerSheet);
    // A print or preview of `fileName` in the current layout (applied as
    // ApplyPageLayout does) on the program's print setup, its dialogs
    // parented to `parent`.
    PrintRequest MakePrintRequest(const wxString& fileName, wxWindow* parent);

    // Start-up, before the print setup exists: fills m_printerName,
    // m_printerNames and the XRCID_SEL_PRINTER choice (see
    // SetUpPrinterChoice) and returns what it found.
    PrinterChoiceSetup SetUpPrinters();

    // Commands; a drop calls OnPrint directly with an empty event, with the
    // dropped file as m_fileName for the time of the print.
    void OnSelectFile(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnPageSetup(wxCommandEvent& event);
    void OnPreview(wxCommandEvent& event);
    void OnPreferences(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnSelectPrinter(wxCommandEvent& event);
    // A job printed on `printer`, another than the one chosen: the printer
    // choice shows it and it is remembered, as if chosen there.
    void FollowPrinter(const wxString& printer);

    // Teardown: both write the configuration and end the program.
    void OnCloseButton(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    // Option handlers: each stores its control's value in the settings table.
    void OnLayout(wxCommandEvent& event);
    // A booklet lays its pages out two to a side whatever the layout says:
    // the layout is not a choice meanwhile.
    void OnUpdateLayout(wxUpdateUIEvent& event);
    void OnLineNumbers(wxCommandEvent& event);
    void OnBorder(wxCommandEvent& event);
    void OnHeader(wxCommandEvent& event);
    void OnFooter(wxCommandEvent& event);
    void OnTabs(wxSpinEvent& event);
    void OnTabStops(wxCommandEvent& event);

    wxString m_lastDir;        // where the file chooser starts; LAST_DIR/Path
    int m_filterIndex = 0;     // the chooser's filter; LAST_PAT/Pattern
    wxString m_fileName;       // full path of the file to print; empty: none
    wxString m_appName;        // the executable's base name
    wxString m_printerName;    // the chosen printer; LAST_Printer/Name
    wxArrayString m_printerNames;

private:
    void TearDown();

    wxDECLARE_EVENT_TABLE();
};
