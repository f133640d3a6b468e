#include "platform/printable_area.h"

#include <wx/cmndata.h>

#include "platform/cups_session.h"
#include "platform/unique_handle.h"

namespace {

using DestInfoPtr = Owned<cups_dinfo_t, cupsFreeDestInfo>;

// Applies the margins `queue` reports for the paper of `metrics`.
void ApplyQueueMargins(PageMetrics& metrics, const wxString& queue)
{
    CupsConnection http;
    if (http.get() == nullptr)
        return;
    const CupsDestList dests(http);
    const cups_dest_t* dest = queue.empty() ? dests.Default() : dests.Find(queue);
    if (dest == nullptr)
        return;
    cups_dest_t* writable = const_cast<cups_dest_t*>(dest);
    http.Renew();
    const DestInfoPtr info(cupsCopyDestInfo(http.get(), writable));
    if (!info)
        return;
    cups_size_t size;
    if (!cupsGetDestMediaByName(http.get(), writable, info.get(), metrics.pwgMedia.utf8_str(),
                                CUPS_MEDIA_FLAGS_DEFAULT, &size))
        return;
    // The sides of the paper as it feeds (portrait); a landscape sheet is
    // the same paper turned a quarter to the left.
    if (metrics.pixels.x > metrics.pixels.y)
        metrics.SetMargins(size.top, size.right, size.bottom, size.left);
    else
        metrics.SetMargins(size.left, size.top, size.right, size.bottom);
}

} // namespace

PageMetrics PrintableMetricsFor(const wxPrintData& data)
{
    PageMetrics metrics = PageMetricsFor(data);
    if (data.GetPrintMode() != wxPRINT_MODE_FILE)
        ApplyQueueMargins(metrics, data.GetPrinterName());
    return metrics;
}
