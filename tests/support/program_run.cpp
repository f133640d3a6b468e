/*
 * Runs a program in a child process and gives back its output with its exit status or the signal
 * that ended it. Both ways of running share the child's setup and the final wait. Without a
 * terminal, output goes to two temporary files that are read after the wait; on a pseudo-terminal
 * the parent reads it as it comes, so that it can act once a given text appears. If no child can
 * be created, the result is returned as constructed.
 */
#include "support/program_run.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <pty.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/retry_interrupted.h"

namespace {

// A file for a child's output, removed with the object.
class CaptureFile {
public:
    CaptureFile()
    {
        char name[] = "/tmp/vellor-run-XXXXXX";
        m_fd = mkstemp(name);
        m_name = name;
    }
    ~CaptureFile()
    {
        if (m_fd >= 0)
            close(m_fd);
        unlink(m_name.c_str());
    }
    CaptureFile(const CaptureFile&) = delete;
    CaptureFile& operator=(const CaptureFile&) = delete;

    int Fd() const { return m_fd; }
    std::string Read() const
    {
        // Opened by name rather than read through m_fd: the child's writes moved the offset it
        // shares with that descriptor, while a new stream starts at the first byte.
        std::ifstream in(m_name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    int m_fd = -1;
    std::string m_name;
};

// In the child: the folder and environment the options ask for, then the
// program. Never returns.
[[noreturn]] void StartChild(const std::string& program, const std::vector<std::string>& args,
                             const RunOptions& options)
{
    // The parent sees 126 for a folder that cannot be entered and 127 for a program that cannot be
    // executed. _exit leaves the stdio buffers copied from the parent unflushed, so nothing is
    // written twice.
    if (!options.workDir.empty() && chdir(options.workDir.c_str()) != 0)
        _exit(126);
    if (!options.display) {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    }
    if (!options.home.empty())
        setenv("HOME", options.home.c_str(), 1);
    if (options.interruptIgnored)
        signal(SIGINT, SIG_IGN);
    // Applied last, so an entry here overrides the HOME and display changes above. putenv keeps
    // the pointer itself, and options stays alive until execv.
    for (const std::string& setting : options.environment)
        putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

// Waits for the end of `pid`, sending it what `options` ask on the way.
void WaitFor(pid_t pid, ProgramRun& run, const RunOptions& options = {})
{
    int status = 0;
    const bool watched = options.signal != 0 || options.killAfterSeconds != 0;
    bool signalled = options.signal == 0;
    bool killed = options.killAfterSeconds == 0;
    // ms adds up the sleeps, not measured time: with signalAfterMs at 50, the signal goes out on
    // the sixth check, after five sleeps of 10 ms. Each flag starts true when its option is zero,
    // and is set after one attempt.
    for (int ms = 0; watched; ms += 10) {
        const pid_t ended = RetryInterrupted([&] { return waitpid(pid, &status, WNOHANG); });
        if (ended == pid || ended < 0)
            break;
        if (!signalled && ms >= options.signalAfterMs)
            signalled = kill(pid, options.signal) == 0 || true;
        if (!killed && ms >= options.killAfterSeconds * 1000)
            killed = kill(pid, SIGKILL) == 0 || true;
        usleep(10000);
    }
    if (!watched)
        RetryInterrupted([&] { return waitpid(pid, &status, 0); });
    if (WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        run.signal = WTERMSIG(status);
}

} // namespace

std::string VellorExecutable()
{
    return VELLOR_BINARY_DIR "/vellor";
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const RunOptions& options)
{
    CaptureFile out, err;
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        dup2(in, STDIN_FILENO);
        dup2(out.Fd(), STDOUT_FILENO);
        dup2(err.Fd(), STDERR_FILENO);
        StartChild(program, args, options);
    }
    ProgramRun run;
    if (pid < 0)
        return run;
    WaitFor(pid, run, options);
    run.out = out.Read();
    run.err = err.Read();
    return run;
}

ProgramRun RunProgramOnTerminal(const std::string& program, const std::vector<std::string>& args,
                                const RunOptions& options, const std::string& interruptAt)
{
    return RunProgramOnTerminal(program, args, options, interruptAt,
                                [](pid_t pid) { kill(pid, SIGINT); });
}

ProgramRun RunProgramOnTerminal(const std::string& program, const std::vector<std::string>& args,
                                const RunOptions& options, const std::string& at,
                                const std::function<void(pid_t)>& action)
{
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0)
        StartChild(program, args, options);
    ProgramRun run;
    if (pid < 0)
        return run;
    bool acted = at.empty();
    char buffer[4096];
    for (;;) {
        const ssize_t got = RetryInterrupted([&] { return read(master, buffer, sizeof buffer); });
        if (got <= 0)
            break;  // EIO once the child has closed the terminal
        run.err.append(buffer, static_cast<std::size_t>(got));
        // Searches all output so far, so a text split between two reads is still found. The action
        // runs at most once, and not at all when the text is empty.
        if (!acted && run.err.find(at) != std::string::npos) {
            action(pid);
            acted = true;
        }
    }
    close(master);
    WaitFor(pid, run);
    return run;
}
