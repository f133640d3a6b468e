#include "app/command_line_text.h"

#include <cstdio>

std::string ProgramName(const char* argv0)
{
    const std::string path = argv0 != nullptr ? argv0 : "vellor";
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string UsageText(const std::string& program)
{
    return "Usage: " + program + " [FILE]\n"
           "  or:  " + program + " --pdf OUT.pdf [OPTION]... FILE\n"
           "  or:  " + program + " --print [--printer QUEUE] [--copies N] [OPTION]... FILE\n";
}

std::string HelpText(const std::string& program)
{
    return UsageText(program) +
           "Print a plain-text file: line numbers, tabs, over-wide lines cut or wrapped,\n"
           "a frame, a header and a footer, one, two or four pages per sheet.\n"
           "\n"
           "Without --pdf or --print, open the main window, with FILE chosen when given.\n"
           "\n"
           "Printing without a window:\n"
           "      --pdf OUT.pdf          write the PDF that Print to File writes\n"
           "                               (OUT.pdf '-' is the standard output)\n"
           "      --force                with --pdf: replace OUT.pdf even when it is not a\n"
           "                               PDF (it is never the file to print)\n"
           "      --print                send the file to a printer (a CUPS queue)\n"
           "      --printer QUEUE        the printer's queue; default: the default printer\n"
           "      --copies N             print N copies, each a job of its own\n"
           "      --range FROM-TO        print pages FROM to TO only (also FROM- and -TO)\n"
           "\n"
           "Layout, by default as vellor.ini in the current folder sets it (the file\n"
           "is read, never written):\n"
           "      --pages-per-sheet 1|2|4\n"
           "      --wrap cut|char|word   cut over-wide lines, or wrap them at any character\n"
           "                               or between words\n"
           "      --line-numbers, --no-line-numbers\n"
           "      --digits N             width of the line numbers, 1 to 10\n"
           "      --tab N                spaces per tab, 1 to 16\n"
           "      --border, --no-border  a frame around every page\n"
           "      --header, --no-header  the file's name and date above every page\n"
           "      --footer, --no-footer  the page number and the print line below\n"
           "      --font FACE            the face of the page font (a fixed-pitch face)\n"
           "      --font-size N          its size in points, 1 to 144 (four pages per sheet\n"
           "                               always print in 10 points)\n"
           "\n"
           "      --help                 display this help and exit\n"
           "      --version              output version information and exit\n"
           "\n"
           "Progress is shown on standard error when it is a terminal.\n"
           "Exit status: 0 when the file was printed, 1 when it was not, 2 for a wrong\n"
           "command line.\n";
}

std::string VersionText(const std::string& program, int major, int minor, int build)
{
    char version[64];
    std::snprintf(version, sizeof version, "%d.%d.%d", major, minor, build);
    return program + " " + version + "\n";
}

std::string UsageErrorText(const std::string& program, const std::string& error)
{
    return program + ": " + error + "\n" + UsageText(program) + "Try '" + program +
           " --help' for more information.\n";
}
