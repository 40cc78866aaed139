// Scripts of 5, 20 and 80 statements: parsing, the first run (binding its calls to controls,
// then running) and a repeat run, beside the arithmetic calculator parsing an expression of the
// same length. Controls are looked up among 100 by name on every call, as the control registry
// would be asked. The ratios to the calculator are printed at the end.
#include "foundation/UtilsStringCalculator.h"
#include "plugins/CScriptPlugin.h"
#include "plugins/ScriptControlHost.h"

#include <benchmark/benchmark.h>
#include <strings.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct BenchControl {
    std::string name;
    bool visible = true;
    void ShowControl(bool show, bool) { visible = show; }
    int OnMessageHandler(UINT, WPARAM, LPARAM) { return 0; }
    void ShellAttribute(const TnStringA&, const TnStringA&) {}
};

std::vector<std::unique_ptr<BenchControl>>& Controls()
{
    static std::vector<std::unique_ptr<BenchControl>> controls = [] {
        std::vector<std::unique_ptr<BenchControl>> made;
        for (int i = 0; i < 100; ++i) {
            made.push_back(std::make_unique<BenchControl>());
            made.back()->name = "control" + std::to_string(i);
        }
        return made;
    }();
    return controls;
}

BenchControl* FindControl(const char* name)
{
    for (auto& control : Controls())
        if (strcasecmp(control->name.c_str(), name) == 0)
            return control.get();
    return nullptr;
}

void InstallHost()
{
    static TNC::ScriptControlHostOf<BenchControl> host(FindControl);
    TNC::InstallScriptControlHost(&host);
}

// Calls, assignments and comments in turn, as a layout's "cmd" attributes mix them.
std::string Script(int statements)
{
    std::string script;
    for (int i = 0; i < statements; ++i) {
        std::string a = "control" + std::to_string(i * 7 % 100), b = "control" + std::to_string(i * 13 % 100);
        switch (i % 4) {
        case 0: script += "showcontrol(" + a + ", " + b + ", isSelect(" + a + "));\n"; break;
        case 1: script += "ShellAttribute(" + a + ", text, \"Hello\");\n"; break;
        case 2: script += "x" + std::to_string(i) + " := " + a + " + 2 * 3 > 1;\n"; break;
        default: script += "showcontrol(" + b + ", true); // shown\n"; break;
        }
    }
    return script;
}

// Sums and products of the same length as the script.
std::string Expression(size_t length)
{
    std::string expression = "1";
    for (int i = 2; expression.size() < length; ++i)
        expression += (i % 3 == 0 ? "*(" : "+") + std::to_string(i) + (i % 3 == 0 ? ".5-1)" : "");
    return expression;
}

void ScriptParse(benchmark::State& state)
{
    std::string script = Script(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(TNC::CompileScript(script.c_str()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(script.size()));
}
BENCHMARK(ScriptParse)->Arg(5)->Arg(20)->Arg(80);

void ScriptFirstRun(benchmark::State& state)
{
    InstallHost();
    std::unique_ptr<TNC::syntax_info> info = TNC::CompileScript(Script(int(state.range(0))).c_str());
    for (auto _ : state) {
        info->root.bound = 0;  // binds again, as a fresh script's first run does
        TNC::run_syntax_common(info.get());
    }
}
BENCHMARK(ScriptFirstRun)->Arg(5)->Arg(20)->Arg(80);

void ScriptRepeatRun(benchmark::State& state)
{
    InstallHost();
    std::unique_ptr<TNC::syntax_info> info = TNC::CompileScript(Script(int(state.range(0))).c_str());
    TNC::run_syntax_common(info.get());
    for (auto _ : state)
        TNC::run_syntax_common(info.get());
}
BENCHMARK(ScriptRepeatRun)->Arg(5)->Arg(20)->Arg(80);

void CalculatorParse(benchmark::State& state)
{
    std::string expression = Expression(Script(int(state.range(0))).size());
    double result = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(UtilsString::CalculatorValue(result, expression.c_str(), -1));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(expression.size()));
}
BENCHMARK(CalculatorParse)->Arg(5)->Arg(20)->Arg(80);

// The console output, remembering each run's time for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\ntime / calculator parsing the same length:\n");
    for (const char* size : {"5", "20", "80"}) {
        auto baseline = reporter.times.find(std::string("CalculatorParse/") + size);
        if (baseline == reporter.times.end() || baseline->second <= 0)
            continue;
        for (const char* name : {"ScriptParse", "ScriptFirstRun", "ScriptRepeatRun"}) {
            auto measured = reporter.times.find(std::string(name) + "/" + size);
            if (measured != reporter.times.end())
                std::printf("  %-16s %2s statements: %6.2f\n", name, size, measured->second / baseline->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
