// The modal preferences dialog: line-number width, treatment of long lines,
// the printing font and its size for the current layout mode, whether text
// that is UTF-8 is read as such, and both sides of the paper (booklet and
// its bundles, manual duplex and how its backs print, a test sheet). Every
// change goes into the settings table at once; OK and Cancel only close.
#pragma once

#include <wx/dialog.h>

class wxCommandEvent;
class wxSpinEvent;
class wxUpdateUIEvent;

class PreferencesDialog : public wxDialog {
public:
    // Builds the dialog from PREFS_DIALOG and fills it from the settings.
    explicit PreferencesDialog(wxWindow* parent);

    // The font size stored for layout mode `mode` (2-UP for 1, 4-UP for 2,
    // else 1-UP), which is not always the size its pages print at.
    int GetFontSize(int mode);
    void SetFontSize(int mode, int size);

    void OnSelectFont(wxCommandEvent& event);
    void OnBooklet(wxCommandEvent& event);
    void OnSignature(wxCommandEvent& event);
    void OnManDuplex(wxCommandEvent& event);
    void OnReverseBacks(wxCommandEvent& event);
    void OnTurnBacks(wxCommandEvent& event);
    void OnDuplexTest(wxCommandEvent& event);
    void OnUpdateSides(wxUpdateUIEvent& event);
    void OnUtf8(wxCommandEvent& event);
    void OnLineWrap(wxCommandEvent& event);
    void OnDigits(wxSpinEvent& event);
    void OnPrefOk(wxCommandEvent& event);
    void OnPrefCancel(wxCommandEvent& event);

private:
    void ShowCurrentFont(long mode);
    // Shows the stored choices about both sides of the paper in the
    // controls that a resource file has for them.
    void ShowSides();

    wxDECLARE_EVENT_TABLE();
};
