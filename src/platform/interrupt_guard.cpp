#include "platform/interrupt_guard.h"

#include <csignal>

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

volatile std::sig_atomic_t g_caughtSignal = 0;
struct sigaction g_formerActions[kSignalCount];

void Catch(int signal)
{
    g_caughtSignal = signal;
}

} // namespace

InterruptGuard::InterruptGuard()
{
    struct sigaction action = {};
    action.sa_handler = Catch;
    sigemptyset(&action.sa_mask);
    // Reads and writes of the libraries go on; the work stops between pages.
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < kSignalCount; ++i) {
        sigaction(kSignals[i], &action, &g_formerActions[i]);
        // A signal the caller ignores (nohup, a background job of a
        // script) stays ignored.
        if (g_formerActions[i].sa_handler == SIG_IGN)
            sigaction(kSignals[i], &g_formerActions[i], nullptr);
    }
}

InterruptGuard::~InterruptGuard()
{
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &g_formerActions[i], nullptr);
}

bool InterruptGuard::Requested()
{
    return g_caughtSignal != 0;
}

void PassOnCaughtSignal()
{
    const int signal = g_caughtSignal;
    if (signal == 0)
        return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
