// Chart views. A pointer move through a view of S series x E base elements, one plain
// coordinate system: the view's routing (system hit state and pointer position, the series from
// the last, every element of each) against the same calls made straight on the system and the
// elements. The ratio is the cost of the view and the series around the elements' own work.
#include "chart/CChartViewUI.h"
#include "framework/UIManager.h"
#include "framework/UIMessage.h"

#include "BenchRatio.h"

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

}  // namespace

BENCHMARK(PointerMove)->Args({10, 1000})->Args({100, 100})->Args({100, 1000})->Unit(benchmark::kMicrosecond);
BENCHMARK(Direct)->Args({10, 1000})->Args({100, 100})->Args({100, 1000})->Unit(benchmark::kMicrosecond);
TNC_BENCH_RATIO(PointerMove, Direct);
TNC_BENCH_RATIO_MAIN()
