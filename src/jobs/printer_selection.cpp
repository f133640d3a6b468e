#include "jobs/printer_selection.h"

#include <vector>

#include <wx/choice.h>
#include <wx/cmndata.h>
#include <wx/event.h>
#include <wx/xrc/xmlres.h>

#include "app/app_globals.h"
#include "app/my_app.h"
#include "app/my_dialog.h"
#include "platform/printer_services.h"
#include "settings/pref_table.h"

namespace {

// The printer choice of the dialog, looked up by its XRC name each time.
wxChoice* FindPrinterChoice(wxWindow& dialog)
{
    wxWindow* window = wxWindow::FindWindowById(XRCID("XRCID_SEL_PRINTER"), &dialog);
    return wxDynamicCast(window, wxChoice);
}

// The system default printer's name, or an empty string when there is none.
wxString ReadDefaultPrinter()
{
    std::vector<wchar_t> buffer(256);
    std::size_t capacity = buffer.size();
    if (QueryDefaultPrinter(buffer.data(), capacity))
        return wxString(buffer.data());
    // A longer name than the first buffer holds: ask once more with room
    // for it.
    if (capacity <= buffer.size())
        return wxString();
    buffer.resize(capacity);
    if (QueryDefaultPrinter(buffer.data(), capacity))
        return wxString(buffer.data());
    return wxString();
}

} // namespace

wxString SetUpPrinterChoice(MyApp& app, MyDialog& dialog)
{
    dialog.m_printerName = PrefString(PREF_LAST_PRINTER_NAME);
    wxString initial = dialog.m_printerName;
    EnumeratePrinters(dialog.m_printerNames);

    wxChoice* choice = FindPrinterChoice(dialog);
    if (choice == nullptr)
        return initial;
    choice->Clear();
    choice->Append(dialog.m_printerNames);
    if (dialog.m_printerName.empty()) {
        app.m_defaultPrinter = ReadDefaultPrinter();
        initial = app.m_defaultPrinter;
    }
    // FindString gives wxNOT_FOUND when nothing matches, which leaves the
    // choice without a selection.
    choice->SetSelection(choice->FindString(initial, false));
    return initial;
}

void MyDialog::OnSelectPrinter(wxCommandEvent& WXUNUSED(event))
{
    wxChoice* choice = FindPrinterChoice(*this);
    if (choice == nullptr)
        return;
    m_printerName = choice->GetStringSelection();
    PrefString(PREF_LAST_PRINTER_NAME) = m_printerName;
    // Until start-up has made the print data there is nothing else to set.
    if (g_printData != nullptr)
        g_printData->SetPrinterName(m_printerName);
}
