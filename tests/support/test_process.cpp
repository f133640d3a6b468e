/*
 * Gets a test process ready for a display that may be slow to answer, and turns wx assertions into
 * googletest failures.
 */
#include "support/test_process.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

bool OpenDisplayForTests(int& argc, char**& argv)
{
    constexpr int kAttempts = 20;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        // Unlike gtk_init, this returns false instead of ending the process, which makes retrying
        // possible; the pauses add up to 5 seconds.
        if (gtk_init_check(&argc, &argv))
            return true;
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "cannot open display %s (attempt %d of %d)\n",
                     display ? display : "(unset)", attempt, kAttempts);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return false;
}

void FailTestOnWxAssert(const wxString& file, int line, const wxString& func,
                        const wxString& cond, const wxString& msg)
{
    // Non-fatal: the test carries on after the assertion.
    ADD_FAILURE_AT(file.utf8_str(), line)
        << "wx assertion failed in " << func << ": " << cond << " " << msg;
}
