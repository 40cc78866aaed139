// Controls deleted while they run: from their own actions (also run by a setter of host code),
// while painting, during a layout pass and inside a modal loop (DeleteWhenIdle); and trees built
// in code far deeper than the stack.
#include "uicontrol/CControlUI.h"

#include "framework/CLayoutBox.h"
#include "framework/FunctorAction.h"
#include "framework/IdleDeletion.h"
#include "framework/UIManager.h"
#include "support/DebugOutputCapture.h"
#include "support/FakePlatformAdapter.h"
#include "surface/GSurface.h"
#include "uicontrol/CButtonImageUI.h"
#include "uicontrol/CComboListUI.h"
#include "uicontrol/CContainerUI.h"
#include "uicontrol/CDateTimeUI.h"
#include "uicontrol/CDateUI.h"
#include "uicontrol/CListBoxUI.h"
#include "uicontrol/CNodeDataText.h"
#include "uicontrol/CSliderUI.h"
#include "uicontrol/ComboHarness.h"
#include "uicontrol/ControlProbe.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace TNC;

namespace {

// A control with its own vertical box that runs a hook while it paints or is resized.
struct HookControl : ControlProbe {
    ILayout* BoxLayoutMgr() override { return &box; }
    int DoPaint(ISurface*, RECT*) override
    {
        ++paints;
        if (onPaint)
            onPaint();
        return 1;
    }
    void OnControlSize() override
    {
        ControlProbe::OnControlSize();
        if (onSize)
            onSize();
    }
    CLayoutBox box{LayoutBox_Vertical};
    std::function<void()> onPaint, onSize;
    int paints = 0;
};

// A manager over a fake window, with a registry for what the tests leave.
struct Scene {
    RegistryScope registry;
    std::shared_ptr<FakePlatformAdapter> adapter = std::make_shared<FakePlatformAdapter>();
    UIManager manager;
    int deleted = 0;
    Scene()
    {
        manager.InitPlatformAdapter(adapter);
        adapter->SetManageHandler(&manager);
    }
    ~Scene() { manager.DestoryManger(); }
    HookControl* Add(const char* name, HookControl* parent, RECT rect = RECT{0, 0, 100, 100})
    {
        HookControl* control = new HookControl;
        control->deletions = &deleted;
        control->SetBkShowTiming(ShowModel_Always);
        control->Create(&manager, name, "", 0, rect, parent, 0);
        if (parent)
            control->SetLauoutInfo(parent->BoxLayoutMgr(), 0, 0, SizeMode_Fill, SizeMode_Fill);
        return control;
    }
};

}  // namespace

// Host code sets a value and the action that runs deletes the control: the setter ends with the
// control alive, and the control goes when the setter returns.
TEST(CControlUIDeleteWhenIdle, SettersWhoseActionDeletesTheControl)
{
    struct Case {
        const char* name;
        CControlUI* (*make)(ComboHarness&);
        void (*set)(CControlUI*);
    };
    const Case cases[] = {
        {"slider", [](ComboHarness& h) -> CControlUI* { return h.Add<CSliderUI>(RECT{10, 10, 210, 40}); },
         [](CControlUI* c) { static_cast<CSliderUI*>(c)->SetValue(70, 1); }},
        {"progress bar", [](ComboHarness& h) -> CControlUI* { return h.Add<CProgressBarUI>(RECT{10, 10, 210, 40}); },
         [](CControlUI* c) { static_cast<CProgressBarUI*>(c)->SetValue(70); }},
        {"list combo",
         [](ComboHarness& h) -> CControlUI* {
             auto* combo = h.Add<CComboListUI>(RECT{10, 10, 210, 40});
             combo->ShellAttribute("option-list", "First:one,Second:two");
             return combo;
         },
         [](CControlUI* c) { static_cast<CComboListUI*>(c)->SetCurSel(1, 0); }},
        {"list box",
         [](ComboHarness& h) -> CControlUI* {
             auto* list = h.Add<CListBoxUI>(RECT{10, 10, 210, 200});
             list->AddItem(std::make_shared<CNodeDataText>(TnStringA("a")), "a");
             list->AddItem(std::make_shared<CNodeDataText>(TnStringA("b")), "b");
             return list;
         },
         [](CControlUI* c) { static_cast<CListBoxUI*>(c)->SelectedItem(1, 0); }},
        {"calendar date", [](ComboHarness& h) -> CControlUI* { return h.Add<CDateUI>(RECT{10, 10, 260, 260}); },
         [](CControlUI* c) { static_cast<CDateUI*>(c)->SetCurselDate(2001, 2, 3, 0); }},
        {"calendar today", [](ComboHarness& h) -> CControlUI* { return h.Add<CDateUI>(RECT{10, 10, 260, 260}); },
         [](CControlUI* c) {
             static_cast<CDateUI*>(c)->SetCurselDate(2001, 2, 3, 1);
             static_cast<CDateUI*>(c)->GoTodday();
         }},
        {"date-time edit", [](ComboHarness& h) -> CControlUI* { return h.Add<CDateTimeUI>(RECT{10, 10, 300, 40}); },
         [](CControlUI* c) { static_cast<CDateTimeUI*>(c)->SetDateTime(981173106); }},  // 2001-02-03
        {"switch image button",
         [](ComboHarness& h) -> CControlUI* { return h.Add<CButtonSwitchImageUI>(RECT{10, 10, 60, 40}); },
         [](CControlUI* c) { static_cast<CButtonSwitchImageUI*>(c)->SetCheck(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComboHarness h;
        CControlUI* control = c.make(h);
        int actions = 0;
        control->BindAction(std::make_shared<FunctorAction>([&] {
            ++actions;
            control->DeleteWhenIdle();
            return 0;
        }));
        c.set(control);
        EXPECT_EQ(actions, 1);
        EXPECT_FALSE(GCManager()->Contains(control));
    }
}

// An action that deletes its control, or the control's parent: the rest of the run is skipped
// and the deletion comes when the run is over.
TEST(CControlUIDeleteWhenIdle, ActionsDeletingTheirControl)
{
    for (bool parent : {false, true}) {
        SCOPED_TRACE(parent);
        Scene scene;
        HookControl* root = scene.Add("root", nullptr);
        HookControl* button = scene.Add("button", root);
        int later = 0;
        CControlUI* victim = parent ? root : button;
        button->BindAction(std::make_shared<FunctorAction>([&] {
            victim->DeleteWhenIdle();
            return 0;
        }));
        button->BindAction(std::make_shared<FunctorAction>([&] { return ++later; }));
        button->TriggerAction();
        EXPECT_EQ(scene.deleted, 1);
        EXPECT_EQ(later, parent ? 1 : 0);
        EXPECT_EQ(GCManager()->Contains(victim), false);
    }
}

// A control that deletes itself, or its parent, while it paints: the paint finishes, the
// doomed control paints no further, and goes when the paint is over.
TEST(CControlUIDeleteWhenIdle, PaintsDeletingThemselvesOrTheirParent)
{
    for (bool parent : {false, true}) {
        SCOPED_TRACE(parent);
        Scene scene;
        HookControl* root = scene.Add("root", nullptr, RECT{0, 0, 60, 60});
        scene.Add("a", root);
        scene.Add("b", root);
        root->ResetLayoutChilds(1);
        // Children paint from the first to the last.
        auto* painter = static_cast<HookControl*>(root->FirstChild());
        auto* next = static_cast<HookControl*>(root->LastChild());
        painter->onPaint = [&] { (parent ? static_cast<CControlUI*>(root) : painter)->DeleteWhenIdle(); };
        std::vector<unsigned char> pixels(60 * 60 * 4);
        GSurface surface(pixels.data(), 60, 60, 60 * 4, 32, nullptr);
        root->OnPaintControl(&surface, nullptr, nullptr);
        EXPECT_EQ(scene.deleted, 1);
        EXPECT_EQ(next->paints, parent ? 0 : 1);
        if (!parent) {
            EXPECT_EQ(root->FirstChild(), next);
            root->OnPaintControl(&surface, nullptr, nullptr);
            EXPECT_EQ(next->paints, 2);
        }
    }
}

// A control deleted during a layout pass, by itself or by a sibling: the pass ends over the
// tree it started with, and the control goes after it.
TEST(CControlUIDeleteWhenIdle, LayoutPassesDeletingControls)
{
    for (int who : {0, 1, 2}) {  // itself, the next sibling, the parent
        SCOPED_TRACE(who);
        Scene scene;
        HookControl* root = scene.Add("root", nullptr, RECT{0, 0, 100, 300});
        HookControl* a = scene.Add("a", root);
        HookControl* b = scene.Add("b", root);
        CControlUI* victims[] = {a, b, root};
        CControlUI* victim = victims[who];
        a->onSize = [&] {
            if (victim)
                victim->DeleteWhenIdle();
            victim = nullptr;
        };
        root->MoveControl(0, 0, 120, 200, 0);  // every child changes width
        EXPECT_EQ(scene.deleted, 1);
        if (who != 2) {
            EXPECT_EQ(root->FirstChild(), who == 0 ? static_cast<CControlUI*>(b) : a);
            root->MoveControl(0, 0, 100, 100, 0);
        }
    }
}

namespace {

// A window whose modal loop runs what the test gives it, as a window's loop does.
struct LoopAdapter : FakePlatformAdapter {
    std::function<void()> inLoop;
    unsigned MessageLoop() override
    {
        UIModalLevel level;
        if (inLoop)
            inLoop();
        return FakePlatformAdapter::MessageLoop();
    }
};

struct CountedBox : CContainerUI {
    ~CountedBox() override { ++*deletions; }
    int* deletions = nullptr;
};

}  // namespace

// A modal container deleted inside its own loop goes when the loop has ended; a control
// deleted by a message of the loop goes when that message returns.
TEST(CControlUIDeleteWhenIdle, AModalContainerDeletedInsideItsLoop)
{
    RegistryScope registry;
    auto adapter = std::make_shared<LoopAdapter>();
    UIManager manager;
    manager.InitPlatformAdapter(adapter);
    adapter->SetManageHandler(&manager);
    int boxes = 0, others = 0;
    CountedBox* box = new CountedBox;
    box->deletions = &boxes;
    box->Create(&manager, "dialog", "", 0, RECT{10, 10, 210, 110}, nullptr, 0);
    ControlProbe* other = new ControlProbe;
    other->deletions = &others;
    other->Create(&manager, "other", "", 0, RECT{0, 0, 10, 10}, nullptr, 0);
    adapter->inLoop = [&] {
        manager.PostUITask(nullptr, [&] {
            box->DeleteWhenIdle();
            other->DeleteWhenIdle();
        });
        adapter->PumpPosted();
        EXPECT_EQ(others, 1);
        EXPECT_EQ(boxes, 0);
    };
    adapter->modalResult = 7;
    EXPECT_EQ(box->DoModal(0), 7u);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(manager.GetCaptureControl(), nullptr);
    manager.DestoryManger();
}

// Chains of controls built in code, 50,000 deep: teardown of the manager, destruction of the
// top, shut-down of the registry and moving the top walk them without the stack. Layout passes
// and painting stop at 1,000 levels with a log line, so a pass over 20,000 levels takes its time
// at that depth.
TEST(CControlUIDeleteWhenIdle, TreesFarDeeperThanTheStack)
{
    enum { Teardown, Destroy, ShutDown };
    for (int ending : {Teardown, Destroy, ShutDown}) {
        SCOPED_TRACE(ending);
        RegistryScope registry;
        UIManager manager;
        std::vector<CControlUI*> chain;
        for (int i = 0; i < 50000; ++i) {
            CControlUI* control = new CControlUI;
            control->Create(&manager, "", "", 0, RECT{0, 0, 10, 10}, chain.empty() ? nullptr : chain.back(), 0);
            chain.push_back(control);
        }
        chain.front()->MoveControl(5, 5, 10, 10, 0);
        EXPECT_EQ(chain.back()->GetControlRect().left, 5);
        if (ending == Teardown)
            manager.DestoryManger();
        if (ending == Destroy)
            delete chain.front();
        if (ending != ShutDown) {
            EXPECT_EQ(chain.back()->GetManagerUI(), nullptr);
            EXPECT_EQ(chain[1]->GetParent(), nullptr);
        }
        registry.Destroy();
    }

    Scene scene;
    DebugOutputCapture output;
    std::vector<HookControl*> chain{scene.Add("top", nullptr, RECT{0, 0, 100, 100})};
    for (int i = 1; i < 20000; ++i)
        chain.push_back(scene.Add(i == 1001 ? "deepest" : i == 1000 ? "unpainted" : "", chain.back()));
    chain.front()->MoveControl(0, 0, 200, 100, 0);
    // The top's box lays out 1,000 levels below it.
    EXPECT_EQ(chain[1000]->Width(), 200);
    EXPECT_EQ(chain[1001]->Width(), 100);
    EXPECT_NE(output.Text().find("nested more than 1000 deep are not laid out ([deepest] and below)"), std::string::npos);

    // A paint from the top stops as deep as a layout pass from the manager does.
    std::vector<unsigned char> pixels(200 * 100 * 4);
    GSurface surface(pixels.data(), 200, 100, 200 * 4, 32, nullptr);
    RECT all{0, 0, 200, 100};
    scene.manager.OnDrawControls(&surface, &all);
    EXPECT_EQ(chain[999]->paints, 1);
    EXPECT_EQ(chain[1000]->paints, 0);
    EXPECT_NE(output.Text().find("nested more than 1000 deep are not painted ([unpainted] and below)"), std::string::npos);
}
