// What the platform tests need around the private CUPS server that the test
// command starts (tests/cups/private-cups.sh): where it lives, a client set
// up to talk to it alone, and ways to read what it printed.
#pragma once

#include <gtest/gtest.h>

#include "support/command_output.h"
#include "support/temp_dir.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <thread>

#include <cups/cups.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/string.h>

namespace private_cups {

using ::TempDir;

// The server's directory, or empty when the tests run without one.
inline wxString Root()
{
    const char* root = std::getenv("VELLOR_CUPS_ROOT");
    return root != nullptr ? wxString::FromUTF8(root) : wxString();
}

// A home of its own, so that a developer's ~/.cups/lpoptions or LPDEST
// cannot change which printer is the default. Must run before the first
// libcups call of the process, which reads HOME once.
inline void IsolateClient(const wxString& home)
{
    setenv("HOME", home.utf8_str(), 1);
    unsetenv("LPDEST");
    unsetenv("PRINTER");
}

// Points libcups (and the lp commands) at `server`.
inline void UseServer(const wxString& server)
{
    setenv("CUPS_SERVER", server.utf8_str(), 1);
    cupsSetServer(server.utf8_str());
}

// Points libcups (and the lp commands) at `server` while it lives, and
// then back at the server chosen before: the one CUPS_SERVER named, or
// libcups's default where it named none.
class ScopedServer {
public:
    explicit ScopedServer(const wxString& server)
    {
        if (const char* former = std::getenv("CUPS_SERVER")) {
            m_hadFormer = true;
            m_former = wxString::FromUTF8(former);
        }
        UseServer(server);
    }
    ~ScopedServer()
    {
        if (m_hadFormer) {
            UseServer(m_former);
        } else {
            unsetenv("CUPS_SERVER");
            cupsSetServer(nullptr);
        }
    }
    ScopedServer(const ScopedServer&) = delete;
    ScopedServer& operator=(const ScopedServer&) = delete;

private:
    bool m_hadFormer = false;
    wxString m_former;
};

inline wxString Socket()
{
    return Root() + "/cups.sock";
}

inline std::string Quote(const wxString& path)
{
    return "'" + std::string(path.utf8_str()) + "'";
}

// The value after "Label:" in pdfinfo's report ("Pages", "Page size").
inline std::string PdfInfo(const wxString& pdf, const std::string& label)
{
    const std::string info = CommandOutput("pdfinfo " + Quote(pdf) + " 2>/dev/null");
    const std::size_t at = info.find(label + ":");
    if (at == std::string::npos)
        return std::string();
    std::size_t start = info.find_first_not_of(' ', at + label.size() + 1);
    return info.substr(start, info.find('\n', start) - start);
}

// The text of one page (counted from 1) of a PDF.
inline std::string PdfText(const wxString& pdf, int page)
{
    return CommandOutput("pdftotext -layout -f " + std::to_string(page) + " -l " +
               std::to_string(page) + " " + Quote(pdf) + " - 2>/dev/null");
}

inline std::string ReadAll(const wxString& path)
{
    wxFFile file(path, "rb");
    std::string bytes;
    if (!file.IsOpened())
        return bytes;
    char buffer[65536];
    std::size_t n;
    while ((n = file.Read(buffer, sizeof buffer)) > 0)
        bytes.append(buffer, n);
    return bytes;
}

// Files whose names match `pattern` in `dir`.
inline std::set<wxString> FilesIn(const wxString& dir, const wxString& pattern)
{
    std::set<wxString> files;
    wxDir listing(dir);
    wxString name;
    if (listing.IsOpened() && listing.GetFirst(&name, pattern, wxDIR_FILES)) {
        do
            files.insert(wxFileName(dir, name).GetFullPath());
        while (listing.GetNext(&name));
    }
    return files;
}

// Waits (a bounded time: the server finishes a job within seconds) until
// `dir` holds `count` matching files that were not in `before`, and returns
// them.
inline std::set<wxString> WaitForNewFiles(const wxString& dir, const wxString& pattern,
                                          const std::set<wxString>& before,
                                          std::size_t count)
{
    std::set<wxString> fresh;
    for (int tries = 0; tries < 600; ++tries) {
        fresh.clear();
        for (const wxString& file : FilesIn(dir, pattern))
            if (before.count(file) == 0)
                fresh.insert(file);
        if (fresh.size() >= count)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return fresh;
}

// The queues are shared by the test programs that run at the same time, so
// a test that spooled documents looks for them among the new files rather
// than counting the new files. Waits (bounded) until every one of `wanted`
// arrived in `dir` after `before`, and returns how many new files hold each
// (a document spooled twice counts 2).
inline std::map<std::string, int> WaitForDocuments(const wxString& dir, const wxString& pattern,
                                                   const std::set<wxString>& before,
                                                   const std::set<std::string>& wanted)
{
    std::map<std::string, int> found;
    for (int tries = 0; tries < 600; ++tries) {
        found.clear();
        for (const wxString& file : FilesIn(dir, pattern)) {
            if (before.count(file) != 0)
                continue;
            const std::string bytes = ReadAll(file);
            if (wanted.count(bytes) != 0)
                ++found[bytes];
        }
        if (found.size() == wanted.size())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return found;
}

// Waits (bounded) until the PDF at `path` is whole, as a driver that
// writes its output in place finishes it; returns its page count.
inline std::string WaitForPdfPages(const wxString& path)
{
    std::string pages;
    for (int tries = 0; tries < 600 && pages.empty(); ++tries) {
        pages = PdfInfo(path, "Pages");
        if (pages.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return pages;
}

// The PDF of a document the printer context kept (PdfPrinterDC::
// KeepDocumentsIn): the file itself, or for the PostScript of a PostScript
// printer (".ps") the same pages made into a PDF by Ghostscript beside it,
// which reads back the text with its places on the sheet. Empty when that
// failed.
inline wxString KeptAsPdf(const wxString& document)
{
    if (!document.EndsWith(".ps"))
        return document;
    const wxString pdf = document + ".pdf";
    if (!wxFileExists(pdf))
        CommandOutput("ps2pdf " + Quote(document) + " " + Quote(pdf) + " 2>&1");
    return wxFileExists(pdf) ? pdf : wxString();
}

// The newest job of `queue` (in any state) whose title is `title`, or 0.
inline int NewestJobTitled(const wxString& queue, const wxString& title)
{
    cups_job_t* jobs = nullptr;
    const int count =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.utf8_str(), 0, CUPS_WHICHJOBS_ALL);
    int newest = 0;
    for (int i = 0; i < count; ++i)
        if (wxString::FromUTF8(jobs[i].title) == title && jobs[i].id > newest)
            newest = jobs[i].id;
    cupsFreeJobs(count, jobs);
    return newest;
}

// The attributes the server keeps for job `id`, as "name" -> "value" in
// IPP's text form ("sides" -> "two-sided-long-edge",
// "document-format-supplied" -> "application/postscript").
inline std::map<std::string, std::string> JobAttributes(int id)
{
    std::map<std::string, std::string> attributes;
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const std::string uri = "ipp://localhost/jobs/" + std::to_string(id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "all");
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    for (ipp_attribute_t* a = ippFirstAttribute(response); a != nullptr;
         a = ippNextAttribute(response)) {
        if (ippGetName(a) == nullptr)
            continue;
        char value[1024];
        ippAttributeString(a, value, sizeof value);
        attributes[ippGetName(a)] = value;
    }
    ippDelete(response);
    return attributes;
}

// Waits (bounded) until job `id` is completed; false when it never is.
inline bool WaitForJobCompleted(int id)
{
    for (int tries = 0; tries < 600; ++tries) {
        if (JobAttributes(id)["job-state"] == "completed")
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// Where the server's PDF driver writes its output.
inline wxString PdfDriverOutputDir()
{
    wxString dir = wxString::FromUTF8(ReadAll(Root() + "/pdf-dir").c_str());
    dir.Trim();
    return dir;
}

} // namespace private_cups

// Skips the test when no private CUPS server runs; otherwise isolates the
// client in `home` and points it at that server.
#define REQUIRE_PRIVATE_CUPS(home)                                            \
    do {                                                                      \
        if (private_cups::Root().empty())                                     \
            GTEST_SKIP() << "no private CUPS server: VELLOR_CUPS_ROOT is not " \
                            "set (scripts/test.sh starts one)";               \
        private_cups::IsolateClient(home);                                    \
        private_cups::UseServer(private_cups::Socket());                      \
    } while (0)
