// useRescue -initialize over 200 scene folders of 20 point folders each, against a direct
// listing of the same tree (folder tests and last-write times) through std::filesystem.
// Prints the ratio of the two median times per gathering.
#include <hostsim/Builtins.h>
#include <hostsim/Host.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path gRoot;

void buildTree() {
    std::random_device rd;
    gRoot = fs::temp_directory_path() / ("useRescue-bench-" + std::to_string(rd()));
    for (int s = 0; s < 200; ++s) {
        fs::path scene = gRoot / ("shot" + std::to_string(s) + "{ma}D$%proj%scenes");
        for (int p = 1; p <= 20; ++p) {
            std::string n = std::to_string(p);
            fs::create_directories(scene / (std::string(5 - n.size(), '0') + n));
        }
    }
}

void BM_UseRescueInitialize(benchmark::State& state) {
    auto& host = hostsim::Host::instance();
    std::string root = gRoot.string() + "/";
    host.execute("useRescue -Directory \"" + root + "\"");
    hostsim::Value count;
    for (auto _ : state) {
        host.execute("useRescue -initialize \"\" 0");
        host.execute("useRescue -q -allRescuePointsNumber", &count);
        host.output().clear();
    }
    if (count.asInt() != 4000)
        state.SkipWithError("wrong number of points");
}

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

// Keeps each benchmark's time per iteration to print their ratio at the end: the median when
// the run is repeated (--benchmark_repetitions), as file-system times vary from run to run.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            const std::string name = r.run_name.str();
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

} // namespace

int main(int argc, char** argv) {
    // Unless told otherwise, each side runs five times, interleaved with the other, and the
    // medians are compared.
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
    buildTree();
    auto& host = hostsim::Host::instance();
    hostsim::installBuiltins(host);
    host.setPluginPath({PLUGIN_DIR});
    if (!host.loadPlugin("motionArk")) {
        std::cerr << host.output().text();
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double command = reporter.time("BM_UseRescueInitialize");
    double direct = reporter.time("BM_DirectListing");
    if (command > 0 && direct > 0)
        std::cout << "useRescue -initialize / direct listing: " << command / direct << "x\n";
    host.unloadPlugin("motionArk");
    std::error_code ec;
    fs::remove_all(gRoot, ec);
    benchmark::Shutdown();
    return 0;
}
