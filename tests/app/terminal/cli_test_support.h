// What the terminal tests share: a folder to run the program in, the
// program run there, and readers of the PDFs it writes.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <wx/dir.h>
#include <wx/filename.h>

#include "platform/private_cups.h"
#include "support/command_output.h"
#include "support/numbered_lines.h"
#include "support/program_run.h"

namespace cli_test {

using private_cups::PdfInfo;
using private_cups::Quote;
using private_cups::ReadAll;

// The text of every page of a PDF, each line with its runs of blanks made
// one space, and the time of printing (which differs from run to run)
// replaced by "hh:mm:ss".
inline std::vector<std::string> PagesText(const wxString& pdf)
{
    const std::string all = CommandOutput("pdftotext -layout " + Quote(pdf) + " - 2>/dev/null");
    std::vector<std::string> pages;
    std::istringstream in(all);
    std::string page;
    const std::regex blanks("[ \t]+");
    const std::regex time("[0-9]{2}:[0-9]{2}:[0-9]{2}");
    while (std::getline(in, page, '\f')) {
        std::istringstream lines(page);
        std::string line, text;
        while (std::getline(lines, line)) {
            line = std::regex_replace(line, blanks, " ");
            line = std::regex_replace(line, time, "hh:mm:ss");
            if (!line.empty() && line.front() == ' ')
                line.erase(0, 1);
            if (!line.empty())
                text += line + "\n";
        }
        pages.push_back(text);
    }
    // pdftotext ends the last page with a form feed too.
    if (!pages.empty() && pages.back().empty())
        pages.pop_back();
    return pages;
}

inline bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A folder of its own for each test, where the program runs, with a home
// inside (no user's CUPS options or locks reach the program).
class TerminalTest : public testing::Test {
protected:
    wxString Path(const wxString& name) const { return m_dir.File(name); }
    std::string Std(const wxString& name) const { return std::string(Path(name).utf8_str()); }

    void Write(const wxString& name, const std::string& content) const
    {
        std::ofstream out(Std(name), std::ios::binary);
        out << content;
    }

    // Runs vellor in the folder.
    ProgramRun Vellor(const std::vector<std::string>& args, bool display = true) const
    {
        return RunProgram(VellorExecutable(), args, Options(display));
    }

    RunOptions Options(bool display = true) const
    {
        RunOptions options;
        options.workDir = std::string(m_dir.Path().utf8_str());
        options.display = display;
        options.home = Std("home");
        return options;
    }

    // The names in the folder.
    std::set<wxString> Listing() const
    {
        std::set<wxString> names;
        wxDir dir(m_dir.Path());
        wxString name;
        for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
             more; more = dir.GetNext(&name))
            names.insert(name);
        return names;
    }

    void SetUp() override { wxMkdir(Path("home")); }

    private_cups::TempDir m_dir;
};

} // namespace cli_test
