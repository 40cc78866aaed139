// TnStringA beside std::string: copying a 64-byte text, appending characters in a loop,
// finding a word near the end of a 1 KB text, and formatting a short line.
#include "foundation/TnString.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

const char* kShortText = "a name and value that is long enough to skip small-string storage";

std::string LongText()
{
    std::string text;
    while (text.size() < 1024)
        text += "lorem ipsum dolor sit amet ";
    return text + "needle";
}

void CopyTnString(benchmark::State& state)
{
    TnStringA source(kShortText);
    for (auto _ : state) {
        TnStringA copy(source);
        benchmark::DoNotOptimize(copy.c_str());
    }
}
BENCHMARK(CopyTnString);

void CopyStdString(benchmark::State& state)
{
    std::string source(kShortText);
    for (auto _ : state) {
        std::string copy(source);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(CopyStdString);

void AppendLoopTnString(benchmark::State& state)
{
    for (auto _ : state) {
        TnStringA s;
        for (int i = 0; i < state.range(0); ++i)
            s.append('x');
        benchmark::DoNotOptimize(s.c_str());
    }
}
BENCHMARK(AppendLoopTnString)->Arg(64)->Arg(1024);

void AppendLoopStdString(benchmark::State& state)
{
    for (auto _ : state) {
        std::string s;
        for (int i = 0; i < state.range(0); ++i)
            s.push_back('x');
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(AppendLoopStdString)->Arg(64)->Arg(1024);

void FindTnString(benchmark::State& state)
{
    TnStringA text(LongText().c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(text.find("needle"));
}
BENCHMARK(FindTnString);

void FindStdString(benchmark::State& state)
{
    std::string text = LongText();
    for (auto _ : state)
        benchmark::DoNotOptimize(text.find("needle"));
}
BENCHMARK(FindStdString);

void FormatTnString(benchmark::State& state)
{
    TnStringA s;
    for (auto _ : state) {
        s.format("%s=%d (%.2f)", "width", 640, 0.5);
        benchmark::DoNotOptimize(s.c_str());
    }
}
BENCHMARK(FormatTnString);

void FormatStdString(benchmark::State& state)
{
    std::string s;
    for (auto _ : state) {
        int n = snprintf(nullptr, 0, "%s=%d (%.2f)", "width", 640, 0.5);
        s.resize(size_t(n));
        snprintf(s.data(), size_t(n) + 1, "%s=%d (%.2f)", "width", 640, 0.5);
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(FormatStdString);

} // namespace
