// Prints, after the usual table, each measured row's time as a ratio to its baseline row.
// A program names its pairs with TNC_BENCH_RATIO(subject, baseline): every row named subject,
// or subject followed by '/' and arguments, is set beside the baseline row with the same
// arguments. The program's main comes from TNC_BENCH_RATIO_MAIN().
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace BenchRatio {

inline std::vector<std::pair<std::string, std::string>>& Pairs()
{
    static std::vector<std::pair<std::string, std::string>> pairs;
    return pairs;
}

inline int Add(const char* subject, const char* baseline)
{
    Pairs().emplace_back(subject, baseline);
    return 0;
}

// Keeps the CPU time per iteration of every row, the median one when repetitions are asked for.
class Reporter : public benchmark::ConsoleReporter {
public:
    Reporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medians[name] = run.GetAdjustedCPUTime();
            else if (run.run_type == Run::RT_Iteration)
                m_times[name] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const
    {
        std::map<std::string, double> times = m_times;
        for (const auto& [name, time] : m_medians)
            times[name] = time;
        bool header = false;
        for (const auto& [subject, baseline] : Pairs()) {
            for (const auto& [name, time] : times) {
                if (name.compare(0, subject.size(), subject) != 0 || (name.size() > subject.size() && name[subject.size()] != '/'))
                    continue;
                std::string rest = name.substr(subject.size());
                auto base = times.find(baseline + rest);
                if (base == times.end() || base->second <= 0)
                    continue;
                if (!header)
                    printf("\nRatio to baseline (CPU time, above 1 is slower):\n");
                header = true;
                printf("  %-48s / %-32s %7.2f\n", name.c_str(), base->first.c_str(), time / base->second);
            }
        }
    }

private:
    std::map<std::string, double> m_times;
    std::map<std::string, double> m_medians;
};

inline int Main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}

}  // namespace BenchRatio

#define TNC_BENCH_RATIO_CAT2(a, b) a##b
#define TNC_BENCH_RATIO_CAT(a, b) TNC_BENCH_RATIO_CAT2(a, b)
#define TNC_BENCH_RATIO(subject, baseline) \
    static const int TNC_BENCH_RATIO_CAT(benchRatio, __LINE__) = BenchRatio::Add(#subject, #baseline)
#define TNC_BENCH_RATIO_MAIN() \
    int main(int argc, char** argv) { return BenchRatio::Main(argc, argv); }
