// The configuration file's layout and the main dialog's stored place, read
// and written on a configuration object alone: no window, no question.
#include <gtest/gtest.h>

#include <wx/fileconf.h>
#include <wx/sstream.h>

#include "settings/config_file.h"
#include "settings/pref_table.h"

namespace {

// A configuration with `content` as its file's text, held in memory only.
class ConfigOf {
public:
    explicit ConfigOf(const wxString& content) : m_stream(content), m_config(m_stream) {}
    wxFileConfig& operator*() { return m_config; }
    wxFileConfig* operator->() { return &m_config; }

private:
    // Declared before the configuration because members are constructed in this order, and the
    // configuration reads the stream while it is being constructed.
    wxStringInputStream m_stream;
    wxFileConfig m_config;
};

// The settings table as it was, whatever a test did to it.
class ConfigLayoutTest : public testing::Test {
protected:
    // The value -1 is none of the versions the tests store, so a test can tell whether the code
    // under test set the table's version.
    ConfigLayoutTest() : m_savedVersion(prefTable.version) { prefTable.version = -1; }
    // Runs even when an assertion ends a test early, so the shared table does not carry one test's
    // values into the next.
    ~ConfigLayoutTest() override
    {
        prefTable.version = m_savedVersion;
        ResetPrefsToDefaults();
    }

private:
    int m_savedVersion;
};

// Differs from the default of 4, so the number read back tells whether the layout was kept.
const char kSevenTabs[] = "[TABS]\nSpaces=7\n";

TEST_F(ConfigLayoutTest, ALayoutTheProgramReadsIsKeptAnyOtherIsReplacedByTheDefaults)
{
    const struct {
        const char* versionLine;
        bool replaced;
        int tableVersion;  // what the settings table takes
    } cases[] = {
        {"", true, PREF_LAYOUT_VERSION},
        {"PrefVersion=three\n", true, PREF_LAYOUT_VERSION},
        {"PrefVersion=4\n", true, PREF_LAYOUT_VERSION},
        {"PrefVersion=3\n", false, 3},
        {"PrefVersion=2\n", false, 2},
        {"PrefVersion=1\n", false, 1},
    };
    for (const auto& c : cases) {
        // The version line comes first because a key belongs to the group header above it. After
        // [TABS] it would no longer be /PrefVersion.
        ConfigOf config(wxString(c.versionLine) + kSevenTabs);
        EXPECT_EQ(InitConfigLayout(*config), c.replaced) << c.versionLine;
        EXPECT_EQ(prefTable.version, c.tableVersion) << c.versionLine;
        // Replaced: every setting at its default, the current layout named.
        EXPECT_EQ(config->ReadLong("/TABS/Spaces", -1), c.replaced ? 4 : 7) << c.versionLine;
        EXPECT_EQ(config->ReadLong("/PrefVersion", -1), c.replaced ? PREF_LAYOUT_VERSION : c.tableVersion)
            << c.versionLine;
        // No case stores this key. A kept layout therefore gives the fallback false, and true can
        // come only from defaults written into the configuration.
        EXPECT_EQ(config->ReadBool("/BORDER/Wanted", false), c.replaced) << c.versionLine;
    }
}

TEST_F(ConfigLayoutTest, OnlyAnOlderLayoutIsTakenAsOlder)
{
    const struct {
        const char* versionLine;
        bool older;
    } cases[] = {
        {"", false}, {"PrefVersion=x\n", false}, {"PrefVersion=4\n", false},
        {"PrefVersion=3\n", false}, {"PrefVersion=2\n", true}, {"PrefVersion=0\n", true},
    };
    for (const auto& c : cases) {
        // Reset in each pass, since a version taken by an earlier case would otherwise look like
        // one taken by this case.
        prefTable.version = -1;
        ConfigOf config(wxString(c.versionLine) + kSevenTabs);
        EXPECT_EQ(TakeOlderConfigLayout(*config), c.older) << c.versionLine;
        // The two fallbacks differ on purpose: -1 means the table was left alone, and -2 would
        // mean the key is missing from the configuration.
        EXPECT_EQ(prefTable.version, c.older ? config->ReadLong("/PrefVersion", -2) : -1)
            << c.versionLine;
        EXPECT_EQ(config->ReadLong("/TABS/Spaces", -1), 7) << "the file is left as it is";
    }
}

TEST_F(ConfigLayoutTest, TheWindowsPlaceTakesItsDefaultsForWhatDoesNotRead)
{
    // The third case shows that the four numbers fall back one by one. "ten" is no number,
    // 99999999999 fits a 64-bit long but not a 32-bit int, and w is empty, so x, y and w become
    // 50, 50 and 350 while h keeps 120.
    const struct {
        const char* content;
        wxPoint position;
        wxSize clientSize;
    } cases[] = {
        {"", wxPoint(50, 50), wxSize(350, 200)},
        {"[MainFrame]\nx=10\ny=-20\nw=400\nh=300\n", wxPoint(10, -20), wxSize(400, 300)},
        {"[MainFrame]\nx=ten\ny=99999999999\nw=\nh=120\n", wxPoint(50, 50), wxSize(350, 120)},
    };
    for (const auto& c : cases) {
        ConfigOf config(c.content);
        const StoredWindowPlace place = ReadWindowPlace(*config);
        EXPECT_EQ(place.position, c.position) << c.content;
        EXPECT_EQ(place.clientSize, c.clientSize) << c.content;
    }
}

TEST_F(ConfigLayoutTest, AWrittenPlaceReadsBack)
{
    // The old values 1 to 4 all differ from the ones written next, so an entry left unwritten
    // would show.
    ConfigOf config("[MainFrame]\nx=1\ny=2\nw=3\nh=4\n");
    WriteWindowPlace(*config, wxPoint(-5, 640), wxSize(812, 97));
    const StoredWindowPlace place = ReadWindowPlace(*config);
    EXPECT_EQ(place.position, wxPoint(-5, 640));
    EXPECT_EQ(place.clientSize, wxSize(812, 97));
    // Reads the raw key, because writing and reading under the same wrong name would still agree
    // with each other.
    EXPECT_EQ(config->ReadLong("/MainFrame/w", 0), 812);
}

} // namespace
