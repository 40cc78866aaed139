// One scroll step of a container filling a 1920 x 1080 BGRA window: the vertical position moves
// by one row (the children are moved by the new offset) and the container's rectangle is
// repainted. The container holds 1,000, 10,000 or 100,000 rows of simple controls (a background
// and a border, 20 pixels high), of which about 54 are visible. Painting visits only the rows
// that meet the window; what grows with the row count is moving every row's rectangle and the
// paint loop's test of each child. The target: the step at 100,000 rows under 10x the step at
// 1,000. Rows are paired with the 1,000-row step.
#include "framework/UIManager.h"
#include "surface/GSurface.h"
#include "uicontrol/CContainerUI.h"

#include "BenchRatio.h"

#include <memory>
#include <vector>

using namespace TNC;

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kRowHeight = 20;

struct ScrolledRows {
    UIManager manager;
    std::unique_ptr<CContainerUI> area = std::make_unique<CContainerUI>();
    std::vector<std::unique_ptr<CControlUI>> rows;
    std::vector<unsigned char> pixels = std::vector<unsigned char>(size_t(kWidth) * kHeight * 4);
    GSurface surface{pixels.data(), kWidth, kHeight, kWidth * 4, 32, nullptr};
    int position = 0;

    explicit ScrolledRows(int count)
    {
        area->SetExternalOwner(true);
        area->Create(&manager, "area", "", 0, RECT{0, 0, kWidth, kHeight}, nullptr, 0);
        area->ModifyContainerFlags(showCaption | EnableChangeSize, 1);
        rows.reserve(size_t(count));
        COLORSTYLE back, border;
        border.normal = 0x00404040u;
        for (int i = 0; i < count; ++i) {
            auto row = std::make_unique<CControlUI>();
            row->SetExternalOwner(true);
            row->Create(&manager, "", "", 0, RECT{0, i * kRowHeight, kWidth - 20, (i + 1) * kRowHeight}, area.get(), 0);
            back.normal = 0x00F0E0D0u + unsigned(i % 200);
            row->SetControlColorsStyle(ColorSceneBack, back);
            row->SetControlColorsStyle(ColorSceneBorder, border);
            row->SetBorderShowTiming(ShowModel_Always);
            rows.push_back(std::move(row));
        }
        area->OnChangeChildsPos();
        RECT client = area->GetControlClientRect();
        area->UpdateScrollBarPostion(&client);
    }
    ~ScrolledRows()
    {
        manager.DestoryManger();
        rows.clear();
    }

    void Step()
    {
        const int last = area->GetScrollDistance(2);
        position = position + kRowHeight > last ? 0 : position + kRowHeight;
        area->SetScrollbarPos(2, position);
        RECT dirty = area->GetControlRect();
        manager.OnDrawControls(&surface, &dirty);
    }
};

void ScrollStep(benchmark::State& state)
{
    ScrolledRows rows(int(state.range(0)));
    for (auto _ : state)
        rows.Step();
}

// The baseline: the same step at 1,000 rows whatever the row's argument.
void ScrollStepAt1000(benchmark::State& state)
{
    ScrolledRows rows(1000);
    for (auto _ : state)
        rows.Step();
}

}  // namespace

BENCHMARK(ScrollStep)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScrollStepAt1000)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
TNC_BENCH_RATIO(ScrollStep, ScrollStepAt1000);
TNC_BENCH_RATIO_MAIN()
