// Chart views. A pointer move through a view of S series x E base elements, one plain
// coordinate system: the view's routing (system hit state and pointer position, the series from
// the last, every element of each) against the same calls made straight on the system and the
// elements. The ratio is the cost of the view and the series around the elements' own work.
//
// A frame of a two-axis plane (grid lines, ticks, labels, a zoomable x axis with its scroll bar)
// at W x H against the same lines and label texts drawn straight through the surface (recorded
// once from the view's own painting), and one plot-drag step (the move message, the panning of
// both axes and the repaint) against the same frame drawn straight.
#include "chart/CChartElePoint.h"
#include "chart/CChartSeriesBufferLine.h"
#include "chart/CChartSeriesLine.h"
#include "chart/CChartViewUI.h"
#include "chart/CCoordinateAffine.h"
#include "framework/UIManager.h"
#include "framework/UIMessage.h"
#include "surface/GMemorySurface.h"

#include "../tests/support/RecordingSurface.h"
#include "BenchRatio.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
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
                surface.Line(int(call.points[0].x), int(call.points[0].y), int(call.points[1].x), int(call.points[1].y),
                             p.width, GColor(call.colour), p.styled ? &p.style : nullptr);
            } else if (call.op == "PaintTextOut") {
                surface.PaintTextOut(int(call.points[0].x), int(call.points[0].y), call.text.c_str(), -1, call.colour,
                                     0);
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
    std::shared_ptr<CChartSeriesBufferLine> series = std::make_shared<CChartSeriesBufferLine>();
    StreamScene(int64_t n, double viewPercent)
    {
        series->Attach(scene.plane.get());
        series->ShellSeriesAttribute("line-mode", "line", nullptr);
        series->InitVector1Data(int(n), 0, 100.0 / double(n));
        std::vector<double>& ys = series->GetVector2();
        ys.resize(size_t(n));
        for (int64_t i = 0; i < n; ++i)
            ys[size_t(i)] = 25 + 20 * std::sin(double(i) * 0.001) + double(i % 7);
        scene.view.AddSeries(series, 0);
        scene.x->SetSelectRange(0, viewPercent);
        scene.view.MoveControl(RECT{0, 0, 1921, 1080}, 0);
        scene.view.MoveControl(RECT{0, 0, 1920, 1080}, 0);
    }
    void Paint()
    {
        scene.surface.Clear(GColor(255, 255, 255, 255));
        series->OnPaintSeries(&scene.surface, scene.view.GetChartRect(), nullptr);
    }
};

// The streaming series' line: decimated to a bar a pixel column.
void BufferLine(benchmark::State& state)
{
    StreamScene stream(state.range(0), double(state.range(1)));
    for (auto _ : state)
        stream.Paint();
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

// The same points through the attached series (the host's vectors, the system's Transform a
// point).
void AttachedLine(benchmark::State& state)
{
    StreamScene stream(state.range(0), 100);
    std::vector<double>& xs = stream.series->GetVector1();
    std::vector<double>& ys = stream.series->GetVector2();
    CChartSeriesAttachLine attached(stream.scene.plane.get(), xs, ys);
    attached.ShellSeriesAttribute("line-mode", "line", nullptr);
    for (auto _ : state) {
        stream.scene.surface.Clear(GColor(255, 255, 255, 255));
        attached.OnPaintSeries(&stream.scene.surface, stream.scene.view.GetChartRect(), nullptr);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

// The same points as the elements of a line series.
void ElementLine(benchmark::State& state)
{
    StreamScene stream(state.range(0), 100);
    const std::vector<double>& xs = stream.series->GetVector1();
    const std::vector<double>& ys = stream.series->GetVector2();
    CChartSeriesLine line;
    line.ShellSeriesAttribute("line-mode", "line", nullptr);
    for (size_t i = 0; i < xs.size(); ++i)
        line.Add(std::make_shared<CChartElePoint>(stream.scene.plane.get(), xs[i], ys[i]));
    for (auto _ : state) {
        stream.scene.surface.Clear(GColor(255, 255, 255, 255));
        line.OnPaintSeries(&stream.scene.surface, stream.scene.view.GetChartRect(), nullptr);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

// The same points mapped once and drawn as the surface's own polyline, undecimated.
void BufferLinePolyline(benchmark::State& state)
{
    StreamScene stream(state.range(0), double(state.range(1)));
    GPathStorage path;
    const std::vector<double>& xs = stream.series->GetVector1();
    const std::vector<double>& ys = stream.series->GetVector2();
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

// Input over a view showing N points of a buffer line (x window 10..70 %), each message with
// the repaint of the whole view it asks for, against that repaint alone.
void StreamFrame(benchmark::State& state)
{
    StreamScene stream(state.range(0), 60);
    for (auto _ : state)
        stream.scene.Frame();
}

void StreamPlotDrag(benchmark::State& state)
{
    StreamScene stream(state.range(0), 60);
    const RECT chart = stream.scene.view.GetChartRect();
    const int cx = (chart.left + chart.right) / 2, cy = (chart.top + chart.bottom) / 2;
    stream.scene.view.OnMessageHandler(UIMSG_BUTTONDOWN, 2, UIPackPoint(cx, cy));
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 32;
        stream.scene.view.OnMessageHandler(UIMSG_MOUSEMOVE, 2, UIPackPoint(cx + step * 3, cy));
        stream.scene.Frame();
    }
}

void StreamWheel(benchmark::State& state)
{
    StreamScene stream(state.range(0), 60);
    const RECT chart = stream.scene.view.GetChartRect();
    const LPARAM at = UIPackPoint((chart.left + chart.right) / 2, (chart.top + chart.bottom) / 2);
    UIMouseWheelData wheel;
    int notch = 0;
    for (auto _ : state) {
        wheel.deltaV = (notch++ / 8) % 2 ? 120 : -120;  // eight notches one way, eight back
        stream.scene.view.OnMessageHandler(UIMSG_MOUSEWHEEL, reinterpret_cast<WPARAM>(&wheel), at);
        stream.scene.Frame();
    }
}

void StreamCrossLine(benchmark::State& state)
{
    StreamScene stream(state.range(0), 60);
    stream.scene.plane->ShowCorssLine(1);
    const RECT chart = stream.scene.view.GetChartRect();
    const int cx = (chart.left + chart.right) / 2, cy = (chart.top + chart.bottom) / 2;
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 32;
        stream.scene.view.OnMessageHandler(UIMSG_MOUSEMOVE, 0, UIPackPoint(cx + step * 5, cy - step * 3));
        stream.scene.Frame();
    }
}

// One value into a full ring, alone and while another thread paints the series at 60 frames a second.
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

void AppendValue2WhilePainting(benchmark::State& state)
{
    StreamScene stream(100000, 100);
    std::atomic<bool> stop{false};
    GMemorySurface surface(1920, 1080);
    const RECT chart = stream.scene.view.GetChartRect();
    // The painter repaints as a UI thread would, a frame each 16 ms: painting back to back it
    // would hold the ring's lock nearly always, and on one core an appender would only get it
    // when the painter's time slice ended between two paints.
    std::thread painter([&] {
        auto next = std::chrono::steady_clock::now();
        while (!stop.load(std::memory_order_relaxed)) {
            stream.series->OnPaintSeries(&surface, chart, nullptr);
            next += std::chrono::milliseconds(16);
            std::this_thread::sleep_until(next);
        }
    });
    double v = 0;
    for (auto _ : state)
        stream.series->AppendValue2(v += 1, 1);
    stop = true;
    painter.join();
    state.SetItemsProcessed(int64_t(state.iterations()));
}

}  // namespace

BENCHMARK(BufferLine)->Args({100000, 100})->Args({1000000, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(BufferLinePolyline)->Args({100000, 100})->Args({1000000, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(AttachedLine)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(ElementLine)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BufferLineTenMillionOnePercent)->Unit(benchmark::kMillisecond);
BENCHMARK(BufferLineHundredThousandAll)->Unit(benchmark::kMillisecond);
BENCHMARK(StreamFrame)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(StreamPlotDrag)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(StreamWheel)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(StreamCrossLine)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(AppendValue2);
BENCHMARK(AppendValue2WhilePainting);
TNC_BENCH_RATIO(BufferLine, BufferLinePolyline);
TNC_BENCH_RATIO(AttachedLine / 100000, BufferLinePolyline / 100000 / 100);
TNC_BENCH_RATIO(AttachedLine / 1000000, BufferLinePolyline / 1000000 / 100);
TNC_BENCH_RATIO(ElementLine / 100000, BufferLinePolyline / 100000 / 100);
TNC_BENCH_RATIO(BufferLineTenMillionOnePercent, BufferLineHundredThousandAll);
TNC_BENCH_RATIO(StreamPlotDrag, StreamFrame);
TNC_BENCH_RATIO(StreamWheel, StreamFrame);
TNC_BENCH_RATIO(StreamCrossLine, StreamFrame);
TNC_BENCH_RATIO(AppendValue2WhilePainting, AppendValue2);
BENCHMARK(PlaneFrame)->Args({800, 600})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK(PlaneFrameDirect)->Args({800, 600})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK(PlaneDrag)->Args({800, 600})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
TNC_BENCH_RATIO(PlaneFrame, PlaneFrameDirect);
TNC_BENCH_RATIO(PlaneDrag, PlaneFrameDirect);
BENCHMARK(PointerMove)->Args({10, 1000})->Args({100, 100})->Args({100, 1000})->Unit(benchmark::kMicrosecond);
BENCHMARK(Direct)->Args({10, 1000})->Args({100, 100})->Args({100, 1000})->Unit(benchmark::kMicrosecond);
TNC_BENCH_RATIO(PointerMove, Direct);
// Maps and heat maps. A generated FeatureCollection of S MB (polygons of 40 vertices scattered
// over the world, six decimals a number) read into a map path (parse, walk, path box) against
// cJSON's parse alone (under 4x); the read map drawn (filled and outlined) through a geographic
// system at 1920 x 1080 (under 30 ms) against the same outlines projected once and drawn as
// pixels. A heat map of 10,000 points rebuilt at 1000 x 800 (under 50 ms) against the same
// discs filled one by one as radial-gradient paths by the surface; a paint from its cache
// (under 2 ms) against the surface's copy of a picture of that size. A path element read from
// ten long arcs and 20,000 line-to children, against the same vertices appended straight.
#include "chart/CChartEleHeatmap.h"
#include "chart/CChartElePath.h"
#include "chart/CCoordinateGeo.h"
#include "function/XmlStorage.h"
#include "surface/SurfaceWorkers.h"
#include "graphics/GBrushGradient.h"
#include "graphics/GradientColors.h"

#include "../tests/support/GeneratedWorld.h"

#include <cJSON.h>

#include <map>
#include <string>

namespace {

const std::string& World(int megabytes)
{
    static std::map<int, std::string> worlds;
    std::string& text = worlds[megabytes];
    if (text.empty())
        text = GeneratedWorld(size_t(megabytes) << 20);
    return text;
}

void GeoJsonLoad(benchmark::State& state)
{
    const std::string& text = World(int(state.range(0)));
    CCoordinateGeo geo(-180, 180, 85, -85);
    {
        CChartElePathGeo warm(&geo, PathConvNone);  // the heap grown once, as for the baseline's loop
        warm.LoadGeoJsonText(text.data(), text.size(), "bench");
    }
    for (auto _ : state) {
        CChartElePathGeo map(&geo, PathConvNone);
        benchmark::DoNotOptimize(map.LoadGeoJsonText(text.data(), text.size(), "bench"));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void GeoJsonParseOnly(benchmark::State& state)
{
    const std::string& text = World(int(state.range(0)));
    cJSON_Delete(cJSON_ParseWithLength(text.data(), text.size()));
    for (auto _ : state) {
        cJSON* parsed = cJSON_ParseWithLength(text.data(), text.size());
        benchmark::DoNotOptimize(parsed);
        cJSON_Delete(parsed);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

struct MapScene {
    explicit MapScene(int megabytes) : map(&geo, PathConvNone), surface(1920, 1080)
    {
        const std::string& text = World(megabytes);
        map.LoadGeoJsonText(text.data(), text.size(), "bench");
        map.ShowBorder(1);
        geo.OnCalcAxisPosition(RECT{0, 0, 1920, 1080});
    }
    CCoordinateGeo geo{-180, 180, 85, -85};
    CChartElePathGeo map;
    GMemorySurface surface;
};

// A repaint at an unchanged view, as a window repaints a map under a hover, a tooltip or a heat
// map: the map was painted at this view before.
void GeoJsonDraw(benchmark::State& state)
{
    MapScene scene(int(state.range(0)));
    for (int i = 0; i < 2; ++i)
        scene.map.DoPaintElement(&scene.surface, GColor(), RECT{0, 0, 1920, 1080}, nullptr);
    for (auto _ : state) {
        scene.surface.Clear(GColor(214, 230, 242, 255));
        scene.map.DoPaintElement(&scene.surface, GColor(), RECT{0, 0, 1920, 1080}, nullptr);
    }
}

// The view changes before every paint (a drag or a resize): the map is taken to pixels and
// simplified again, then drawn.
void GeoJsonDrawNewView(benchmark::State& state)
{
    MapScene scene(int(state.range(0)));
    int frame = 0;
    for (auto _ : state) {
        scene.geo.OnCalcAxisPosition(RECT{0, 0, 1920 - (++frame & 1), 1080});
        scene.surface.Clear(GColor(214, 230, 242, 255));
        scene.map.DoPaintElement(&scene.surface, GColor(), RECT{0, 0, 1920, 1080}, nullptr);
    }
}

// The same on the painting thread alone, as on a single core.
void GeoJsonDrawNewViewOneThread(benchmark::State& state)
{
    LimitSurfaceWorkers(1);
    GeoJsonDrawNewView(state);
    LimitSurfaceWorkers(0);
}

void GeoJsonDrawProjected(benchmark::State& state)
{
    MapScene scene(int(state.range(0)));
    GPathStorage pixels = *scene.map.GetPath();
    for (unsigned i = 0; i < pixels.size(); ++i)
        if (IsVertexCommand(pixels[i].cmd))
            scene.geo.TransformFloat(&pixels[i].x, &pixels[i].y);
    pixels.SetTransform(nullptr);
    PathTransInfo info;
    info.path = &pixels;
    for (auto _ : state) {
        scene.surface.Clear(GColor(214, 230, 242, 255));
        scene.surface.FillPath(info, GColor(0x124578u, 200), 0);
        scene.surface.DrawPath(info, GColor(0x235689u, 100), 2, nullptr);
    }
}

struct HeatScene {
    HeatScene() : surface(1000, 800)
    {
        std::string text = "{\"type\":\"MultiPoint\",\"coordinates\":[";
        unsigned seed = 777;
        auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8 & 0xFFFF; };
        for (int i = 0; i < 10000; ++i)
            text += (i ? ",[" : "[") + std::to_string(next() % 1000) + "," + std::to_string(next() % 800) + "," +
                    std::to_string(1 + next() % 2) + "]";
        text += "]}";
        map.LoadGeojsonText(text.data(), text.size(), "bench");
        map.SetCoordinate(&plain);
        map.SetGradientColors(&ramp);
    }
    CChartCoordinate plain;
    GradientLinearColors ramp{GColor(0, 0, 255, 255), GColor(255, 0, 0, 255)};
    CChartEleHeatmap map;
    GMemorySurface surface;
    const RECT area{0, 0, 1000, 800};
};

void HeatmapRebuild(benchmark::State& state)
{
    HeatScene scene;
    double factor = 10;
    for (auto _ : state) {
        scene.map.SetRadiusFactor(factor);  // marks the cache stale
        scene.map.DoPaintElement(&scene.surface, GColor(), scene.area, nullptr);
    }
}

void HeatmapSurfaceDiscs(benchmark::State& state)
{
    HeatScene scene;
    GradientLinearColors discRamp(GColor(255, 255, 255, 255), GColor(0, 0, 0, 255));
    for (auto _ : state) {
        scene.surface.Clear(GColor(0, 0, 0, 0));
        for (const GeoJsonPoint& p : scene.map.Points()) {
            const int r = int(p.weight * 10), cx = int(p.x), cy = int(p.y);
            GPathEllipseStorage disc(cx, cy, r, r);
            GBrushGradientRadial brush(0.5, 0.5, r, 0.5, 0.5, 0);
            brush.SetGradientColors(&discRamp);
            brush.ApplyBrushRect(RECT{cx - r, cy - r, cx + r, cy + r});
            PathTransInfo info;
            info.path = &disc;
            scene.surface.FillPathGradient(info, &brush);
        }
    }
}

void HeatmapCachedPaint(benchmark::State& state)
{
    HeatScene scene;
    scene.map.DoPaintElement(&scene.surface, GColor(), scene.area, nullptr);
    for (auto _ : state)
        scene.map.DoPaintElement(&scene.surface, GColor(), scene.area, nullptr);
}

void HeatmapImageCopy(benchmark::State& state)
{
    HeatScene scene;
    scene.map.DoPaintElement(&scene.surface, GColor(), scene.area, nullptr);
    GImage copy;
    copy.CloneFrom(scene.map.CachedImage());
    for (auto _ : state)
        scene.surface.DrawImageRect(0, 0, 1000, 800, nullptr, &copy, nullptr, nullptr);
}

// A path element read from its layout children: ten polar arcs of 100,000 steps, then 20,000
// line-tos, and its box; against the same vertices appended to a path straight, and its box.
struct PathChildren {
    PathChildren()
    {
        std::string xml = "<path>";
        for (int i = 0; i < 10; ++i)
            xml += "<arc IsPolar=\"true\" a1=\"0\" a2=\"100000\" r=\"" + std::to_string(i + 1) + "\"/>";
        for (int i = 0; i < 20000; ++i)
            xml += "<lineto x=\"" + std::to_string(i) + "\" y=\"" + std::to_string(i % 7) + "\"/>";
        xml += "</path>";
        document.LoadBuffer(xml.c_str(), -1, 1);
    }
    XmlStorageA document;
    CChartCoordinate plain;
};

void PathFromChildren(benchmark::State& state)
{
    PathChildren scene;
    for (auto _ : state) {
        CChartElePath path(&scene.plain, PathConvNone);
        for (XMLItemA* child = scene.document.Root()->FirstChild()->FirstChild(); child; child = child->NextSibling())
            path.OnParseElementData(child, nullptr);
        benchmark::DoNotOptimize(path.GetPathBox());
    }
}

void PathFromChildrenStraight(benchmark::State& state)
{
    for (auto _ : state) {
        GPathStorage path;
        for (int i = 0; i < 10; ++i)
            for (int step = 0; step <= 100001; ++step)
                path.PathLineTo(std::min(step, 100000), i + 1);
        for (int i = 0; i < 20000; ++i)
            path.PathLineTo(i, i % 7);
        benchmark::DoNotOptimize(path.PathBox(0, false));
    }
}

}  // namespace

BENCHMARK(GeoJsonLoad)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(GeoJsonParseOnly)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
TNC_BENCH_RATIO(GeoJsonLoad, GeoJsonParseOnly);
// Wall time: a map's first paint of a view runs on the surface's workers.
BENCHMARK(GeoJsonDraw)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GeoJsonDrawProjected)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
TNC_BENCH_RATIO(GeoJsonDraw, GeoJsonDrawProjected);
BENCHMARK(GeoJsonDrawNewView)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
TNC_BENCH_RATIO(GeoJsonDrawNewView, GeoJsonDrawProjected);
BENCHMARK(GeoJsonDrawNewViewOneThread)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
TNC_BENCH_RATIO(GeoJsonDrawNewViewOneThread, GeoJsonDrawProjected);
BENCHMARK(HeatmapRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(HeatmapSurfaceDiscs)->Unit(benchmark::kMillisecond);
TNC_BENCH_RATIO(HeatmapRebuild, HeatmapSurfaceDiscs);
BENCHMARK(HeatmapCachedPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(HeatmapImageCopy)->Unit(benchmark::kMillisecond);
TNC_BENCH_RATIO(HeatmapCachedPaint, HeatmapImageCopy);
BENCHMARK(PathFromChildren)->Unit(benchmark::kMillisecond);
BENCHMARK(PathFromChildrenStraight)->Unit(benchmark::kMillisecond);
TNC_BENCH_RATIO(PathFromChildren, PathFromChildrenStraight);
// Graph and tree series. A frame of a ring graph of N nodes (N - 1 edges, a node joined to the
// one halfway round and its neighbour) and of a tree of N text nodes (four children a node,
// breadth first) in a 1920 x 1080 view: the series' layout and painting against the same
// drawing calls replayed straight onto the surface (recorded once from the series' own paint);
// the same for a tree of one node over 3,000 and 30,000 children, whose links reach far out.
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

// A tree whose one top node has N children: their level is N node widths wide, and the links
// from the top reach all along it, nearly all of their length out of sight.
std::shared_ptr<CChartSeriesTree> MakeWideTree(int n)
{
    auto tree = std::make_shared<CChartSeriesTree>();
    std::shared_ptr<CNodeData> top = std::make_shared<CNodeDataText>("top");
    CChartEleTree* root = tree->GetRootNode()->InsertChild(nullptr, top);
    char text[16];
    for (int i = 0; i < n; ++i) {
        std::snprintf(text, sizeof(text), "n%d", i);
        std::shared_ptr<CNodeData> content = std::make_shared<CNodeDataText>(text);
        root->InsertChild(root->LastChild(), content);
    }
    return tree;
}

// The series make(N) gives, painted frame after frame, or its recorded calls replayed.
template <class Make>
void SeriesFrames(benchmark::State& state, Make make, bool direct)
{
    SeriesScene scene;
    scene.Show(make(int(state.range(0))));
    if (direct) {
        scene.Replay(state);
        return;
    }
    for (auto _ : state)
        scene.Frame();
}

void GraphFrame(benchmark::State& state) { SeriesFrames(state, MakeGraph, false); }
void GraphFrameDirect(benchmark::State& state) { SeriesFrames(state, MakeGraph, true); }
void TreeFrame(benchmark::State& state) { SeriesFrames(state, MakeTree, false); }
void TreeFrameDirect(benchmark::State& state) { SeriesFrames(state, MakeTree, true); }
void TreeWideFrame(benchmark::State& state) { SeriesFrames(state, MakeWideTree, false); }
void TreeWideFrameDirect(benchmark::State& state) { SeriesFrames(state, MakeWideTree, true); }

}  // namespace

BENCHMARK(GraphFrame)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(GraphFrameDirect)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
TNC_BENCH_RATIO(GraphFrame, GraphFrameDirect);
BENCHMARK(TreeFrame)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(TreeFrameDirect)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
TNC_BENCH_RATIO(TreeFrame, TreeFrameDirect);
BENCHMARK(TreeWideFrame)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(TreeWideFrameDirect)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);
TNC_BENCH_RATIO(TreeWideFrame, TreeWideFrameDirect);
TNC_BENCH_RATIO_MAIN()

// Scatter marks, pie rings (annotations and statistics elements).
//
// N scatter marks of radius 3 px (circles, one colour) in the plane of a 1920 x 1080 view, painted
// by their series (each mark stamped from one rasterised circle), against the same circles
// filled one by one with the surface's FillEllipse. And a ring of 50 labelled sectors in an
// 800 x 600 view: one pointer move onto the next sector (hit tests of every sector, the hover
// change) and the repaint of the area the two changed sectors ask for, against the whole ring's
// sector paths, leader lines and label texts drawn straight through the surface. And a ring of a
// million sectors painted, against a ring of 1,000.
#include "chart/CChartElePie.h"
#include "chart/CChartEleScatter.h"

namespace {

struct ScatterScene {
    PlaneScene scene{1920, 1080};
    CChartSeriesContain series;
    std::vector<POINT> centres;
    explicit ScatterScene(int64_t n)
    {
        scene.plane->SetWeightMode(WeightModeFixed);
        scene.x->SetSelectRange(0, 100);
        scene.view.MoveControl(RECT{0, 0, 1920, 1080}, 0);
        for (int64_t i = 0; i < n; ++i) {
            const double x = double(i % 1000) / 10, y = 25 + 20 * std::sin(double(i) * 0.37) + double(i % 13);
            auto mark = std::make_shared<CChartEleScatter>(scene.plane.get(), x, y, 3, GColor(0x3A6FD8u, 255),
                                                           MarkShapeCircle);
            const VecFloat2 p = mark->GetPoint();
            centres.push_back(POINT{LONG(p.x), LONG(p.y)});
            series.Add(mark);
        }
    }
};

void ScatterMarks(benchmark::State& state)
{
    ScatterScene s(state.range(0));
    const RECT chart = s.scene.view.GetChartRect();
    for (auto _ : state) {
        s.scene.surface.Clear(GColor(255, 255, 255, 255));
        s.series.OnPaintSeries(&s.scene.surface, chart, nullptr);
    }
}

void ScatterFillEllipse(benchmark::State& state)
{
    ScatterScene s(state.range(0));
    const GColor ink(0x3A6FD8u, 200);
    for (auto _ : state) {
        s.scene.surface.Clear(GColor(255, 255, 255, 255));
        for (const POINT& p : s.centres)
            s.scene.surface.FillEllipse(p.x, p.y, 3, 3, ink);
    }
}

const double kTau = 6.283185307179586;

struct RingScene {
    UIManager manager;
    CChartViewUI view;
    std::shared_ptr<CCoordinateAffineTrans> ring = std::make_shared<CCoordinateAffineTrans>();
    std::shared_ptr<CChartSeriesContain> sectors = std::make_shared<CChartSeriesContain>();
    GMemorySurface surface{800, 600};
    explicit RingScene(int count = 50)
    {
        view.Create(&manager, "chart", "", 0, RECT{0, 0, 10, 10}, nullptr, 0);
        ring->SetAxisValueTransModel(AxisValueTransPercent, AxisValueTransPercent);
        view.AddCoordinate(ring);
        sectors->ShowDataLabel(1);
        for (int i = 0; i < count; ++i) {
            auto pie = std::make_shared<CChartElePie>(ring.get(), 0.5, 0.5, kTau * i / count, kTau * (i + 1) / count,
                                                      0.3f, 0.6f, GColor(0x203040u + uint32_t(i) * 0x030201u, 255), 0);
            pie->SetText(("part " + std::to_string(i)).c_str());
            sectors->Add(pie);
        }
        view.AddSeries(sectors, 0);
        view.SetPadding(10, 10, 10, 10);
        view.MoveControl(RECT{0, 0, 800, 600}, 0);
    }
    ~RingScene() { manager.DestoryManger(); }
    // A pixel on sector i, halfway between its radii.
    POINT On(int i)
    {
        auto* pie = static_cast<CChartElePie*>(sectors->Elements()[size_t(i)].get());
        double inner = 0, outer = 0;
        pie->PixelRadii(inner, outer);
        const VecFloat2 c = pie->PixelCentre();
        const double a = kTau * (i + 0.5) / 50, r = (inner + outer) / 2;
        return POINT{LONG(c.x + r * std::cos(a)), LONG(c.y + r * std::sin(a))};
    }
};

// The host's side of a repaint request: the union of the rectangles asked for.
struct DirtyArea : IEventHandler {
    RECT area{0, 0, 0, 0};
    bool whole = false;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM) override
    {
        if (message != UIMSG_REFRESH)
            return 0;
        const RECT* r = reinterpret_cast<const RECT*>(wparam);
        if (!r)
            whole = true;
        else if (area.right <= area.left)
            area = *r;
        else
            area = RECT{std::min(area.left, r->left), std::min(area.top, r->top), std::max(area.right, r->right),
                        std::max(area.bottom, r->bottom)};
        return 1;
    }
};

// The move reaches every sector (each hit-tests it); the view then repaints what they asked for.
void RingPointerMove(benchmark::State& state)
{
    RingScene s;
    s.surface.Clear(GColor(255, 255, 255, 255));
    s.view.DoPaint(&s.surface, nullptr);
    int i = 0;
    for (auto _ : state) {
        i = (i + 1) % 50;
        const POINT p = s.On(i);
        DirtyArea dirty;
        s.sectors->OnNotifyMessage(&dirty, UIMSG_MOUSEMOVE, 0, UIPackPoint(p.x, p.y));
        RECT area = dirty.whole ? RECT{0, 0, 800, 600} : dirty.area;
        s.surface.SetClipBox(area.left, area.top, area.right - area.left, area.bottom - area.top, false);
        s.surface.FillRect(area, GColor(255, 255, 255, 255));
        s.view.DoPaint(&s.surface, &area);
        s.surface.ResetClipBox();
    }
}

// A ring of a million labelled sectors, each far narrower than a pixel at its rim (the rim is
// about 1,100 pixels long), painted; against a ring of 1,000 sectors without labels, about one
// sector a rim pixel, painted.
void RingMillionSectors(benchmark::State& state)
{
    RingScene s(1000000);
    for (auto _ : state) {
        s.surface.Clear(GColor(255, 255, 255, 255));
        s.view.DoPaint(&s.surface, nullptr);
    }
}

void RingThousandSectors(benchmark::State& state)
{
    RingScene s(1000);
    s.sectors->ShowDataLabel(0);
    for (auto _ : state) {
        s.surface.Clear(GColor(255, 255, 255, 255));
        s.view.DoPaint(&s.surface, nullptr);
    }
}

// The ring's paths, leader lines and texts, made once and drawn straight.
void RingFrameDirect(benchmark::State& state)
{
    RingScene s;
    struct Sector {
        std::unique_ptr<GPathStorage> path;
        POINT from, to;
        std::string text;
        float angle;
        GColor colour;
    };
    std::vector<Sector> parts;
    for (int i = 0; i < 50; ++i) {
        auto* pie = static_cast<CChartElePie*>(s.sectors->Elements()[size_t(i)].get());
        double inner = 0, outer = 0;
        pie->PixelRadii(inner, outer);
        const VecFloat2 c = pie->PixelCentre();
        const double a1 = kTau * i / 50, a2 = kTau * (i + 1) / 50, mid = (a1 + a2) / 2;
        Sector part{std::make_unique<GPathStorage>(), {}, {}, pie->GetText().c_str(), float(mid), pie->GetColor()};
        part.path->PathRingRound(c.x, c.y, outer, outer, a1, a2, outer - inner, CChartElePie::kRoundCorner);
        part.from = POINT{LONG(c.x + outer * std::cos(mid)), LONG(c.y + outer * std::sin(mid))};
        part.to = POINT{LONG(c.x + (outer + 50) * std::cos(mid)), LONG(c.y + (outer + 50) * std::sin(mid))};
        parts.push_back(std::move(part));
    }
    for (auto _ : state) {
        s.surface.Clear(GColor(255, 255, 255, 255));
        for (const Sector& part : parts) {
            PathTransInfo info;
            info.path = part.path.get();
            info.conv = PathConvCurveInc;
            s.surface.FillPath(info, part.colour, 0);
            s.surface.Line(part.from.x, part.from.y, part.to.x, part.to.y, 1, part.colour, nullptr);
            s.surface.PaintTextAngle(part.to.x, part.to.y, part.angle, part.text.c_str(), int(part.text.size()),
                                     0x12100F, 1, nullptr, VecFloat2(2, 2));
        }
    }
}

}  // namespace

BENCHMARK(ScatterMarks)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ScatterFillEllipse)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
TNC_BENCH_RATIO(ScatterMarks, ScatterFillEllipse);
BENCHMARK(RingPointerMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(RingFrameDirect)->Unit(benchmark::kMicrosecond);
TNC_BENCH_RATIO(RingPointerMove, RingFrameDirect);
BENCHMARK(RingMillionSectors)->Unit(benchmark::kMillisecond);
BENCHMARK(RingThousandSectors)->Unit(benchmark::kMillisecond);
TNC_BENCH_RATIO(RingMillionSectors, RingThousandSectors);
