// The main dialog: the file to print, the printer, the options.
#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>

class MyDialog : public wxDialog {
public:
    MyDialog();

    void SetAppName(const wxString& name) { m_appName = name; }

    wxString m_lastDir;
    int m_filterIndex = 0;
    wxString m_fileName;
    wxString m_appName;
    wxString m_printerName;
    wxArrayString m_printerNames;
};
