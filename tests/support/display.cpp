/*
 * Initialises GTK with the variant that reports failure instead of ending the process, pausing 250
 * ms after each of at most 20 failures: a display that stays shut costs about five seconds.
 */
#include "support/display.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <gtk/gtk.h>

bool OpenDisplayForTests(int& argc, char**& argv)
{
    constexpr int kAttempts = 20;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        if (gtk_init_check(&argc, &argv))
            return true;
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "cannot open display %s (attempt %d of %d)\n",
                     display ? display : "(unset)", attempt, kAttempts);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return false;
}
