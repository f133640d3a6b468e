// The toolkit's log as the program shows it: the errors the toolkit reports
// (a file that cannot be opened, a print job that cannot start) appear in a
// message box over the window the user is looking at.
#pragma once

#include <wx/log.h>

class ParentedLogGui : public wxLogGui {
protected:
    void DoShowSingleLogMessage(const wxString& message, const wxString& title,
                                int style) override;
    void DoShowMultipleLogMessages(const wxArrayString& messages, const wxArrayInt& severities,
                                   const wxArrayLong& times, const wxString& title,
                                   int style) override;
};

// Makes the program's log a ParentedLogGui, unless something other than
// the toolkit's own message-box log is in force (a test's log).
void InstallParentedLog();
