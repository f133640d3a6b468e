#include "platform/printer_services.h"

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
