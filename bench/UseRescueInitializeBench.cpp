// useRescue -initialize over 200 scene folders of 20 point folders each, against a direct
// listing of the same tree (folder tests and last-write times) through std::filesystem.
// Prints the ratio of the two median times per gathering, and how -addToResult grows.
#include <hostsim/builtins/Builtins.h>
#include <hostsim/core/Host.h>

#include <benchmark/benchmark.h>

#include "MedianRuns.h"

#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Temporary root of the gathered tree, with a random suffix so that runs do not share it; main
// removes it, and its "-add" sibling, after the benchmarks.
fs::path gRoot;

// Makes 200 scene folders of 20 point folders each, so 4 000 points, the count that
// BM_UseRescueInitialize requires.
void buildTree() {
    std::random_device rd;
    gRoot = fs::temp_directory_path() / ("useRescue-bench-" + std::to_string(rd()));
    for (int s = 0; s < 200; ++s) {
        fs::path scene = gRoot / ("shot" + std::to_string(s) + "{ma}D$%proj%scenes");
        for (int p = 1; p <= 20; ++p) {
            std::string n = std::to_string(p);
            // Point names are padded to five digits: point 7 gives "00007" and point 20 gives
            // "00020".
            fs::create_directories(scene / (std::string(5 - n.size(), '0') + n));
        }
    }
}

void BM_UseRescueInitialize(benchmark::State& state) {
    auto& host = hostsim::Host::instance();
    std::string root = gRoot.string() + "/";
    // The root is set once, outside the timed loop, and every iteration gathers from it again.
    host.execute("useRescue -Directory \"" + root + "\"");
    hostsim::Value count;
    for (auto _ : state) {
        host.execute("useRescue -initialize \"\" 0");
        host.execute("useRescue -q -allRescuePointsNumber", &count);
        // Cleared each round so the host's output does not grow with the number of iterations.
        host.output().clear();
    }
    // Checks the last iteration's count against 200 × 20 = 4 000; a run with a wrong count is left
    // out of the reporter's times.
    if (count.asInt() != 4000)
        state.SkipWithError("wrong number of points");
}

// The same walk without the command: a folder test on each entry and a last-write time for each
// point, with DoNotOptimize keeping those calls and the count.
void BM_DirectListing(benchmark::State& state) {
    for (auto _ : state) {
        std::size_t points = 0;
        for (const auto& scene : fs::directory_iterator(gRoot)) {
            if (!scene.is_directory())
                continue;
            for (const auto& point : fs::directory_iterator(scene.path())) {
                if (!point.is_directory())
                    continue;
                benchmark::DoNotOptimize(fs::last_write_time(point.path()));
                ++points;
            }
        }
        benchmark::DoNotOptimize(points);
    }
}

BENCHMARK(BM_UseRescueInitialize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectListing)->Unit(benchmark::kMillisecond);

// useRescue -addToResult of one scene folder of 1 000 or 4 000 points, given twice: the second
// time every point is among the gathered ones already. Linear growth is 4x.
fs::path addScene(int points) {
    // Beside the tree that -initialize gathers, not in it.
    fs::path scene =
        fs::path(gRoot.string() + "-add") / std::to_string(points) / "big{ma}D$%proj%scenes";
    // Points are padded as in buildTree: 1 000 gives "01000".
    for (int p = 1; p <= points; ++p) {
        std::string n = std::to_string(p);
        fs::create_directories(scene / (std::string(5 - n.size(), '0') + n));
    }
    return scene;
}

void BM_AddToResultTwice(benchmark::State& state) {
    auto& host = hostsim::Host::instance();
    const int points = static_cast<int>(state.range(0));
    // The folder is made once per run of the benchmark, outside the timed loop; on later
    // repetitions create_directories finds the folders and adds none.
    const std::string add = "useRescue -addToResult \"" + addScene(points).string() + "\"";
    hostsim::Value count;
    for (auto _ : state) {
        state.PauseTiming();
        // Untimed, so each timed round starts from an empty list.
        host.execute("useRescue -initialize \"\" 99999999"); // empties the list
        state.ResumeTiming();
        host.execute(add);
        host.execute(add);
        host.execute("useRescue -q -allRescuePointsNumber", &count);
        host.output().clear();
    }
    // The count must equal points, so the second add must leave the number unchanged.
    if (count.asInt() != points)
        state.SkipWithError("wrong number of points");
}
BENCHMARK(BM_AddToResultTwice)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    initializeRepeatedRuns(argc, argv);
    buildTree();
    auto& host = hostsim::Host::instance();
    hostsim::installBuiltins(host);
    host.setPluginPath({PLUGIN_DIR});
    if (!host.loadPlugin("motionArk")) {
        std::cerr << host.output().text();
        return 1;
    }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Names without arguments are the bare function name; a time of 0 means that the benchmark was
    // filtered out or failed, so no ratio is printed.
    double command = reporter.time("BM_UseRescueInitialize");
    double direct = reporter.time("BM_DirectListing");
    if (command > 0 && direct > 0)
        std::cout << "useRescue -initialize / direct listing: " << command / direct << "x\n";
    double add1 = reporter.time("BM_AddToResultTwice/1000");
    double add4 = reporter.time("BM_AddToResultTwice/4000");
    if (add1 > 0 && add4 > 0)
        std::cout << "useRescue -addToResult twice, 4 000 / 1 000 points: " << add4 / add1
                  << "x (linear: 4x)\n";
    host.unloadPlugin("motionArk");
    std::error_code ec;
    // The error_code overload leaves cleanup failures unreported instead of throwing.
    fs::remove_all(gRoot, ec);
    fs::remove_all(gRoot.string() + "-add", ec);
    benchmark::Shutdown();
    return 0;
}
