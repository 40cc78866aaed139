// UTF-8 to UTF-16 through the toolkit's transcoder beside glibc's iconv, on ASCII text and on
// CJK text of about 4 KB each.
#include "foundation/UnicodeConv.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "BenchRatio.h"

namespace {

// Appends only whole copies of piece, so the text never exceeds bytes. The 56-byte ASCII piece
// gives 73 copies (4088 bytes), and the 18-byte piece gives 227 copies (4086 bytes).
std::string Repeat(const std::string& piece, size_t bytes)
{
    std::string text;
    while (text.size() + piece.size() <= bytes)
        text += piece;
    return text;
}

const std::string& AsciiText()
{
    static const std::string text = Repeat("The quick brown fox jumps over the lazy dog. 0123456789\n", 4096);
    return text;
}

const std::string& CjkText()
{
    // Three bytes per character in UTF-8.
    static const std::string text = Repeat("\xE4\xB8\xAD\xE6\x96\x87\xE6\xB5\x8B\xE8\xAF\x95\xE6\x96\x87\xE6\x9C\xAC", 4096);
    return text;
}

void Toolkit(benchmark::State& state, const std::string& text)
{
    // One UTF-16 unit per input byte is enough, since UTF-8 never gives more units than bytes.
    std::vector<char16_t> out(text.size());
    for (auto _ : state) {
        int units = conv_utf8_to_utf16(text.data(), static_cast<int>(text.size()), out.data(), static_cast<int>(out.size()));
        // DoNotOptimize and ClobberMemory keep the call and its writes to out from being dropped.
        benchmark::DoNotOptimize(units);
        benchmark::ClobberMemory();
    }
    // Counts UTF-8 input bytes, so both converters report throughput on the same measure.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void Iconv(benchmark::State& state, const std::string& text)
{
    // Opened once outside the timed loop, so only the conversion is measured.
    iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
    // iconv_open signals failure with (iconv_t)-1, and the benchmark is then skipped.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        state.SkipWithError("iconv cannot convert UTF-8 to UTF-16LE");
        return;
    }
    std::vector<char16_t> out(text.size());
    for (auto _ : state) {
        // Null input resets the conversion state, so every iteration starts alike.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(text.data());
        size_t in_left = text.size();
        char* dst = reinterpret_cast<char*>(out.data());
        // The output room is in bytes: two per unit.
        size_t dst_left = out.size() * sizeof(char16_t);
        // iconv advances in and dst and decreases both counts as it converts.
        size_t result = iconv(cd, &in, &in_left, &dst, &dst_left);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
    iconv_close(cd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// Each wrapper binds one fixed text so it registers under its own name.
void BM_Utf8ToUtf16_Ascii_Toolkit(benchmark::State& state) { Toolkit(state, AsciiText()); }
void BM_Utf8ToUtf16_Ascii_Iconv(benchmark::State& state) { Iconv(state, AsciiText()); }
void BM_Utf8ToUtf16_Cjk_Toolkit(benchmark::State& state) { Toolkit(state, CjkText()); }
void BM_Utf8ToUtf16_Cjk_Iconv(benchmark::State& state) { Iconv(state, CjkText()); }

}  // namespace

BENCHMARK(BM_Utf8ToUtf16_Ascii_Toolkit);
BENCHMARK(BM_Utf8ToUtf16_Ascii_Iconv);
BENCHMARK(BM_Utf8ToUtf16_Cjk_Toolkit);
BENCHMARK(BM_Utf8ToUtf16_Cjk_Iconv);

// Each ratio pairs the toolkit run with the iconv run on the same text.
TNC_BENCH_RATIO(BM_Utf8ToUtf16_Ascii_Toolkit, BM_Utf8ToUtf16_Ascii_Iconv);
TNC_BENCH_RATIO(BM_Utf8ToUtf16_Cjk_Toolkit, BM_Utf8ToUtf16_Cjk_Iconv);

TNC_BENCH_RATIO_MAIN()
