#include "support/unprivileged_user.h"

#include <cerrno>
#include <cstdint>
#include <string>

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// How the child's results cross the pipe: the type, the line, the file's
// name and the message, each string after its length; last, a mark that
// the check finished.
constexpr std::int64_t kFinished = -1;

void PutNumber(std::string& out, std::int64_t n)
{
    out.append(reinterpret_cast<const char*>(&n), sizeof n);
}

void PutText(std::string& out, const std::string& text)
{
    PutNumber(out, std::int64_t(text.size()));
    out += text;
}

class Reader {
public:
    explicit Reader(const std::string& bytes) : m_bytes(bytes) {}
    bool AtEnd() const { return m_at == m_bytes.size(); }
    bool Number(std::int64_t& n)
    {
        if (m_bytes.size() - m_at < sizeof n)
            return false;
        m_bytes.copy(reinterpret_cast<char*>(&n), sizeof n, m_at);
        m_at += sizeof n;
        return true;
    }
    bool Text(std::string& text)
    {
        std::int64_t size = 0;
        if (!Number(size) || size < 0 || std::uint64_t(size) > m_bytes.size() - m_at)
            return false;
        text = m_bytes.substr(m_at, std::size_t(size));
        m_at += std::size_t(size);
        return true;
    }

private:
    const std::string& m_bytes;
    std::size_t m_at = 0;
};

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

std::string ReadAll(int fd)
{
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return bytes;
        bytes.append(buffer, std::size_t(n));
    }
}

constexpr int kCannotDrop = 3;
constexpr int kCannotReport = 4;

// The child: drops root's privileges, runs the check with every result
// caught, sends the results and ends without running anything of the
// parent's (no destructors, no handlers at exit).
[[noreturn]] void RunInChild(int report, const std::function<void()>& check)
{
    if (!BecomeUnprivilegedUser())
        _exit(kCannotDrop);
    // Caught on this thread (where a catcher of the test's own may be in
    // place, and would keep them in this process) and on any other.
    testing::TestPartResultArray results;
    {
        using Catcher = testing::ScopedFakeTestPartResultReporter;
        const Catcher everywhere(Catcher::INTERCEPT_ALL_THREADS, &results);
        const Catcher here(Catcher::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        check();
    }
    std::string bytes;
    for (int i = 0; i < results.size(); ++i) {
        const testing::TestPartResult& result = results.GetTestPartResult(i);
        PutNumber(bytes, std::int64_t(result.type()));
        PutNumber(bytes, result.line_number());
        PutText(bytes, result.file_name() != nullptr ? result.file_name() : "");
        PutText(bytes, result.message());
    }
    PutNumber(bytes, kFinished);
    _exit(WriteAll(report, bytes) ? 0 : kCannotReport);
}

// Makes the child's results this test's.
void Relay(const std::string& bytes)
{
    Reader reader(bytes);
    for (;;) {
        std::int64_t type = 0, line = 0;
        std::string file, message;
        if (!reader.Number(type)) {
            ADD_FAILURE() << "the check run as the unprivileged user did not finish";
            return;
        }
        if (type == kFinished && reader.AtEnd())
            return;
        if (!reader.Number(line) || !reader.Text(file) || !reader.Text(message)) {
            ADD_FAILURE() << "the check run as the unprivileged user sent a broken report";
            return;
        }
        if (type == testing::TestPartResult::kSkip) {
            GTEST_SKIP() << message;
        }
        if (type == testing::TestPartResult::kSuccess)
            continue;
        // The child wrote this test's traces into the message; they are
        // added here again.
        message = message.substr(0, message.find("\nGoogle Test trace:"));
        ADD_FAILURE_AT(file.empty() ? "unknown file" : file.c_str(), int(line))
            << "(as user " << kUnprivilegedUser << ") " << message;
    }
}

} // namespace

bool BecomeUnprivilegedUser()
{
    if (setgroups(0, nullptr) != 0
        || setresgid(kUnprivilegedGroup, kUnprivilegedGroup, kUnprivilegedGroup) != 0
        || setresuid(kUnprivilegedUser, kUnprivilegedUser, kUnprivilegedUser) != 0)
        return false;
    // Nothing of root's is left: no way back, no group of root's.
    return setresuid(0, 0, 0) != 0 && setresgid(0, 0, 0) != 0 && getgroups(0, nullptr) == 0
           && geteuid() == kUnprivilegedUser && getegid() == kUnprivilegedGroup;
}

void RunAsUnprivilegedUser(const std::function<void()>& check)
{
    if (geteuid() != 0) {
        check();
        return;
    }
    int channel[2];
    ASSERT_EQ(pipe2(channel, O_CLOEXEC), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        RunInChild(channel[1], check);
    }
    close(channel[1]);
    ASSERT_GT(child, 0) << "no process for the check as the unprivileged user";
    const std::string report = ReadAll(channel[0]);
    close(channel[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
        ADD_FAILURE() << "the check run as the unprivileged user ended by signal "
                      << WTERMSIG(status);
        return;
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ASSERT_NE(code, kCannotDrop) << "the check could not drop root's privileges to user "
                                 << kUnprivilegedUser << " (nobody)";
    ASSERT_EQ(code, 0) << "the check run as the unprivileged user did not finish";
    Relay(report);
}
