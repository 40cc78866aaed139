// Leaf items hand their target the padded rectangle, measure it with the declared size as a
// margin, and answer for its visibility; the anchored item places its control around an anchor.
#include "framework/CLayoutControl.h"
#include "framework/CLayoutNodeData.h"

#include "support/FakeLayoutControl.h"
#include "support/ScopedPointScale.h"

#include <gtest/gtest.h>

using namespace TNC;

TEST(CLayoutControl, WithoutAControlAnswersNothing)
{
    // An item built with no control reports itself invalid and hidden, measures as zero and
    // ignores layout calls.
    CLayoutControl item(nullptr);
    EXPECT_FALSE(item.IsVaild());
    EXPECT_FALSE(item.IsVisibleLayout());
    EXPECT_EQ(item.GetAdaptWidth(100, 100), 0);
    EXPECT_EQ(item.GetAdaptHeight(100, 100), 0);
    EXPECT_EQ(item.GetSplitOffsetW(), 0);
    item.Layout(0, 0, 10, 10, 0);
    EXPECT_EQ(item.FindLayoutByName("other"), nullptr);
    // With no control, the visibility message still returns 1.
    EXPECT_EQ(item.OnLayoutMessageProc(UIMSG_LAYOUT_VISIBLE, 0, 0), 1);
    CLayoutNodeData node(nullptr);
    EXPECT_FALSE(node.IsVisibleLayout());
    EXPECT_EQ(node.GetLayoutType(), LayoutType_NodeData);
}

// Both items behave alike towards their target; only the control item forwards visibility and
// searches below itself.
template <class Item, class Fake>
void CheckTargetItem(LayoutType type)
{
    // A scale of 1.0 makes the declared point sizes equal to pixels, so the expected numbers below
    // can be read directly.
    ScopedPointScale scale(1.0);
    Fake target;
    target.adaptWidth = 30;
    target.adaptHeight = 12;
    target.splitW = 4;
    target.splitH = -2;
    Item item(&target);
    EXPECT_EQ(item.GetLayoutType(), type);
    EXPECT_TRUE(item.IsVaild());

    item.SetPadding(2, 2, 2, 2);
    item.Layout(10, 10, 100, 50, 1);
    // The padding of 2 comes off every side: x 10+2=12, y 10+2=12, width 100-4=96, height 50-4=46.
    EXPECT_EQ(target.placed, (LayoutPlacement{12, 12, 96, 46}));
    EXPECT_EQ(target.lastFlags, 1u);
    item.Layout(10, 10, 3, 1, 0);  // padding larger than the rectangle
    // The inner size would be 3-4=-1 by 1-4=-3, so both clamp to zero while the origin still moves
    // in by the padding.
    EXPECT_EQ(target.placed, (LayoutPlacement{12, 12, 0, 0}));
    RECT position{};
    item.GetPosition(position);
    EXPECT_EQ(position.left, 12);

    item.SetLayoutInfo(5, 7, SizeMode_Adapt, SizeMode_Adapt);
    // In adapt mode the size stays at -1 until a measurement call stores one.
    EXPECT_EQ(item.Width(), -1);  // nothing measured yet
    // The target's adaptive width of 30 plus the declared 5 gives 35, and the height argument of
    // 40 is passed to the target unchanged.
    EXPECT_EQ(item.GetAdaptWidth(200, 40), 35);
    EXPECT_EQ(target.lastAdaptHeight, 40);
    // Likewise 12 plus the declared 7 gives 19, with the width argument of 90 passed through.
    EXPECT_EQ(item.GetAdaptHeight(90, 300), 19);
    EXPECT_EQ(target.lastAdaptWidth, 90);
    EXPECT_EQ(item.Width(), 35);
    EXPECT_EQ(item.Height(), 19);
    item.SetLayoutInfo(5, 7, SizeMode_Fixed, SizeMode_Percent);
    // Outside adapt mode, Width and Height return the declared values as set, whether the mode is
    // fixed or percent.
    EXPECT_EQ(item.Width(), 5);
    EXPECT_EQ(item.Height(), 7);
    // Split offsets come straight from the target, including a negative one.
    EXPECT_EQ(item.GetSplitOffsetW(), 4);
    EXPECT_EQ(item.GetSplitOffsetH(), -2);

    target.visible = false;
    EXPECT_FALSE(item.IsVisibleLayout());
    item.OnLayoutMessageProc(UIMSG_LAYOUT_VISIBLE, 1, 0);
    // After a visibility message with 1, only the control item reports visible; the node item
    // still answers from its hidden target.
    EXPECT_EQ(item.IsVisibleLayout(), type == LayoutType_Control);
}

TEST(CLayoutControl, PlacesMeasuresAndShowsItsControl) { CheckTargetItem<CLayoutControl, FakeLayoutControl>(LayoutType_Control); }

TEST(CLayoutNodeData, PlacesAndMeasuresItsNodeButKeepsVisibilityMessages)
{
    CheckTargetItem<CLayoutNodeData, FakeNodeData>(LayoutType_NodeData);
}

TEST(CLayoutControl, FindsNamesThroughItsControl)
{
    FakeLayoutControl control;
    CLayoutControl inside(nullptr);
    control.findName = "Inside";
    control.findAnswer = &inside;
    CLayoutControl item(&control);
    // The name travels as a string pointer in the message's first parameter.
    item.OnLayoutMessageProc(UIMSG_LAYOUT_SETNAME, reinterpret_cast<WPARAM>("Self"), 0);
    EXPECT_EQ(item.FindLayoutByName("Self"), &item);
    // A name that is not the item's own is looked up through its control, whose answer is returned
    // unchanged.
    EXPECT_EQ(item.FindLayoutByName("Inside"), &inside);
    EXPECT_EQ(item.FindLayoutByName("Elsewhere"), nullptr);
}

TEST(CLayoutControlAdsorb, PlacesTheControlAroundItsAnchor)
{
    struct Case {
        const char* name;
        int anchorX, anchorY;
        SizeMode anchorXMode, anchorYMode;
        int width, height;
        SizeMode widthMode, heightMode;
        AlignmentStyle horizontal, vertical;
        int dx, dy;
        LayoutPlacement expected;  // in the rectangle (0, 0, 200, 100), unless stated
    };
    // For example, the right and bottom case anchors at 100% of 200 = 200, so the right edge at
    // 200 gives x = 180, and the offset -3 gives 177; y is 100-10+4 = 94. In the adaptive case the
    // 50% anchor is 100, and the centred width of 30 starts at 85.
    const Case cases[] = {
        {"default anchor: centre on the top-right corner", 100, 0, SizeMode_Percent, SizeMode_Percent, 20, 10,
         SizeMode_Fixed, SizeMode_Fixed, AlignmentStyle_Center, AlignmentStyle_Center, 0, 0, {190, -5, 20, 10}},
        {"centred on the middle", 50, 50, SizeMode_Percent, SizeMode_Percent, 20, 10, SizeMode_Fixed, SizeMode_Fixed,
         AlignmentStyle_Center, AlignmentStyle_Center, 0, 0, {90, 45, 20, 10}},
        {"a fixed anchor is absolute", 40, 5, SizeMode_Fixed, SizeMode_Fixed, 20, 10, SizeMode_Fixed, SizeMode_Fixed,
         AlignmentStyle_Left, AlignmentStyle_Top, 0, 0, {40, 5, 20, 10}},
        {"right and bottom end at the anchor, then the offset", 100, 100, SizeMode_Percent, SizeMode_Percent, 20, 10,
         SizeMode_Fixed, SizeMode_Fixed, AlignmentStyle_Right, AlignmentStyle_Bottom, -3, 4, {177, 94, 20, 10}},
        {"percent sizes of the rectangle", 0, 0, SizeMode_Percent, SizeMode_Percent, 25, 50, SizeMode_Percent,
         SizeMode_Percent, AlignmentStyle_Left, AlignmentStyle_Top, 0, 0, {0, 0, 50, 50}},
        {"fill takes the rectangle", 0, 0, SizeMode_Percent, SizeMode_Percent, 0, 0, SizeMode_Fill, SizeMode_Fill,
         AlignmentStyle_Left, AlignmentStyle_Top, 0, 0, {0, 0, 200, 100}},
        {"adaptive measures the control", 50, 0, SizeMode_Percent, SizeMode_Percent, 0, 0, SizeMode_Adapt,
         SizeMode_Adapt, AlignmentStyle_Center, AlignmentStyle_Top, 0, 0, {85, 0, 30, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedPointScale scale(1.0);
        FakeLayoutControl control;
        control.adaptWidth = 30;
        control.adaptHeight = 8;
        CLayoutControlAdsorb item(&control);
        item.SetBaseMode(c.anchorX, c.anchorY, c.anchorXMode, c.anchorYMode);
        item.SetBaseOffset(c.dx, c.dy);
        item.SetLayoutInfo(c.width, c.height, c.widthMode, c.heightMode);
        // Alignment is set only when it is not centre on both axes, so the centred cases expect
        // centre alignment by default.
        if (c.horizontal != AlignmentStyle_Center || c.vertical != AlignmentStyle_Center)
            item.SetAlignment(c.horizontal, c.vertical);
        item.Layout(0, 0, 200, 100, 0);
        EXPECT_EQ(control.placed, c.expected);
        // Moving the rectangle moves a percent anchor only.
        item.Layout(1000, 1000, 200, 100, 0);
        // A fixed anchor stays at its absolute coordinate, as in the case where x stays 40, while
        // a percent anchor follows the rectangle's origin.
        int shift = c.anchorXMode == SizeMode_Percent ? 1000 : 0;
        EXPECT_EQ(control.placed.x, c.expected.x + shift);
    }

    // An anchored item without a control must accept a layout call and place nothing.
    CLayoutControlAdsorb none(nullptr);
    none.Layout(0, 0, 10, 10, 0);  // nothing to place
}
