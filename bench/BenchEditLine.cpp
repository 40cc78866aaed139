// The edit line model on lines of 1,000, 100,000 and 1,000,000 characters, ASCII and CJK.
// Insert and delete at the middle beside the same edits on a std::string and std::vectors of
// metrics and style pointers; caret move, hit test at the end, a 600 px paint and the caret at
// the end beside the same work on a line of 1,000 characters (they should not grow with the
// line).
#include "graphics/GFont.h"
#include "surface/GSurface.h"
#include "surface/GSurfacePainter.h"
#include "uicontrol/CEditLine.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"

using namespace TNC;

namespace {

struct BenchStyle : CEditLineStyle {
    RECT rect{0, 0, 600, 30};
    GFont* font = nullptr;
    BenchStyle() : CEditLineStyle(0, &rect, &font) {}
};

GFont& Font()
{
    static GFont* font = [] {
        GFont* f = new GFont;
        f->CreateFontObject("DejaVu Sans Mono", 16, 0);
        return f;
    }();
    return *font;
}

// Arguments: characters, then 0 for ASCII or 1 for CJK.
std::string Text(int64_t chars, bool cjk)
{
    std::string text;
    text.reserve(size_t(chars) * (cjk ? 3 : 1));
    for (int64_t i = 0; i < chars; ++i) {
        if (cjk)
            text += (i % 2) ? "\xE5\xA5\xBD" : "\xE4\xBD\xA0";
        else
            text += char('a' + i % 26);
    }
    return text;
}

struct Line {
    BenchStyle style;
    CEditLine line{&style};
    Line(int64_t chars, bool cjk)
    {
        style.font = &Font();
        line.InsertChars(0, Text(chars, cjk).c_str(), -1, nullptr, nullptr);
        line.MeasurePending(nullptr);
        line.SetCharCursorPos(line.CharCount());
        line.GetPixelWidth(1);  // the summed widths, built once
    }
};

// One cached line per size and script, as a text field keeps its line.
Line& CachedLine(int64_t chars, bool cjk)
{
    static std::vector<std::unique_ptr<Line>> lines;
    for (auto& l : lines)
        if (l->line.CharCount() == chars && (l->line.ByteCount() > chars) == cjk)
            return *l;
    lines.push_back(std::make_unique<Line>(chars, cjk));
    return *lines.back();
}

void InsertDelete(benchmark::State& state)
{
    Line& l = CachedLine(state.range(0), state.range(1) != 0);
    const int mid = l.line.CharCount() / 2;
    const char* ch = state.range(1) ? "\xE5\xA5\xBD" : "x";
    for (auto _ : state) {
        l.line.InsertChars(mid, ch, -1, nullptr, nullptr);
        l.line.DeleteChars(mid, 1);
    }
    l.line.MeasurePending(nullptr);
}

void InsertDeleteVectors(benchmark::State& state)
{
    const bool cjk = state.range(1) != 0;
    std::string text = Text(state.range(0), cjk);
    std::vector<CharMetric> metrics(size_t(state.range(0)), CharMetric{10, 16});
    std::vector<CharStyle*> styles(size_t(state.range(0)), nullptr);
    const size_t mid = size_t(state.range(0) / 2);
    const size_t at = cjk ? mid * 3 : mid;
    const char* ch = cjk ? "\xE5\xA5\xBD" : "x";
    const size_t bytes = cjk ? 3 : 1;
    for (auto _ : state) {
        text.insert(at, ch, bytes);
        metrics.insert(metrics.begin() + long(mid), CharMetric{});
        styles.insert(styles.begin() + long(mid), nullptr);
        text.erase(at, bytes);
        metrics.erase(metrics.begin() + long(mid));
        styles.erase(styles.begin() + long(mid));
        benchmark::DoNotOptimize(text.data());
    }
}

// The same question on the line of the row's size and on one of 1,000 characters.
template <bool Small>
Line& LineOf(benchmark::State& state)
{
    return CachedLine(Small ? 1000 : state.range(0), state.range(1) != 0);
}

template <bool Small>
void CaretMove(benchmark::State& state)
{
    Line& l = LineOf<Small>(state);
    const int mid = l.line.CharCount() / 2;
    for (auto _ : state) {
        l.line.SetCharCursorPos(l.line.NextClusterBoundary(mid));
        benchmark::DoNotOptimize(l.line.GetPixelWidth(l.line.CharCursorPos()));
        l.line.SetCharCursorPos(l.line.PrevClusterBoundary(mid));
        benchmark::DoNotOptimize(l.line.GetPixelWidth(l.line.CharCursorPos()));
    }
}

template <bool Small>
void HitTestEnd(benchmark::State& state)
{
    Line& l = LineOf<Small>(state);
    const RECT rect{0, 0, 600, 30};
    const int x = l.line.GetLineWidth() - 3;
    for (auto _ : state)
        benchmark::DoNotOptimize(l.line.FindLocateCoord(rect, x, 0));
}

struct Canvas {
    std::vector<unsigned char> pixels = std::vector<unsigned char>(600 * 30 * 4);
    GSurfacePainter painter;
    GSurface surface{pixels.data(), 600, 30, 600 * 4, 32, &painter};
};

// The view scrolled to the end, as after typing there: text, selection-free, and the caret.
template <bool Small>
void PaintEnd(benchmark::State& state)
{
    Line& l = LineOf<Small>(state);
    Canvas canvas;
    const RECT rect{0, 0, 600, 30};
    const COLORSTYLE colours{0x202020, 0x202020, 0xFFFFFF, 0x808080};
    const int x0 = -(l.line.GetLineWidth() - 600);
    for (auto _ : state) {
        l.line.DrawLineTextOut(&canvas.surface, 0, x0, rect, 0xFF9933, colours, 0);
        POINT out{};
        l.line.DrawLineCursor(&canvas.surface, 0, x0, rect, colours, out, 1);
        benchmark::DoNotOptimize(out);
    }
    state.counters["px"] = l.line.GetLineWidth();
}

template <bool Small>
void CaretAtEnd(benchmark::State& state)
{
    Line& l = LineOf<Small>(state);
    Canvas canvas;
    const RECT rect{0, 0, 600, 30};
    const COLORSTYLE colours{0x202020, 0x202020, 0xFFFFFF, 0x808080};
    const int x0 = -(l.line.GetLineWidth() - 600);
    for (auto _ : state) {
        l.line.SetCharCursorPos(l.line.CharCount() - 1);
        l.line.SetCharCursorPos(l.line.CharCount());
        POINT out{};
        l.line.DrawLineCursor(&canvas.surface, 0, x0, rect, colours, out, 1);
        benchmark::DoNotOptimize(out);
    }
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int cjk : {0, 1})
        for (int64_t chars : {1000, 100000, 1000000})
            b->Args({chars, cjk});
}

}  // namespace

BENCHMARK(InsertDelete)->Apply(Sizes);
BENCHMARK(InsertDeleteVectors)->Apply(Sizes);
BENCHMARK_TEMPLATE(CaretMove, false)->Name("CaretMove")->Apply(Sizes);
BENCHMARK_TEMPLATE(CaretMove, true)->Name("CaretMoveAt1000")->Apply(Sizes);
BENCHMARK_TEMPLATE(HitTestEnd, false)->Name("HitTestEnd")->Apply(Sizes);
BENCHMARK_TEMPLATE(HitTestEnd, true)->Name("HitTestEndAt1000")->Apply(Sizes);
BENCHMARK_TEMPLATE(PaintEnd, false)->Name("PaintEnd")->Apply(Sizes);
BENCHMARK_TEMPLATE(PaintEnd, true)->Name("PaintEndAt1000")->Apply(Sizes);
BENCHMARK_TEMPLATE(CaretAtEnd, false)->Name("CaretAtEnd")->Apply(Sizes);
BENCHMARK_TEMPLATE(CaretAtEnd, true)->Name("CaretAtEndAt1000")->Apply(Sizes);

TNC_BENCH_RATIO(InsertDelete, InsertDeleteVectors);
TNC_BENCH_RATIO(CaretMove, CaretMoveAt1000);
TNC_BENCH_RATIO(HitTestEnd, HitTestEndAt1000);
TNC_BENCH_RATIO(PaintEnd, PaintEndAt1000);
TNC_BENCH_RATIO(CaretAtEnd, CaretAtEndAt1000);
TNC_BENCH_RATIO_MAIN();
