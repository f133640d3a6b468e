// What the print engine's tests share: files on disk, recording hooks, a
// printout set up on a device context as a print job would set it up.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/dc.h>
#include <wx/filename.h>

#include "print/engine_hooks.h"
#include "print/my_printout.h"
#include "print/page_list.h"
#include "settings/pref_table.h"

// A file with the given bytes, removed when the object goes.
class TempTextFile {
public:
    explicit TempTextFile(const std::string& bytes)
    {
        char pattern[] = "/tmp/vellor-print-XXXXXX";
        const int fd = mkstemp(pattern);
        m_path = pattern;
        if (fd >= 0) {
            size_t done = 0;
            while (done < bytes.size()) {
                const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
                if (n <= 0)
                    break;
                done += static_cast<size_t>(n);
            }
            close(fd);
        }
    }
    ~TempTextFile() { unlink(m_path.c_str()); }
    TempTextFile(const TempTextFile&) = delete;
    TempTextFile& operator=(const TempTextFile&) = delete;

    wxString Path() const { return wxString::FromUTF8(m_path.c_str()); }
    const std::string& NativePath() const { return m_path; }

private:
    std::string m_path;
};

// Hooks that record instead of showing anything.
struct RecordedHooks {
    std::vector<wxString> notices;
    std::vector<wxString> captions;
    std::vector<wxString> progress;
    int yields = 0;

    EngineHooks Make()
    {
        EngineHooks hooks;
        hooks.notice = [this](const wxString& m, const wxString& c) {
            notices.push_back(m);
            captions.push_back(c);
        };
        hooks.progress = [this](const wxString& t) { progress.push_back(t); };
        hooks.yield = [this] { ++yields; };
        return hooks;
    }
};

// Settings at their defaults, hooks recording, the page list empty; all
// restored afterwards.
class EngineTest : public testing::Test {
protected:
    EngineTest() : m_scoped(m_hooks.Make()) { ResetPrefsToDefaults(); }
    ~EngineTest() override
    {
        pageList.DeleteContents(true);
        pageList.Clear();
        ResetPrefsToDefaults();
    }

    // What a print job gives a printout: screen 96 dpi, printer `ppi`, the
    // context, its size as page size, and the paper in millimetres. The
    // page font is measured on the same context, so that the recording
    // context's known widths make the layout exact.
    static void Attach(MyPrintout& printout, wxDC& dc, int ppi = 600,
                       wxSize mm = wxSize(216, 279))
    {
        printout.SetMetricReference(&dc);
        printout.SetPPIScreen(96, 96);
        printout.SetPPIPrinter(ppi, ppi);
        printout.SetDC(&dc);
        const wxSize size = dc.GetSize();
        printout.SetPageSizePixels(size.x, size.y);
        printout.SetPageSizeMM(mm.x, mm.y);
    }

    // Maps and paginates as the counting pass of a print job does.
    static void Prepare(MyPrintout& printout)
    {
        printout.m_countOnly = true;
        printout.OnPreparePrinting();
    }

    static std::vector<MyPage> Records()
    {
        std::vector<MyPage> records;
        for (auto node = pageList.GetFirst(); node; node = node->GetNext())
            records.push_back(*node->GetData());
        return records;
    }

    RecordedHooks m_hooks;

private:
    ScopedEngineHooks m_scoped;
};
