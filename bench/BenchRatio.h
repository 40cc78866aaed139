// Prints, after the usual table, each measured row's time as a ratio to its baseline row.
// A program names its pairs with TNC_BENCH_RATIO(subject, baseline): every row named subject,
// or subject followed by '/' and arguments, is set beside the baseline row with the same
// arguments. Rows named by case first and side last (".../Toolkit" beside ".../Agg") pair with
// BenchRatio::AddSuffix. The program's main comes from TNC_BENCH_RATIO_MAIN().
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace BenchRatio {

struct Pair {
    std::string subject, baseline;
    bool suffix;
};

inline std::vector<Pair>& Pairs()
{
    static std::vector<Pair> pairs;
    return pairs;
}

inline int Add(const char* subject, const char* baseline)
{
    Pairs().push_back({subject, baseline, false});
    return 0;
}

inline int AddSuffix(const char* subject, const char* baseline)
{
    Pairs().push_back({std::string("/") + subject, std::string("/") + baseline, true});
    return 0;
}

// The baseline row of name under the pair, or an empty text when name is not its subject.
inline std::string BaselineOf(const Pair& pair, const std::string& name)
{
    const std::string& s = pair.subject;
    if (pair.suffix)
        return name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0
                   ? name.substr(0, name.size() - s.size()) + pair.baseline
                   : std::string();
    if (name.compare(0, s.size(), s) != 0 || (name.size() > s.size() && name[s.size()] != '/'))
        return std::string();
    return pair.baseline + name.substr(s.size());
}

// Keeps the CPU time per iteration of every row (the wall time of a row measured in real time,
// whose work runs on several threads), the median one when repetitions are asked for.
class Reporter : public benchmark::ConsoleReporter {
public:
    Reporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            std::string name = run.run_name.str();
            const double time =
                run.run_name.time_type.empty() ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medians[name] = time;
            else if (run.run_type == Run::RT_Iteration)
                m_times[name] = time;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const
    {
        std::map<std::string, double> times = m_times;
        for (const auto& [name, time] : m_medians)
            times[name] = time;
        bool header = false;
        for (const Pair& pair : Pairs()) {
            for (const auto& [name, time] : times) {
                std::string baseline = BaselineOf(pair, name);
                auto base = baseline.empty() ? times.end() : times.find(baseline);
                if (base == times.end() || base->second <= 0)
                    continue;
                if (!header)
                    printf("\nRatio to baseline (CPU time, wall time for rows named real_time; above 1 is slower):\n");
                header = true;
                printf("  %-48s / %-40s %7.2f\n", name.c_str(), base->first.c_str(), time / base->second);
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
