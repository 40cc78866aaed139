/*
 * Checks the layout container and three classes built on it: CAutoMoveContainUI,
 * CLayoutArrowContainUI and CTipBoxUI. Most tests create a box against a RecordingManager, add
 * ControlProbe children through AddChild, and check the box's layout object, view rectangle and
 * flags. The marquee test instead uses Window, a UIManager over a FakePlatformAdapter, together
 * with a ManualTimerWheel, so timer ticks and posted work happen only when the test advances or
 * pumps them. Children are made with new, and each test deletes its own.
 */
#include "uicontrol/CContainLayoutUI.h"

#include "framework/UIManager.h"
#include "framework/UIMessage.h"
#include "graphics/GFont.h"
#include "support/FakePlatformAdapter.h"
#include "support/ManualTimerWheel.h"
#include "uicontrol/CScrollBarUI.h"
#include "uicontrol/ControlProbe.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TNC;

namespace {

// A manager over the fake window, with helpers to build controls in it.
struct Window {
    std::shared_ptr<FakePlatformAdapter> adapter = std::make_shared<FakePlatformAdapter>();
    UIManager manager;
    Window()
    {
        // The link goes both ways. The adapter is declared first, so it is built before the
        // manager uses it, and members are destroyed in reverse, so the manager goes before the
        // adapter.
        manager.InitPlatformAdapter(adapter);
        adapter->SetManageHandler(&manager);
    }
    // DestoryManger runs in the destructor body, before either member is destroyed.
    ~Window() { manager.DestoryManger(); }
};

// Children placed by the box: a fixed size, or whatever it is given.
ControlProbe* AddChild(CContainLayoutUI& box, RecordingManager& manager, int w, int h)
{
    // The probe is parented to the box and entered in its layout at a fixed w x h. The caller owns
    // the pointer and must delete it.
    auto* child = new ControlProbe;
    child->Create(&manager, "child", "", 0, RECT{0, 0, w, h}, &box, 0);
    child->SetLauoutInfo(&box.GetBoxContainLayout(), w, h, SizeMode_Fixed, SizeMode_Fixed);
    return child;
}

}  // namespace

TEST(CContainLayoutUI, ClassesAreRegisteredByName)
{
    for (const char* name : {"CContainLayoutUI", "CAutoMoveContainUI", "CLayoutArrowContainUI", "CTipBoxUI"}) {
        SCOPED_TRACE(name);
        // Each name creates an object through CreateRuntimeObject, which must report the same
        // class name back; unique_ptr frees it.
        std::unique_ptr<CControlUI> made(CreateRuntimeObject<CControlUI>(name));
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->GetObjectClassName(), name);
    }
}

TEST(CContainLayoutUI, AFreshContainerHasAVerticalBoxAndNoCaptionDragOrBackground)
{
    CContainLayoutUI box;
    // A fresh box expects layout type 2, where "horizontal" below yields 1, and exactly the
    // ShowScrollBar and apaptCaptionHeight container flags.
    EXPECT_EQ(box.GetBoxContainLayout().GetLayoutType(), LayoutType(2));
    EXPECT_FALSE(box.IsHasContainerFlags(showCaption));
    EXPECT_EQ(box.GetContainerFlags(), unsigned(ShowScrollBar | apaptCaptionHeight));
    EXPECT_EQ(box.GetDragType(), DragMode_None);
    EXPECT_FALSE(box.IsHasControlFlags(AllowCaptureMouseWhenClick));
    EXPECT_EQ(box.IsBkShowTiming(), 0);
    // The pointers are compared, so BoxLayoutMgr must hand out the box's own layout object.
    EXPECT_EQ(box.BoxLayoutMgr(), &box.GetBoxContainLayout());
}

TEST(CContainLayoutUI, ContainLayoutGoesToTheBoxAndCurselSelects)
{
    RecordingManager manager;
    CContainLayoutUI box;
    box.Create(&manager, "box", "", 0, RECT{0, 0, 200, 100}, nullptr, 0);
    // contain-layout takes key:value pairs separated by semicolons.
    box.ShellAttribute("contain-layout", "box-type:horizontal;interval:6");
    EXPECT_EQ(box.GetBoxContainLayout().GetLayoutType(), LayoutType(1));
    EXPECT_EQ(box.GetBoxContainLayout().GetInterval(), 6);
    box.ShellAttribute("contain-layout", "box-type:layered");
    ControlProbe* first = AddChild(box, manager, 50, 50);
    ControlProbe* second = AddChild(box, manager, 50, 50);
    // Cleared here so any update recorded next comes from the cursel attribute.
    manager.updates.clear();
    box.ShellAttribute("cursel", "1");
    EXPECT_EQ(box.GetZCurSel(), 1);
    EXPECT_FALSE(manager.updates.empty());  // repainted
    box.SetZCurSel(0);
    EXPECT_EQ(box.GetZCurSel(), 0);
    delete first;
    delete second;
}

TEST(CContainLayoutUI, DestroyingChildrenEmptiesTheBoxAndKeepsTheBars)
{
    RecordingManager manager;
    CContainLayoutUI box;
    box.Create(&manager, "box", "", 0, RECT{0, 0, 200, 100}, nullptr, 0);
    ControlProbe* children[3];
    for (ControlProbe*& child : children)
        child = AddChild(box, manager, 20, 20);
    // The message empties the layout but keeps the two CScrollBarUI children. The probes are only
    // detached, their parent set to null, so the test still deletes them.
    box.OnMessageHandler(UIMSG_DESTROY_CHILDREN, 0, 0);
    EXPECT_EQ(box.GetBoxContainLayout().GetCounts(0), 0);
    int left = 0;
    for (CControlUI* child = box.FirstChild(); child; child = child->NextSibling()) {
        EXPECT_NE(dynamic_cast<CScrollBarUI*>(child), nullptr);
        ++left;
    }
    EXPECT_EQ(left, 2);
    for (ControlProbe* child : children) {
        EXPECT_EQ(child->GetParent(), nullptr);
        delete child;
    }
}

TEST(CContainLayoutUI, TheCaptionTakesItsShareOfTheView)
{
    RecordingManager manager;
    CContainLayoutUI box;
    box.Create(&manager, "box", "", 0, RECT{0, 0, 200, 100}, nullptr, 0);
    ControlProbe* child = AddChild(box, manager, 40, 30);
    // A second argument of 0 adds the flag. A caption of 12 then pushes the view's top down by 12.
    box.ModifyContainerFlags(showCaption, 0);
    box.SetCaptionHeight(12);
    RECT view{};
    box.GetLayoutViewRect(&view);
    EXPECT_EQ(view.top, 12);
    // The adapted height is the 30-pixel child plus the 12-pixel caption, 42. Once the box is
    // hidden it adapts to 0.
    EXPECT_EQ(box.LayoutAdaptHeight(0), 30 + 12);
    box.ShowControl(false, true);
    EXPECT_EQ(box.LayoutAdaptHeight(0), 0);
    delete child;
}

// The group box title's height comes off the view whichever came first, the title or the style.
TEST(CContainLayoutUI, TheGroupTitleTakesItsShareWhateverTheAttributeOrder)
{
    // The title height is measured with the same font the box uses, so the expected top follows
    // whatever metrics that font has.
    GFont font;
    font.CreateFontObject("DejaVu Sans", 16, 0);
    const LONG title = font.GetTextSize("Group", -1).cy;
    ASSERT_GT(title, 0);
    for (bool styleFirst : {true, false}) {
        SCOPED_TRACE(styleFirst ? "style first" : "title first");
        RecordingManager manager;
        CContainLayoutUI box;
        box.Create(&manager, "box", "", 0, RECT{0, 0, 200, 100}, nullptr, 0);
        if (styleFirst)
            box.ModifyContainerFlags(GroupLineStyle, 0);
        box.SetFont(&font);
        box.SetControlText("Group", 0);
        if (!styleFirst)
            box.ModifyContainerFlags(GroupLineStyle, 0);
        RECT view{};
        box.GetLayoutViewRect(&view);
        // The view starts one pixel below the title's height in both orders, so setting the text
        // after the style and the style after the text both recompute it.
        EXPECT_EQ(view.top, title + 1);
    }
}

TEST(CAutoMoveContainUI, StepsOnTheUIThreadAndRestartsItsTimer)
{
    ManualTimerWheel clock;
    Window w;
    CAutoMoveContainUI marquee;
    marquee.Create(&w.manager, "marquee", "", 0, RECT{0, 0, 200, 40}, nullptr, 0);
    // Creating the marquee starts its timer.
    ASSERT_TRUE(marquee.IsTimerRunning());
    // Apart from ContainLayoutDirty no container flag is set, so unlike a plain container it has
    // no ShowScrollBar.
    EXPECT_EQ(marquee.GetContainerFlags() & ~unsigned(ContainLayoutDirty), 0u);
    CLayoutBox& box = marquee.GetBoxContainLayout();
    clock.wheel.Advance(200);
    EXPECT_EQ(box.GetAutoScrollOffset(), 0);  // handed over, not yet done
    w.adapter->PumpPosted();
    // Pumping the posted work applies one step of the default 5.
    EXPECT_EQ(box.GetAutoScrollOffset(), 5);

    marquee.ShellAttribute("move-step", "0");
    // A move-step of 0 is ignored and the step stays 5.
    EXPECT_EQ(marquee.GetMoveStep(), 5);
    marquee.ShellAttribute("timer-space", "50");
    EXPECT_EQ(marquee.GetTimerSpace(), 50);
    clock.wheel.Advance(50);
    w.adapter->PumpPosted();
    // After the new 50-unit interval, one more step moves the offset from 5 to 10.
    EXPECT_EQ(box.GetAutoScrollOffset(), 10);

    // Paused while the pointer is over it; stopped for good by its destruction message.
    marquee.ModifyControlFlags(HotState, 0);
    clock.wheel.Advance(50);
    w.adapter->PumpPosted();
    EXPECT_EQ(box.GetAutoScrollOffset(), 10);
    marquee.ModifyControlFlags(HotState, 1);
    marquee.OnMessageHandler(UIMSG_DESTROY, 0, 0);
    EXPECT_FALSE(marquee.IsTimerRunning());
    // A long advance after the destroy message still leaves the offset at 10.
    clock.wheel.Advance(500);
    w.adapter->PumpPosted();
    EXPECT_EQ(box.GetAutoScrollOffset(), 10);
}

TEST(CLayoutArrowContainUI, ArrowPlaceWordsAndTheViewClearOfTheArrow)
{
    struct Case {
        const char* word;
        unsigned place;
        RECT view;  // of a 100 x 60 box with arrow size 13
    };
    // Each view is the 100 x 60 box less 1 pixel on every side and 13 more on one side. "top"
    // loses it from the bottom (59 - 13 = 46), "LEFT" from the right (86), "right" from the left
    // (14) and "bottom" from the top (14). Words match whatever their case, and an empty word
    // gives 32 as "bottom" does.
    const Case cases[] = {
        {"top", 1, RECT{1, 1, 99, 46}},    {"LEFT", 2, RECT{1, 1, 86, 59}}, {"right", 8, RECT{14, 1, 99, 59}},
        {"bottom", 32, RECT{1, 14, 99, 59}}, {"", 32, RECT{1, 14, 99, 59}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        RecordingManager manager;
        CLayoutArrowContainUI box;
        box.Create(&manager, "box", "", 0, RECT{0, 0, 100, 60}, nullptr, 0);
        box.ShellAttribute("arrow-place", c.word);
        EXPECT_EQ(box.GetArrowPlace(), c.place);
        RECT view{};
        box.GetLayoutViewRect(&view);
        EXPECT_EQ(view.left, c.view.left);
        EXPECT_EQ(view.top, c.view.top);
        EXPECT_EQ(view.right, c.view.right);
        EXPECT_EQ(view.bottom, c.view.bottom);
    }
    CLayoutArrowContainUI box;
    // A negative arrow size is refused and the size stays 13, here on a box that was never
    // created.
    box.ShellAttribute("arrow-size", "-3");
    EXPECT_EQ(box.GetArrowSize(), 13);
}

// A box measuring 100 x 40 with arrow size 13 at place 1 popped at (300, 200): the arrow's tip
// lands on the point.
TEST(CTipBoxUI, PopsWithTheArrowTipOnThePoint)
{
    RecordingManager manager;
    CTipBoxUI tip;
    tip.Create(&manager, "tip", "", 0, RECT{0, 0, 10, 10}, nullptr, 0);
    tip.SetArrowPlace(32);
    ControlProbe* content = AddChild(tip, manager, 100, 40);
    // The text goes in as the WPARAM and the screen point as a packed LPARAM.
    tip.OnMessageHandler(UIMSG_TIP_POPUP, reinterpret_cast<WPARAM>("hello"), UIPackPoint(300, 200));
    EXPECT_EQ(tip.GetArrowPlace(), 1u);  // the first pop-up puts the arrow at the bottom
    const RECT rect = tip.GetControlRect();
    // The box is 102 wide, 249 to 351, centred on x 300 (300 - 51 = 249), with its bottom on the
    // point's y of 200.
    EXPECT_EQ(rect.left, 249);
    // The tip's text editor takes a row of its own: its least height, 30, and the gap.
    ASSERT_NE(tip.GetEditor(), nullptr);
    EXPECT_EQ(rect.top, 147 - 32);
    EXPECT_EQ(rect.right, 351);
    EXPECT_EQ(rect.bottom, 200);
    EXPECT_TRUE(tip.IsVisible());
    // PopTips with no text hides the tip again.
    tip.PopTips(nullptr, 0, 0);
    EXPECT_FALSE(tip.IsVisible());
    delete content;
}
