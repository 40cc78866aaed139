// Matrix text of 100 x 100, 316 x 316 and 1000 x 1000 elements read into a matrix control (the
// "text" attribute: header, numbers, shape), beside a loop of strtod over the same bytes
// appending to a vector. Target: within 3 times the loop.
//
// A node editor of 50, 200 and 500 nodes with twice as many edges painting its edges over a
// 1920 x 1080 surface, beside the same curves and dots drawn straight through the surface.
// Target: within 1.2 times the direct drawing.
#include "framework/CControlGC.h"
#include "surface/GSurface.h"
#include "uicontrol/CLabelUI.h"
#include "uicontrol/CMatrixUI.h"
#include "uicontrol/CNodeEditorUI.h"

#include "BenchRatio.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace TNC;

namespace {

// "n x n" and n * n numbers with up to three decimals, a row a line.
const std::string& MatrixText(int n)
{
    static std::string texts[3];
    std::string& text = texts[n <= 100 ? 0 : n <= 316 ? 1 : 2];
    if (text.empty()) {
        text = std::to_string(n) + " x " + std::to_string(n) + "\n";
        unsigned seed = 12345;
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                seed = seed * 1103515245u + 12345u;
                const int value = int(seed >> 8) % 2000000 - 1000000;
                text += std::to_string(value / 1000) + "." + std::to_string(std::abs(value % 1000)) + " ";
            }
            text += "\n";
        }
    }
    return text;
}

void MatrixFromText(benchmark::State& state)
{
    const int n = int(state.range(0));
    const TnStringA text(MatrixText(n).c_str());
    CMatrixUI matrix;
    for (auto _ : state) {
        matrix.ShellAttribute("text", text);
        benchmark::DoNotOptimize(matrix.GetValues().data());
    }
    if (matrix.GetRows() != n || matrix.GetColumns() != n)
        state.SkipWithError("matrix not read");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.length()));
}

// strtod over every number of the same bytes, the header's too.
void StrtodLoop(benchmark::State& state)
{
    const int n = int(state.range(0));
    const std::string& text = MatrixText(n);
    std::vector<double> values;
    for (auto _ : state) {
        values.clear();
        const char* p = text.c_str();
        const char* end = p + text.size();
        while (p < end) {
            char* next = nullptr;
            const double value = std::strtod(p, &next);
            if (next == p) {
                ++p;
                continue;
            }
            values.push_back(value);
            p = next;
        }
        benchmark::DoNotOptimize(values.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

constexpr int kWidth = 1920, kHeight = 1080;

struct Canvas {
    std::vector<unsigned char> pixels = std::vector<unsigned char>(size_t(kWidth) * kHeight * 4, 0xFF);
    GSurface surface{pixels.data(), kWidth, kHeight, kWidth * 4, 32, nullptr};
};

// Nodes of 60 x 30 on a grid over the surface, edges from node i to nodes i + 1 and i + 7.
struct Diagram {
    CControlGC registry;
    std::vector<std::unique_ptr<CLabelUI>> nodes;
    std::unique_ptr<CNodeEditorUI> editor;
    explicit Diagram(int count)
    {
        InstallGCManager(&registry);
        editor = std::make_unique<CNodeEditorUI>();
        editor->MoveControl(0, 0, kWidth, kHeight, 0);
        const int columns = 25;
        for (int i = 0; i < count; ++i) {
            auto node = std::make_unique<CLabelUI>();
            node->MoveControl(10 + (i % columns) * 76, 10 + (i / columns) * (kHeight - 40) / (count / columns + 1),
                              60, 30, 0);
            nodes.push_back(std::move(node));
        }
        for (int i = 0; i < count; ++i) {
            for (int step : {1, 7}) {
                ConnectEdge edge;
                edge.startControl = nodes[size_t(i)].get();
                edge.startX = 1;
                edge.startY = 0.5;
                edge.endControl = nodes[size_t((i + step) % count)].get();
                edge.endX = 0;
                edge.endY = 0.5;
                editor->AddEdge(edge);
            }
        }
    }
    ~Diagram()
    {
        editor.reset();
        nodes.clear();
        InstallGCManager(nullptr);
    }
};

void NodeEditorEdges(benchmark::State& state)
{
    Diagram diagram(int(state.range(0)));
    Canvas canvas;
    for (auto _ : state)
        diagram.editor->DoPaintFinished(&canvas.surface, nullptr);
}

// The same curves and dots, their points computed once.
void DirectEdges(benchmark::State& state)
{
    Diagram diagram(int(state.range(0)));
    struct Curve {
        POINT points[4];
    };
    std::vector<Curve> curves;
    for (int i = 0; i < diagram.editor->GetEdgeCount(); ++i) {
        const ConnectEdge e = diagram.editor->GetEdge(i);
        const POINT p1 = CNodeEditorUI::AnchorPoint(e.startControl, e.startX, e.startY, 0, 0);
        const POINT p2 = CNodeEditorUI::AnchorPoint(e.endControl, e.endX, e.endY, 0, 0);
        const LONG m = (p1.x + p2.x) >> 1;
        curves.push_back(Curve{{p1, {m, p1.y}, {m, p2.y}, p2}});
    }
    const GColor line(diagram.editor->GetEdgeLineColor()), point(diagram.editor->GetEdgePointColor());
    Canvas canvas;
    for (auto _ : state) {
        for (const Curve& c : curves) {
            canvas.surface.BezierDiv(c.points, 2, line, nullptr);
            canvas.surface.FillEllipse(c.points[0].x, c.points[0].y, 4, 4, point);
            canvas.surface.FillEllipse(c.points[3].x, c.points[3].y, 4, 4, point);
        }
    }
}

}  // namespace

BENCHMARK(MatrixFromText)->Arg(100)->Arg(316)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(StrtodLoop)->Arg(100)->Arg(316)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(NodeEditorEdges)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(DirectEdges)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);
TNC_BENCH_RATIO(MatrixFromText, StrtodLoop);
TNC_BENCH_RATIO(NodeEditorEdges, DirectEdges);
TNC_BENCH_RATIO_MAIN()
