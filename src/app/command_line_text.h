// What a terminal user reads about the command line: the usage, the help,
// the version, and the answer to a wrong command line. `program` is the
// name the program was started under, without its folder.
#pragma once

#include <string>

// The name the program was started under: `argv0` without its folder.
std::string ProgramName(const char* argv0);

std::string UsageText(const std::string& program);
std::string HelpText(const std::string& program);
std::string VersionText(const std::string& program, int major, int minor, int build);

// `bytes` as a terminal may show them: UTF-8 text as it is; control
// characters (C0, DEL, C1) and bytes that are not UTF-8 as \xHH, so that a
// name can neither move the cursor nor garble the line.
std::string EscapedForTerminal(const std::string& bytes);

// What is wrong (escaped as above), the usage and where to read more.
std::string UsageErrorText(const std::string& program, const std::string& error);
