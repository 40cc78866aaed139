// What every layout shares: defaults, limits scaled by the layout's own factor, padding stored in
// 16 bits, the base messages, names, and the rebuild walk that finds the box to lay out again.
#include "framework/CLayoutBase.h"
#include "framework/CLayoutBox.h"
#include "framework/CLayoutControl.h"
#include "framework/UIMessage.h"

#include "support/FakeLayoutControl.h"
#include "support/ScopedPointScale.h"

#include <gtest/gtest.h>

using namespace TNC;

TEST(CLayoutBase, StartsAsAFillLayoutWithoutLimits)
{
    // The layout takes its scale factor when it is constructed, so the scale is fixed at 1.0
    // before it is made.
    ScopedPointScale scale(1.0);
    CLayoutBase layout;
    EXPECT_EQ(layout.WidthType(), SizeMode_Fill);
    EXPECT_EQ(layout.HeightType(), SizeMode_Fill);
    EXPECT_EQ(layout.HorAlign(), AlignmentStyle_Left);
    EXPECT_EQ(layout.VerAlign(), AlignmentStyle_Top);
    EXPECT_EQ(layout.GetLayoutType(), LayoutType_None);
    int l, r, t, b;
    layout.GetPadding(l, r, t, b);
    EXPECT_EQ(l | r | t | b, 0);
    // Unset limits report -1 whatever reference size is passed.
    EXPECT_EQ(layout.GetWidthMin(100), -1);
    EXPECT_EQ(layout.GetWidthMax(100), -1);
    EXPECT_EQ(layout.GetHeightMin(100), -1);
    EXPECT_EQ(layout.GetHeightMax(100), -1);
    EXPECT_TRUE(layout.IsVaild());
    EXPECT_FALSE(layout.IsHasAdaptLayout());
    RECT untouched{1, 2, 3, 4};
    // A layout that was never placed leaves the caller's rectangle as it was.
    layout.GetPosition(untouched);
    EXPECT_EQ(untouched.bottom, 4);

    // The bare interface is not valid, finds no name and handles no message.
    ILayout bare;  // the interface's own answers
    EXPECT_FALSE(bare.IsVaild());
    EXPECT_EQ(bare.FindLayoutByName("x"), nullptr);
    EXPECT_EQ(bare.OnLayoutMessageProc(UIMSG_LAYOUT_SCALE, 2, 0), 0);
}

TEST(CLayoutBase, LimitsArePixelsOfTheStoredNumber)
{
    ScopedPointScale scale(1.5);
    CLayoutBase layout;
    layout.SetWidthMin(SizeValue(SizeMode_Percent, 50));  // the mode and the argument are not used
    // The stored 50 is multiplied by the factor 1.5 to give 75. The percent mode and the reference
    // size of 1000 play no part.
    EXPECT_EQ(layout.GetWidthMin(1000), 75);
    layout.SetHeightMax(SizeValue(SizeMode_Fixed, 3));
    // 3 × 1.5 = 4.5, truncated to 4.
    EXPECT_EQ(layout.GetHeightMax(0), 4);

    // A zero or negative factor is ignored, so the 1.5 taken from the scale at construction stays.
    layout.SetScaleFactor(0);
    layout.SetScaleFactor(-1.5);
    EXPECT_EQ(layout.GetScaleFactor(), 1.5);
    // The scale message sets the factor to 3 and reports it as handled, so the stored 50 now reads
    // as 150.
    EXPECT_EQ(layout.OnLayoutMessageProc(UIMSG_LAYOUT_SCALE, 3, 0), 1);
    EXPECT_EQ(layout.GetWidthMin(0), 150);
}

TEST(CLayoutBase, PaddingIsStoredIn16Bits)
{
    CLayoutBase layout;
    layout.SetPadding(1, 2, 3, 4);
    int l, r, t, b;
    layout.GetPadding(l, r, t, b);
    EXPECT_EQ(std::vector<int>({l, r, t, b}), std::vector<int>({1, 2, 3, 4}));
    // Each side is kept in 16 signed bits: 70000 − 65536 = 4464, while −1 survives unchanged.
    layout.SetPadding(70000, -1, 0, 0);
    layout.GetPadding(l, r, t, b);
    EXPECT_EQ(l, 4464);
    EXPECT_EQ(r, -1);
}

TEST(CLayoutBase, BaseMessagesAndNames)
{
    CLayoutBase layout;
    CLayoutBox parent;
    // Setting the parent only records the pointer. The parent's child lists stay empty.
    EXPECT_EQ(layout.OnLayoutMessageProc(UIMSG_LAYOUT_SETPARENT, reinterpret_cast<WPARAM>(static_cast<ILayout*>(&parent)), 0), 1);
    EXPECT_EQ(layout.GetParentLayout(), &parent);
    EXPECT_EQ(parent.GetCounts(0), 0);  // the lists are not touched
    EXPECT_EQ(layout.OnLayoutMessageProc(UIMSG_LAYOUT_SETNAME, reinterpret_cast<WPARAM>("Header"), 0), 1);
    EXPECT_EQ(layout.FindLayoutByName("Header"), &layout);
    // The layout's own name is compared with case.
    EXPECT_EQ(layout.FindLayoutByName("header"), nullptr);
    EXPECT_EQ(layout.FindLayoutByName(""), nullptr);
    EXPECT_EQ(layout.FindLayoutByName(nullptr), nullptr);
    EXPECT_EQ(layout.OnLayoutMessageProc(UIMSG_LAYOUT_VISIBLE, 0, 0), 1);
    // The base handles the visibility message by storing the value.
    EXPECT_EQ(layout.GetLayoutVisible(), 0);
    // The base leaves the find and relayout messages unhandled.
    EXPECT_EQ(layout.OnLayoutMessageProc(UIMSG_LAYOUT_FIND, 0, 0), 0);
    EXPECT_EQ(layout.OnLayoutMessageProc(UIMSG_RELAYOUT, 0, 0), 0);
}

namespace {

// root (vertical) > item of a container control whose own box is `inner` > leaf in `inner`,
// with a sibling control beside the container to see when root lays out again.
struct RebuildTree {
    // Root stacks the fill container over a sibling 20 high. Inner gets the container's item as
    // its parent through the message, without being added to a list, and holds a leaf 10 wide.
    // Both boxes are laid out once, then the counters are zeroed so each case counts only what the
    // rebuild triggers.
    RebuildTree()
    {
        containerItem = root.AddLayoutCtrl(&container, 0, 0, SizeMode_Fill, SizeMode_Fill);
        root.AddLayoutCtrl(&sibling, 0, 20, SizeMode_Fill, SizeMode_Fixed);
        inner.OnLayoutMessageProc(UIMSG_LAYOUT_SETPARENT, reinterpret_cast<WPARAM>(static_cast<ILayout*>(containerItem)), 0);
        leafItem = inner.AddLayoutCtrl(&leaf, 10, 0, SizeMode_Fixed, SizeMode_Fill);
        root.Layout(0, 0, 100, 100, 0);
        // The 80 is root's 100 minus the sibling's 20, the height the container receives.
        inner.Layout(0, 0, 100, 80, 0);
        sibling.layoutCount = leaf.layoutCount = 0;
    }

    // Declared before the boxes so that the 1.0 scale is in place when members are constructed in
    // declaration order.
    ScopedPointScale scale{1.0};
    CLayoutBox root;
    CLayoutBox inner{LayoutBox_Horizontal};
    FakeLayoutControl container, sibling, leaf;
    CLayoutControl* containerItem;
    CLayoutControl* leafItem;
};

}  // namespace

TEST(CLayoutBase, RebuildWalkStopsAtTheFirstBoxThatCanBeAffected)
{
    {
        SCOPED_TRACE("no adaptive layout on the way: nothing happens");
        RebuildTree t;
        // With nothing adaptive between the leaf and root there is no box whose size can change,
        // so nothing lays out.
        t.leafItem->RebuildLayout(false);
        EXPECT_EQ(t.leaf.layoutCount + t.sibling.layoutCount, 0);
    }
    {
        SCOPED_TRACE("forced: the leaf's own box lays out again with flags 1");
        RebuildTree t;
        // Forcing lays out only the leaf's own box, inner, and passes flags 1 down. Root is left
        // alone.
        t.leafItem->RebuildLayout(true);
        EXPECT_EQ(t.leaf.layoutCount, 1);
        EXPECT_EQ(t.leaf.lastFlags, 1u);
        EXPECT_EQ(t.sibling.layoutCount, 0);
    }
    {
        SCOPED_TRACE("adaptive leaf: from the parent of the highest adaptive layout upwards");
        RebuildTree t;
        t.leafItem->SetLayoutInfo(0, 0, SizeMode_Adapt, SizeMode_Fill);
        t.leafItem->RebuildLayout(false);  // inner is adaptive, its parent the container item, then root
        EXPECT_EQ(t.sibling.layoutCount, 1);
    }
    {
        SCOPED_TRACE("adaptive up to the root: the root lays out again");
        RebuildTree t;
        t.containerItem->SetLayoutInfo(0, 0, SizeMode_Adapt, SizeMode_Fill);
        t.leafItem->SetLayoutInfo(0, 0, SizeMode_Adapt, SizeMode_Fill);
        t.leafItem->RebuildLayout(false);
        EXPECT_EQ(t.sibling.layoutCount, 1);
    }
    {
        SCOPED_TRACE("visibility changes rebuild only when notified and changed");
        RebuildTree t;
        t.leafItem->SetLayoutInfo(0, 0, SizeMode_Adapt, SizeMode_Fill);
        // The third argument asks for a rebuild. Here the leaf is already visible, so there is no
        // change.
        t.leafItem->OnLayoutMessageProc(UIMSG_LAYOUT_VISIBLE, 1, 1);  // unchanged
        // This hides the leaf without asking for a rebuild.
        t.leafItem->OnLayoutMessageProc(UIMSG_LAYOUT_VISIBLE, 0, 0);  // not notified
        EXPECT_EQ(t.sibling.layoutCount, 0);
        // Visible again, notified, and changed, so the rebuild reaches root.
        t.leafItem->OnLayoutMessageProc(UIMSG_LAYOUT_VISIBLE, 1, 1);
        EXPECT_EQ(t.sibling.layoutCount, 1);
    }
}
