// Shared by the renderer benchmarks: runs every benchmark in interleaved repetitions (a shared machine's
// load then falls on both sides of a comparison alike), keeps each repetition's time per iteration, and
// reads the calling thread's CPU time.
#pragma once

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Every repetition's real time per iteration, in the benchmark's unit, by function name (with the
// capture's name, as "BM_Ours/a_2000_rotated_additive").
class RepetitionReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<double>> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                times[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
    }
    const std::vector<double>& Of(const std::string& name) { return times[name]; }
};

// The q-quantile (0: the minimum, 0.5: the median) of a list; 0 for none.
inline double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

// Runs the benchmarks with `repetitions` repetitions interleaved at random unless the command line
// says otherwise. False when the command line holds an unknown flag.
inline bool RunInterleaved(int argc, char** argv, int repetitions, RepetitionReporter* reporter) {
    std::vector<char*> args(argv, argv + argc);
    std::string reps = "--benchmark_repetitions=" + std::to_string(repetitions);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, {reps.data(), interleave});
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return false;
    benchmark::RunSpecifiedBenchmarks(reporter);
    return true;
}

// CPU time of the calling thread, in microseconds.
inline double ThreadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// CPU time of the whole process (every thread, the software rasteriser's too), in microseconds. On a
// busy machine it holds where wall time does not: waiting for a core costs no CPU time.
inline double ProcessCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The median over the repetitions of a / b, pairing repetition k of each.
inline double MedianPairedRatio(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> ratios;
    for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k)
        if (b[k] > 0) ratios.push_back(a[k] / b[k]);
    return Quantile(ratios, 0.5);
}

}  // namespace bench
