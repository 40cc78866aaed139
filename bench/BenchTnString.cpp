// TnStringA and TnStringW beside std::string and std::u16string at 64 bytes and 1 KB: copying
// a text, appending characters one at a time and in words, finding a word at the end, and
// formatting a short line.
#include "foundation/TnString.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "BenchRatio.h"

namespace {

// size characters of words, then "needle".
template <typename C>
std::basic_string<C> Text(size_t size)
{
    // The string has 27 characters, so i % 27 cycles through it, spaces included.
    const char* words = "lorem ipsum dolor sit amet ";
    std::basic_string<C> text;
    // Filler stops once only six characters of room remain, then "needle" ends the text. For
    // example, size 64 gives 58 filler characters with the needle at 58, and a size under 6 gives
    // just "needle".
    for (size_t i = 0; text.size() + 6 < size; ++i)
        text += C(words[i % 27]);
    for (const char* p = "needle"; *p; ++p)
        text += C(*p);
    return text;
}

template <typename C>
const C* Needle()
{
    // Text<C>(6) adds no filler, so this is exactly "needle". Being static, it is built once per
    // character type, outside the timed loops.
    static const std::basic_string<C> needle = Text<C>(6);
    return needle.c_str();
}

template <typename S, typename C>
void Copy(benchmark::State& state)
{
    // The source is built from a null-terminated pointer, so each string type goes through its own
    // constructor from C characters.
    S source(Text<C>(size_t(state.range(0))).c_str());
    for (auto _ : state) {
        // A new copy is made each iteration and destroyed at its end, so allocating and freeing
        // are timed with the copying.
        S copy(source);
        benchmark::DoNotOptimize(copy.c_str());
    }
}

// Both string kinds get the same name, chosen by overload, so AppendChars has one body for both.
template <typename C>
void Append(TnStringBasic<C>& s, C ch) { s.append(ch); }
template <typename C>
void Append(std::basic_string<C>& s, C ch) { s.push_back(ch); }

template <typename S, typename C>
void AppendChars(benchmark::State& state)
{
    for (auto _ : state) {
        // s starts empty every iteration, so every growth step from zero to range(0) characters is
        // timed.
        S s;
        for (int i = 0; i < state.range(0); ++i)
            Append(s, C('x'));
        benchmark::DoNotOptimize(s.c_str());
    }
}

// Eight-character words, as a writer puts a text together.
template <typename S, typename C>
void AppendWords(benchmark::State& state)
{
    // The word is eight characters plus a terminator, since s += takes a null-terminated array. At
    // 64 that makes 8 words, at 1024 it makes 128.
    const C word[] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', ' ', 0};
    for (auto _ : state) {
        S s;
        for (int i = 0; i < state.range(0); i += 8)
            s += word;
        benchmark::DoNotOptimize(s.c_str());
    }
}

template <typename S, typename C>
void Find(benchmark::State& state)
{
    // The filler has no 'n', so "needle" occurs only at the end and find scans the whole text. At
    // 1024 it returns 1,018.
    S text(Text<C>(size_t(state.range(0))).c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(text.find(Needle<C>()));
}

void CopyTnA(benchmark::State& s) { Copy<TnStringA, char>(s); }
void CopyStdA(benchmark::State& s) { Copy<std::string, char>(s); }
void CopyTnW(benchmark::State& s) { Copy<TnStringW, char16_t>(s); }
void CopyStdW(benchmark::State& s) { Copy<std::u16string, char16_t>(s); }
void AppendCharsTnA(benchmark::State& s) { AppendChars<TnStringA, char>(s); }
void AppendCharsStdA(benchmark::State& s) { AppendChars<std::string, char>(s); }
void AppendCharsTnW(benchmark::State& s) { AppendChars<TnStringW, char16_t>(s); }
void AppendCharsStdW(benchmark::State& s) { AppendChars<std::u16string, char16_t>(s); }
void AppendWordsTnA(benchmark::State& s) { AppendWords<TnStringA, char>(s); }
void AppendWordsStdA(benchmark::State& s) { AppendWords<std::string, char>(s); }
void AppendWordsTnW(benchmark::State& s) { AppendWords<TnStringW, char16_t>(s); }
void AppendWordsStdW(benchmark::State& s) { AppendWords<std::u16string, char16_t>(s); }
void FindTnA(benchmark::State& s) { Find<TnStringA, char>(s); }
void FindStdA(benchmark::State& s) { Find<std::string, char>(s); }
void FindTnW(benchmark::State& s) { Find<TnStringW, char16_t>(s); }
void FindStdW(benchmark::State& s) { Find<std::u16string, char16_t>(s); }

// Each benchmark runs with range(0) at 64 and at 1024.
#define SIZES Arg(64)->Arg(1024)
BENCHMARK(CopyTnA)->SIZES;
BENCHMARK(CopyStdA)->SIZES;
BENCHMARK(CopyTnW)->SIZES;
BENCHMARK(CopyStdW)->SIZES;
BENCHMARK(AppendCharsTnA)->SIZES;
BENCHMARK(AppendCharsStdA)->SIZES;
BENCHMARK(AppendCharsTnW)->SIZES;
BENCHMARK(AppendCharsStdW)->SIZES;
BENCHMARK(AppendWordsTnA)->SIZES;
BENCHMARK(AppendWordsStdA)->SIZES;
BENCHMARK(AppendWordsTnW)->SIZES;
BENCHMARK(AppendWordsStdW)->SIZES;
BENCHMARK(FindTnA)->SIZES;
BENCHMARK(FindStdA)->SIZES;
BENCHMARK(FindTnW)->SIZES;
BENCHMARK(FindStdW)->SIZES;

void FormatTnA(benchmark::State& state)
{
    // s is made once, outside the loop, as in FormatStdA.
    TnStringA s;
    for (auto _ : state) {
        s.format("%s=%d (%.2f)", "width", 640, 0.5);
        benchmark::DoNotOptimize(s.c_str());
    }
}
BENCHMARK(FormatTnA);

void FormatStdA(benchmark::State& state)
{
    std::string s;
    for (auto _ : state) {
        // With a null buffer and size 0, snprintf writes nothing and returns the length, here 16
        // for "width=640 (0.50)".
        int n = snprintf(nullptr, 0, "%s=%d (%.2f)", "width", 640, 0.5);
        s.resize(size_t(n));
        // The n + 1 lets snprintf write its terminator into the byte std::string keeps past its
        // size, so all 16 characters are kept.
        snprintf(s.data(), size_t(n) + 1, "%s=%d (%.2f)", "width", 640, 0.5);
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(FormatStdA);

TNC_BENCH_RATIO(CopyTnA, CopyStdA);
TNC_BENCH_RATIO(CopyTnW, CopyStdW);
TNC_BENCH_RATIO(AppendCharsTnA, AppendCharsStdA);
TNC_BENCH_RATIO(AppendCharsTnW, AppendCharsStdW);
TNC_BENCH_RATIO(AppendWordsTnA, AppendWordsStdA);
TNC_BENCH_RATIO(AppendWordsTnW, AppendWordsStdW);
TNC_BENCH_RATIO(FindTnA, FindStdA);
TNC_BENCH_RATIO(FindTnW, FindStdW);
TNC_BENCH_RATIO(FormatTnA, FormatStdA);

}  // namespace

TNC_BENCH_RATIO_MAIN()
