#include "platform/printer_services.h"

#include <cstdlib>
#include <cwchar>

#include "platform/cups_session.h"

void EnumeratePrinters(wxArrayString& printers)
{
    CupsConnection http;
    const CupsDestList dests(http);
    if (dests.Count() == 0)
        return;
    printers.clear();
    for (int i = 0; i < dests.Count(); ++i) {
        // An instance ("queue/instance") prints on its queue with other
        // options; the program offers queues only.
        if (dests.At(i).instance == nullptr)
            printers.push_back(DestName(dests.At(i)));
    }
}

bool QueryDefaultPrinter(wchar_t* buffer, std::size_t& capacity)
{
    CupsConnection http;
    const CupsDestList dests(http);
    const cups_dest_t* dest = dests.Default();
    if (dest == nullptr)
        return false;
    const std::wstring name = DestName(*dest).ToStdWstring();
    const std::size_t needed = name.size() + 1;
    if (buffer == nullptr || needed > capacity) {
        capacity = needed;
        return false;
    }
    std::wmemcpy(buffer, name.c_str(), needed);
    capacity = needed;
    return true;
}

bool QueueHasDuplexer(const wxString& name)
{
    CupsConnection http;
    const CupsDestList dests(http);
    const cups_dest_t* dest = name.empty() ? dests.Default() : dests.Find(name);
    if (dest == nullptr)
        return false;
    // The server sums up what a queue can do in its printer-type bits.
    const char* type = cupsGetOption("printer-type", dest->num_options, dest->options);
    if (type == nullptr)
        return false;
    const unsigned long bits = std::strtoul(type, nullptr, 10);
    return (bits & CUPS_PRINTER_DUPLEX) != 0;
}
