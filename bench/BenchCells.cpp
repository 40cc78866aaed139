// Laying out and painting icon-and-text cells. Each cell holds a horizontal node-data list of a
// 16 x 16 image (adapt) and a text (fill), built with AddNodeData as a list box builds its items;
// every pass gives each cell its rectangle and draws it into a 1920 x 1080 window (160 x 20 px
// slots, wrapping over the window). The baseline draws the same icons and texts at the same
// places straight through the surface, measuring each text to centre it, so the ratio is the cost
// of the cells and the list layout over the drawing itself. The second argument 0 takes the text
// painter away (texts measure 0 and draw nothing): text drawing through the platform painter
// costs far more than the rest, and without it the layout's own share shows.
#include "graphics/GFont.h"
#include "graphics/GImage.h"
#include "graphics/GImageIconInfo.h"
#include "surface/GMemorySurface.h"
#include "uicontrol/CNodeCell.h"
#include "uicontrol/CNodeDataImage.h"
#include "uicontrol/CNodeDataText.h"

#include "BenchRatio.h"

#include <memory>
#include <string>
#include <vector>

using namespace TNC;

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kSlotWidth = 160, kSlotHeight = 20, kIcon = 16;
constexpr unsigned long kTextColour = 0x202020;
constexpr unsigned kFormat = 0x4;  // centred vertically

struct Scene {
    GMemorySurface surface{kWidth, kHeight};
    GFont font;
    GImage pixels;
    GImageIconSingle icon;
    std::vector<std::string> texts;

    Scene(int count, bool text)
    {
        font.CreateFontObject("DejaVu Sans", 12, 0);
        surface.SelectFontObject(&font);
        if (!text)
            surface.AttachPlatformPainter(nullptr);
        pixels.AllocImage(kIcon, kIcon, PixelFormatBGRA32, 0);
        for (int i = 0; i < kIcon * kIcon * 4; ++i)
            pixels.Buffer()[i] = static_cast<unsigned char>(i * 37);
        icon.SetImage(&pixels);
        for (int i = 0; i < count; ++i)
            texts.push_back("Item " + std::to_string(i));
    }

    static RECT Slot(int i)
    {
        const int columns = kWidth / kSlotWidth, rows = kHeight / kSlotHeight;
        const int x = (i % columns) * kSlotWidth, y = (i / columns % rows) * kSlotHeight;
        return RECT{x, y, x + kSlotWidth, y + kSlotHeight};
    }
};

void Cells(benchmark::State& state)
{
    Scene scene(int(state.range(0)), state.range(1) != 0);
    std::vector<std::unique_ptr<CNodeCell>> cells;
    for (const std::string& text : scene.texts) {
        auto cell = std::make_unique<CNodeCell>();
        cell->AddNodeData(std::make_shared<CNodeDataImage>(&scene.icon), 0, 0, SizeMode_Adapt, SizeMode_Adapt);
        cell->AddNodeData(std::make_shared<CNodeDataText>(TnStringA(text.c_str())), 0, 0, SizeMode_Fill, SizeMode_Fill);
        cells.push_back(std::move(cell));
    }
    for (auto _ : state)
        for (size_t i = 0; i < cells.size(); ++i) {
            const RECT slot = Scene::Slot(int(i));
            cells[i]->SetRect(slot.left, slot.top, kSlotWidth, kSlotHeight);
            cells[i]->OnDrawNodeCell(&scene.surface, 0, cells[i]->CellRect(), kTextColour, kFormat, nullptr);
        }
}

// The same picture: the icon centred at the slot's left, the text after it and the list's gap.
void Direct(benchmark::State& state)
{
    Scene scene(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
        for (size_t i = 0; i < scene.texts.size(); ++i) {
            const RECT slot = Scene::Slot(int(i));
            const int iconTop = slot.top + (kSlotHeight - kIcon) / 2;
            scene.icon.DoPaintImageRect(&scene.surface, 0, RECT{slot.left, iconTop, slot.left + kIcon, iconTop + kIcon},
                                        1.0, 1.0);
            const std::string& text = scene.texts[i];
            const SIZE size = scene.surface.GetTextSize(text.c_str(), int(text.size()));
            scene.surface.PaintTextOut(slot.left + kIcon + 5, slot.top + (kSlotHeight - size.cy) / 2, text.c_str(),
                                       int(text.size()), kTextColour, 0);
        }
}

}  // namespace

BENCHMARK(Cells)->ArgsProduct({{100, 1000, 10000}, {1, 0}})->Unit(benchmark::kMicrosecond);
BENCHMARK(Direct)->ArgsProduct({{100, 1000, 10000}, {1, 0}})->Unit(benchmark::kMicrosecond);
TNC_BENCH_RATIO(Cells, Direct);
TNC_BENCH_RATIO_MAIN()
