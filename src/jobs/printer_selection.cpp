#include "jobs/printer_selection.h"

#include <vector>

#include <wx/choice.h>
#include <wx/cmndata.h>

#include "platform/printer_services.h"
#include "settings/pref_table.h"

namespace {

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

PrinterChoiceSetup SetUpPrinterChoice(wxChoice* choice)
{
    PrinterChoiceSetup setup;
    setup.remembered = PrefString(PREF_LAST_PRINTER_NAME);
    setup.initial = setup.remembered;
    EnumeratePrinters(setup.printers);
    if (choice == nullptr)
        return setup;
    choice->Clear();
    choice->Append(setup.printers);
    if (setup.remembered.empty()) {
        setup.systemDefault = ReadDefaultPrinter();
        setup.initial = setup.systemDefault;
    }
    // FindString gives wxNOT_FOUND when nothing matches, which leaves the
    // choice without a selection.
    choice->SetSelection(choice->FindString(setup.initial, false));
    return setup;
}

void TakePrinterChoice(const wxString& printer, wxPrintData* printData)
{
    PrefString(PREF_LAST_PRINTER_NAME) = printer;
    // Until start-up has made the print data there is nothing else to set.
    if (printData != nullptr)
        printData->SetPrinterName(printer);
}

void ShowPrinterChoice(wxChoice* choice, const wxString& printer)
{
    int item = choice->FindString(printer, false);
    // A queue added since start-up, chosen in the print dialog.
    if (item == wxNOT_FOUND)
        item = choice->Append(printer);
    choice->SetSelection(item);
}
