// What the print command does once it knows its file, shared by the main
// dialog's Print button, a drop on the dialog and the preview frame's print
// button, so that each of them counts, asks and prints the same way.
#pragma once

class MyDialog;
class MyPrinter;
class wxString;
class wxWindow;

// False, after telling the user (parented to `dialog`), when the dialog has
// no file to print or preview.
bool HaveFileToPrint(MyDialog& dialog);

// Prints `fileName` in the layout of the main dialog `dialog`: a counting
// pass on the current printer, then the print dialog and the job, with the
// dialogs of the job parented to `parent`. Tells the user when printing
// failed or was cancelled; on success the print dialog's choices become the
// global print data.
void PrintTextFile(MyDialog& dialog, const wxString& fileName, wxWindow* parent);

// Tells the user, in one message over `parent`, why the job of `printer`
// did not print: the printer chosen that cannot be reached, the page that
// failed, the printing problem, or the cancellation.
void ReportJobNotPrinted(const MyPrinter& printer, wxWindow* parent);
