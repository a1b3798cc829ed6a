#include "HostsimProcess.h"

#include <array>
#if defined(_WIN32)
#include <filesystem>
#include <windows.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

std::vector<std::string> commandLine(const std::vector<std::string>& args) {
    std::vector<std::string> argv{HOSTSIM_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

#if defined(_WIN32)
std::wstring wide(const std::string& utf8) {
    std::u8string text(utf8.begin(), utf8.end());
    return std::filesystem::path(text).wstring();
}

// One argument as the child's C runtime splits its command line back (CommandLineToArgvW).
std::wstring quoted(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return arg;
    std::wstring r = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        r.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        r += c;
    }
    r.append(backslashes * 2, L'\\');
    return r + L"\"";
}

} // namespace

HostsimRun runHostsim(const std::vector<std::string>& args, const std::string& workingFolder) {
    HostsimRun run;
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return run;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    std::wstring line;
    for (const auto& a : commandLine(args))
        line += (line.empty() ? L"" : L" ") + quoted(wide(a));
    std::wstring folder = wide(workingFolder);
    PROCESS_INFORMATION child{};
    bool started =
        CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       workingFolder.empty() ? nullptr : folder.c_str(), &startup, &child);
    CloseHandle(writeEnd);
    if (started) {
        std::array<char, 4096> buf;
        DWORD n = 0;
        while (ReadFile(readEnd, buf.data(), static_cast<DWORD>(buf.size()), &n, nullptr) && n)
            run.out.append(buf.data(), n);
        WaitForSingleObject(child.hProcess, INFINITE);
        DWORD code = 0;
        if (GetExitCodeProcess(child.hProcess, &code))
            run.status = static_cast<int>(code);
        CloseHandle(child.hProcess);
        CloseHandle(child.hThread);
    }
    CloseHandle(readEnd);
    return run;
}
#else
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
#endif
