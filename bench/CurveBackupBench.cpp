// One idle moment of the curve backup: 500 edited curves of 100 keys each reported to the
// curve-edited callback, then captured as ".anic" texts and written by the writing task into
// the current rescue point, the way the host and the idle handler do it. Two kinds of curves:
// "simple" keys (clamped tangents, short values) and "realistic" ones (fixed tangents with
// angles and weights, values at full precision). Against each, the floor: the same bytes
// written to the same number of files with plain C file calls. Prints the ratio of the two
// medians per kind. The files go to the system's temporary folder (TMPDIR): run it once on a
// RAM disk and once on a real disk.
#include "animUtil.h"
#include "curveBackup.h"
#include "motionArkSession.h"
#include "writingTask.h"

#include <MObject.h>
#include <MObjectArray.h>
#include <MStringArray.h>
#include <MThreadPool.h>
#include <hostsim/api/ApiAccess.h>
#include <hostsim/builtins/Builtins.h>
#include <hostsim/core/Host.h>
#include <hostsim/dg/Scene.h>

#include <benchmark/benchmark.h>

#include "MedianRuns.h"

#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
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

enum Kind { kSimple, kRealistic };
const char* const kKindNames[] = {"simple", "realistic"};

fs::path gTemp;
MObjectArray gCurves[2];
// The files of each floor and the bytes they get, as stored on disk.
std::vector<std::pair<std::string, std::string>> gFloorFiles[2];

std::string fullPrecision(double v) {
    std::ostringstream out;
    out << std::setprecision(17) << v;
    return out.str();
}

// Simple curves on objects s0..s99: keys at whole frames, values $k * 0.37 + $o, clamped
// tangents. Realistic curves on objects r0..r99: values at full precision, both tangents fixed
// with their own angles and weights, as an animator's tweaked curve holds them.
bool makeScene() {
    auto& host = hostsim::Host::instance();
    hostsim::installBuiltins(host);
    std::string simple = "for ($o = 0; $o < " + std::to_string(kObjects) +
                         "; $o++) { createNode transform -n (\"s\" + $o);"
                         " for ($k = 1; $k <= " +
                         std::to_string(kKeys) + "; $k++) {";
    for (const char* ch : kChannels)
        simple +=
            std::string(" setKeyframe -t $k -v ($k * 0.37 + $o) (\"s\" + $o + \".") + ch + "\");";
    simple += " } }";
    if (!host.execute(simple))
        return false;

    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> value(-50.0, 50.0), angle(-80.0, 80.0), weight(0.2, 3.0);
    for (int o = 0; o < kObjects; ++o) {
        std::string script = "createNode transform -n r" + std::to_string(o) + ";\n";
        for (const char* ch : kChannels) {
            std::string plug = "r" + std::to_string(o) + "." + ch;
            for (int k = 1; k <= kKeys; ++k) {
                script += "setKeyframe -t " + std::to_string(k) + " -v " +
                          fullPrecision(value(random)) + " -itt fixed -ott fixed " + plug + ";\n";
                script += "keyTangent -t " + std::to_string(k) + " -ia " +
                          fullPrecision(angle(random)) + " -iw " + fullPrecision(weight(random)) +
                          " -oa " + fullPrecision(angle(random)) + " -ow " +
                          fullPrecision(weight(random)) + " " + plug + ";\n";
            }
        }
        if (!host.execute(script))
            return false;
    }
    for (int kind : {kSimple, kRealistic})
        for (int o = 0; o < kObjects; ++o)
            for (const char* suffix : kCurveSuffixes) {
                std::string name = (kind == kSimple ? "s" : "r") + std::to_string(o) + "_" + suffix;
                auto node = hostsim::Scene::instance().find(name);
                if (!node)
                    return false;
                gCurves[kind].append(hostsim::toMObject(node));
            }
    return gCurves[kSimple].length() == kCurves && gCurves[kRealistic].length() == kCurves;
}

// The backup root and the scene's rescue point, as the plug-in's load sets them; backup on.
bool setUpStore() {
    motionArkSession::begin();
    motionArkSession& s = session();
    s.backupRoot = MString((gTemp / "backup").string().c_str()) + "/";
    hostsim::Host::instance().setCurrentFile((gTemp / "scenes" / "shot.ma").string());
    s.backupEnabled = true;
    return static_cast<bool>(s.rescueStore.updateSceneFolder(false)) &&
           static_cast<bool>(MThreadPool::init());
}

// The folder the backups of the session go to.
fs::path pointFolder() {
    const rescuePointStore& store = session().rescueStore;
    return fs::path((store.root() + store.currentPointFolder()).asChar());
}

// The bytes the writing task stores for a text: every "\n" as "\r\n", one more line break.
std::string storedBytes(const MString& text) {
    std::string out;
    for (const char* c = text.asChar(); *c; ++c) {
        if (*c == '\n')
            out += '\r';
        out += *c;
    }
    return out + "\r\n";
}

// The numbers of each kind's key lines that the host turns into text: time, value and the
// fixed tangents' angles and weights (the tangent words and flags are the plug-in's own).
std::vector<double> gKeyNumbers[2];

void collectKeyNumbers(int kind, const MString& text) {
    std::istringstream lines(text.asChar());
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("    ", 0) != 0 || line.back() != ';')
            continue;
        std::istringstream fields(line.substr(0, line.size() - 1));
        std::vector<std::string> words;
        for (std::string w; fields >> w;)
            words.push_back(w);
        for (std::size_t i = 0; i < words.size(); ++i)
            if (i < 2 || i >= 7)
                gKeyNumbers[kind].push_back(std::stod(words[i]));
    }
}

void prepareFloor(int kind) {
    MStringArray pairs;
    captureCurves(gCurves[kind], newLine, pairs);
    for (unsigned int k = 1; k < pairs.length(); k += 2)
        collectKeyNumbers(kind, pairs[k]);
    fs::path folder = gTemp / ("floor-" + std::string(kKindNames[kind]));
    fs::create_directories(folder);
    for (unsigned int k = 0; k + 1 < pairs.length(); k += 2) {
        std::string name = fs::path(pairs[k].asChar()).filename().string();
        gFloorFiles[kind].emplace_back((folder / name).string(), storedBytes(pairs[k + 1]));
    }
}

// What the host does at one idle moment after the curves were edited: the edit report to the
// plug-in's callback, then the idle handler, which captures on the main thread and writes as a
// pool task.
void BM_CaptureAndWrite(benchmark::State& state) {
    MObjectArray& curves = gCurves[state.range(0)];
    for (auto _ : state) {
        MObjectArray edited = curves;
        onCurveEdited(edited, nullptr);
        onCurveIdle(nullptr);
    }
    state.SetLabel(kKindNames[state.range(0)]);
}

void BM_Capture(benchmark::State& state) {
    for (auto _ : state) {
        MStringArray pairs;
        captureCurves(gCurves[state.range(0)], newLine, pairs);
        benchmark::DoNotOptimize(pairs.length());
    }
    state.SetLabel(kKindNames[state.range(0)]);
}

// The idle handler's write alone: each round's texts are captured as the handler does it
// (stored "\r\n" line breaks, straight into the list the task takes over) outside the timing,
// then written, each to a temporary file renamed over the earlier copy.
void BM_WriteOnly(benchmark::State& state) {
    // The handler makes the point folder on the main thread before the task writes.
    fs::create_directories(pointFolder());
    for (auto _ : state) {
        state.PauseTiming();
        backupWriteJob job;
        job.storedLineBreaks = true;
        job.pairs = new MStringArray;
        captureCurves(gCurves[state.range(0)], MString("\r\n"), *job.pairs);
        state.ResumeTiming();
        if (!MThreadPool::newParallelRegion(backupRegion, &job)) {
            delete job.pairs;
            state.SkipWithError("no parallel region");
            return;
        }
    }
    state.SetLabel(kKindNames[state.range(0)]);
}

void BM_PlainWriteFloor(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& [path, bytes] : gFloorFiles[state.range(0)]) {
            std::FILE* f = std::fopen(path.c_str(), "wb");
            if (!f) {
                state.SkipWithError("cannot open a floor file");
                return;
            }
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }
    state.SetLabel(kKindNames[state.range(0)]);
}

// The host's text of every number of the capture, each followed by a blank, in one text: the
// part of the capture no plug-in code can make cheaper.
void BM_NumberText(benchmark::State& state) {
    const std::vector<double>& numbers = gKeyNumbers[state.range(0)];
    MString text;
    for (auto _ : state) {
        text.clear();
        for (double n : numbers) {
            text += n;
            text += " ";
        }
        benchmark::DoNotOptimize(text.length());
    }
    state.SetLabel(kKindNames[state.range(0)]);
}

BENCHMARK(BM_CaptureAndWrite)->Arg(kSimple)->Arg(kRealistic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Capture)->Arg(kSimple)->Arg(kRealistic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteOnly)->Arg(kSimple)->Arg(kRealistic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteFloor)->Arg(kSimple)->Arg(kRealistic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NumberText)->Arg(kSimple)->Arg(kRealistic)->Unit(benchmark::kMillisecond);

// Checks that the plug-in's files hold the floor's bytes, so both sides write the same.
bool sameFilesWritten(int kind) {
    fs::path point = pointFolder();
    for (const auto& [path, bytes] : gFloorFiles[kind]) {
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
    initializeRepeatedRuns(argc, argv);
    std::random_device rd;
    gTemp = fs::temp_directory_path() / ("curveBackup-bench-" + std::to_string(rd()));
    fs::create_directories(gTemp / "scenes");
    if (!makeScene() || !setUpStore()) {
        std::cerr << "set-up failed\n" << hostsim::Host::instance().output().text();
        return 1;
    }
    prepareFloor(kSimple);
    prepareFloor(kRealistic);
    std::cout << "files in " << gTemp.string() << "\n";
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int kind : {kSimple, kRealistic}) {
        std::string arg = "/" + std::to_string(kind);
        double plugin = reporter.time("BM_CaptureAndWrite" + arg);
        double floor = reporter.time("BM_PlainWriteFloor" + arg);
        // The floor's bytes are those of the same capture written as the stored text: the idle
        // handler's files must match them.
        if (plugin > 0)
            std::cout << "the plug-in's " << gFloorFiles[kind].size() << " " << kKindNames[kind]
                      << (sameFilesWritten(kind) ? " files hold the floor's bytes, byte for byte\n"
                                                 : " files differ from the floor's bytes\n");
        if (plugin > 0 && floor > 0)
            std::cout << "capture and write / plain writing of the same bytes, " << kKindNames[kind]
                      << " keys: " << plugin / floor << "x\n";
        // What the ratio is made of: the capture and the safe write, each against the floor.
        double capture = reporter.time("BM_Capture" + arg);
        double write = reporter.time("BM_WriteOnly" + arg);
        if (capture > 0 && write > 0 && floor > 0)
            std::cout << "  of which capture alone " << capture / floor
                      << "x, write alone (temporary file and rename) " << write / floor << "x\n";
        double numbers = reporter.time("BM_NumberText" + arg);
        if (numbers > 0 && floor > 0)
            std::cout << "  the host's text of the capture's " << gKeyNumbers[kind].size()
                      << " numbers alone: " << numbers / floor << "x\n";
    }
    MThreadPool::release();
    motionArkSession::end();
    std::error_code ec;
    fs::remove_all(gTemp, ec);
    benchmark::Shutdown();
    return 0;
}
