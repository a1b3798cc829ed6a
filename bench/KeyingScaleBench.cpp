// Keying at scale in the host with the backup plug-in loaded: one setKeyframe statement keys
// one channel of each of 1 000, 5 000 or 20 000 objects, with backup on (every edited curve
// reported to the plug-in's curve-edited callback and queued for the next idle moment) and
// off. The keys go to curves that exist already, at a new time each round; the idle moment
// that writes the queued curves runs between the rounds and is not timed. Prints how the
// median time grows with the number of curves (linear growth would be 5x and 4x) and what
// backup costs.
#include <hostsim/builtins/Builtins.h>
#include <hostsim/core/Host.h>

#include <benchmark/benchmark.h>

#include "HostScript.h"
#include "MedianRuns.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kCounts[] = {1000, 5000, 20000};

fs::path gTemp;
int gSceneSize = 0; // objects in the scene now
int gTime = 1;

std::string keyStatement(int objects, int time) {
    std::string text = "setKeyframe -t " + std::to_string(time) + " -v 1.5";
    for (int o = 0; o < objects; ++o)
        text += " o" + std::to_string(o) + ".tx";
    return text + ";";
}

// A new scene of the given number of objects, each with a keyed translateX, and nothing
// waiting for the idle moment.
bool makeScene(int objects) {
    auto& host = hostsim::Host::instance();
    if (!runHostScript("motionArk -enable false; file -new -f;"))
        return false;
    if (!runHostScript("for ($o = 0; $o < " + std::to_string(objects) +
                       "; $o++) createNode transform -n (\"o\" + $o);"))
        return false;
    if (!runHostScript(keyStatement(objects, gTime++)))
        return false;
    host.runIdle();
    gSceneSize = objects;
    return true;
}

void BM_KeyCurves(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const bool backup = state.range(1) != 0;
    auto& host = hostsim::Host::instance();
    if (gSceneSize != objects && !makeScene(objects)) {
        state.SkipWithError("set-up failed");
        return;
    }
    if (!runHostScript(std::string("motionArk -enable ") + (backup ? "true" : "false") + ";")) {
        state.SkipWithError("motionArk -enable failed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::string text = keyStatement(objects, gTime++);
        state.ResumeTiming();
        if (!host.execute(text)) {
            state.SkipWithError("setKeyframe failed");
            break;
        }
        state.PauseTiming();
        host.runIdle(); // writes the queued curves
        host.output().clear();
        // A user's next edit comes later than at once: the system's deferred work for the files
        // just replaced (freeing their old copies) is done before the next round, as it would be.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        state.ResumeTiming();
    }
    state.SetLabel(backup ? "backup on" : "backup off");
    state.counters["curves"] = objects;
}

void keyingArgs(benchmark::internal::Benchmark* b) {
    for (int n : kCounts)
        for (int backup : {0, 1})
            b->Args({n, backup});
}
// A fixed number of rounds: the untimed idle moments would make an automatic count run long.
BENCHMARK(BM_KeyCurves)->Apply(keyingArgs)->Iterations(20)->Unit(benchmark::kMillisecond);

std::string keyingName(int objects, int backup) {
    return "BM_KeyCurves/" + std::to_string(objects) + "/" + std::to_string(backup);
}

} // namespace

int main(int argc, char** argv) {
    initializeRepeatedRuns(argc, argv);
    std::random_device rd;
    gTemp = fs::temp_directory_path() / ("keying-bench-" + std::to_string(rd()));
    fs::create_directories(gTemp / "scenes");
    auto& host = hostsim::Host::instance();
    hostsim::installBuiltins(host);
    host.setPluginPath({PLUGIN_DIR});
    host.setCurrentFile((gTemp / "scenes" / "shot.ma").string());
    // The plug-in asks the suite's script for its backup root when it loads.
    std::string root = (gTemp / "backup").string() + "/";
    if (!runHostScript("global proc string getMotionArkUsrDirForWindows() { return \"" + root +
                       "\"; }") ||
        !host.loadPlugin("motionArk")) {
        std::cerr << host.output().text();
        return 1;
    }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int backup : {1, 0}) {
        double t1 = reporter.time(keyingName(1000, backup)),
               t5 = reporter.time(keyingName(5000, backup)),
               t20 = reporter.time(keyingName(20000, backup));
        if (t1 > 0 && t5 > 0 && t20 > 0)
            std::cout << "growth with backup " << (backup ? "on" : "off")
                      << ": 5 000 / 1 000 curves " << t5 / t1 << "x, 20 000 / 5 000 curves "
                      << t20 / t5 << "x (linear: 5x, 4x)\n";
    }
    double on = reporter.time(keyingName(20000, 1)), off = reporter.time(keyingName(20000, 0));
    if (on > 0 && off > 0)
        std::cout << "backup on / off while keying 20 000 curves: " << on / off << "x\n";
    host.unloadPlugin("motionArk");
    std::error_code ec;
    fs::remove_all(gTemp, ec);
    benchmark::Shutdown();
    return 0;
}
