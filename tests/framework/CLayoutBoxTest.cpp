// Boxes share their main axis among fixed, percent, adaptive and fill children, place them with
// gaps, cross offsets, reverse order and split adjustments, align them across, and measure
// themselves for an adaptive parent. Expected numbers are worked by hand from the sharing rules:
// S = inner size - gaps; fills get (S - fixed) / F each, the remainder one pixel at a time to the
// first unclamped fills; clamped fills take their limit and the rest is shared again.
#include "framework/CLayoutBox.h"

#include "foundation/UtilsMath.h"
#include "framework/CLayoutControl.h"
#include "framework/CLayoutSpacer.h"

#include "support/FakeLayoutControl.h"
#include "support/ScopedPointScale.h"
#include "support/StubManageHandler.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

using namespace TNC;

namespace {

// One child's main-axis settings. A limit of -1 means none, adapt is the size the fake reports as
// its content, and hidden makes the control invisible.
struct ChildCase {
    SizeMode mode;
    int value;
    int min = -1;
    int max = -1;
    int adapt = 0;   // measured content along the main axis
    int split = 0;   // split-bar offset along the main axis
    bool hidden = false;
};

// The expected main-axis position and size of one visible child.
struct Expect {
    int pos;
    int size;
};

// A box of fake controls; the children's main axis follows the box, the cross axis fills.
struct BoxFixture {
    explicit BoxFixture(LayoutBoxType type) : box(type) {}

    // Adapt and split values are set on both axes and the cross axis always fills, so one case
    // runs unchanged in a row or a column. The limits go on the main axis only.
    FakeLayoutControl& Add(const ChildCase& entry)
    {
        controls.push_back(std::make_unique<FakeLayoutControl>());
        FakeLayoutControl& control = *controls.back();
        control.adaptWidth = control.adaptHeight = entry.adapt;
        control.splitW = control.splitH = entry.split;
        control.visible = !entry.hidden;
        bool vertical = box.GetLayoutType() == LayoutType_Vertical;
        CLayoutControl* item = vertical ? box.AddLayoutCtrl(&control, 0, entry.value, SizeMode_Fill, entry.mode)
                                        : box.AddLayoutCtrl(&control, entry.value, 0, entry.mode, SizeMode_Fill);
        if (vertical) {
            item->SetHeightMin(SizeValue(SizeMode_Fixed, entry.min));
            item->SetHeightMax(SizeValue(SizeMode_Fixed, entry.max));
        } else {
            item->SetWidthMin(SizeValue(SizeMode_Fixed, entry.min));
            item->SetWidthMax(SizeValue(SizeMode_Fixed, entry.max));
        }
        items.push_back(item);
        return control;
    }

    // Declared before box so the box is constructed under scale 1.0.
    ScopedPointScale scale{1.0};
    CLayoutBox box;
    std::vector<std::unique_ptr<FakeLayoutControl>> controls;
    std::vector<CLayoutControl*> items;
};

}  // namespace

// Each case is run in a row and in a column. Cross size is 50 and the main extent is given per
// case. For example, three fills in 100 share 33 each with 1 left over, so the first gets 34 and
// positions are 0, 34, 67, while in 101 the 2 left over go to the first two fills.
TEST(CLayoutBox, SharesTheMainAxisInBothDirections)
{
    struct Case {
        const char* name;
        int extent;
        int interval;
        int crossOffset;
        int reverse;
        std::vector<ChildCase> children;
        std::vector<Expect> expected;  // main position and size of each visible child
    };
    // Worked shares: fixed 100 leaves 200, the fill with maximum 50 clamps, and the last gets 150.
    // Maxima 50 and 120 clamp in turn from shares of 100 and then 125, leaving 130. A minimum of
    // 60 leaves 20 each for the other two. Percent 50 of 200 is 100, lowered to 80. Adapt 40 plus
    // 5 gives 45. Interval 10 with four children shares 130 − 30 = 100, giving 25 each at 0, 35,
    // 70, 105.
    const Case cases[] = {
        {"three fills in 100: the remainder goes to the first", 100, 0, 0, 0,
         {{SizeMode_Fill, 0}, {SizeMode_Fill, 0}, {SizeMode_Fill, 0}}, {{0, 34}, {34, 33}, {67, 33}}},
        {"three fills in 101", 101, 0, 0, 0,
         {{SizeMode_Fill, 0}, {SizeMode_Fill, 0}, {SizeMode_Fill, 0}}, {{0, 34}, {34, 34}, {68, 33}}},
        {"fixed, fill with maximum 50, fill", 300, 0, 0, 0,
         {{SizeMode_Fixed, 100}, {SizeMode_Fill, 0, -1, 50}, {SizeMode_Fill, 0}}, {{0, 100}, {100, 50}, {150, 150}}},
        {"maxima 50 and 120 clamp in two rounds", 300, 0, 0, 0,
         {{SizeMode_Fill, 0, -1, 50}, {SizeMode_Fill, 0, -1, 120}, {SizeMode_Fill, 0}}, {{0, 50}, {50, 120}, {170, 130}}},
        {"a minimum above the share", 100, 0, 0, 0,
         {{SizeMode_Fill, 0, 60}, {SizeMode_Fill, 0}, {SizeMode_Fill, 0}}, {{0, 60}, {60, 20}, {80, 20}}},
        {"percent of the shared space, lowered to its maximum", 200, 0, 0, 0,
         {{SizeMode_Percent, 50, -1, 80}, {SizeMode_Fill, 0}}, {{0, 80}, {80, 120}}},
        {"percent raised to its minimum", 200, 0, 0, 0,
         {{SizeMode_Percent, 10, 30}, {SizeMode_Fill, 0}}, {{0, 30}, {30, 170}}},
        {"adaptive content plus the declared margin", 100, 0, 0, 0,
         {{SizeMode_Adapt, 5, -1, -1, 40}, {SizeMode_Fill, 0}}, {{0, 45}, {45, 55}}},
        {"interval 10 with four children shares W - 30", 130, 10, 0, 0,
         {{SizeMode_Fill, 0}, {SizeMode_Fill, 0}, {SizeMode_Fill, 0}, {SizeMode_Fill, 0}},
         {{0, 25}, {35, 25}, {70, 25}, {105, 25}}},
        {"no gap after a child of size 0, though the space reserved it", 100, 10, 0, 0,
         {{SizeMode_Fixed, 0}, {SizeMode_Fill, 0}, {SizeMode_Fill, 0}}, {{0, 0}, {0, 40}, {50, 40}}},
        {"hidden children take no space and no gap", 100, 10, 0, 0,
         {{SizeMode_Fill, 0}, {SizeMode_Fixed, 30, -1, -1, 0, 0, true}, {SizeMode_Fill, 0}}, {{0, 45}, {55, 45}}},
        {"reversed: the first child at the far end", 100, 0, 0, 1,
         {{SizeMode_Fixed, 30}, {SizeMode_Fixed, 20}}, {{70, 30}, {50, 20}}},
        {"reversed with interval and a fill", 100, 10, 0, 1,
         {{SizeMode_Fixed, 30}, {SizeMode_Fill, 0}}, {{70, 30}, {0, 60}}},
        {"cross offset 5 overlaps each child with the previous", 100, 0, 5, 0,
         {{SizeMode_Fixed, 30}, {SizeMode_Fixed, 30}, {SizeMode_Fixed, 30}}, {{0, 30}, {25, 30}, {50, 30}}},
        {"cross offset when reversed", 100, 0, 5, 1,
         {{SizeMode_Fixed, 30}, {SizeMode_Fixed, 30}}, {{70, 30}, {45, 30}}},
        {"a split bar dragged by 10 widens the child before it", 104, 0, 0, 0,
         {{SizeMode_Fill, 0}, {SizeMode_Fixed, 4, -1, -1, 0, 10}, {SizeMode_Fill, 0}}, {{0, 60}, {60, 4}, {64, 40}}},
        {"too many for the space: fills get nothing, fixed sizes stay", 100, 0, 0, 0,
         {{SizeMode_Fixed, 60}, {SizeMode_Fixed, 60}, {SizeMode_Fill, 0}}, {{0, 60}, {60, 60}, {120, 0}}},
        {"all zero-sized", 100, 0, 0, 0,
         {{SizeMode_Fixed, 0}, {SizeMode_Fixed, 0}, {SizeMode_Percent, 0}}, {{0, 0}, {0, 0}, {0, 0}}},
    };
    // More worked cases. A size-0 child reserves a gap (100 − 20 = 80, so 40 each) but takes none
    // when placed, so the fills sit at 0 and 50. Reversed fixed 30 and 20 sit at 70 and 50. A
    // cross offset of 5 starts each child 5 before the previous end: 0, 25, 50. A split bar
    // dragged by 10 turns the 50 before it into 60 and the 50 after it into 40. Fixed children
    // worth 120 in 100 leave the fill at 0, placed at 120.
    for (LayoutBoxType type : {LayoutBox_Horizontal, LayoutBox_Vertical}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (type == LayoutBox_Vertical ? " (vertical)" : " (horizontal)"));
            BoxFixture f(type);
            std::vector<FakeLayoutControl*> shown;
            for (const ChildCase& entry : c.children) {
                FakeLayoutControl& control = f.Add(entry);
                if (!entry.hidden)
                    shown.push_back(&control);
            }
            // Interval, cross offset and reverse are set before any layout, and the two passes
            // check they are kept between passes.
            f.box.OnLayoutMessageProc(UIMSG_LAYOUT_INTERVAL, c.interval, 0);
            f.box.SetCrossOffset(c.crossOffset);
            f.box.SetLayoutReverse(c.reverse);
            for (int pass = 0; pass < 2; ++pass) {  // a second pass must not move anything
                if (type == LayoutBox_Vertical)
                    f.box.Layout(0, 0, 50, c.extent, 0);
                else
                    f.box.Layout(0, 0, c.extent, 50, 0);
                ASSERT_EQ(shown.size(), c.expected.size());
                for (size_t i = 0; i < shown.size(); ++i) {
                    const LayoutPlacement& p = shown[i]->placed;
                    int pos = type == LayoutBox_Vertical ? p.y : p.x;
                    int size = type == LayoutBox_Vertical ? p.h : p.w;
                    EXPECT_EQ(pos, c.expected[i].pos) << "child " << i;
                    EXPECT_EQ(size, c.expected[i].size) << "child " << i;
                    // Across the axis every child fills the 50.
                    EXPECT_EQ(type == LayoutBox_Vertical ? p.w : p.h, 50) << "cross size of child " << i;
                }
            }
        }
    }
}

// Two clamped sets can alternate: with a share of 49 only the second child's minimum clamps,
// which drops the share to 6 and clamps the first child's minimum too, which lifts it to 7 and
// releases the first child again.
TEST(CLayoutBox, FillSetThatWouldCycleEnds)
{
    BoxFixture f(LayoutBox_Horizontal);
    FakeLayoutControl& first = f.Add({SizeMode_Fill, 0, 6, 138});
    FakeLayoutControl& second = f.Add({SizeMode_Fill, 0, 136});
    FakeLayoutControl& third = f.Add({SizeMode_Fill, 0});
    f.box.Layout(0, 0, 149, 20, 0);
    // The second child is held at its minimum. The first and third are only checked to settle on
    // the same placement in both passes.
    EXPECT_EQ(second.placed.w, 136);
    LayoutPlacement a = first.placed, c = third.placed;
    f.box.Layout(0, 0, 149, 20, 0);
    EXPECT_EQ(first.placed, a);
    EXPECT_EQ(third.placed, c);
}

TEST(CLayoutBox, AlignsChildrenAcrossTheAxis)
{
    struct Case {
        const char* name;
        SizeMode mode;
        int value;
        AlignmentStyle align;  // vertical alignment in a row, horizontal in a column
        int max;
        int adapt;
        Expect expected;       // cross position and size in an inner cross size of 50 at 10
    };
    // The inner area is 50 starting at 10 (70 with padding 10 on each side). Centring 20 gives 10
    // + 15 = 25. Centring 21 gives 10 + 14 = 24, because (50 − 21) / 2 = 14.5 truncates. Percent
    // 50 of 50 is 25, placed at the far edge at 10 + 50 − 25 = 35.
    const Case cases[] = {
        {"fill", SizeMode_Fill, 0, AlignmentStyle_Top, -1, 0, {10, 50}},
        {"fill lowered to its maximum", SizeMode_Fill, 0, AlignmentStyle_Top, 30, 0, {10, 30}},
        {"fixed, centred", SizeMode_Fixed, 20, AlignmentStyle_Center, -1, 0, {25, 20}},
        {"fixed, odd size centred rounds toward the start", SizeMode_Fixed, 21, AlignmentStyle_Center, -1, 0, {24, 21}},
        {"percent at the far edge", SizeMode_Percent, 50, AlignmentStyle_Bottom, -1, 0, {35, 25}},
        {"adaptive", SizeMode_Adapt, 0, AlignmentStyle_Top, -1, 12, {10, 12}},
    };
    for (const Case& c : cases) {
        for (bool vertical : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (vertical ? " (column)" : " (row)"));
            ScopedPointScale scale(1.0);
            CLayoutBox box(vertical ? LayoutBox_Vertical : LayoutBox_Horizontal);
            FakeLayoutControl control;
            control.adaptWidth = control.adaptHeight = c.adapt;
            CLayoutControl* item = vertical ? box.AddLayoutCtrl(&control, c.value, 40, c.mode, SizeMode_Fixed)
                                            : box.AddLayoutCtrl(&control, 40, c.value, SizeMode_Fixed, c.mode);
            // The cases write Bottom for the far edge, which becomes Right when the cross axis is
            // horizontal.
            AlignmentStyle far = vertical ? AlignmentStyle_Right : AlignmentStyle_Bottom;
            AlignmentStyle align = c.align == AlignmentStyle_Bottom ? far : c.align;
            // Only the cross-axis alignment is set. The main axis stays at its start.
            item->SetAlignment(vertical ? align : AlignmentStyle_Left, vertical ? AlignmentStyle_Top : align);
            if (vertical)
                item->SetWidthMax(SizeValue(SizeMode_Fixed, c.max));
            else
                item->SetHeightMax(SizeValue(SizeMode_Fixed, c.max));
            box.SetPadding(10, 10, 10, 10);
            box.Layout(0, 0, 70, 70, 0);
            EXPECT_EQ(vertical ? control.placed.x : control.placed.y, c.expected.pos);
            EXPECT_EQ(vertical ? control.placed.w : control.placed.h, c.expected.size);
            // Along the axis the fixed 40 starts at the padding, 10.
            EXPECT_EQ(vertical ? control.placed.y : control.placed.x, 10);
        }
    }
}

TEST(CLayoutBox, FixedSizesAndLimitsFollowTheScaleWithoutTruncatingIt)
{
    ScopedPointScale scale(1.5);
    CLayoutBox box(LayoutBox_Horizontal);
    FakeLayoutControl a, b, c;
    box.AddLayoutCtrl(&a, 10, 0, SizeMode_Fixed, SizeMode_Fill);
    box.AddLayoutCtrl(&b, 3, 0, SizeMode_Fixed, SizeMode_Fill);
    box.AddLayoutCtrl(&c, 0, 0, SizeMode_Fill, SizeMode_Fill)->SetWidthMax(SizeValue(SizeMode_Fixed, 50));
    box.OnLayoutMessageProc(UIMSG_LAYOUT_INTERVAL, 2, 0);  // 3 pixels at 1.5
    // At 1.5: a is 15 wide, the gap is 3, b starts at 18 and is 4.5 wide, and c starts at 18 + 4.5
    // + 3 = 25.5, placed at 25. So positions add up the fractional sizes and truncate only when
    // placed. c is held at 50 × 1.5 = 75.
    box.Layout(0, 0, 300, 20, 0);
    EXPECT_EQ(a.placed, (LayoutPlacement{0, 0, 15, 20}));
    EXPECT_EQ(b.placed, (LayoutPlacement{18, 0, 4, 20}));  // 4.5 truncated once, at the end
    EXPECT_EQ(c.placed, (LayoutPlacement{25, 0, 75, 20}));

    box.SetScaleFactor(1.5);
    std::vector<CLayoutBase*> children;
    box.GetAllLayout(children);
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0]->GetScaleFactor(), 1.5);
    // The scale message reaches every child, so c's stored maximum of 50 now reads as 100.
    box.OnLayoutMessageProc(UIMSG_LAYOUT_SCALE, 2, 0);
    EXPECT_EQ(children[2]->GetScaleFactor(), 2.0);
    EXPECT_EQ(children[2]->GetWidthMax(0), 100);
}

TEST(CLayoutBox, CrossOffsetSetterIgnoresNegativesTheMessageAcceptsThem)
{
    CLayoutBox box(LayoutBox_Horizontal);
    box.SetCrossOffset(4);
    box.SetCrossOffset(-3);
    EXPECT_EQ(box.GetCrossOffset(), 4);
    // The message stores a negative offset the setter refused and reports it as not handled by the
    // base.
    EXPECT_EQ(box.OnLayoutMessageProc(UIMSG_LAYOUT_CROSSOFFSET, static_cast<WPARAM>(-3), 0), 0);
    EXPECT_EQ(box.GetCrossOffset(), -3);

    // A negative offset widens the gap.
    ScopedPointScale scale(1.0);
    FakeLayoutControl a, b;
    box.AddLayoutCtrl(&a, 10, 0, SizeMode_Fixed, SizeMode_Fill);
    box.AddLayoutCtrl(&b, 10, 0, SizeMode_Fixed, SizeMode_Fill);
    box.Layout(0, 0, 100, 10, 0);
    // An offset of −3 pushes b to 10 + 3 instead of overlapping it.
    EXPECT_EQ(b.placed.x, 13);
}

TEST(CLayoutBox, EmptyHiddenAndDegenerateBoxesLayOutNothing)
{
    ScopedPointScale scale(1.0);
    CLayoutBox box(LayoutBox_Horizontal);
    box.Layout(5, 5, 100, 100, 0);  // empty
    RECT position{1, 1, 1, 1};
    box.GetPosition(position);
    // The box reports a right edge of 0, not the 105 the call asked for.
    EXPECT_EQ(position.right, 0);

    FakeLayoutControl a, b;
    a.visible = b.visible = false;
    box.AddLayoutCtrl(&a, 0, 0, SizeMode_Fill, SizeMode_Fill);
    box.AddLayoutCtrl(&b, 0, 0, SizeMode_Fill, SizeMode_Fill);
    box.Layout(0, 0, 100, 100, 0);
    // With every child hidden none is laid out, and the box itself counts as not visible.
    EXPECT_EQ(a.layoutCount + b.layoutCount, 0);
    EXPECT_FALSE(box.IsVisibleLayout());

    a.visible = true;
    // A zero width or a negative height lays out nothing, even with a visible child.
    box.Layout(0, 0, 0, 100, 0);
    box.Layout(0, 0, 100, -1, 0);
    EXPECT_EQ(a.layoutCount, 0);
}

// Padding larger than the box leaves an empty inner rectangle, never a negative size.
TEST(CLayoutBox, PaddingIsClampedToTheRectangle)
{
    ScopedPointScale scale(1.0);
    for (LayoutBoxType type : {LayoutBox_Horizontal, LayoutBox_Vertical, LayoutBox_Layered}) {
        SCOPED_TRACE(type);
        CLayoutBox box(type);
        FakeLayoutControl a;
        box.AddLayoutCtrl(&a, 0, 0, SizeMode_Fill, SizeMode_Fill);
        box.SetPadding(30, 30, 30, 30);
        box.Layout(0, 0, 40, 40, 0);
        // Padding of 30 on each side of 40 leaves the child at 30,30 with size 0, in each box
        // type. ResetLayout gives the same result.
        EXPECT_EQ(a.placed, (LayoutPlacement{30, 30, 0, 0}));
        box.ResetLayout();
        EXPECT_EQ(a.placed, (LayoutPlacement{30, 30, 0, 0}));
    }
}

// Sizes, gaps and percentages far past any screen are held to the coordinate limit, and the run
// of children is added up wide, so a pass never overflows (UBSan reports it when it does).
TEST(CLayoutBox, HugeSizesAndGapsStayInTheCoordinateRange)
{
    const int limit = UtilsMath::kCoordLimit;
    for (bool reverse : {false, true}) {
        BoxFixture f(LayoutBox_Horizontal);
        for (int i = 0; i < 40; ++i)
            f.Add({i % 3 == 0 ? SizeMode_Percent : i % 3 == 1 ? SizeMode_Fixed : SizeMode_Fill, INT_MAX, -1, INT_MAX});
        f.box.OnLayoutMessageProc(UIMSG_LAYOUT_INTERVAL, INT_MAX, 0);
        f.box.OnLayoutMessageProc(UIMSG_LAYOUT_REVERSE, reverse, 0);
        f.box.EnableAutoScroll(1);
        f.box.AddAutoScrollOffset(INT_MAX);
        f.box.AddAutoScrollOffset(INT_MAX);
        f.box.Layout(INT_MAX - 100, INT_MIN + 100, INT_MAX, INT_MAX, 0);
        // Measuring across all forty must also stay positive rather than wrap.
        EXPECT_GT(f.box.GetAdaptWidth(INT_MAX, INT_MAX), 0);
        for (const auto& control : f.controls) {
            for (int value : {control->placed.x, control->placed.y, control->placed.w, control->placed.h}) {
                EXPECT_GE(value, -limit);
                EXPECT_LE(value, limit);
            }
        }
    }
}

TEST(CLayoutBox, ResetRepeatsTheLastLayout)
{
    BoxFixture f(LayoutBox_Vertical);
    FakeLayoutControl& a = f.Add({SizeMode_Fill, 0});
    FakeLayoutControl& b = f.Add({SizeMode_Fixed, 30});
    f.box.SetPadding(10, 10, 10, 10);
    f.box.Layout(100, 200, 80, 120, 0);
    LayoutPlacement first = a.placed, second = b.placed;
    // The box is at 100,200 and 80 by 120 with padding 10, so the inner area is 60 by 100 at
    // 110,210. The fixed 30 leaves 70 for the fill.
    EXPECT_EQ(first, (LayoutPlacement{110, 210, 60, 70}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f.box.ResetLayout(), 1);
    EXPECT_EQ(a.placed, first);
    EXPECT_EQ(b.placed, second);
    EXPECT_EQ(a.lastFlags, 1u);
}

TEST(CLayoutBox, SpacerOnlyBoxTakesNoPartInItsParent)
{
    ScopedPointScale scale(1.0);
    CLayoutBox parent(LayoutBox_Horizontal);
    CLayoutBox* spacers = parent.AddVerLayout(0, 0, SizeMode_Fill, SizeMode_Fill);
    ASSERT_NE(spacers->AddSpacer(10, 10, SizeMode_Fixed, SizeMode_Fixed), nullptr);
    FakeLayoutControl a;
    parent.AddLayoutCtrl(&a, 0, 0, SizeMode_Fill, SizeMode_Fill);
    // A box holding only a spacer counts as not visible. The parent's count with argument 1 sees
    // just a, while argument 0 counts both entries.
    EXPECT_FALSE(spacers->IsVisibleLayout());
    EXPECT_EQ(parent.GetCounts(1), 1);
    EXPECT_EQ(parent.GetCounts(0), 2);
    parent.Layout(0, 0, 100, 20, 0);
    EXPECT_EQ(a.placed, (LayoutPlacement{0, 0, 100, 20}));

    // Inside a row a spacer takes its space; a layered box refuses one.
    CLayoutBox row(LayoutBox_Horizontal);
    row.AddSpacer(0, 0, SizeMode_Fill, SizeMode_Fill);
    row.AddLayoutCtrl(&a, 0, 0, SizeMode_Fill, SizeMode_Fill);
    row.Layout(0, 0, 100, 20, 0);
    // Beside a fill control, a fill spacer takes half of 100, so a starts at 50.
    EXPECT_EQ(a.placed, (LayoutPlacement{50, 0, 50, 20}));
    CLayoutBox layered(LayoutBox_Layered);
    EXPECT_EQ(layered.AddSpacer(0, 0, SizeMode_Fill, SizeMode_Fill), nullptr);
}

TEST(CLayoutSpacer, HidesWhileTheWindowIsMaximised)
{
    struct Manager : StubManageHandler {
        int IsWindowFullMax() override { return maximised; }
        int maximised = 0;
    } manager;
    CLayoutSpacer spacer;
    EXPECT_TRUE(spacer.IsVisibleLayout());
    // The spacer stays visible with a manager until that manager reports a maximised window.
    spacer.SetManageHandler(&manager);
    EXPECT_TRUE(spacer.IsVisibleLayout());
    manager.maximised = 1;
    EXPECT_FALSE(spacer.IsVisibleLayout());
    EXPECT_EQ(spacer.GetLayoutType(), LayoutType_Spacer);
}

TEST(CLayoutBox, LayeredBoxSelectsByIndexAndByName)
{
    ScopedPointScale scale(1.0);
    CLayoutBox box(LayoutBox_Layered);
    FakeLayoutControl pages[3];
    const char* names[3] = {"General", "Advanced", "About"};
    for (int i = 0; i < 3; ++i) {
        box.AddLayoutCtrl(&pages[i], 0, 0, SizeMode_Fill, SizeMode_Fill)
            ->OnLayoutMessageProc(UIMSG_LAYOUT_SETNAME, reinterpret_cast<WPARAM>(names[i]), 0);
    }
    auto shown = [&] { return std::vector<bool>{pages[0].visible, pages[1].visible, pages[2].visible}; };

    pages[0].visible = pages[1].visible = false;
    // Only the third page is visible, so it is the current selection.
    EXPECT_EQ(box.GetZCurSel(), 2);
    box.Layout(0, 0, 40, 30, 0);  // every child gets the whole rectangle, visible or not
    EXPECT_EQ(pages[0].placed, (LayoutPlacement{0, 0, 40, 30}));

    struct Case {
        const char* name;
        const char* text;
        std::vector<bool> expected;
    };
    // The select message takes its text in lparam. A number selects by index and a number out of
    // range is ignored. Any other text is matched against the page names without case, and no
    // match hides every page.
    const Case cases[] = {
        {"index 1", "1", {false, true, false}},
        {"out of range changes nothing", "7", {false, true, false}},
        {"name in another case", "about", {false, false, true}},
        {"unknown name hides every page", "Missing", {false, false, false}},
        {"index 0", "0", {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.OnLayoutMessageProc(UIMSG_LAYOUT_SELECT, 0, reinterpret_cast<LPARAM>(c.text));
        EXPECT_EQ(shown(), c.expected);
    }

    box.SetLayoutCurSel(2);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(box.GetZCurSel(), 2);
    // SetLayoutCurSel ignores indexes outside 0 to 2.
    box.SetLayoutCurSel(3);
    box.SetLayoutCurSel(-1);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    box.ShellLayoutBoxAttribute("cursel", "1");
    EXPECT_EQ(box.GetZCurSel(), 1);
    pages[1].visible = false;
    // With no page visible the current selection reads -1.
    EXPECT_EQ(box.GetZCurSel(), -1);

    CLayoutBox row(LayoutBox_Horizontal);
    FakeLayoutControl a, b;
    row.AddLayoutCtrl(&a, 0, 0, SizeMode_Fill, SizeMode_Fill);
    row.AddLayoutCtrl(&b, 0, 0, SizeMode_Fill, SizeMode_Fill);
    row.SetLayoutCurSel(0);
    row.OnLayoutMessageProc(UIMSG_LAYOUT_SELECT, 0, reinterpret_cast<LPARAM>("0"));
    // Selection applies only to layered boxes. A row keeps both children visible and reports -1.
    EXPECT_TRUE(a.visible && b.visible);
    EXPECT_EQ(row.GetZCurSel(), -1);
}

TEST(CLayoutBox, MeasuresItsContent)
{
    ScopedPointScale scale(1.0);
    FakeLayoutControl fixed, adapt, fill;
    adapt.adaptWidth = 20;
    adapt.adaptHeight = 7;
    auto build = [&](CLayoutBox& box) {
        box.AddLayoutCtrl(&fixed, 10, 15, SizeMode_Fixed, SizeMode_Fixed);
        box.AddLayoutCtrl(&adapt, 0, 0, SizeMode_Adapt, SizeMode_Adapt);
        box.AddLayoutCtrl(&fill, 0, 0, SizeMode_Fill, SizeMode_Fill);
        box.OnLayoutMessageProc(UIMSG_LAYOUT_INTERVAL, 5, 0);
        box.SetPadding(3, 4, 1, 2);
        box.SetLayoutInfo(0, 0, SizeMode_Adapt, SizeMode_Adapt);
    };
    CLayoutBox row(LayoutBox_Horizontal);
    build(row);
    // Along a row the width is 10 + 20 + 0 for the fill, plus two gaps of 5 and the padding 3 + 4,
    // which is 47.
    EXPECT_EQ(row.GetAdaptWidth(500, 500), 10 + 20 + 0 + 2 * 5 + 3 + 4);  // children, gaps, padding
    // Across the axis the tallest child counts, with no padding added.
    EXPECT_EQ(row.GetAdaptHeight(500, 500), 15);                          // the tallest
    CLayoutBox column(LayoutBox_Vertical);
    build(column);
    EXPECT_EQ(column.GetAdaptWidth(500, 500), 20);
    EXPECT_EQ(column.GetAdaptHeight(500, 500), 15 + 7 + 0 + 2 * 5 + 1 + 2);

    // Own declared sizes: fixed ignores the content, fill is limited, the adapt value is a margin.
    column.SetLayoutInfo(33, 4, SizeMode_Fixed, SizeMode_Adapt);
    EXPECT_EQ(column.GetAdaptWidth(500, 500), 33);
    EXPECT_EQ(column.GetAdaptHeight(500, 500), 4 + 35);
    column.SetLayoutInfo(0, 0, SizeMode_Fill, SizeMode_Percent);
    column.SetWidthMax(SizeValue(SizeMode_Fixed, 12));
    // The fill width is limited to its maximum of 12. Percent 0 of the 200 height gives 0.
    EXPECT_EQ(column.GetAdaptWidth(500, 500), 12);
    EXPECT_EQ(column.GetAdaptHeight(500, 200), 0);  // 0 percent of the height

    // An adaptive box inside a row gets its measured width.
    CLayoutBox outer(LayoutBox_Horizontal);
    CLayoutBox* inner = outer.AddHorLayout(0, 0, SizeMode_Adapt, SizeMode_Fill);
    FakeLayoutControl innerChild, rest;
    inner->AddLayoutCtrl(&innerChild, 25, 0, SizeMode_Fixed, SizeMode_Fill);
    outer.AddLayoutCtrl(&rest, 0, 0, SizeMode_Fill, SizeMode_Fill);
    outer.Layout(0, 0, 100, 10, 0);
    // The adaptive inner box takes its child's 25, and the fill gets the remaining 75.
    EXPECT_EQ(innerChild.placed, (LayoutPlacement{0, 0, 25, 10}));
    EXPECT_EQ(rest.placed, (LayoutPlacement{25, 0, 75, 10}));
}

TEST(CLayoutBox, HitTestSplitFindsTheChildBeforeAGap)
{
    ScopedPointScale scale(1.0);
    CLayoutBox row(LayoutBox_Horizontal);
    FakeLayoutControl a, b, c;
    for (FakeLayoutControl* control : {&a, &b, &c})
        row.AddLayoutCtrl(control, 20, 0, SizeMode_Fixed, SizeMode_Fill);
    row.OnLayoutMessageProc(UIMSG_LAYOUT_INTERVAL, 4, 0);
    // The children span 0–20, 24–44 and 48–68, with gaps at 20–24 and 44–48.
    row.Layout(0, 0, 100, 10, 0);
    std::vector<CLayoutBase*> items;
    row.GetAllLayout(items);
    // A point in a gap returns the item before it. A point inside a child, or at y 10 (past the
    // 0–9 rows), returns null.
    EXPECT_EQ(row.HitTestSplit(POINT{21, 5}), items[0]);
    EXPECT_EQ(row.HitTestSplit(POINT{45, 5}), items[1]);
    EXPECT_EQ(row.HitTestSplit(POINT{10, 5}), nullptr);
    EXPECT_EQ(row.HitTestSplit(POINT{21, 10}), nullptr);
    b.visible = c.visible = false;
    // With b and c hidden no visible child follows a, so its gap no longer counts.
    EXPECT_EQ(row.HitTestSplit(POINT{21, 5}), nullptr);
}

TEST(CLayoutBox, BuildsAndEmptiesItsList)
{
    CLayoutBox box(LayoutBox_Vertical);
    FakeLayoutControl control;
    CLayoutControl kept(&control);  // a control's attached item: the control owns it
    // A null child is refused with 0. The add message accepts the kept item and returns 1.
    EXPECT_EQ(box.AddLayout(nullptr, 0), 0);
    EXPECT_EQ(box.OnLayoutMessageProc(UIMSG_LAYOUT_ADD, reinterpret_cast<WPARAM>(static_cast<ILayout*>(&kept)), 0), 1);
    CLayoutBox* owned = box.AddHorLayout(0, 0, SizeMode_Fill, SizeMode_Fill);
    EXPECT_EQ(kept.GetParentLayout(), &box);
    EXPECT_EQ(box.GetCounts(0), 2);

    // Adding to another box moves the child.
    CLayoutBox other;
    // Adding to another box removes the child from the box it was in.
    other.AddLayout(owned, 1);
    EXPECT_EQ(box.GetCounts(0), 1);
    EXPECT_EQ(owned->GetParentLayout(), &other);

    // Removing everything deletes owned children (the sanitizer sees a double delete or a leak)
    // and leaves kept ones detached, no longer pointing at the box.
    box.AddLayout(owned, 1);
    EXPECT_EQ(other.GetCounts(0), 0);
    // Removing everything deletes the box's own children, detaches kept ones, and reports 0.
    EXPECT_EQ(box.OnLayoutMessageProc(UIMSG_LAYOUT_REMOVEALL, 0, 0), 0);
    EXPECT_EQ(box.GetCounts(0), 0);
    EXPECT_EQ(kept.GetParentLayout(), nullptr);

    // A box going away tells its kept children.
    {
        CLayoutBox transient;
        // When transient is destroyed, its nested owned boxes are deleted and kept is detached.
        transient.AddLayout(&kept, 0);
        transient.AddVerLayout(0, 0, SizeMode_Fill, SizeMode_Fill)->AddLayeredLayout(0, 0, SizeMode_Fill, SizeMode_Fill);
    }
    EXPECT_EQ(kept.GetParentLayout(), nullptr);

    // A child that goes first leaves the list.
    {
        // Destroying a child removes it from the box's list.
        CLayoutControl shortLived(&control);
        box.AddLayout(&shortLived, 0);
        EXPECT_EQ(box.GetCounts(0), 1);
    }
    EXPECT_EQ(box.GetCounts(0), 0);
}

TEST(CLayoutBox, FindsLayoutsByName)
{
    CLayoutBox root;
    root.OnLayoutMessageProc(UIMSG_LAYOUT_SETNAME, reinterpret_cast<WPARAM>("Root"), 0);
    CLayoutBox* panel = root.AddHorLayout(0, 0, SizeMode_Fill, SizeMode_Fill);
    panel->OnLayoutMessageProc(UIMSG_LAYOUT_SETNAME, reinterpret_cast<WPARAM>("Panel"), 0);
    CLayoutBox* deep = panel->AddVerLayout(0, 0, SizeMode_Fill, SizeMode_Fill);
    deep->OnLayoutMessageProc(UIMSG_LAYOUT_SETNAME, reinterpret_cast<WPARAM>("Deep"), 0);

    EXPECT_EQ(root.FindLayoutByName("Root"), &root);
    EXPECT_EQ(root.FindLayoutByName("root"), nullptr);   // its own name is case-sensitive
    EXPECT_EQ(root.FindLayoutByName("PANEL"), panel);    // a child's is not
    EXPECT_EQ(root.FindLayoutByName("Deep"), deep);
    EXPECT_EQ(root.FindLayoutByName(""), nullptr);
    EXPECT_EQ(root.FindLayoutByName(nullptr), nullptr);
    EXPECT_EQ(root.FindLayoutByName("Nowhere"), nullptr);
}

TEST(CLayoutBox, MessagesAnswerAsTheBaseDoes)
{
    CLayoutBox box(LayoutBox_Vertical);
    struct Case {
        UINT message;
        WPARAM wparam;
        int expected;
    };
    // The base's messages report 1 and the box's own report 0. Box type 0 makes the box
    // horizontal, so the vertical box changes.
    const Case cases[] = {
        {UIMSG_LAYOUT_SCALE, 2, 1},     {UIMSG_LAYOUT_VISIBLE, 1, 1},  {UIMSG_LAYOUT_SETPARENT, 0, 1},
        {UIMSG_LAYOUT_SETNAME, 0, 1},   {UIMSG_LAYOUT_INTERVAL, 6, 0}, {UIMSG_LAYOUT_REVERSE, 1, 0},
        {UIMSG_LAYOUT_SETBOXTYPE, 0, 0}, {UIMSG_LAYOUT_DRAGRESIZE, 1, 0}, {UIMSG_LAYOUT_KEEPVIEW, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(box.OnLayoutMessageProc(c.message, c.wparam, 0), c.expected);
    }
    EXPECT_EQ(box.GetInterval(), 6);
    EXPECT_EQ(box.LayoutReverse(), 1);
    EXPECT_EQ(box.GetLayoutType(), LayoutType_Horizontal);
    // Box type 9 gives layered. With the type message, 2 gives vertical and 4 changes nothing.
    box.OnLayoutMessageProc(UIMSG_LAYOUT_SETBOXTYPE, 9, 0);
    EXPECT_EQ(box.GetLayoutType(), LayoutType_Layered);
    box.OnLayoutMessageProc(UIMSG_LAYOUT_SETTYPE, 2, 0);
    EXPECT_EQ(box.GetLayoutType(), LayoutType_Vertical);
    box.OnLayoutMessageProc(UIMSG_LAYOUT_SETTYPE, 4, 0);
    EXPECT_EQ(box.GetLayoutType(), LayoutType_Vertical);
}

TEST(CLayoutBox, ReadsItsLayoutFileAttributes)
{
    struct Case {
        const char* name;
        const char* attribute;
        const char* value;
        int padding[4];  // left, right, top, bottom
        AlignmentStyle horizontal, vertical;
    };
    // The padding attribute lists left, top, right, bottom, while GetPadding returns left, right,
    // top, bottom, so "1,2,3,4" reads back as 1, 3, 2, 4. Attribute names ignore case. Alignment
    // words may be split by "|", commas or spaces, and a later word overrides an earlier one on
    // the same axis.
    const Case cases[] = {
        {"padding lists left, top, right, bottom", "padding", "1,2,3,4", {1, 3, 2, 4}, AlignmentStyle_Left, AlignmentStyle_Top},
        {"a single number is the left", "padding", "5", {5, 0, 0, 0}, AlignmentStyle_Left, AlignmentStyle_Top},
        {"fractions are truncated", "PADDING", "1.9, 2.5,3", {1, 3, 2, 0}, AlignmentStyle_Left, AlignmentStyle_Top},
        {"right and vcenter", "layout-align", "Right|VCenter", {0, 0, 0, 0}, AlignmentStyle_Right, AlignmentStyle_Center},
        {"left and right ends as right", "layout-align", "left,right", {0, 0, 0, 0}, AlignmentStyle_Right, AlignmentStyle_Top},
        {"hcenter and bottom", "layout-align", "hcenter bottom", {0, 0, 0, 0}, AlignmentStyle_Center, AlignmentStyle_Bottom},
        {"unknown names are ignored", "colour", "1,2,3,4", {0, 0, 0, 0}, AlignmentStyle_Left, AlignmentStyle_Top},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLayoutBox box;
        box.ShellLayoutBoxAttribute(c.attribute, c.value);
        int padding[4];
        box.GetPadding(padding[0], padding[1], padding[2], padding[3]);
        EXPECT_EQ(std::vector<int>(padding, padding + 4), std::vector<int>(c.padding, c.padding + 4));
        EXPECT_EQ(box.HorAlign(), c.horizontal);
        EXPECT_EQ(box.VerAlign(), c.vertical);
    }

    CLayoutBox box;
    const struct {
        const char* value;
        LayoutType expected;
    } types[] = {{"x", LayoutType_Horizontal}, {"Z", LayoutType_Layered}, {"diagonal", LayoutType_Layered},
                 {"vertical", LayoutType_Vertical}};
    for (const auto& t : types) {
        box.ShellLayoutBoxAttribute("box-type", t.value);
        EXPECT_EQ(box.GetLayoutType(), t.expected) << t.value;
    }
    box.ShellLayoutBoxAttribute("interval", "8");
    // A negative interval is ignored, so 8 stays.
    box.ShellLayoutBoxAttribute("interval", "-2");
    EXPECT_EQ(box.GetInterval(), 8);
    // A null name or value changes nothing and must not fail.
    box.ShellLayoutBoxAttribute(nullptr, "1");
    box.ShellLayoutBoxAttribute("padding", nullptr);
}

TEST(CLayoutBox, AutoScrollMovesTheRunAndBringsItBackFromTheFarEnd)
{
    ScopedPointScale scale(1.0);
    CLayoutBox row(LayoutBox_Horizontal);
    FakeLayoutControl a, b;
    row.AddLayoutCtrl(&a, 30, 0, SizeMode_Fixed, SizeMode_Fill);
    row.AddLayoutCtrl(&b, 30, 0, SizeMode_Fixed, SizeMode_Fill);
    row.EnableAutoScroll(1);
    row.AddAutoScrollOffset(-5);
    // The offset does not go below 0.
    EXPECT_EQ(row.GetAutoScrollOffset(), 0);
    const struct {
        int offset;
        int expectedLeft;
    } steps[] = {{0, 0}, {10, -10}, {60, -60}, {70, 90}, {160, 0}};  // run 60 + view 100 = period 160
    int total = 0;
    for (const auto& s : steps) {
        row.AddAutoScrollOffset(s.offset - total);
        total = s.offset;
        row.Layout(0, 0, 100, 10, 0);
        EXPECT_EQ(a.placed.x, s.expectedLeft) << "offset " << s.offset;
        EXPECT_EQ(b.placed.x, s.expectedLeft + 30);
    }
}

// A box keeps its children's sizes in storage its thread shares with the boxes laid out inside
// its pass. A child that lays out a box of 1,000 children while it is measured and one of 5,000
// while it is placed grows that storage twice under the outer box, which must still size and
// place its later children; the second pass starts after the grown storage was given back.
TEST(CLayoutBox, PassesNestedInsideAChildLeaveTheOuterPassIntact)
{
    ScopedPointScale scale(1.0);
    struct Row {
        explicit Row(int count) : controls(count)
        {
            for (FakeLayoutControl& control : controls)
                box.AddLayoutCtrl(&control, 0, 0, SizeMode_Fill, SizeMode_Fill);
        }
        CLayoutBox box{LayoutBox_Horizontal};
        std::vector<FakeLayoutControl> controls;
    };
    // Each row is full of fills, so the last of 1000 in 1000 sits at 999 and the last of 5000 in
    // 5000 at 4999.
    Row whileMeasured(1000), whilePlaced(5000);

    struct Nesting : FakeLayoutControl {
        Nesting(Row& measuredRow, Row& placedRow) : measuredRow(measuredRow), placedRow(placedRow) {}
        int LayoutAdaptHeight(int width) override
        {
            measuredRow.box.Layout(0, 0, 1000, 10, 0);
            return FakeLayoutControl::LayoutAdaptHeight(width);
        }
        void Layout(int x, int y, int width, int height, unsigned flags) override
        {
            FakeLayoutControl::Layout(x, y, width, height, flags);
            placedRow.box.Layout(0, 10, 5000, 10, 0);
        }
        Row& measuredRow;
        Row& placedRow;
    };
    Nesting nesting(whileMeasured, whilePlaced);
    nesting.adaptHeight = 30;
    FakeLayoutControl first, third, last;
    CLayoutBox column(LayoutBox_Vertical);
    column.AddLayoutCtrl(&first, 0, 10, SizeMode_Fill, SizeMode_Fixed);
    column.AddLayoutCtrl(&nesting, 0, 0, SizeMode_Fill, SizeMode_Adapt);
    column.AddLayoutCtrl(&third, 0, 20, SizeMode_Fill, SizeMode_Fixed);
    column.AddLayoutCtrl(&last, 0, 0, SizeMode_Fill, SizeMode_Fill);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        column.Layout(0, 0, 50, 200, 0);
        EXPECT_EQ(first.placed, (LayoutPlacement{0, 0, 50, 10}));
        EXPECT_EQ(nesting.placed, (LayoutPlacement{0, 10, 50, 30}));
        EXPECT_EQ(third.placed, (LayoutPlacement{0, 40, 50, 20}));
        // The last child gets 200 − 10 − 30 − 20 = 140, so the outer sizes survived both nested
        // passes.
        EXPECT_EQ(last.placed, (LayoutPlacement{0, 60, 50, 140}));
        EXPECT_EQ(whileMeasured.controls.back().placed, (LayoutPlacement{999, 0, 1, 10}));
        EXPECT_EQ(whilePlaced.controls.back().placed, (LayoutPlacement{4999, 10, 1, 10}));
    }
}

// A box without fill children along its axis sizes and lays out each child in turn (one walk of
// the subtrees); it must place everything exactly where sharing first and placing afterwards does.
TEST(CLayoutBox, SizingInTurnPlacesAsSharingFirstDoes)
{
    ScopedPointScale scale(1.0);
    struct Child {
        SizeMode main;
        int value;
        SizeMode cross = SizeMode_Fill;
        int adapt = 0;  // measured content on both axes
        int split = 0;
        bool hidden = false;
        AlignmentStyle align = AlignmentStyle_Left;  // across the axis (left or top, centre, right or bottom)
        int max = -1;   // along the axis
    };
    struct Case {
        const char* name;
        int interval, crossOffset, reverse;
        std::vector<Child> children;
    };
    const Case cases[] = {
        {"fixed, adaptive and percent", 0, 0, 0,
         {{SizeMode_Fixed, 30}, {SizeMode_Adapt, 4, SizeMode_Fill, 25}, {SizeMode_Percent, 20}}},
        {"gaps, a hidden child and a size 0", 6, 0, 0,
         {{SizeMode_Fixed, 0}, {SizeMode_Fixed, 30, SizeMode_Fill, 0, 0, true}, {SizeMode_Adapt, 0, SizeMode_Fill, 17}}},
        {"reversed with a cross offset", 4, 3, 1,
         {{SizeMode_Fixed, 30}, {SizeMode_Adapt, 2, SizeMode_Fill, 11}, {SizeMode_Fixed, 9}}},
        {"split bars and limited percents", 0, 0, 0,
         {{SizeMode_Percent, 40, SizeMode_Fill, 0, 0, false, AlignmentStyle_Left, 50}, {SizeMode_Fixed, 4, SizeMode_Fill, 0, 7},
          {SizeMode_Percent, 30}}},
        {"adaptive and fixed cross sizes, aligned", 2, 0, 0,
         {{SizeMode_Fixed, 20, SizeMode_Adapt, 13, 0, false, AlignmentStyle_Center},
          {SizeMode_Adapt, 0, SizeMode_Fixed, 21, 0, false, AlignmentStyle_Right},
          {SizeMode_Fixed, 20, SizeMode_Percent, 0, 0, false, AlignmentStyle_Bottom}}},
        {"more than the space holds", 10, 0, 0, {{SizeMode_Fixed, 150}, {SizeMode_Adapt, 0, SizeMode_Fill, 90}}},
        {"a fill child: shared first either way", 5, 0, 0, {{SizeMode_Adapt, 0, SizeMode_Fill, 30}, {SizeMode_Fill, 0}}},
    };
    for (LayoutBoxType type : {LayoutBox_Horizontal, LayoutBox_Vertical}) {
        const bool vertical = type == LayoutBox_Vertical;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (vertical ? " (vertical)" : " (horizontal)"));
            // The same children in an outer column, inside an adaptive box, as a window nests them.
            CLayoutBox outer(LayoutBox_Vertical);
            CLayoutBox* box = vertical ? outer.AddVerLayout(0, 0, SizeMode_Fill, SizeMode_Adapt)
                                       : outer.AddHorLayout(0, 0, SizeMode_Fill, SizeMode_Adapt);
            FakeLayoutControl below;
            outer.AddLayoutCtrl(&below, 0, 15, SizeMode_Fill, SizeMode_Fixed);
            box->OnLayoutMessageProc(UIMSG_LAYOUT_INTERVAL, c.interval, 0);
            box->SetCrossOffset(c.crossOffset);
            box->SetLayoutReverse(c.reverse);
            std::vector<FakeLayoutControl> controls(c.children.size());
            for (size_t i = 0; i < c.children.size(); ++i) {
                const Child& child = c.children[i];
                FakeLayoutControl& control = controls[i];
                control.adaptWidth = control.adaptHeight = child.adapt;
                control.splitW = control.splitH = child.split;
                control.visible = !child.hidden;
                // A percent cross size uses 50 and the others use 24, which stays inside the 170
                // wide outer box.
                const int crossValue = child.cross == SizeMode_Percent ? 50 : 24;
                CLayoutControl* item =
                    vertical ? box->AddLayoutCtrl(&control, crossValue, child.value, child.cross, child.main)
                             : box->AddLayoutCtrl(&control, child.value, crossValue, child.main, child.cross);
                item->SetAlignment(child.align, child.align);
                if (vertical)
                    item->SetHeightMax(SizeValue(SizeMode_Fixed, child.max));
                else
                    item->SetWidthMax(SizeValue(SizeMode_Fixed, child.max));
            }
            std::vector<LayoutPlacement> placed[2];
            std::vector<int> asked[2];
            for (int inTurn = 0; inTurn < 2; ++inTurn) {
                // The setter returns the previous mode, which is restored at once so later layouts
                // keep the default.
                const bool was = CLayoutBox::SetSizeAndPlaceInTurn(inTurn == 1);
                outer.Layout(3, 5, 170, 190, 0);
                CLayoutBox::SetSizeAndPlaceInTurn(was);
                for (FakeLayoutControl& control : controls) {
                    placed[inTurn].push_back(control.placed);
                    asked[inTurn].push_back(vertical ? control.lastAdaptHeight : control.lastAdaptWidth);
                    // Placements are cleared and the adaptive queries set to -1 so the in-turn
                    // pass cannot pass off the first pass's values as its own.
                    control.placed = LayoutPlacement{};
                    control.lastAdaptWidth = control.lastAdaptHeight = -1;
                }
                // The control below shows that the adaptive box measured the same height both
                // ways.
                placed[inTurn].push_back(below.placed);
                below.placed = LayoutPlacement{};
            }
            for (size_t i = 0; i < placed[0].size(); ++i) {
                EXPECT_EQ(placed[1][i], placed[0][i]) << "child " << i << " at " << placed[0][i].x << ","
                                                      << placed[0][i].y << " " << placed[0][i].w << "x"
                                                      << placed[0][i].h;
            }
            // Each child must also have been asked for the same adaptive size along the axis.
            EXPECT_EQ(asked[1], asked[0]);
        }
    }
}
