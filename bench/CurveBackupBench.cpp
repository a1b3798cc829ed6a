// One idle moment of the curve backup: 500 edited curves of 100 keys each captured as ".anic"
// texts and written by the writing task into the current rescue point, the way the idle
// handler does it. Against it, the floor: the same bytes written to the same number of files
// with plain C file calls. Prints the ratio of the two medians. The files go to the system's
// temporary folder (TMPDIR).
#include "animUtil.h"
#include "motionArkGlobals.h"
#include "writingTask.h"

#include <MObject.h>
#include <MObjectArray.h>
#include <MStringArray.h>
#include <MThreadPool.h>
#include <hostsim/Host.h>
#include <hostsim/Scene.h>
#include <hostsim/Text.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kObjects = 100;
constexpr int kCurves = 500; // five keyed channels per object
constexpr int kKeys = 100;
const char* const kChannels[] = {"tx", "ty", "tz", "rx", "ry"};
const char* const kCurveSuffixes[] = {"translateX", "translateY", "translateZ", "rotateX",
                                      "rotateY"};

fs::path gTemp;
MObjectArray gCurves;
// The files of the floor and the bytes they get, as stored on disk.
std::vector<std::pair<std::string, std::string>> gFloorFiles;

bool makeScene() {
    auto& host = hostsim::Host::instance();
    std::string script = "for ($o = 0; $o < " + std::to_string(kObjects) +
                         "; $o++) { createNode transform -n (\"obj\" + $o);"
                         " for ($k = 1; $k <= " +
                         std::to_string(kKeys) + "; $k++) {";
    for (const char* ch : kChannels)
        script +=
            std::string(" setKeyframe -t $k -v ($k * 0.37 + $o) (\"obj\" + $o + \".") + ch + "\");";
    script += " } }";
    if (!host.execute(script))
        return false;
    for (int o = 0; o < kObjects; ++o)
        for (const char* suffix : kCurveSuffixes) {
            auto node = hostsim::Scene::instance().find("obj" + std::to_string(o) + "_" + suffix);
            if (!node)
                return false;
            gCurves.append(MObject(node));
        }
    return gCurves.length() == kCurves;
}

// The backup root and the scene's rescue point, as the plug-in's load sets them.
bool setUpStore() {
    backupRoot = MString((gTemp / "backup").string().c_str()) + "/";
    hostsim::Host::instance().setCurrentFile((gTemp / "scenes" / "shot.ma").string());
    return static_cast<bool>(rescueStore.updateSceneFolder(false)) &&
           static_cast<bool>(MThreadPool::init());
}

// The bytes the writing task stores for a text: every "\n" as "\r\n", one more line break.
std::string storedBytes(const std::string& text) {
    std::string out;
    for (char c : text + "\n") {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

void prepareFloor() {
    MStringArray pairs = captureCurves(gCurves);
    fs::create_directories(gTemp / "floor");
    for (unsigned int k = 0; k + 1 < pairs.length(); k += 2) {
        std::string name = fs::path(pairs[k].asChar()).filename().string();
        gFloorFiles.emplace_back((gTemp / "floor" / name).string(),
                                 storedBytes(hostsim::toStd(pairs[k + 1])));
    }
}

void BM_CaptureAndWrite(benchmark::State& state) {
    for (auto _ : state) {
        // The idle handler's work: the capture on the main thread, the writing as a pool task.
        backupWriteJob job;
        job.pairs = new MStringArray(captureCurves(gCurves));
        if (!MThreadPool::newParallelRegion(backupRegion, &job)) {
            delete job.pairs;
            state.SkipWithError("no parallel region");
            return;
        }
    }
}

void BM_Capture(benchmark::State& state) {
    for (auto _ : state) {
        MStringArray pairs = captureCurves(gCurves);
        benchmark::DoNotOptimize(pairs.length());
    }
}

void BM_WriteOnly(benchmark::State& state) {
    const MStringArray captured = captureCurves(gCurves);
    for (auto _ : state) {
        backupWriteJob job;
        job.pairs = new MStringArray(captured);
        if (!MThreadPool::newParallelRegion(backupRegion, &job)) {
            delete job.pairs;
            state.SkipWithError("no parallel region");
            return;
        }
    }
}

void BM_PlainWriteFloor(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& [path, bytes] : gFloorFiles) {
            std::FILE* f = std::fopen(path.c_str(), "wb");
            if (!f) {
                state.SkipWithError("cannot open a floor file");
                return;
            }
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }
}

BENCHMARK(BM_CaptureAndWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Capture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteFloor)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration to print their ratio at the end: the median when
// the run is repeated (--benchmark_repetitions), as the file system's times vary a lot.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            const std::string& name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians[name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration)
                perIteration[name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double time(const std::string& name) {
        return medians.count(name) ? medians[name] : perIteration[name];
    }

  private:
    std::map<std::string, double> perIteration, medians;
};

// Checks that the plug-in's files hold the floor's bytes, so both sides write the same.
bool sameFilesWritten() {
    fs::path point = fs::path((backupRoot + rescueStore.currentPointFolder()).asChar());
    for (const auto& [path, bytes] : gFloorFiles) {
        std::FILE* f = std::fopen((point / fs::path(path).filename()).c_str(), "rb");
        if (!f)
            return false;
        std::string stored(bytes.size() + 1, '\0');
        std::size_t n = std::fread(stored.data(), 1, stored.size(), f);
        std::fclose(f);
        if (stored.substr(0, n) != bytes)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // File-system times vary from run to run: unless told otherwise, each benchmark runs five
    // times, interleaved with the others, and the medians are compared.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    bool repeated = false;
    for (int i = 1; i < argc; ++i)
        repeated = repeated || std::string(argv[i]).starts_with("--benchmark_repetitions");
    if (!repeated) {
        args.push_back(repetitions.data());
        args.push_back(interleave.data());
        args.push_back(aggregates.data());
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    std::random_device rd;
    gTemp = fs::temp_directory_path() / ("curveBackup-bench-" + std::to_string(rd()));
    fs::create_directories(gTemp / "scenes");
    if (!makeScene() || !setUpStore()) {
        std::cerr << "set-up failed\n" << hostsim::Host::instance().output().text();
        return 1;
    }
    prepareFloor();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double plugin = reporter.time("BM_CaptureAndWrite");
    double floor = reporter.time("BM_PlainWriteFloor");
    if (plugin > 0 && !sameFilesWritten())
        std::cout << "the plug-in's files differ from the floor's bytes\n";
    if (plugin > 0 && floor > 0)
        std::cout << "capture and write / plain writing of the same bytes: " << plugin / floor
                  << "x\n";
    MThreadPool::release();
    std::error_code ec;
    fs::remove_all(gTemp, ec);
    benchmark::Shutdown();
    return 0;
}
