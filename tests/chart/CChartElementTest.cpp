/*
 * Checks the base CChartElement in four areas. A data label is placed from its CChartDataLabel
 * record and skipped when it falls outside the clip, and a setter turns degrees into radians. The
 * name attribute is read in any case, while cmd is read in lower case only and compiled and run
 * through installed script hooks. A mouse-leave ends hover. A RecordingSurface captures the
 * drawing calls in order, so positions and colours compare exactly.
 */
#include "chart/CChartElement.h"

#include "framework/FrameworkHooks.h"
#include "framework/UIMessage.h"
#include "support/RecordingSurface.h"

#include <gtest/gtest.h>

#include <vector>

using namespace TNC;

namespace {

// Counts only refreshes sent with wparam 0 and lparam 1, and answers 0.
struct RepaintCounter : IEventHandler {
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message == UIMSG_REFRESH && wparam == 0 && lparam == 1)
            ++repaints;
        return 0;
    }
    int repaints = 0;
};

}  // namespace

// With the default record (distance 20, angle pi/4) the centre is (100 + 14.14, 100 - 14.14),
// both truncated; two cells of 8 x 16 make the text box 16 x 16.
TEST(CChartElement, DataLabelIsCentredAlongItsAngleAndSkippedOutsideTheClip)
{
    CChartDataLabel record;
    record.ShowDataLabel(1);
    CChartElement element;
    element.SetDataLabelInfo(&record);
    RecordingSurface surface(300, 300);
    element.DrawDataLabel(&surface, 100, 100, "12", RECT{0, 0, 300, 300}, nullptr);
    // The label draws its leader line first, then the box fill, its outline and the text.
    ASSERT_EQ(surface.Ops(), (std::vector<std::string>{"Line", "FillRect", "Rect", "PaintTextOut"}));
    const auto line = surface.Of("Line")[0];
    EXPECT_EQ(line.points[1].x, 114);
    EXPECT_EQ(line.points[1].y, 85);
    EXPECT_EQ(surface.Of("FillRect")[0].colour & 0xFFFFFF, 0xFFFFFFu);
    const RECT box = surface.Of("Rect")[0].rect;
    // Horizontally the box is the text's half-width of 8 plus 2 of padding on each side;
    // vertically it is the half-height of 8 plus 1.
    EXPECT_EQ(box.left, 114 - 8 - 2);
    EXPECT_EQ(box.top, 85 - 8 - 1);
    EXPECT_EQ(box.right, 114 + 8 + 2);
    EXPECT_EQ(box.bottom, 85 + 8 + 1);
    const auto text = surface.Of("PaintTextOut")[0];
    EXPECT_EQ(text.text, "12");
    // The text starts at the top left of the 16 x 16 text box: 114 - 8 = 106 and 85 - 8 = 77.
    EXPECT_EQ(text.points[0].x, 106);
    EXPECT_EQ(text.points[0].y, 77);
    EXPECT_EQ(text.colour, 0x12100Fu);

    // The box spans x 104..124. A clip ending at 104 leaves it outside, and the whole label is
    // skipped, leader line included; one more pixel lets all four calls through. Without the
    // leader line three calls remain, and a hidden label draws nothing.
    const struct {
        const char* name;
        RECT clip;
        int show, line;
        size_t calls;
    } cases[] = {
        {"box beyond the clip: not even the leader line", {0, 0, 100, 300}, 1, 1, 0},
        {"box touching the clip only", {0, 0, 104, 300}, 1, 1, 0},
        {"one pixel of the box inside", {0, 0, 105, 300}, 1, 1, 4},
        {"no leader line", {0, 0, 300, 300}, 1, 0, 3},
        {"label hidden", {0, 0, 300, 300}, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        record.ShowDataLabel(c.show);
        record.ShowDataLabelLine(c.line);
        RecordingSurface s(300, 300);
        element.DrawDataLabel(&s, 100, 100, "12", c.clip, nullptr);
        EXPECT_EQ(s.calls.size(), c.calls);
    }
    // An element with no record reports no label and draws nothing.
    CChartElement bare;
    EXPECT_EQ(bare.IsDrawDataLabel(), 0);
    RecordingSurface s(300, 300);
    bare.DrawDataLabel(&s, 100, 100, "12", RECT{0, 0, 300, 300}, nullptr);
    EXPECT_TRUE(s.calls.empty());
}

TEST(CChartDataLabel, DegreesBecomeRadians)
{
    CChartDataLabel record;
    record.SetDatalabelAngleDeg(180);
    // 180 degrees is stored as pi radians.
    EXPECT_DOUBLE_EQ(record.GetDatalabelAngle(), 3.14159265358979323846);
}

namespace {

int g_compiled = 0;
int g_ran = 0;
// Counts compiles and returns the address of a local static as the script handle; the test never
// reads through it.
syntax_info* CountingCompile(const char*)
{
    ++g_compiled;
    static int script;
    return reinterpret_cast<syntax_info*>(&script);
}
// The second hook counts runs; the third does nothing.
const ScriptHooks kCountingHooks = {&CountingCompile, [](syntax_info*) { ++g_ran; }, [](syntax_info*) {}};

}  // namespace

TEST(CChartElement, NameInAnyCaseCmdInExactCaseThroughTheScriptHooks)
{
    // The previous hooks are kept and reinstalled at the end, so later tests see them again.
    const ScriptHooks* previous = InstallScriptHooks(&kCountingHooks);
    g_compiled = g_ran = 0;
    // "name" matches in any case. "cmd" matches only in lower case, and an empty cmd compiles
    // nothing. A run happens only after a compile.
    const struct {
        const char* name;
        const char* value;
        const char* cellName;
        int compiled;
    } cases[] = {
        {"name", "a", "a", 0}, {"NAME", "b", "b", 0}, {"CMD", "go()", "", 0}, {"cmd", "go()", "", 1}, {"cmd", "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_compiled = g_ran = 0;
        CChartElement element;
        element.ShellElementAttribute(c.name, c.value, nullptr);
        EXPECT_STREQ(element.Name().c_str(), c.cellName);
        EXPECT_EQ(g_compiled, c.compiled);
        // Runs the compiled command, if any, through the second hook.
        element.DoNodeAction();
        EXPECT_EQ(g_ran, c.compiled);
    }
    InstallScriptHooks(previous);
}

TEST(CChartElement, MouseLeaveClearsTheHoverBitAndAsksForOneRepaint)
{
    CChartElement element;
    RepaintCounter host;
    // A leave on an element that is not hot answers 0 and asks for no repaint.
    EXPECT_EQ(element.OnNotifyMessage(&host, UIMSG_MOUSELEAVE, 0, 0), 0);
    EXPECT_EQ(host.repaints, 0);  // not hot: nothing to repaint
    // GetNodeState returns a reference, so the hot bit can be set directly.
    element.GetNodeState() |= ItemState_ChartHot;
    EXPECT_EQ(element.OnNotifyMessage(&host, UIMSG_MOUSELEAVE, 0, 0), 0);
    EXPECT_EQ(host.repaints, 1);
    EXPECT_EQ(element.GetNodeState() & ItemState_ChartHot, 0);
    // A move with no position triggers no repaint.
    EXPECT_EQ(element.OnNotifyMessage(&host, UIMSG_MOUSEMOVE, 0, 0), 0);
    EXPECT_EQ(host.repaints, 1);
}
