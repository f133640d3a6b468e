#include "platform/printer_services.h"

#include <cstdlib>
#include <cwchar>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "platform/cups_session.h"
#include "platform/file_descriptor.h"
#include "platform/retry_interrupted.h"

namespace {

// The PPD of the queue `queue` as the server hands it out, or "" when the
// queue has none (a raw queue: the server answers "not found") or the
// server did not give it.
std::string QueuePpd(CupsConnection& http, const char* queue)
{
    const FileDescriptor file(memfd_create("vellor-ppd", MFD_CLOEXEC));
    if (file.Get() < 0)
        return std::string();
    const std::string resource = std::string("/printers/") + queue + ".ppd";
    http.Renew();
    if (cupsGetFd(http.get(), resource.c_str(), file.Get()) != HTTP_STATUS_OK)
        return std::string();
    std::string ppd;
    char buffer[65536];
    ssize_t n;
    while ((n = RetryInterrupted([&] {
                return pread(file.Get(), buffer, sizeof buffer, off_t(ppd.size()));
            })) > 0)
        ppd.append(buffer, std::size_t(n));
    return n < 0 ? std::string() : ppd;
}

} // namespace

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

PrinterLanguage QueueLanguage(const wxString& name)
{
    CupsConnection http;
    const CupsDestList dests(http);
    const cups_dest_t* dest = name.empty() ? dests.Default() : dests.Find(name);
    if (dest == nullptr)
        return PrinterLanguage();
    return PrinterLanguageOfPpd(QueuePpd(http, dest->name));
}
