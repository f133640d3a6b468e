/*
 * Builds each text as a returned string and prints nothing itself. UsageText is the common block:
 * HelpText continues after it, and UsageErrorText places it between the error and a closing hint,
 * so it must end in a newline. Error text goes through EscapedForTerminal, which walks the bytes
 * one sequence at a time: Utf8Sequence finds where a sequence ends, IsControl judges the decoded
 * character, and AppendEscapedBytes writes what may not pass as it is. No state is kept between
 * calls.
 */
#include "app/command_line_text.h"

#include <cstdio>

namespace {

// The length of the UTF-8 sequence at `at` and the code point it encodes,
// or 0 when no well-formed sequence starts there (overlong forms and
// surrogates included).
std::size_t Utf8Sequence(const std::string& text, std::size_t at, unsigned& code)
{
    // `at` must lie inside `text`; the loop in EscapedForTerminal ensures it. `code` can be
    // written even when 0 is returned, so the caller looks at the length first.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(at);
    std::size_t length = 0;
    unsigned lowest = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // C0 and C1 are left out because two bytes led by them could only encode values below
        // 0x80. `lowest` is the smallest value that needs this length.
        length = 2, code = lead & 0x1F, lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, lowest = 0x10000;
    } else {
        return 0;
    }
    // Tested before the loop, which would otherwise read past a sequence cut off at the end of the
    // text.
    if (at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 =
        // 0xE9.
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // The lead byte alone does not rule these out: E0 80 80 gives 0, below 0x800; ED A0 80 gives
    // the surrogate 0xD800; F4 90 80 80 gives 0x110000.
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

bool IsControl(unsigned code)
{
    // Takes a code point, not a byte: 0x80 to 0x9F also occur as continuation bytes inside
    // ordinary characters.
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

void AppendEscapedBytes(std::string& out, const std::string& text, std::size_t at,
                        std::size_t count)
{
    char escape[8];
    for (std::size_t i = at; i < at + count; ++i) {
        // The cast keeps a byte from 0x80 up from being sign-extended where char is signed; E9
        // would otherwise print as FFFFFFE9, cut off by the buffer.
        std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(text[i]));
        out += escape;
    }
}

} // namespace

std::string EscapedForTerminal(const std::string& bytes)
{
    std::string shown;
    shown.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        unsigned code = 0;
        const std::size_t length = Utf8Sequence(bytes, at, code);
        if (length == 0) {
            // Only one byte is given up, so that reading resumes at the very next: E2 82 41 comes
            // out as \xE2\x82A, with the letter kept.
            AppendEscapedBytes(shown, bytes, at, 1);
            ++at;
            continue;
        }
        // A newline becomes \x0A, so the result stays on one line; a two-byte control such as C2
        // 9B becomes \xC2\x9B.
        if (IsControl(code))
            AppendEscapedBytes(shown, bytes, at, length);
        else
            shown.append(bytes, at, length);
        at += length;
    }
    return shown;
}

std::string ProgramName(const char* argv0)
{
    const std::string path = argv0 != nullptr ? argv0 : "vellor";
    const std::size_t slash = path.rfind('/');
    // For /usr/bin/vellor the last slash is at 8 and the name starts at 9; a name without a slash
    // is taken whole.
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
    // Limits such as 1 to 8 sheets are typed out here, not taken from constants, so a changed
    // limit or option needs its line changed too.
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
           "      --manual-duplex        with --print: both sides on a printer without a\n"
           "                               duplexer: the fronts, then (asked on the\n"
           "                               terminal) the backs\n"
           "      --side front|back      the front or the back sides of a manual duplex\n"
           "                               alone, in the order they print\n"
           "\n"
           "Layout, by default as vellor.ini in the current folder sets it (the file\n"
           "is read, never written):\n"
           "      --pages-per-sheet 1|2|4\n"
           "      --booklet, --no-booklet\n"
           "                             two pages to a side of a landscape sheet, imposed\n"
           "                               to be folded and stitched in the middle\n"
           "      --signature N          fold the booklet in bundles of N sheets, 1 to 8\n"
           "      --wrap cut|char|word   cut over-wide lines, or wrap them at any character\n"
           "                               or between words\n"
           "      --line-numbers, --no-line-numbers\n"
           "      --digits N             width of the line numbers, 1 to 10\n"
           "      --tab N                spaces per tab, 0 to 16\n"
           "      --tab-stops, --no-tab-stops\n"
           "                             a tab moves to the next column that is a multiple\n"
           "                               of N (--tab), or always N columns on\n"
           "      --border, --no-border  a frame around every page\n"
           "      --header, --no-header  the file's name and date above the first page of\n"
           "                               each sheet\n"
           "      --footer, --no-footer  the page number below every page, and the print\n"
           "                               line below the first page of each sheet\n"
           "      --font FACE            the face of the page font (a fixed-pitch face)\n"
           "      --font-size N          its size in points, 1 to 144 (four pages per sheet\n"
           "                               always print in 10 points)\n"
           "      --encoding auto|utf-8|latin-1|CHARSET\n"
           "                             how the file's bytes become characters: auto reads\n"
           "                               a file that is UTF-8 as UTF-8 and any other as\n"
           "                               ISO 8859-1; utf-8 shows what is not UTF-8 as\n"
           "                               U+FFFD; latin-1 is ISO 8859-1; CHARSET names a\n"
           "                               set of one byte per character (iso-8859-15,\n"
           "                               cp1252, koi8-r); in auto and utf-8 a byte-order\n"
           "                               mark decides. Default: auto, or latin-1 when\n"
           "                               the UTF-8 setting of vellor.ini is off\n"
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
    // The error is escaped before its line end is added, which would otherwise be shown as \x0A
    // too.
    return program + ": " + EscapedForTerminal(error) + "\n" + UsageText(program) + "Try '" + program +
           " --help' for more information.\n";
}
