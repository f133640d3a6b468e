// The configuration file's reader and writer on arbitrary file contents.
//
// The input is the whole file. It is loaded as the program loads it, every
// setting written back and saved, and the saved file loaded again. The
// properties:
// - loading asserts nothing and logs nothing but, for a file that goes
//   beyond what is read of it, the one notice that says so: whatever the
//   file holds, each setting reads or takes its default;
// - the text handed to the toolkit reads the same when read again;
// - the saved file is UTF-8 without a byte-order mark, and it loads, again
//   without a message, into the same settings. (A string that holds "$" or
//   "\%" is read as an environment reference, so it may change between
//   loads by design; such strings are left out of the comparison.) A file
//   read in part is not saved: it stays byte for byte as it was.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include <wx/log.h>

#include "fuzz_toolkit.h"
#include "platform/whole_file.h"
#include "settings/config_file.h"
#include "settings/ini_config.h"
#include "settings/ini_text.h"
#include "settings/pref_table.h"

namespace {

// Counts what the toolkit logs.
class CountingLog : public wxLog {
public:
    int Count() const { return m_count; }

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& msg) override
    {
        ++m_count;
        m_last = msg;
    }

public:
    wxString m_last;

private:
    int m_count = 0;
};

std::string g_path;

// Loads the file; `notices` is what it is to log (the notice of a file read
// in part).
std::vector<PrefValue> Loaded(const char* when, int notices)
{
    CountingLog log;
    wxLog* former = wxLog::SetActiveTarget(&log);
    {
        IniConfig config(wxString::FromUTF8(g_path.c_str()));
        ResetPrefsToDefaults();
        ReadPrefs(config);
    }
    wxLog::SetActiveTarget(former);
    if (log.Count() != notices)
        FuzzFailure(std::string(when) + ": logged " + std::to_string(log.Count()) + " times, "
                    + std::string(log.m_last.utf8_str()));
    std::vector<PrefValue> values;
    for (const PrefEntry& entry : prefTable.entries)
        values.push_back(entry.cur);
    return values;
}

bool ReadsAsEnvironmentReference(const wxString& text)
{
    return text.Contains("$") || text.Contains("\\%");
}

void CompareSettings(const std::vector<PrefValue>& first, const std::vector<PrefValue>& second)
{
    for (int i = 0; i < PREF_COUNT; ++i) {
        const PrefEntry& entry = prefTable.entries[i];
        const PrefValue& a = first[i];
        const PrefValue& b = second[i];
        const bool same = entry.type == PREF_BOOL   ? a.boolValue == b.boolValue
                          : entry.type == PREF_INT  ? a.intValue == b.intValue
                          : entry.type == PREF_REAL ? a.realValue == b.realValue
                          : ReadsAsEnvironmentReference(a.stringValue)
                              || a.stringValue == b.stringValue;
        if (!same)
            FuzzFailure("setting " + std::string(PrefPath(entry).utf8_str())
                        + " does not survive the save");
    }
}

void SaveCurrentSettings()
{
    CountingLog log;
    wxLog* former = wxLog::SetActiveTarget(&log);
    bool saved = false;
    {
        IniConfig config(wxString::FromUTF8(g_path.c_str()));
        WritePrefs(config);
        saved = config.Flush();
    }
    wxLog::SetActiveTarget(former);
    if (!saved)
        FuzzFailure("the save failed");
}

void CheckSavedText()
{
    std::string saved;
    if (ReadWholeFile(g_path, saved) != READ_DONE)
        FuzzFailure("the saved file cannot be read");
    if (saved.compare(0, 3, "\xEF\xBB\xBF") == 0)
        FuzzFailure("the saved file has a byte-order mark");
    if (!saved.empty() && wxString::FromUTF8(saved.data(), saved.size()).empty())
        FuzzFailure("the saved file is not UTF-8");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    StartToolkitForFuzzing(argc, argv);
    // In memory where there is such a place: every input is written and
    // saved, and a disk would spend the run waiting for it.
    std::string folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    folder += "/vellor-ini-fuzz-XXXXXX";
    if (mkdtemp(&folder[0]) == nullptr)
        FuzzFailure("cannot make a folder");
    g_path = folder + "/vellor.ini";
    // The folder goes when the run ends, whatever input is the last.
    static const struct Remover {
        std::string folder;
        ~Remover()
        {
            unlink(g_path.c_str());
            rmdir(folder.c_str());
        }
    } remover{folder};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const IniText handed = IniTextOfBytes(bytes, false);
    if (IniTextWithinBounds(wxString::FromUTF8(handed.utf8)).utf8 != handed.utf8)
        FuzzFailure("the text handed to the toolkit reads differently when read again");
    if (ReplaceWholeFile(g_path, bytes) != REPLACE_DONE)
        FuzzFailure("cannot write the input");
    // Inputs here are far below the size read: only the document's bounds
    // can leave anything out.
    const bool inPart = handed.excess != IniText::EXCESS_NONE;
    const int notices = inPart ? 1 : 0;
    const std::vector<PrefValue> first = Loaded("first load", notices);
    SaveCurrentSettings();
    if (inPart) {
        std::string kept;
        if (ReadWholeFile(g_path, kept) != READ_DONE || kept != bytes)
            FuzzFailure("a file read in part was changed by the save");
    } else {
        CheckSavedText();
    }
    CompareSettings(first, Loaded("load after the save", notices));
    return 0;
}
