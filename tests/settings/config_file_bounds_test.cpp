// A settings file far larger or deeper than any the program writes: it is
// read in memory in proportion to what is read of it, which is bounded;
// what lies within the bounds still loads, the rest is ignored with one
// notice (on standard error in a terminal run), and the file is left as it
// is.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/my_app.h"
#include "app/my_dialog.h"
#include "settings/config_file.h"
#include "settings/pref_table.h"
#include "support/app/modal_expectations.h"
#include "support/app/program_sandbox.h"
#include "support/memory_count.h"
#include "support/program_run.h"

namespace {

const char kNotice[] = "Only part of the settings file 'vellor.ini' was read";
const long kMiB = 1024 * 1024;

// The head of every file here: values that differ from the defaults.
const std::string kHead = "PrefVersion=3\n[TABS]\nSpaces=7\n[BORDER]\nWanted=0\n";

std::string DeepGroupPath(int parts)
{
    std::string path;
    for (int i = 0; i < parts; ++i)
        path += (i == 0 ? "p" : "/p") + std::to_string(i);
    return path;
}

// Writes `head` and then `line` (with "%d" for a running number) until the
// file holds `size` bytes, without holding it all in memory.
void WriteRepeated(const std::string& path, const std::string& head, const std::string& line,
                   long size)
{
    std::ofstream out(path, std::ios::binary);
    out << head;
    long written = long(head.size());
    char buffer[512];
    for (int i = 0; written < size; ++i) {
        const int length = std::snprintf(buffer, sizeof buffer, line.c_str(), i);
        out.write(buffer, length);
        written += length;
    }
}

struct ChildRead {
    bool ended = false;   // the reading process ended by itself
    long growthKb = -1;   // the memory the read took at its peak
    long tabs = 0;        // TABS/Spaces as loaded
    bool border = true;   // BORDER/Wanted as loaded
    bool footer = false;  // FOOTER/Wanted as loaded
    int notices = 0;      // messages logged
};

// Loads the settings file at `path` as a terminal run does, in a process of
// its own, and tells what it loaded and the memory it took.
ChildRead ReadInChild(const std::string& path)
{
    int channel[2];
    EXPECT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        StartCountingMemory();
        int notices = 0;
        {
            LogCapture log;
            LoadSettingsReadOnly(wxString::FromUTF8(path.c_str()));
            notices = int(log.Messages().size());
        }
        char report[256];
        const int length = std::snprintf(report, sizeof report, "%ld %ld %d %d %d",
                                         MemoryGrowthKb(), PrefInt(PREF_TABS_SPACES),
                                         int(PrefBool(PREF_BORDER_WANTED)),
                                         int(PrefBool(PREF_FOOTER_WANTED)), notices);
        if (write(channel[1], report, size_t(length)) != length)
            _exit(2);
        _exit(0);
    }
    close(channel[1]);
    std::string report;
    char buffer[256];
    ssize_t n;
    while ((n = read(channel[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, size_t(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ChildRead result;
    result.ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    int border = 1, footer = 0;
    if (std::sscanf(report.c_str(), "%ld %ld %d %d %d", &result.growthKb, &result.tabs, &border,
                    &footer, &result.notices) != 5)
        result.ended = false;
    result.border = border != 0;
    result.footer = footer != 0;
    return result;
}

long FileSize(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? long(status.st_size) : -1;
}

// The memory a read may take: in proportion to what is read, which is at
// most 1 MiB, and a fixed part.
long AllowedKb(long fileSize)
{
    return (48 * std::min(fileSize, kMiB) + 16 * kMiB) / 1024;
}

TEST(ConfigFileBounds, AnyFileIsReadInMemoryInProportionToWhatIsRead)
{
    const struct {
        const char* name;
        std::string head;  // after kHead
        std::string line;  // repeated
        long size;
        bool footerRead;   // the "[FOOTER] Wanted=0" at the head's end loads
    } cases[] = {
        {"a group of 10,000 parts (59 KB)", "[FOOTER]\nWanted=0\n[" + DeepGroupPath(10000) + "]\n",
         "k%d=1\n", 60 * 1024, true},
        {"a group of 20,000 parts (129 KB)",
         "[FOOTER]\nWanted=0\n[" + DeepGroupPath(20000) + "]\n", "k%d=1\n", 130 * 1024, true},
        {"many groups", "[FOOTER]\nWanted=0\n", "[g%d]\nk=1\n", 900 * 1024, true},
        {"many deep groups", "[FOOTER]\nWanted=0\n",
         "[a%d/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p/q/r/s/t/u/v/w/x/y/z]\nk=1\n", 900 * 1024, true},
        {"many keys in one group", "[FOOTER]\nWanted=0\n[g]\n", "k%d=1\n",
         900 * 1024, true},
        {"50 MB", "[FOOTER]\nWanted=0\n", "[g%d]\nkey=" + std::string(80, 'x') + "\n",
         50 * kMiB, true},
        {"50 MB of one line", "[FOOTER]\nWanted=", std::string(100, '0'), 50 * kMiB, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramSandbox sandbox;
        const std::string path(sandbox.Path("vellor.ini").fn_str());
        WriteRepeated(path, kHead + c.head, c.line, c.size);
        const long size = FileSize(path);
        ASSERT_GE(size, c.size);
        const ChildRead read = ReadInChild(path);
        ASSERT_TRUE(read.ended) << "the read ran out of memory or failed";
        EXPECT_LE(read.growthKb, AllowedKb(size)) << "of a file of " << size << " bytes";
        // The head loads; the rest is what it would be without the file.
        EXPECT_EQ(read.tabs, 7);
        EXPECT_FALSE(read.border);
        EXPECT_EQ(read.footer, !c.footerRead);
        EXPECT_EQ(read.notices, 1);
        EXPECT_EQ(FileSize(path), size) << "left as it was";
    }
}

// Each bound on its edge: what lies on it loads without a word, what goes
// one beyond it is ignored, with one notice, and leaves the rest loading.
TEST(ConfigFileBounds, WhatLiesBeyondABoundIsIgnoredWithOneNotice)
{
    const std::string longName(1024, 'n');
    const std::string longPath = "a/" + std::string(1022, 'b');
    const struct {
        const char* name;
        std::string within;   // a group holding "Spaces=9" that is read
        std::string beyond;   // one that is not
    } cases[] = {
        {"path parts", "[" + DeepGroupPath(64) + "]\n", "[" + DeepGroupPath(65) + "]\n"},
        {"path length", "[" + longPath + "]\n", "[" + longPath + "c]\n"},
        {"key name", "[OTHER]\n" + longName + "=1\n", "[OTHER]\n" + longName + "n=1\n"},
    };
    for (const auto& c : cases) {
        for (const bool over : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (over ? ", beyond" : ", within"));
            ProgramSandbox sandbox;
            // Keys under a group left out do not fall into the group before.
            const std::string file =
                kHead + (over ? c.beyond : c.within) + "Spaces=9\n[FOOTER]\nWanted=0\n";
            sandbox.WriteFile("vellor.ini", file);
            LogCapture log;
            LoadSettingsReadOnly("vellor.ini");
            EXPECT_EQ(log.Messages().size(), over ? 1u : 0u);
            EXPECT_EQ(log.Contains(kNotice), over);
            EXPECT_EQ(PrefInt(PREF_TABS_SPACES), 7);
            EXPECT_FALSE(PrefBool(PREF_BORDER_WANTED));
            EXPECT_FALSE(PrefBool(PREF_FOOTER_WANTED)) << "read after the group left out";
        }
    }
}

TEST(ConfigFileBounds, AFileReadInPartIsToldOnceAndLeftAsItIsByTheWindow)
{
    ProgramSandbox sandbox;
    const std::string file = kHead + "[" + DeepGroupPath(10000) + "]\nSpaces=9\n";
    sandbox.WriteFile("vellor.ini", file);
    LogCapture log;
    ASSERT_TRUE(StartQuietly());
    EXPECT_EQ(PrefInt(PREF_TABS_SPACES), 7);
    EXPECT_FALSE(PrefBool(PREF_BORDER_WANTED));
    PrefInt(PREF_TABS_SPACES) = 3;
    CloseProgram();
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_TRUE(log.Contains(kNotice)) << log.Messages().front();
    EXPECT_TRUE(log.Contains("a group path has more than 64 parts")) << log.Messages().front();
    EXPECT_EQ(sandbox.ReadFile("vellor.ini"), file);
}

// What a save writes is read back whole: a file that the save would take
// past a bound (the lines, the size) is left as it is, with one word, and a
// save that reaches the bound exactly is written and reads back whole.
TEST(ConfigFileBounds, ASaveNeverWritesWhatWouldBeReadOnlyInPart)
{
    const auto runChangingSpaces = [] {
        ASSERT_TRUE(StartQuietly());
        PrefInt(PREF_TABS_SPACES) = 9;
        CloseProgram();
    };
    // What the save of a file holding only the layout version writes.
    std::string fresh;
    {
        ProgramSandbox sandbox;
        sandbox.WriteFile("vellor.ini", "PrefVersion=3\n");
        runChangingSpaces();
        fresh = sandbox.ReadFile("vellor.ini");
    }
    const size_t freshLines = size_t(std::count(fresh.begin(), fresh.end(), '\n'));
    ASSERT_EQ(fresh.find("\n\n"), std::string::npos) << "no blank line to count apart";
    ASSERT_LT(freshLines, size_t(4096));
    const auto comments = [](size_t count) {
        std::string lines;
        for (size_t i = 0; i < count; ++i)
            lines += "; note " + std::to_string(i) + "\n";
        return lines;
    };
    // One comment line that makes the saved file `size` bytes long.
    const auto longComment = [&fresh](size_t size) {
        return ";" + std::string(size - fresh.size() - 2, 'x') + "\n";
    };
    const struct {
        const char* name;
        std::string within;  // saved, it lies on the bound
        std::string beyond;  // saved, it would go one beyond
        const char* reason;
    } cases[] = {
        {"lines", comments(4096 - freshLines), comments(4097 - freshLines),
         "it has more than 4096 lines"},
        {"size", longComment(size_t(kMiB)), longComment(size_t(kMiB) + 1),
         "it is larger than 1 MB"},
    };
    for (const auto& c : cases) {
        for (const bool over : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (over ? ", beyond" : ", within"));
            ProgramSandbox sandbox;
            const std::string stored = "PrefVersion=3\n" + (over ? c.beyond : c.within);
            sandbox.WriteFile("vellor.ini", stored);
            LogCapture log;
            runChangingSpaces();
            if (over) {
                EXPECT_EQ(sandbox.ReadFile("vellor.ini"), stored);
                ASSERT_EQ(log.Messages().size(), 1u);
                EXPECT_TRUE(log.Messages().front().EndsWith(
                    "Warning: The settings were not saved: the file 'vellor.ini' would be read "
                    "only in part (" + std::string(c.reason) + ")."))
                    << log.Messages().front();
                continue;
            }
            EXPECT_TRUE(log.Messages().empty()) << log.Messages().front();
            const std::string saved = sandbox.ReadFile("vellor.ini");
            EXPECT_NE(saved.find("[TABS]\nSpaces=9\n"), std::string::npos);
            // The next start reads it whole and saves it again.
            ASSERT_TRUE(StartQuietly());
            EXPECT_EQ(PrefInt(PREF_TABS_SPACES), 9);
            PrefInt(PREF_TABS_SPACES) = 5;
            CloseProgram();
            EXPECT_TRUE(log.Messages().empty()) << log.Messages().front();
            EXPECT_NE(sandbox.ReadFile("vellor.ini").find("[TABS]\nSpaces=5\n"), std::string::npos);
        }
    }
}

TEST(ConfigFileBounds, ATerminalRunTellsOnStandardErrorAndPrints)
{
    ProgramSandbox sandbox;
    const std::string file = kHead + "[" + DeepGroupPath(65) + "]\nk=1\n";
    sandbox.WriteFile("vellor.ini", file);
    sandbox.WriteFile("text.txt", "one line\n");
    RunOptions options;
    options.workDir = std::string(sandbox.WorkDir().fn_str());
    options.display = false;
    const ProgramRun run =
        RunProgram(VellorExecutable(), {"--pdf", "out.pdf", "text.txt"}, options);
    EXPECT_EQ(run.status, 0) << run.err;
    size_t told = 0;
    for (size_t at = run.err.find(kNotice); at != std::string::npos;
         at = run.err.find(kNotice, at + 1))
        ++told;
    EXPECT_EQ(told, 1u) << run.err;
    EXPECT_TRUE(sandbox.Exists("out.pdf"));
    EXPECT_EQ(sandbox.ReadFile("vellor.ini"), file);
}

} // namespace
