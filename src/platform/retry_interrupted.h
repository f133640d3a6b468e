// A system call that a signal can cut short before it did anything
// (read, write, open, poll, waitpid...) fails with EINTR; the caller
// almost always wants it made again. Waits that a signal is meant to end
// (Ctrl-C, see interrupt_guard.h) look at InterruptGuard::Requested()
// instead, and call this only for what does not wait.
#pragma once

#include <cerrno>

// Calls `call` until it returns anything but -1 with errno EINTR, and
// returns that; errno is left as the last call set it.
template <class Call>
auto RetryInterrupted(Call call) -> decltype(call())
{
    for (;;) {
        const auto result = call();
        if (result != -1 || errno != EINTR)
            return result;
    }
}
