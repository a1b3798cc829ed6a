// Growth of the stand-in host's own work with the size of what a script builds: appending to an
// array ("$a[size($a)] = v") and to a text ("$s += ...") 2 000, 4 000, 8 000 and 16 000 times in
// one script, and deleting 1 000, 4 000 and 16 000 keyed objects one at a time. Prints how the
// time grows (linear growth: 8x from 2 000 to 16 000 appends) and the time a delete takes at
// each scene size (flat when deletes do not grow with the scene).
#include <hostsim/builtins/Builtins.h>
#include <hostsim/core/Host.h>

#include <benchmark/benchmark.h>

#include "HostScript.h"
#include "MedianRuns.h"

#include <iostream>
#include <string>

namespace {

constexpr int kAppends[] = {2000, 4000, 8000, 16000};
constexpr int kDeletes[] = {1000, 4000, 16000};

// One script that appends count times; the variable is a procedure's own, so each run starts
// from an empty one.
void timeAppends(benchmark::State& state, const std::string& declaration,
                 const std::string& append) {
    const int count = static_cast<int>(state.range(0));
    std::string script = "proc appendRun() { " + declaration + " for ($i = 0; $i < " +
                         std::to_string(count) + "; $i++) " + append + " }\nappendRun();";
    for (auto _ : state) {
        if (!runHostScript(script)) {
            state.SkipWithError("the script failed");
            return;
        }
    }
    state.counters["appends"] = count;
}

void BM_ArrayAppend(benchmark::State& state) {
    timeAppends(state, "string $a[];", "$a[size($a)] = \"item\";");
}
BENCHMARK(BM_ArrayAppend)
    ->ArgName("appends")
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (int n : kAppends)
            b->Arg(n);
    })
    ->Unit(benchmark::kMillisecond);

void BM_TextAppend(benchmark::State& state) {
    timeAppends(state, "string $s;", "$s += \"abcdefgh\";");
}
BENCHMARK(BM_TextAppend)
    ->ArgName("appends")
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (int n : kAppends)
            b->Arg(n);
    })
    ->Unit(benchmark::kMillisecond);

// A new scene of count objects with a keyed translateX each (a curve connected to it).
bool makeKeyedScene(int count) {
    if (!runHostScript("file -new -f; for ($o = 0; $o < " + std::to_string(count) +
                       "; $o++) createNode transform -n (\"o\" + $o);"))
        return false;
    std::string key = "setKeyframe -t 1 -v 1.5";
    for (int o = 0; o < count; ++o)
        key += " o" + std::to_string(o) + ".tx";
    return runHostScript(key + ";");
}

// Deletes every keyed object of the scene, one delete each, in creation order.
void BM_DeleteKeyed(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string deletes =
        "for ($o = 0; $o < " + std::to_string(count) + "; $o++) delete (\"o\" + $o);";
    for (auto _ : state) {
        state.PauseTiming();
        bool made = makeKeyedScene(count);
        state.ResumeTiming();
        if (!made || !runHostScript(deletes)) {
            state.SkipWithError("the scene could not be made or emptied");
            return;
        }
    }
    state.counters["nodes"] = count;
}
BENCHMARK(BM_DeleteKeyed)
    ->ArgName("nodes")
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (int n : kDeletes)
            b->Arg(n);
    })
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    initializeRepeatedRuns(argc, argv);
    auto& host = hostsim::Host::instance();
    hostsim::installBuiltins(host);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* name : {"BM_ArrayAppend", "BM_TextAppend"}) {
        auto t = [&](int n) {
            return reporter.time(std::string(name) + "/appends:" + std::to_string(n));
        };
        if (t(2000) > 0 && t(16000) > 0)
            std::cout << name << ": 4 000 appends " << t(4000) << " ms, 8 000 " << t(8000)
                      << " ms; 16 000 / 2 000 appends " << t(16000) / t(2000) << "x (linear: 8x)\n";
    }
    std::cout << "delete of a keyed object, per object:";
    for (int n : kDeletes) {
        double ms = reporter.time("BM_DeleteKeyed/nodes:" + std::to_string(n));
        if (ms > 0)
            std::cout << " " << n << " objects " << ms * 1000.0 / n << " us;";
    }
    std::cout << " (flat: the same at every size)\n";
    benchmark::Shutdown();
    return 0;
}
