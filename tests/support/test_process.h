// What every test program's main does before the tests run.
#pragma once

#include <wx/string.h>

// Reports a failed wx assertion as a test failure, instead of the modal
// dialog that nobody under Xvfb would answer. Install with
// wxSetAssertHandler.
void FailTestOnWxAssert(const wxString& file, int line, const wxString& func,
                        const wxString& cond, const wxString& msg);

// True once GTK is initialised on $DISPLAY; false after several attempts.
// Under a loaded Xvfb a connection is now and then refused for a moment;
// trying again keeps such a moment from failing a test.
bool OpenDisplayForTests(int& argc, char**& argv);
