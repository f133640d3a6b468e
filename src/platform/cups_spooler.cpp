#include "platform/cups_spooler.h"

#include <cstdio>

#include "platform/cups_session.h"
#include "platform/unique_handle.h"

namespace {

using FilePtr = Owned<std::FILE, std::fclose>;

// The job options of one spool job, freed with the object.
class JobOptions {
public:
    JobOptions(const cups_dest_t& dest, const wxString& media, const JobOptionList& chosen)
    {
        // A queue that turns PDF into PostScript does it with Ghostscript
        // unless told otherwise, and Ghostscript's level-2 PostScript makes
        // every glyph of a CID-keyed face (the faces that draw CJK, and any
        // TrueType face beyond its first 256 glyphs) into a bitmap, its text
        // lost. Poppler's cairo renderer keeps them outlines with their
        // text. Queues whose filters do not make PostScript ignore it, and
        // the queue's own options and the user's choice come after it.
        Add("pdftops-renderer", "pdftocairo");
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

// Streams the file into the open document of a job.
bool SendFile(http_t* http, std::FILE* file)
{
    char buffer[65536];
    std::size_t read;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (cupsWriteRequestData(http, buffer, read) != HTTP_STATUS_CONTINUE)
            return false;
    }
    return std::ferror(file) == 0;
}

} // namespace

bool ResolveCupsQueue(const wxString& printerName, wxString& queue)
{
    const HttpPtr http = ConnectToCupsServer();
    const CupsDestList dests(http.get());
    const cups_dest_t* dest =
        printerName.empty() ? dests.Default() : dests.Find(printerName);
    if (dest == nullptr)
        return false;
    queue = DestName(*dest);
    return true;
}

bool SpoolPdfFile(const wxString& queue, const wxString& path,
                  const wxString& title, const wxString& media,
                  const JobOptionList& chosen)
{
    FilePtr file(std::fopen(path.fn_str(), "rb"));
    if (!file)
        return false;
    const HttpPtr http = ConnectToCupsServer();
    const CupsDestList dests(http.get());
    const cups_dest_t* dest = dests.Find(queue);
    if (dest == nullptr)
        return false;

    const JobOptions options(*dest, media, chosen);
    const wxScopedCharBuffer name = queue.utf8_str();
    const wxScopedCharBuffer jobTitle = title.utf8_str();
    const int job = cupsCreateJob(http.get(), name.data(), jobTitle.data(),
                                  options.Count(), options.Get());
    if (job == 0)
        return false;
    if (cupsStartDocument(http.get(), name.data(), job, jobTitle.data(),
                          CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(http.get(), name.data(), job, 0);
        return false;
    }
    const bool sent = SendFile(http.get(), file.get());
    const bool finished = cupsFinishDocument(http.get(), name.data()) == IPP_STATUS_OK;
    if (!(sent && finished)) {
        cupsCancelJob2(http.get(), name.data(), job, 0);
        return false;
    }
    return true;
}
