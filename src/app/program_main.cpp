/*
 * Parses the arguments once, then either writes a text and leaves, prints from the terminal, or
 * opens the main window. Help and version go to standard output, a usage error to standard error.
 * The window path hands the original argc and argv on to wxWidgets.
 */
#include "app/program_main.h"

#include <cstdio>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>

#include "app/app_globals.h"
#include "app/command_line.h"
#include "app/command_line_text.h"
#include "app/my_app.h"
#include "app/terminal_mode.h"
#include "platform/interrupt_guard.h"

namespace {

constexpr int kUsageError = 2;

// Writes `text` to standard output; 0, or 1 when it could not be written
// (a full disk, a closed pipe), as terminal programs report it.
int PrintOut(const std::string& program, const std::string& text)
{
    // The result of fputs is not needed: the stream remembers a failure for ferror, and fflush
    // forces buffered text out here, while a full disk can still change the exit status.
    std::fputs(text.c_str(), stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return 0;
    std::fprintf(stderr, "%s: write error\n", program.c_str());
    return 1;
}

std::string Version(const std::string& program)
{
    ReadVersionNumbers();
    return VersionText(program, g_versionMajor, g_versionMinor, g_versionBuild);
}

// The main window, with the command line's file taken as if chosen.
int RunMainWindow(const std::string& file, int argc, char** argv)
{
    // wxEntry uses an instance set beforehand instead of creating one, and deletes it at clean-up:
    // hence no delete here.
    auto* app = new MyApp;
    app->SetStartFile(file);
    wxApp::SetInstance(app);
    return wxEntry(argc, argv);
}

} // namespace

int ProgramMain(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const CommandLine line = ParseCommandLine(args);
    const std::string program = ProgramName(argv[0]);
    switch (line.action) {
    case ProgramAction::ShowHelp:
        return PrintOut(program, HelpText(program));
    case ProgramAction::ShowVersion:
        return PrintOut(program, Version(program));
    case ProgramAction::UsageError:
        std::fputs(UsageErrorText(program, line.error).c_str(), stderr);
        return kUsageError;
    case ProgramAction::WritePdf:
    case ProgramAction::SendToPrinter: {
        const int status = RunTerminalMode(line, program, argv[0]);
        // Called once RunTerminalMode has returned, so its report has already erased the progress
        // line.
        PassOnCaughtSignal();
        return status;
    }
    case ProgramAction::OpenWindow:
        break;
    }
    return RunMainWindow(line.file, argc, argv);
}
