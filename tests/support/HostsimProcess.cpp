#include "HostsimProcess.h"

#include <array>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::vector<std::string> commandLine(const std::vector<std::string>& args) {
    std::vector<std::string> argv{HOSTSIM_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

// Reads the child's output until it closes the pipe, then waits for it.
void collect(HostsimRun& run, int readEnd, pid_t pid) {
    std::array<char, 4096> buf;
    ssize_t n;
    while ((n = read(readEnd, buf.data(), buf.size())) > 0)
        run.out.append(buf.data(), n);
    int st = 0;
    if (waitpid(pid, &st, 0) == pid && WIFEXITED(st))
        run.status = WEXITSTATUS(st);
}

} // namespace

HostsimRun runHostsim(const std::vector<std::string>& args, const std::string& workingFolder) {
    HostsimRun run;
    int fds[2];
    if (pipe(fds) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    if (!workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    std::vector<std::string> argv = commandLine(args);
    std::vector<char*> cargs;
    for (auto& a : argv)
        cargs.push_back(a.data());
    cargs.push_back(nullptr);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, HOSTSIM_EXE, &actions, nullptr, cargs.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned == 0)
        collect(run, fds[0], pid);
    close(fds[0]);
    return run;
}
