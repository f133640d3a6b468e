#include "app/terminal_mode.h"

#include <memory>
#include <unistd.h>

#include <wx/app.h>
#include <wx/filename.h>

#include "app/app_globals.h"
#include "app/command_line_file.h"
#include "app/file_kind.h"
#include "app/pdf_destination.h"
#include "app/setting_overrides.h"
#include "app/terminal_report.h"
#include "jobs/terminal_print.h"
#include "platform/font_setup.h"
#include "platform/glyph_run_painter.h"
#include "platform/interrupt_guard.h"
#include "platform/toolkit_session.h"
#include "settings/config_file.h"

namespace {

constexpr int kPrinted = 0;
constexpr int kNotPrinted = 1;

// The checks of a file chosen in the main dialog, less the refusal of
// wildcard characters: a shell has already expanded any pattern, so a name
// that still holds one is a real file's. Empty when the file can be printed.
wxString FileProblem(const wxString& path)
{
    switch (KindOfFile(path)) {
    case FileKind::Missing:
    case FileKind::Directory:
        return wxString::Format("Can't find file %s", path);
    case FileKind::Special:
        return wxString::Format("File %s is not a disk file", path);
    case FileKind::Regular:
        break;
    }
    if (wxFileName::GetSize(path) == 0)
        return wxString::Format("File %s is empty", path);
    return wxString();
}

TerminalJob JobFor(const CommandLine& line, const wxString& file, const wxString& pdfPath)
{
    TerminalJob job;
    job.fileName = file;
    job.pdfPath = pdfPath;
    job.printer = wxString::FromUTF8(line.printer.c_str());
    job.copies = line.copies;
    if (line.range) {
        job.firstPage = line.range->from;
        job.lastPage = line.range->to;
    }
    return job;
}

// Tells what kept a job from printing. `engineTold`: whether the engine
// has already said why, while the job ran.
void TellFailure(TerminalReport& report, const TerminalJob& job, const TerminalJobResult& result,
                 const wxString& pdfName, bool engineTold)
{
    switch (result.status) {
    case TerminalJobStatus::NoPrinter:
        report.Problem(job.printer.empty()
                           ? wxString("There is no default printer")
                           : wxString::Format("There is no printer named %s", job.printer));
        break;
    case TerminalJobStatus::NoPages:
        if (!engineTold)
            report.Problem(wxString::Format("File %s gives no page to print", job.fileName));
        break;
    case TerminalJobStatus::RangeEmpty:
        report.Problem(wxString::Format("The range begins at page %d, after the last page "
                                        "(%d) of %s",
                                        job.firstPage, result.pages, job.fileName));
        break;
    case TerminalJobStatus::Failed:
        report.Problem(job.pdfPath.empty()
                           ? wxString::Format("There was a problem printing: %s", result.reason)
                           : wxString::Format("Can't write file %s: %s", pdfName, result.reason));
        break;
    case TerminalJobStatus::Printed:
    case TerminalJobStatus::Stopped:
        break;
    }
}

// Settings, the file's check, the output and the job, once the toolkit runs.
int PrintWithToolkit(const CommandLine& line, TerminalReport& report, wxSize screenPPI)
{
    // Without a display the application object is only the console one.
    LoadSettingsReadOnly(wxAppConsole::GetInstance()->GetAppName() + ".ini");
    ApplySettingOverrides(line.overrides);
    if (FontSizeIgnored(line.overrides))
        report.Problem("four pages per sheet always print in 10 points; --font-size is not used");
    ReadVersionNumbers();

    const wxString file = CommandLineFilePath(line.file);
    const wxString problem = FileProblem(file);
    if (!problem.empty()) {
        report.Problem(problem);
        return kNotPrinted;
    }
    const bool toPdf = line.action == ProgramAction::WritePdf;
    const wxString pdfName(line.pdfOut.c_str(), *wxConvFileName);
    if (toPdf) {
        const wxString refused = PdfDestinationProblem(
            {pdfName, file, line.force, isatty(STDOUT_FILENO) == 1});
        if (!refused.empty()) {
            report.Problem(refused);
            return kNotPrinted;
        }
    }
    TerminalJob job = JobFor(line, file, toPdf ? pdfName : wxString());
    job.screenPPI = screenPPI;
    const int problemsBefore = report.ProblemsTold();
    const TerminalJobResult result = RunTerminalJob(job);
    if (result.status != TerminalJobStatus::Printed) {
        TellFailure(report, job, result, pdfName, report.ProblemsTold() > problemsBefore);
        return kNotPrinted;
    }
    return kPrinted;
}

} // namespace

int RunTerminalMode(const CommandLine& line, const std::string& program, int& argc, char** argv)
{
    TerminalReport report(program, isatty(STDERR_FILENO) == 1);
    InterruptGuard interrupt;
    // As at the start of the main window: no ligatures, glyph runs.
    DisableFontLigatures();
    InstallGlyphRunPainter();
    ToolkitSession toolkit(argc, argv);
    if (!toolkit.IsOk()) {
        report.Problem("The toolkit could not start, so nothing can be printed");
        return kNotPrinted;
    }
    ScopedEngineHooks hooks(report.Hooks());
    return PrintWithToolkit(line, report, toolkit.ScreenPPI());
}
