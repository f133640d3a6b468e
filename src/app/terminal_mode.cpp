#include "app/terminal_mode.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <wx/app.h>

#include "app/app_globals.h"
#include "app/command_line_file.h"
#include "app/file_check.h"
#include "app/pdf_destination.h"
#include "app/setting_overrides.h"
#include "app/terminal_report.h"
#include "jobs/engine_inputs.h"
#include "jobs/reading_notes.h"
#include "jobs/table_page_settings.h"
#include "jobs/terminal_print.h"
#include "platform/font_setup.h"
#include "platform/glyph_run_painter.h"
#include "platform/interrupt_guard.h"
#include "platform/retry_interrupted.h"
#include "platform/toolkit_session.h"
#include "settings/config_file.h"
#include "settings/pref_table.h"

namespace {

constexpr int kPrinted = 0;
constexpr int kNotPrinted = 1;

// A page font the system does not have would be replaced by its default
// face, which is not fixed-pitch: the fixed-pitch family is used instead,
// and the user is told.
void CheckPageFont(TerminalReport& report)
{
    wxString& face = PrefString(PREF_FONT_NAME);
    const std::string wanted = ArgumentBytes(face);
    if (wanted.empty() || !InstalledFontFamily(wanted).empty())
        return;
    const std::string fixedPitch = FixedPitchFontFamily();
    if (fixedPitch.empty())
        return;
    report.Problem(wxString::Format("There is no font face %s; the pages are printed in %s",
                                    face, wxString::FromUTF8(fixedPitch.c_str())));
    face = wxString::FromUTF8(fixedPitch.c_str());
}

TerminalJob JobFor(const CommandLine& line, const wxString& file, const wxString& pdfPath)
{
    TerminalJob job;
    job.fileName = file;
    job.pdfPath = pdfPath;
    job.printer = ArgumentText(line.printer);
    job.copies = line.copies;
    if (line.range) {
        job.firstPage = line.range->from;
        job.lastPage = line.range->to;
    }
    job.program = CurrentProgramInputs();
    job.program.encoding = ArgumentText(line.encoding);
    job.sides = TableSidesChoice();
    // The stored manual duplex is the window's: a script must not stop at
    // a question it did not ask for.
    job.sides.manualDuplex = line.manualDuplex;
    job.onlyPass = line.onlyPass;
    return job;
}

// Whether the job prints in two passes with a question between them.
bool AsksBetweenPasses(const TerminalJob& job)
{
    if (job.onlyPass != PassKind::Whole || !job.pdfPath.empty())
        return false;
    return job.sides.IsManual(PrintsBothSides(job.printer, false));
}

// Reads a line from standard input, heard between polls so that Ctrl-C
// ends the wait at once. False at the end of the input, on an error or on
// such a request.
bool WaitForEnter()
{
    pollfd input{STDIN_FILENO, POLLIN, 0};
    for (;;) {
        if (InterruptGuard::Requested())
            return false;
        const int ready = poll(&input, 1, 200);
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready <= 0)
            continue;
        char c = 0;
        const ssize_t got = RetryInterrupted([&] { return read(STDIN_FILENO, &c, 1); });
        if (got <= 0)
            return false;
        if (c == '\n')
            return true;
    }
}

// Between the passes of a manual duplex: the user puts the stack back.
bool AskForSecondPass(TerminalReport& report)
{
    report.Note("the front sides were sent to the printer; put the stack back in the paper "
               "tray as it came out, turned over on its long edge, and press Enter when the "
               "stack is back in the tray (Ctrl-D: stop here)");
    return WaitForEnter();
}

// After the engine's notice of a file cut short: what became of the job.
void TellCut(TerminalReport& report, const TerminalJob& job, const TerminalJobResult& result,
             const wxString& pdfName)
{
    if (!job.pdfPath.empty())
        report.Problem(wxString::Format("Nothing was written to %s", pdfName));
    else if (result.copiesPrinted == 0)
        report.Problem("Nothing was sent to the printer");
    else
        report.Problem(wxString::Format("Only %d of the %d copies were sent to the printer, "
                                        "each whole",
                                        result.copiesPrinted, job.copies));
}

// Tells what kept a job from printing. `engineTold`: whether the engine
// has already said why, while the job ran.
void TellFailure(TerminalReport& report, const TerminalJob& job, const TerminalJobResult& result,
                 const wxString& pdfName, bool engineTold)
{
    switch (result.status) {
    case TerminalJobStatus::NoPrinter:
        if (!result.reason.empty())
            report.Problem(result.reason);
        else if (job.printer.empty())
            report.Problem("There is no default printer");
        else
            report.Problem(wxString::Format("There is no printer named %s", job.printer));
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
    case TerminalJobStatus::TextCut:
        TellCut(report, job, result, pdfName);
        break;
    case TerminalJobStatus::FrontsOnly:
        report.Problem("Only the front sides were printed: nothing more was sent to the printer");
        break;
    case TerminalJobStatus::NoBacks:
    case TerminalJobStatus::Printed:
    case TerminalJobStatus::Stopped:
        break;
    }
}

// Once, after a job that printed: how the file was read, and what of it
// could not be shown as it is.
void TellReading(TerminalReport& report, const TerminalJob& job, const TerminalJobResult& result)
{
    report.Note(EncodingNote(job.fileName, result.decoding));
    const wxString replaced = ReplacedBytesNote(result.decoding);
    if (!replaced.empty())
        report.Note(replaced);
    const wxString withoutFont = CharactersWithoutFontNote(CharactersWithoutFace());
    if (!withoutFont.empty())
        report.Note(withoutFont);
}

// Settings, the file's check, the output and the job, once the toolkit runs.
int PrintWithToolkit(const CommandLine& line, TerminalReport& report)
{
    // Without a display the application object is only the console one.
    LoadSettingsReadOnly(wxAppConsole::GetInstance()->GetAppName() + ".ini");
    ApplySettingOverrides(line.overrides);
    CheckPageFont(report);
    if (FontSizeIgnored(line.overrides))
        report.Problem("four pages per sheet always print in 10 points; --font-size is not used");
    ReadVersionNumbers();

    const wxString file = CommandLineFilePath(line.file);
    const wxString problem = FileProblem(file, kTerminalFileRules);
    if (!problem.empty()) {
        report.Problem(problem);
        return kNotPrinted;
    }
    const bool toPdf = line.action == ProgramAction::WritePdf;
    const wxString pdfName = ArgumentText(line.pdfOut);
    if (toPdf) {
        const wxString refused = PdfDestinationProblem(
            {pdfName, file, line.force, isatty(STDOUT_FILENO) == 1});
        if (!refused.empty()) {
            report.Problem(refused);
            return kNotPrinted;
        }
    }
    TerminalJob job = JobFor(line, file, toPdf ? pdfName : wxString());
    if (AsksBetweenPasses(job)) {
        if (isatty(STDIN_FILENO) != 1) {
            report.Problem("Both sides in two passes need a terminal to ask when the stack is "
                           "back in the tray; print them with --side front and --side back");
            return kNotPrinted;
        }
        job.secondPass = [&report] { return AskForSecondPass(report); };
    }
    const int problemsBefore = report.ProblemsTold();
    ForgetCharactersWithoutFace();
    const TerminalJobResult result = RunTerminalJob(job);
    if (result.status == TerminalJobStatus::NoBacks) {
        report.Note("Every back side is blank: nothing was printed");
        return kPrinted;
    }
    if (result.status != TerminalJobStatus::Printed) {
        // An interrupt cut the wait short; the signal itself ends the run.
        if (!InterruptGuard::Requested())
            TellFailure(report, job, result, pdfName, report.ProblemsTold() > problemsBefore);
        return kNotPrinted;
    }
    TellReading(report, job, result);
    return kPrinted;
}

} // namespace

int RunTerminalMode(const CommandLine& line, const std::string& program, char* argv0)
{
    TerminalReport report(program, isatty(STDERR_FILENO) == 1);
    InterruptGuard interrupt;
    InstallEngineInputs();
    // The arguments are read here, as bytes; the toolkit gets the
    // program's name alone, so that no argument can be taken for one of
    // its own options or fail its conversion to text.
    // A name that is not UTF-8 could not be the application's name.
    std::string name = argv0 != nullptr ? argv0 : "";
    if (name.empty() || wxString::FromUTF8(name.c_str()).empty())
        name = "vellor";
    char* toolkitArgs[] = {&name[0], nullptr};
    int toolkitArgc = 1;
    ToolkitSession toolkit(toolkitArgc, toolkitArgs);
    if (!toolkit.IsOk()) {
        report.Problem("The toolkit could not start, so nothing can be printed");
        return kNotPrinted;
    }
    const ByteFileNames byteNames;
    ScopedEngineHooks hooks(report.Hooks());
    return PrintWithToolkit(line, report);
}
