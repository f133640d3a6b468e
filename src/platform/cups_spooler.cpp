#include "platform/cups_spooler.h"

#include <cstdio>

#include "platform/cups_session.h"
#include "platform/unique_handle.h"

namespace {

using FilePtr = Owned<std::FILE, std::fclose>;

const char kNotTaken[] = "the printer did not take the document";

// The job options of one spool job, freed with the object.
class JobOptions {
public:
    JobOptions(const cups_dest_t& dest, const wxString& media, const JobOptionList& chosen)
    {
        // The queue's (or instance's) own options first, then what the user
        // chose, which replaces them, then the paper the pages were drawn on.
        for (int i = 0; i < dest.num_options; ++i)
            Add(dest.options[i].name, dest.options[i].value);
        for (const JobOption& option : chosen)
            Add(option.first.c_str(), option.second.c_str());
        Add("media", media.utf8_str());
    }
    ~JobOptions() { cupsFreeOptions(m_count, m_options); }
    JobOptions(const JobOptions&) = delete;
    JobOptions& operator=(const JobOptions&) = delete;

    int Count() const { return m_count; }
    cups_option_t* Get() const { return m_options; }

private:
    void Add(const char* name, const char* value)
    {
        m_count = cupsAddOption(name, value, m_count, &m_options);
    }

    int m_count = 0;
    cups_option_t* m_options = nullptr;
};

// Streams the file into the open document of a job; each piece the
// server takes gives it its time again.
bool SendFile(CupsConnection& http, std::FILE* file)
{
    char buffer[65536];
    std::size_t read;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (cupsWriteRequestData(http.get(), buffer, read) != HTTP_STATUS_CONTINUE)
            return false;
        http.Renew();
    }
    return std::ferror(file) == 0;
}

const char* MimeType(DocumentFormat format)
{
    return format == DocumentFormat::PostScript ? CUPS_FORMAT_POSTSCRIPT : CUPS_FORMAT_PDF;
}

// Sends the file at `path` as one job through `http`; "" once the server
// has the whole document, else why not.
wxString Spool(CupsConnection& http, const wxString& queue, const wxString& path,
               DocumentFormat format, const wxString& title, const wxString& media,
               const JobOptionList& chosen)
{
    FilePtr file(std::fopen(path.fn_str(), "rb"));
    if (!file)
        return kNotTaken;
    const CupsDestList dests(http);
    const cups_dest_t* dest = dests.Find(queue);
    if (dest == nullptr)
        return kNotTaken;
    const JobOptions options(*dest, media, chosen);
    const wxScopedCharBuffer name = queue.utf8_str();
    const wxScopedCharBuffer jobTitle = title.utf8_str();
    http.Renew();
    const int job = cupsCreateJob(http.get(), name.data(), jobTitle.data(),
                                  options.Count(), options.Get());
    if (job == 0)
        return kNotTaken;
    http.Renew();
    if (cupsStartDocument(http.get(), name.data(), job, jobTitle.data(),
                          MimeType(format), 1) != HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(http.get(), name.data(), job, 0);
        return kNotTaken;
    }
    const bool sent = SendFile(http, file.get());
    const bool finished = cupsFinishDocument(http.get(), name.data()) == IPP_STATUS_OK;
    if (!(sent && finished)) {
        // On a connection cut for its time this fails at once; the server
        // drops a job whose document never ended anyway.
        cupsCancelJob2(http.get(), name.data(), job, 0);
        return kNotTaken;
    }
    return wxString();
}

} // namespace

CupsQueueLookup ResolveCupsQueue(const wxString& printerName, wxString& queue)
{
    CupsConnection http;
    const CupsDestList dests(http);
    const cups_dest_t* dest =
        printerName.empty() ? dests.Default() : dests.Find(printerName);
    if (dest != nullptr) {
        queue = DestName(*dest);
        return CupsQueueLookup::Found;
    }
    return http.Silent() ? CupsQueueLookup::ServerSilent : CupsQueueLookup::NoSuchQueue;
}

wxString SpoolDocument(const wxString& queue, const wxString& path, DocumentFormat format,
                       const wxString& title, const wxString& media,
                       const JobOptionList& chosen)
{
    CupsConnection http;
    const wxString refused = Spool(http, queue, path, format, title, media, chosen);
    if (!refused.empty() && http.Silent())
        return SilentServerMessage();
    return refused;
}
