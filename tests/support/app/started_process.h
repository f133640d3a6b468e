// Programs started beside a test that keeps its own window working, as a
// later start of the program or another program on the same desktop.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

#include <wx/string.h>

// Starts `program` (looked for on PATH when it names no folder) with `args`
// in `workDir` (empty: this process's), with this process's HOME and
// display, without waiting for it.
pid_t StartProcess(const std::string& program, const std::vector<std::string>& args,
                   const wxString& workDir = wxString());

// Lets this process's windows work until the program `pid` ends, for at
// most thirty seconds; its exit status, or -1 when it did not end by
// itself (it is then killed).
int RunWindowUntilEnded(pid_t pid);
