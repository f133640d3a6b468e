// A call that a signal cuts short is made again; any other outcome, and
// errno with it, is the caller's.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include <pthread.h>
#include <unistd.h>

#include "platform/retry_interrupted.h"

namespace {

std::atomic<int> g_signals{0};

void CountSignal(int)
{
    ++g_signals;
}

// A handler for SIGUSR1 without SA_RESTART, so that a blocked read ends
// with EINTR, for as long as the object lives.
class InterruptingSignal {
public:
    InterruptingSignal()
    {
        struct sigaction action = {};
        action.sa_handler = CountSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGUSR1, &action, &m_former);
    }
    ~InterruptingSignal() { sigaction(SIGUSR1, &m_former, nullptr); }
    InterruptingSignal(const InterruptingSignal&) = delete;
    InterruptingSignal& operator=(const InterruptingSignal&) = delete;

private:
    struct sigaction m_former = {};
};

} // namespace

// A read blocked on an empty pipe is interrupted (the signal comes until
// the read has been made a second time) and still returns the byte
// written after.
TEST(RetryInterrupted, AnInterruptedCallIsMadeAgain)
{
    InterruptingSignal signal;
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::atomic<int> calls{0};
    ssize_t result = 0;
    char byte = 0;
    std::thread reader([&] {
        result = RetryInterrupted([&] {
            ++calls;
            return read(ends[0], &byte, 1);
        });
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (calls < 2 && std::chrono::steady_clock::now() < deadline) {
        pthread_kill(reader.native_handle(), SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(write(ends[1], "x", 1), 1);
    reader.join();
    close(ends[0]);
    close(ends[1]);
    EXPECT_GE(calls, 2) << "the read was never interrupted";
    EXPECT_GE(g_signals, 1);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(byte, 'x');
}

TEST(RetryInterrupted, AnyOtherOutcomeIsReturnedAsItIs)
{
    int calls = 0;
    errno = 0;
    EXPECT_EQ(RetryInterrupted([&] {
                  ++calls;
                  return read(-1, nullptr, 0);
              }),
              -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(calls, 1);

    calls = 0;
    EXPECT_EQ(RetryInterrupted([&] {
                  ++calls;
                  errno = EINTR;  // left over from an earlier call
                  return 0;
              }),
              0);
    EXPECT_EQ(calls, 1) << "only a failure is made again";

    calls = 0;
    EXPECT_EQ(RetryInterrupted([&] {
                  errno = ++calls < 3 ? EINTR : EAGAIN;
                  return -1L;
              }),
              -1L);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(errno, EAGAIN);
}
