// Shared set-up of the benchmarks that compare two sides: repeated, interleaved runs and the
// median time of each benchmark, kept to print ratios and growth at the end.
#pragma once
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Starts the benchmark library. Unless the command line says otherwise, each benchmark runs five
// times, interleaved with the others, and only the aggregates are printed, so that the medians
// of the two sides of a ratio come from one run under the same conditions.
inline void initializeRepeatedRuns(int argc, char** argv) {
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
}

// Prints as the console reporter does and keeps each benchmark's time per iteration: the median
// when the run is repeated. Benchmarks are named by function and arguments ("BM_Name/1/0").
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            std::string name = r.run_name.function_name;
            if (!r.run_name.args.empty())
                name += "/" + r.run_name.args;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians_[name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration)
                perIteration_[name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The benchmark's time, 0 when it did not run.
    double time(const std::string& name) const {
        if (auto m = medians_.find(name); m != medians_.end())
            return m->second;
        auto p = perIteration_.find(name);
        return p == perIteration_.end() ? 0.0 : p->second;
    }

  private:
    std::map<std::string, double> perIteration_, medians_;
};
