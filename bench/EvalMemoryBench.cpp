// Peak memory of the host language: 100 000 eval calls in one script, the way plug-ins run
// host commands (each call parses and runs a new text). The case runs in a child process (this
// program started again with --eval-child), so that its peak resident size, which the parent
// reads from getrusage of its children, counts that case alone. Prints the peak in MB.
#include <hostsim/builtins/Builtins.h>
#include <hostsim/core/Host.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kEvalCalls = 100000;

int runEvalCase() {
    auto& host = hostsim::Host::instance();
    hostsim::installBuiltins(host);
    // Each call gets a text of its own: "$last = \"call 17\";".
    std::string script = "string $last;\n"
                         "for ($i = 0; $i < " +
                         std::to_string(kEvalCalls) +
                         "; $i++) eval (\"$last = \\\"call \" + $i + \"\\\";\");\n"
                         "print $last;";
    if (!host.execute(script)) {
        std::cerr << host.output().text();
        return 1;
    }
    return 0;
}

// The peak resident size of one child running the case, in kilobytes; -1 when it failed.
long childPeakKilobytes(const char* self) {
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        execl(self, self, "--eval-child", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

std::string gSelf;
double gPeakMegabytes = 0;

void BM_EvalPeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        long kilobytes = childPeakKilobytes(gSelf.c_str());
        if (kilobytes < 0) {
            state.SkipWithError("the eval case failed");
            return;
        }
        gPeakMegabytes = static_cast<double>(kilobytes) / 1024.0;
    }
    state.counters["peak_MB"] = gPeakMegabytes;
    state.counters["eval_calls"] = kEvalCalls;
}
BENCHMARK(BM_EvalPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--eval-child") == 0)
        return runEvalCase();
    gSelf = "/proc/self/exe";
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n > 0)
        gSelf.assign(path, static_cast<std::size_t>(n));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (gPeakMegabytes > 0)
        std::cout << "peak memory of " << kEvalCalls << " eval calls: " << gPeakMegabytes
                  << " MB\n";
    benchmark::Shutdown();
    return 0;
}
