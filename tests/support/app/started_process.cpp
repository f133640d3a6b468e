/*
 * Forks a program beside the test, then polls for its end while yielding to this process's own
 * windows, which a blocking wait would freeze.
 */
#include "support/app/started_process.h"

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/utils.h>

pid_t StartProcess(const std::string& program, const std::vector<std::string>& args,
                   const wxString& workDir)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    if (workDir.empty() || chdir(workDir.fn_str()) == 0)
        execvp(program.c_str(), argv.data());
    // Reached when chdir or execvp fails; _exit keeps the child from running the exit handlers
    // inherited from the test.
    _exit(127);
}

int RunWindowUntilEnded(pid_t pid)
{
    for (int i = 0; i < 3000; ++i) {
        int status = 0;
        // Death by a signal also gives -1.
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        wxYield();
        wxMilliSleep(10);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}
