#include "uicontrol/CSliderUI.h"

#include "support/RecordingTextPainter.h"
#include "uicontrol/ClickProbe.h"
#include "uicontrol/ControlProbe.h"
#include "surface/GSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace TNC;

namespace {

// A horizontal slider of 220 x 60 at the origin over 0..100. After the resize its thumb radius is
// a third of the height, 20, so the track runs from x 21 to 199.
struct SliderFixture : ::testing::Test {
    RegistryScope registry;
    RecordingManager manager;
    CSliderUI slider;
    void SetUp() override
    {
        slider.Create(&manager, "slider", "", 0, RECT{0, 0, 220, 60}, nullptr, 0);
        slider.OnControlSize();
    }
    // The client x of a value along the track.
    int XOf(double value)
    {
        const CSliderUI::Geometry g = slider.GetGeometry();
        return slider.ThumbCentre(g, value).x;
    }
    int Y() { return slider.ThumbCentre(slider.GetGeometry(), 0).y; }
    void Move(int x, int y, bool held)
    {
        slider.OnMessageHandler(UIMSG_MOUSEMOVE, UIMouseWParam(held ? UI_MOUSE_LEFT : 0, 0), UIPackPoint(x, y));
    }
};

}  // namespace

TEST_F(SliderFixture, StartsInRangeModeAndSelectModelSwitches)
{
    EXPECT_EQ(slider.IsRangeMode(), 1);
    EXPECT_EQ(slider.Value(), 50);
    EXPECT_EQ(slider.Value2(), 0);
    double low = -1, high = -1;
    slider.GetSelectRange(low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 50);
    struct Case {
        const char* value;
        int range;
    };
    for (const Case& c : {Case{"single", 0}, Case{"RANGE", 1}, Case{"", 0}}) {
        SCOPED_TRACE(c.value);
        slider.ShellAttribute("select-model", c.value);
        EXPECT_EQ(slider.IsRangeMode(), c.range);
    }
    EXPECT_EQ(slider.GetSliderSize(), 20) << "a third of the height";
}

// Dragging thumb 1 from 50 to a point worth 52.6 commits 53 (precision 1) and runs the action
// once per committed change; the live thumb stays at 52.6 until the release.
TEST_F(SliderFixture, DragCommitsWholeStepsAndSnapsOnRelease)
{
    slider.ShellAttribute("select-model", "single");
    auto action = CountActions(slider);
    const CSliderUI::Geometry g = slider.GetGeometry();
    const int start = XOf(50);
    PressLeft(slider, start, Y());
    ASSERT_EQ(slider.GetActiveThumb(), 1);
    // 2.6 % of the track length from the press.
    const int dx = int(std::lround(g.length * 0.026));
    Move(start + dx, Y(), true);
    const double live = slider.ThumbPosition(1);
    EXPECT_NEAR(live, 50 + 100.0 * dx / g.length, 1e-4);
    EXPECT_EQ(slider.Value(), std::round(live));
    EXPECT_EQ(action->runs, 1);
    Move(start + dx, Y(), true);
    EXPECT_EQ(action->runs, 1) << "no change, no action";
    ReleaseLeft(slider, start + dx, Y());
    EXPECT_EQ(slider.ThumbPosition(1), slider.Value());
    EXPECT_EQ(slider.GetActiveThumb(), 0);
}

// Each thumb pushes the other; values outside the range and not finite are ignored.
TEST_F(SliderFixture, ThumbsPushEachOther)
{
    struct Case {
        const char* name;
        int thumb;
        double value;
        double high, low;
    };
    const Case cases[] = {
        {"thumb 1 below thumb 2", 1, 0, 0, 0},  {"thumb 2 above thumb 1", 2, 70, 70, 70},
        {"thumb 1 up", 1, 90, 90, 70},          {"outside", 1, 500, 90, 70},
        {"not finite", 2, std::nan(""), 90, 70}, {"thumb 2 down", 2, 10, 90, 10},
    };
    slider.SetValue2(20, 0);
    slider.SetValue(30, 0);
    slider.SetValue2(20, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.thumb == 1)
            slider.SetValue(c.value, 0);
        else
            slider.SetValue2(c.value, 0);
        EXPECT_EQ(slider.Value(), c.high);
        EXPECT_EQ(slider.Value2(), c.low);
    }
}

// Keys move the active thumb one step; with no active thumb, or a step of 0, they do nothing.
TEST_F(SliderFixture, KeysActOnlyOnTheActiveThumb)
{
    slider.OnMessageHandler(UIMSG_KEYDOWN, 39, 0);
    EXPECT_EQ(slider.Value(), 50);
    Move(XOf(50), Y(), false);
    ASSERT_EQ(slider.GetActiveThumb(), 1);
    for (int key : {39, 39, 107, 37})
        slider.OnMessageHandler(UIMSG_KEYDOWN, WPARAM(key), 0);
    EXPECT_EQ(slider.Value(), 52);
    slider.ShellAttribute("minor-counts", "0");
    slider.OnMessageHandler(UIMSG_KEYDOWN, 39, 0);
    EXPECT_EQ(slider.Value(), 52);
}

// "ts_outside" puts the track at the bottom with ticks above; "ts_inside" at the top with ticks
// below.
TEST_F(SliderFixture, TickStylePlacesTrackAndTicks)
{
    slider.ShellAttribute("fillsize", "4");
    slider.ShellAttribute("tickstyle", "ts_outside");
    RECT track = slider.GetGeometry().track;
    EXPECT_EQ(track.bottom, 60 - 15);
    EXPECT_EQ(track.top, 60 - 15 - 4);
    slider.ShellAttribute("tickstyle", "ts_inside");
    track = slider.GetGeometry().track;
    EXPECT_EQ(track.top, 15);
    slider.ShellAttribute("tickstyle", "other");
    EXPECT_EQ(slider.GetTickMarkStyle(), TickMark_None);

    // Labels of the major ticks sit above the track for ts_outside.
    slider.ShellAttribute("tickstyle", "ts_outside");
    slider.ShellAttribute("select-model", "single");
    slider.ShellAttribute("precision", "10");
    unsigned char pixels[4 * 4 * 4] = {};
    RecordingTextPainter painter;
    GSurface surface{pixels, 4, 4, 16, 32, &painter};
    slider.DoPaint(&surface, nullptr);
    ASSERT_EQ(painter.DrawnTexts(), (std::vector<std::string>{"0", "50", "100"}));
    for (const auto& call : painter.calls)
        EXPECT_LT(call.y, slider.GetGeometry().track.top);
}

// A step that is not positive, or finer than a pixel, draws no ticks (and returns).
TEST_F(SliderFixture, TicksNeedAPositiveStepOfAPixelOrMore)
{
    const CSliderUI::Geometry g = slider.GetGeometry();
    struct Case {
        const char* precision;
        const char* minor;
        bool drawn;
    };
    const Case cases[] = {{"1", "1", true}, {"-1", "1", false}, {"1e-9", "1", false}, {"1", "-2", false},
                          {"0", "1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.precision) + " x " + c.minor);
        slider.ShellAttribute("precision", c.precision);
        slider.ShellAttribute("minor-counts", c.minor);
        EXPECT_EQ(slider.TicksDrawable(g), c.drawn);
        std::vector<unsigned char> bytes(size_t(220) * 60 * 4, 0xFF);
        GSurface surface(bytes.data(), 220, 60, 220 * 4, 32, nullptr);
        EXPECT_EQ(slider.DoPaint(&surface, nullptr), 1);
    }
}

TEST_F(SliderFixture, LabelFormatTakesOneFloatingConversion)
{
    struct Case {
        const char* format;
        const char* kept;
    };
    // Width and precision past 64 are cut to it, as axis labels' digits are.
    const Case cases[] = {{"%n", "%.0f"},          {"%.2f%%", "%.2f%%"},
                          {"%s", "%.2f%%"},        {"%f %f", "%.2f%%"},
                          {"%-8.3e", "%-8.3e"},    {"value", "%-8.3e"},
                          {"%*f", "%-8.3e"},       {"%.999999999f", "%.64f"},
                          {"%999999999e", "%64e"}, {"x%+99999999999999999999999.65g%%", "x%+64.64g%%"},
                          {"%64.64f", "%64.64f"},  {"%.0065f", "%.64f"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        slider.ShellAttribute("label-format", c.format);
        EXPECT_STREQ(slider.GetLabelFormat().c_str(), c.kept);
    }
}

TEST_F(SliderFixture, SetTextAndValueTexts)
{
    slider.ShellAttribute("select-model", "single");
    slider.OnMessageHandler(UIMSG_SET_TEXT, 0, reinterpret_cast<LPARAM>("12.7"));
    EXPECT_EQ(slider.Value(), 12);
    slider.ShellAttribute("select-model", "range");
    struct Case {
        const char* precision;
        const char* text;
    };
    const Case cases[] = {{"1", "0,12"}, {"0.1", "0.0,12.0"}, {"0.25", "0.00,12.00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.precision);
        slider.ShellAttribute("precision", c.precision);
        char storage[64];
        BasicStringBufferA out(storage, sizeof storage);
        slider.GetControlValueText(out);
        EXPECT_STREQ(out.c_str(), c.text);
    }
}

// Range mode: no two labels overprint. A tick label gives way to a value mark's label it would
// overlap, two marks crowding each other move apart, and two that read the same show once.
TEST_F(SliderFixture, RangeLabelsNeverOverprint)
{
    struct Case {
        const char* name;
        RECT rect;
        const char* precision;
        const char* majorCounts;
        double value1, value2;
        std::vector<std::string> texts;  // the ticks' labels, then thumb 1's and thumb 2's marks
    };
    const Case cases[] = {
        {"mark beside a tick", {0, 0, 220, 60}, "5", "10", 55, 0, {"100", "55", "0"}},
        {"marks crowding each other", {0, 0, 220, 60}, "1", "50", 52, 48, {"0", "100", "52", "48"}},
        {"marks reading the same", {0, 0, 220, 60}, "5", "10", 70, 70, {"0", "50", "100", "70"}},
        {"vertical", {0, 0, 60, 220}, "5", "10", 55, 0, {"100", "55", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSliderUI range;
        range.Create(&manager, "range", "", 0, c.rect, nullptr, 0);
        range.OnControlSize();
        range.ShellAttribute("tickstyle", "ts_inside");
        range.ShellAttribute("precision", c.precision);
        range.ShellAttribute("major-counts", c.majorCounts);
        range.SetValue(c.value1, 0);
        range.SetValue2(c.value2, 0);
        ASSERT_EQ(range.Value(), c.value1);
        ASSERT_EQ(range.Value2(), c.value2);
        unsigned char pixels[4 * 4 * 4] = {};
        RecordingTextPainter painter;
        GSurface surface{pixels, 4, 4, 16, 32, &painter};
        range.DoPaint(&surface, nullptr);
        EXPECT_EQ(painter.DrawnTexts(), c.texts);
        // Each label's box as its format places it about its point (8 x 16 a character).
        std::vector<RECT> boxes;
        for (const auto& call : painter.calls) {
            const int w = painter.cellWidth * int(call.text.size()), h = painter.cellHeight;
            const int left = call.format & 2 ? call.x - w : call.format & 1 ? call.x - w / 2 : call.x;
            const int top = call.format & 8 ? call.y - h : call.format & 4 ? call.y - h / 2 : call.y;
            boxes.push_back(RECT{left, top, left + w, top + h});
        }
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i].left < boxes[j].right && boxes[j].left < boxes[i].right &&
                             boxes[i].top < boxes[j].bottom && boxes[j].top < boxes[i].bottom)
                    << painter.calls[i].text << " and " << painter.calls[j].text;
    }
}
