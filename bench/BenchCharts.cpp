// Chart views. A pointer move through a view of S series x E base elements, one plain
// coordinate system: the view's routing (system hit state and pointer position, the series from
// the last, every element of each) against the same calls made straight on the system and the
// elements. The ratio is the cost of the view and the series around the elements' own work.
//
// A frame of a two-axis plane (grid lines, ticks, labels, a zoomable x axis with its scroll bar)
// at W x H against the same lines and label texts drawn straight through the surface (recorded
// once from the view's own painting), and one plot-drag step (the move message, the panning of
// both axes and the repaint) against the same frame drawn straight.
#include "chart/CChartViewUI.h"
#include "chart/CCoordinateAffine.h"
#include "chart/CChartSeriesBufferLine.h"
#include "framework/UIManager.h"
#include "framework/UIMessage.h"
#include "surface/GMemorySurface.h"

#include "../tests/support/RecordingSurface.h"
#include "BenchRatio.h"

#include <cmath>
#include <memory>
#include <vector>

using namespace TNC;

namespace {

struct Scene {
    UIManager manager;
    CChartViewUI view;
    std::vector<std::shared_ptr<CChartSeriesContain>> series;
    std::shared_ptr<CChartCoordinate> coordinate = std::make_shared<CChartCoordinate>();

    Scene(int seriesCount, int elements)
    {
        view.Create(&manager, "chart", "", 0, RECT{0, 0, 800, 600}, nullptr, 0);
        view.AddCoordinate(coordinate);
        for (int s = 0; s < seriesCount; ++s) {
            auto one = std::make_shared<CChartSeriesContain>();
            for (int e = 0; e < elements; ++e)
                one->Add(std::make_shared<CChartElement>());
            series.push_back(one);
            view.AddSeries(one, 0);
        }
        view.MoveControl(RECT{0, 0, 800, 600}, 1);
    }
    ~Scene() { manager.DestoryManger(); }
};

const LPARAM kPoint = UIPackPoint(400, 300);

void PointerMove(benchmark::State& state)
{
    Scene scene(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.view.OnMessageHandler(UIMSG_MOUSEMOVE, 0, kPoint));
}

// The same notifications, made by hand.
void Direct(benchmark::State& state)
{
    Scene scene(int(state.range(0)), int(state.range(1)));
    IEventHandler* host = static_cast<IControlUI*>(&scene.view);
    for (auto _ : state) {
        scene.coordinate->SetCoordHitState(0);
        scene.coordinate->OnNotifyMessage(host, UIMSG_CHART_MOUSEPOS, 0, kPoint);
        int answer = 0;
        for (auto it = scene.series.rbegin(); it != scene.series.rend() && !answer; ++it)
            for (const auto& element : (*it)->Elements())
                answer |= element->OnNotifyMessage(host, UIMSG_MOUSEMOVE, 0, kPoint);
        scene.coordinate->OnNotifyMessage(host, UIMSG_MOUSEMOVE, 0, kPoint);
        benchmark::DoNotOptimize(answer);
    }
}

// A view holding x (zoomable, window 10..70 of 0..100), y (0..50) and their plane.
struct PlaneScene {
    UIManager manager;
    CChartViewUI view;
    std::shared_ptr<LinearAxis> x = std::make_shared<LinearAxis>();
    std::shared_ptr<LinearAxis> y = std::make_shared<LinearAxis>();
    std::shared_ptr<CCoordinateAffine> plane;
    GMemorySurface surface;

    PlaneScene(int width, int height) : surface(width, height)
    {
        view.Create(&manager, "chart", "", 0, RECT{0, 0, 10, 10}, nullptr, 0);
        x->ShellCoordinateAttribute("range", "0,100", &view);
        x->ShellCoordinateAttribute("view-port", "10,70", &view);
        x->ShellCoordinateAttribute("zoom", "true", &view);
        x->ShellCoordinateAttribute("major-style", "type:outside", &view);
        y->ShellCoordinateAttribute("range", "0,50", &view);
        y->ShellCoordinateAttribute("Vertical", "true", &view);
        plane = std::make_shared<CCoordinateAffine>(x.get(), y.get());
        plane->ShellCoordinateAttribute("end", "", &view);
        plane->ShowCorssLine(0);
        view.AddCoordinate(x);
        view.AddCoordinate(y);
        view.AddCoordinate(plane);
        view.SetPadding(48, 16, 24, 56);
        view.MoveControl(RECT{0, 0, width, height}, 0);
    }
    ~PlaneScene() { manager.DestoryManger(); }
    void Frame()
    {
        surface.Clear(GColor(255, 255, 255, 255));
        view.DoPaint(&surface, nullptr);
    }
};

// Records line widths and styles beside the recording surface's calls.
struct LineRecorder : RecordingSurface {
    using RecordingSurface::RecordingSurface;
    struct Pen {
        int width;
        LineStyle style;
        bool styled;
    };
    std::vector<Pen> pens;
    void Line(int x1, int y1, int x2, int y2, int width, const GColor& c, LineStyle* style) override
    {
        RecordingSurface::Line(x1, y1, x2, y2, width, c, style);
        pens.push_back({width, style ? *style : LineStyle(), style != nullptr});
    }
};

// The plane's drawing calls, replayed straight onto a surface.
struct Replay {
    std::vector<RecordingSurface::Call> calls;
    std::vector<LineRecorder::Pen> pens;
    explicit Replay(PlaneScene& scene)
    {
        const SIZE size = scene.surface.GetOutputSize();
        LineRecorder recorder(size.cx, size.cy);
        scene.view.DoPaint(&recorder, nullptr);
        calls = recorder.calls;
        pens = recorder.pens;
    }
    void Draw(ISurface& surface)
    {
        size_t pen = 0;
        for (const auto& call : calls) {
            if (call.op == "Line") {
                LineRecorder::Pen& p = pens[pen++];
                surface.Line(int(call.points[0].x), int(call.points[0].y), int(call.points[1].x),
                             int(call.points[1].y), p.width, GColor(call.colour), p.styled ? &p.style : nullptr);
            } else if (call.op == "PaintTextOut") {
                surface.PaintTextOut(int(call.points[0].x), int(call.points[0].y), call.text.c_str(), -1,
                                     call.colour, 0);
            }
        }
    }
};

void PlaneFrame(benchmark::State& state)
{
    PlaneScene scene(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        scene.Frame();
}

void PlaneFrameDirect(benchmark::State& state)
{
    PlaneScene scene(int(state.range(0)), int(state.range(1)));
    Replay replay(scene);
    for (auto _ : state) {
        scene.surface.Clear(GColor(255, 255, 255, 255));
        replay.Draw(scene.surface);
    }
}

// One step of a plot drag: the move (both axes pan) and the repaint of the frame.
void PlaneDrag(benchmark::State& state)
{
    PlaneScene scene(int(state.range(0)), int(state.range(1)));
    const RECT chart = scene.view.GetChartRect();
    const int cx = (chart.left + chart.right) / 2, cy = (chart.top + chart.bottom) / 2;
    scene.view.OnMessageHandler(UIMSG_BUTTONDOWN, 2, UIPackPoint(cx, cy));
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 32;
        scene.view.OnMessageHandler(UIMSG_MOUSEMOVE, 2, UIPackPoint(cx + step * 3, cy - step * 2));
        scene.Frame();
    }
}

// A buffer line of N points over x 0..100 in the plane of a 1920 x 1080 view, the x axis
// showing view percent of the data.
struct StreamScene {
    PlaneScene scene{1920, 1080};
    CChartSeriesBufferLine series;
    StreamScene(int64_t n, double viewPercent)
    {
        series.Attach(scene.plane.get());
        series.ShellSeriesAttribute("line-mode", "line", nullptr);
        series.InitVector1Data(int(n), 0, 100.0 / double(n));
        std::vector<double>& ys = series.GetVector2();
        ys.resize(size_t(n));
        for (int64_t i = 0; i < n; ++i)
            ys[size_t(i)] = 25 + 20 * std::sin(double(i) * 0.001) + double(i % 7);
        scene.x->SetSelectRange(0, viewPercent);
        scene.view.MoveControl(RECT{0, 0, 1921, 1080}, 0);
        scene.view.MoveControl(RECT{0, 0, 1920, 1080}, 0);
    }
    void Paint()
    {
        scene.surface.Clear(GColor(255, 255, 255, 255));
        series.OnPaintSeries(&scene.surface, scene.view.GetChartRect(), nullptr);
    }
};

// The streaming series' line: decimated to four vertices a column at most.
void BufferLine(benchmark::State& state)
{
    StreamScene stream(state.range(0), double(state.range(1)));
    for (auto _ : state)
        stream.Paint();
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

// The same points mapped once and drawn as the surface's own polyline, undecimated.
void BufferLinePolyline(benchmark::State& state)
{
    StreamScene stream(state.range(0), double(state.range(1)));
    GPathStorage path;
    const std::vector<double>& xs = stream.series.GetVector1();
    const std::vector<double>& ys = stream.series.GetVector2();
    for (size_t i = 0; i < xs.size(); ++i) {
        double x = xs[i], y = ys[i];
        if (!stream.scene.plane->IsInPath(x, y))
            continue;
        stream.scene.plane->Transform(&x, &y);
        i == 0 ? path.PathMoveTo(x, y) : path.PathLineTo(x, y);
    }
    PathTransInfo info;
    info.path = &path;
    for (auto _ : state) {
        stream.scene.surface.Clear(GColor(255, 255, 255, 255));
        stream.scene.surface.DrawPath(info, GColor(12, 142, 56, 200), 2, nullptr);
    }
}

// 10,000,000 sorted points with 1 % of them in view against 100,000 points all in view.
void BufferLineTenMillionOnePercent(benchmark::State& state)
{
    StreamScene stream(10000000, 1);
    for (auto _ : state)
        stream.Paint();
}

void BufferLineHundredThousandAll(benchmark::State& state)
{
    StreamScene stream(100000, 100);
    for (auto _ : state)
        stream.Paint();
}

// One value into a full ring.
void AppendValue2(benchmark::State& state)
{
    CChartSeriesBufferLine series;
    series.InitVector1Data(100000, 0, 1);
    for (int i = 0; i < 100000; ++i)
        series.AppendValue2(i, 0);
    double v = 0;
    for (auto _ : state)
        series.AppendValue2(v += 1, 1);
    state.SetItemsProcessed(int64_t(state.iterations()));
}

}  // namespace

BENCHMARK(BufferLine)->Args({100000, 100})->Args({1000000, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(BufferLinePolyline)->Args({100000, 100})->Args({1000000, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(BufferLineTenMillionOnePercent)->Unit(benchmark::kMillisecond);
BENCHMARK(BufferLineHundredThousandAll)->Unit(benchmark::kMillisecond);
BENCHMARK(AppendValue2);
TNC_BENCH_RATIO(BufferLine, BufferLinePolyline);
TNC_BENCH_RATIO(BufferLineTenMillionOnePercent, BufferLineHundredThousandAll);
BENCHMARK(PlaneFrame)->Args({800, 600})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK(PlaneFrameDirect)->Args({800, 600})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK(PlaneDrag)->Args({800, 600})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
TNC_BENCH_RATIO(PlaneFrame, PlaneFrameDirect);
TNC_BENCH_RATIO(PlaneDrag, PlaneFrameDirect);
BENCHMARK(PointerMove)->Args({10, 1000})->Args({100, 100})->Args({100, 1000})->Unit(benchmark::kMicrosecond);
BENCHMARK(Direct)->Args({10, 1000})->Args({100, 100})->Args({100, 1000})->Unit(benchmark::kMicrosecond);
TNC_BENCH_RATIO(PointerMove, Direct);
// Graph and tree series. A frame of a ring graph of N nodes (N - 1 edges, a node joined to the
// one halfway round and its neighbour) and of a tree of N text nodes (four children a node,
// breadth first) in a 1920 x 1080 view: the series' layout and painting against the same
// drawing calls replayed straight onto the surface (recorded once from the series' own paint).
// (Included here so this block stays apart from the rest of the file.)
#include "chart/CChartSeriesGraph.h"
#include "chart/CChartSeriesTree.h"
#include "uicontrol/CNodeDataText.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

// Records every call the two series make, to replay them straight.
struct SeriesRecorder : RecordingSurface {
    using RecordingSurface::RecordingSurface;
    std::vector<std::function<void(ISurface&)>> replay;
    void BezierDiv(const POINT* p, int width, const GColor& c, LineStyle* style) override
    {
        const std::array<POINT, 4> points{p[0], p[1], p[2], p[3]};
        LineStyle pen = style ? *style : LineStyle();
        replay.push_back([=](ISurface& s) mutable { s.BezierDiv(points.data(), width, c, &pen); });
    }
    void BezierDivCurve3(const POINT* p, int width, const GColor& c, LineStyle*) override
    {
        const std::array<POINT, 3> points{p[0], p[1], p[2]};
        replay.push_back([=](ISurface& s) { s.BezierDivCurve3(points.data(), width, c, nullptr); });
    }
    void FillEllipse(int cx, int cy, int rx, int ry, const GColor& c) override
    {
        replay.push_back([=](ISurface& s) { s.FillEllipse(cx, cy, rx, ry, c); });
    }
    void Ellipse(int cx, int cy, int rx, int ry, int width, const GColor& c, LineStyle*) override
    {
        replay.push_back([=](ISurface& s) { s.Ellipse(cx, cy, rx, ry, width, c, nullptr); });
    }
    void PaintTextOutA(int x, int y, const char* text, int length, unsigned long colour, unsigned format) override
    {
        const std::string copy(text, length < 0 ? std::strlen(text) : size_t(length));
        replay.push_back([=](ISurface& s) { s.PaintTextOutA(x, y, copy.c_str(), int(copy.size()), colour, format); });
    }
};

struct SeriesScene {
    UIManager manager;
    CChartViewUI view;
    GMemorySurface surface{1920, 1080};
    SeriesScene() { view.Create(&manager, "chart", "", 0, RECT{0, 0, 1920, 1080}, nullptr, 0); }
    ~SeriesScene() { manager.DestoryManger(); }
    void Show(std::shared_ptr<CChartSeries> series)
    {
        view.AddSeries(std::move(series), 0);
        view.MoveControl(RECT{0, 0, 1920, 1080}, 0);
    }
    void Frame()
    {
        surface.Clear(GColor(255, 255, 255, 255));
        view.DoPaint(&surface, nullptr);
    }
    void Replay(benchmark::State& state)
    {
        SeriesRecorder recorder(1920, 1080);
        view.DoPaint(&recorder, nullptr);
        for (auto _ : state) {
            surface.Clear(GColor(255, 255, 255, 255));
            for (auto& call : recorder.replay)
                call(surface);
        }
    }
};

std::shared_ptr<CChartSeriesGraph> MakeGraph(int n)
{
    auto graph = std::make_shared<CChartSeriesGraph>();
    for (int i = 0; i < n; ++i)
        graph->Add(std::make_shared<CChartEleCircleNet>(GColor(uint32_t(0x102030 + i * 0x010203))));
    for (int i = 0; i + 1 < n; ++i)
        graph->AddEdge(i, i % 2 ? i + 1 : (i + n / 2) % n);
    return graph;
}

std::shared_ptr<CChartSeriesTree> MakeTree(int n)
{
    auto tree = std::make_shared<CChartSeriesTree>();
    std::vector<CChartEleTree*> nodes{tree->GetRootNode()};
    char text[16];
    for (int i = 0; i < n; ++i) {
        CChartEleTree* parent = nodes[size_t(i / 4)];
        std::snprintf(text, sizeof(text), "n%d", i);
        std::shared_ptr<CNodeData> content = std::make_shared<CNodeDataText>(text);
        nodes.push_back(parent->InsertChild(parent->LastChild(), content));
    }
    return tree;
}

void GraphFrame(benchmark::State& state)
{
    SeriesScene scene;
    scene.Show(MakeGraph(int(state.range(0))));
    for (auto _ : state)
        scene.Frame();
}

void GraphFrameDirect(benchmark::State& state)
{
    SeriesScene scene;
    scene.Show(MakeGraph(int(state.range(0))));
    scene.Replay(state);
}

void TreeFrame(benchmark::State& state)
{
    SeriesScene scene;
    scene.Show(MakeTree(int(state.range(0))));
    for (auto _ : state)
        scene.Frame();
}

void TreeFrameDirect(benchmark::State& state)
{
    SeriesScene scene;
    scene.Show(MakeTree(int(state.range(0))));
    scene.Replay(state);
}

}  // namespace

BENCHMARK(GraphFrame)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(GraphFrameDirect)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
TNC_BENCH_RATIO(GraphFrame, GraphFrameDirect);
BENCHMARK(TreeFrame)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(TreeFrameDirect)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
TNC_BENCH_RATIO(TreeFrame, TreeFrameDirect);
TNC_BENCH_RATIO_MAIN()
