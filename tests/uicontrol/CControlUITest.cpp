/*
 * Builds small control trees against a RecordingManager and checks how CControlUI links,
 * hit-tests, creates, removes, moves, clones, searches for and detaches its children, along with
 * the rarely set attributes and the text helpers. Children and ChildNames walk FirstChild and
 * NextSibling to read the list order. Family gives most tests a parent with three children created
 * over the same area. Tests read the manager's recorded messages through About to count
 * registrations.
 */
#include "uicontrol/CControlUI.h"

#include "support/DebugOutputCapture.h"
#include "uicontrol/ControlProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TNC;

namespace {

// Follows NextSibling until it gets null, so the vector holds the list order, which is the reverse
// of creation order.
std::vector<CControlUI*> Children(const CControlUI& parent)
{
    std::vector<CControlUI*> order;
    for (CControlUI* child = parent.FirstChild(); child; child = child->NextSibling())
        order.push_back(child);
    return order;
}

std::vector<std::string> ChildNames(const CControlUI& parent)
{
    std::vector<std::string> names;
    for (CControlUI* child : Children(parent))
        names.push_back(child->GetVarName().c_str());
    return names;
}

// A parent at (10, 10, 100 x 100) with children A, B, C created in that order over the same area.
struct Family {
    // Declared first, so it is constructed before the controls and destroyed after them, because
    // members are destroyed in reverse order.
    RecordingManager manager;
    ControlProbe parent;
    CControlUI a, b, c;
    Family()
    {
        parent.Create(&manager, "parent", "", 0, RECT{10, 10, 110, 110}, nullptr, 0);
        // The rectangles are in the parent's frame, and the last argument is the control ID (1, 2,
        // 3).
        a.Create(&manager, "A", "", 0, RECT{0, 0, 50, 50}, &parent, 1);
        b.Create(&manager, "B", "", 0, RECT{0, 0, 50, 50}, &parent, 2);
        c.Create(&manager, "C", "", 0, RECT{0, 0, 50, 50}, &parent, 3);
    }
};

}  // namespace

TEST(CControlUI, ChildrenStandInReverseCreationOrderAndTheEarliestIsHitFirst)
{
    Family f;
    EXPECT_EQ(ChildNames(f.parent), (std::vector<std::string>{"C", "B", "A"}));
    // Painting runs from the first child to the last, so A, the last, is painted on top.
    EXPECT_EQ(f.parent.LastChild(), &f.a);
    // (20, 20) lies inside all three children at absolute 10..60; A is asked first and takes the
    // hit.
    EXPECT_EQ(f.parent.HitTestControl(POINT{20, 20}), &f.a);
    // (100, 100) lies inside the parent but outside every child.
    EXPECT_EQ(f.parent.HitTestControl(POINT{100, 100}), &f.parent);
    EXPECT_EQ(f.parent.HitTestControl(POINT{200, 200}), nullptr);
    EXPECT_EQ(f.b.GetControlRect().left, 10) << "children are placed in the parent's frame";
    EXPECT_EQ(f.parent.About(UIMSG_CHILD_ADDED, &f.b), std::vector<LPARAM>{1});
}

// A child is asked only when its margin area holds the point: its shown hot margins still catch
// points outside its rectangle, and an override that narrows HitTest lets the rest fall through.
TEST(CControlUI, HitTestingFollowsMarginAreasAndNarrowedHitTests)
{
    struct Margined : CControlUI {
        void ShowMargin()
        {
            // A 5-pixel hot margin on each side, which counts for hits only once MarginShown is
            // set; it widens 20..60 to 15..65.
            ShellAttribute("margin-hot", "5,5,5,5");
            m_flags |= MarginShown;
        }
    };
    struct LeftHalf : CControlUI {
        bool HitTest(POINT point) override
        {
            const RECT r = GetControlRect();
            // For 100..200 the midpoint is 150, so (120, 50) hits half while (180, 50) falls
            // through to under.
            return CControlUI::HitTest(point) && point.x < (r.left + r.right) / 2;
        }
    };
    RecordingManager manager;
    ControlProbe parent;
    CControlUI under;
    Margined margined;
    LeftHalf half;
    parent.Create(&manager, "parent", "", 0, RECT{0, 0, 200, 100}, nullptr, 0);
    // The earliest-created child is asked first: "under", created last, lies beneath the others.
    margined.Create(&manager, "margined", "", 0, RECT{20, 20, 60, 60}, &parent, 0);
    half.Create(&manager, "half", "", 0, RECT{100, 0, 200, 100}, &parent, 0);
    under.Create(&manager, "under", "", 0, RECT{0, 0, 200, 100}, &parent, 0);
    margined.ShowMargin();
    const struct {
        POINT point;
        CControlUI* hit;
    } cases[] = {
        {{40, 40}, &margined}, {{17, 40}, &margined}, {{14, 40}, &under},
        {{120, 50}, &half},    {{180, 50}, &under},   {{250, 50}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x));
        EXPECT_EQ(parent.HitTestControl(c.point), c.hit);
    }
}

TEST(CControlUI, CreateUnderAnUncreatedParentMakesARoot)
{
    RecordingManager manager;
    CControlUI parent, child;
    // parent was never created, so child becomes a root with no parent but is still registered
    // with the manager; this overload takes x, y, width and height, giving right 1 + 30 = 31 and
    // bottom 2 + 40 = 42.
    EXPECT_EQ(child.Create(&manager, "child", "text", 0, 1, 2, 30, 40, &parent, 7), 1);
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_EQ(parent.FirstChild(), nullptr);
    EXPECT_EQ(manager.About(UIMSG_REGISTER_CONTROL, &child), std::vector<LPARAM>{1});
    EXPECT_STREQ(child.Text(), "text");
    EXPECT_EQ(child.GetControlID(), 7u);
    RECT rect = child.GetControlRect();
    EXPECT_EQ(rect.right, 31);
    EXPECT_EQ(rect.bottom, 42);
}

TEST(CControlUI, ASecondCreateIsRefused)
{
    Family f;
    // The refused call leaves A's name, its place in the list and its single registration
    // unchanged.
    EXPECT_EQ(f.a.Create(&f.manager, "again", "", 0, RECT{0, 0, 5, 5}, &f.parent, 9), 0);
    EXPECT_EQ(ChildNames(f.parent), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(f.manager.About(UIMSG_REGISTER_CONTROL, &f.a), std::vector<LPARAM>{1});
    EXPECT_STREQ(f.a.GetVarName().c_str(), "A");
}

TEST(CControlUI, TreeEditsKeepTheListsWhole)
{
    Family f;
    CControlUI stranger;
    EXPECT_EQ(f.parent.RemoveChild(&stranger), 0);
    Family other;
    // Neither a control that was never created nor another parent's child is removed, and the
    // other list stays whole.
    EXPECT_EQ(f.parent.RemoveChild(&other.a), 0) << "a child of another control";
    EXPECT_EQ(ChildNames(other.parent), (std::vector<std::string>{"C", "B", "A"}));

    EXPECT_EQ(f.parent.RemoveChild(&f.b), 1);
    EXPECT_EQ(f.parent.RemoveChild(&f.b), 0) << "removed already: its stale links are not used again";
    EXPECT_EQ(ChildNames(f.parent), (std::vector<std::string>{"C", "A"}));
    // Inserting after the current last child, A, makes B the new last child.
    f.parent.InsertChild(&f.b, f.parent.LastChild());
    EXPECT_EQ(f.parent.LastChild(), &f.b);
    EXPECT_EQ(ChildNames(f.parent), (std::vector<std::string>{"C", "A", "B"}));

    // Reparenting takes A out of f.parent's list and puts it first in other.parent's list, whose
    // root is then other.parent.
    f.a.SetParent(&other.parent);
    EXPECT_EQ(ChildNames(f.parent), (std::vector<std::string>{"C", "B"}));
    EXPECT_EQ(other.parent.FirstChild(), &f.a);
    EXPECT_EQ(f.a.GetParentOnTopMost(), &other.parent);
}

TEST(CControlUI, CloneKeepsTheChildOrder)
{
    RegistryScope registry;  // deletes the clones
    Family f;
    f.a.SetControlNotes("note");
    // The deep copy keeps the child order, the child attributes and the manager, and it reports
    // the base class name.
    CControlUI* copy = f.parent.Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ChildNames(*copy), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_STREQ(copy->FirstChild()->GetVarName().c_str(), "C");
    EXPECT_STREQ(copy->LastChild()->GetControlNotes().c_str(), "note");
    EXPECT_EQ(copy->GetManagerUI(), &f.manager);
    EXPECT_STREQ(copy->GetObjectClassName(), "CControlUI");
    delete copy;  // before the manager goes; the registry deletes the detached child copies
}

TEST(CControlUI, FindingSearchesFromTheLastChildAndIntoThePopUpTip)
{
    Family f;
    CControlUI grandchild;
    grandchild.Create(&f.manager, "deep", "", 0, RECT{0, 0, 1, 1}, &f.b, 0);
    // Names match regardless of case ("Inner" finds inner below); the second argument 1 reaches
    // the grandchild under B, and 0 does not.
    EXPECT_EQ(f.parent.FindControlByName("DEEP", 1), &grandchild);
    EXPECT_EQ(f.parent.FindControlByName("deep", 0), nullptr);
    EXPECT_EQ(f.parent.FindControlByName(nullptr, 1), nullptr);

    std::shared_ptr<CControlUI> tip = ShareControl(new CControlUI);
    CControlUI inner;
    tip->Create(&f.manager, "tip", "", 0, RECT{0, 0, 10, 10}, nullptr, 0);
    inner.Create(&f.manager, "inner", "", 0, RECT{0, 0, 5, 5}, tip.get(), 0);
    // Setting the tip marks it as externally owned and hides it, and the search then looks into
    // the tip's children.
    f.parent.SetPopTipUI(tip, std::make_shared<PopControlInfo>());
    EXPECT_TRUE(tip->HasExternalOwner());
    EXPECT_FALSE(tip->IsVisible()) << "a new tip starts hidden";
    EXPECT_EQ(f.parent.FindControlByName("Inner", 0), &inner);
    EXPECT_EQ(f.parent.FindControlByName("tip", 0), nullptr) << "the tip's children are searched, not the tip";

    std::vector<CControlUI*> all;
    // The walk starts at the last child A and goes into B's subtree before C, giving four
    // controls; the tip's controls are not among them.
    EXPECT_EQ(f.parent.FindAllControl(all, 1), 4);
    EXPECT_EQ(all, (std::vector<CControlUI*>{&f.a, &f.b, &grandchild, &f.c}));
    std::vector<CControlUI*> named;
    EXPECT_EQ(f.parent.FindAllControlByName(named, "b", 1), 1);
}

TEST(CControlUI, CreateControlMakesRegisteredClassesAndLogsUnknownNames)
{
    RecordingManager manager;
    DebugOutputCapture capture;
    RECT rect{1, 2, 3, 4};
    // An unknown class gives null, writes the logged line and its end as two debug output calls,
    // and sends the manager nothing.
    EXPECT_EQ(CreateControl("NoSuchControlUI", &manager, "x", "", nullptr, &rect, 0, 0), nullptr);
    ASSERT_EQ(capture.Calls().size(), 2u);  // the line and its end
    EXPECT_NE(capture.Calls()[0].find("create class [NoSuchControlUI] failed. class name may be misspelled!"),
              std::string::npos);
    EXPECT_EQ(manager.messages.size(), 0u);

    // The lowercase name still finds the registered class, so class lookup ignores case.
    CControlUI* made = CreateControl("ccontrolui", &manager, "made", "t", nullptr, &rect, 5, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->IsCreateSucceed(), 1);
    EXPECT_EQ(made->GetControlID(), 5u);
    delete made;
    // One registration entry comes from creation with value 1, and the destructor adds a second
    // entry with value 0.
    EXPECT_EQ(manager.About(UIMSG_REGISTER_CONTROL, made), (std::vector<LPARAM>{1, 0}));
}

TEST(CControlUI, DestroyingAParentDetachesItsChildrenWithoutDeletingThem)
{
    RecordingManager manager;
    CControlUI child, brokenAway;
    {
        CControlUI parent;
        parent.Create(&manager, "p", "", 0, RECT{0, 0, 10, 10}, nullptr, 0);
        child.Create(&manager, "c", "", 0, RECT{0, 0, 5, 5}, &parent, 0);
        brokenAway.Create(&manager, "d", "", 0, RECT{0, 0, 5, 5}, &parent, 0);
        // Breaking away sets InBreakChain, takes d out of the child list and links it into the
        // parent's delegater ring instead.
        brokenAway.BreakAwayUITree();
        EXPECT_TRUE(brokenAway.IsHasControlFlags(InBreakChain));
        EXPECT_EQ(parent.FirstChild(), &child);
        EXPECT_EQ(parent.DelegaterNext(), &brokenAway);
    }
    // The broken-away child, outside the child list, lets go of its parent too (ASan would
    // report the parent's use after its deletion otherwise).
    for (CControlUI* c : {&child, &brokenAway}) {
        EXPECT_EQ(c->GetParent(), nullptr);
        EXPECT_EQ(c->GetManagerUI(), nullptr);
        // A control alone on its ring points to itself.
        EXPECT_EQ(c->DelegaterNext(), c);
    }
}

TEST(CControlUI, AManagerGoingAwayLeavesControlsThatCanBeCreatedAgain)
{
    RecordingManager second;  // outlives the controls created with it
    Family f;
    // The message clears the manager and parent of the whole tree and empties the child list, so
    // each control can be created again with the second manager.
    f.parent.OnMessageHandler(UIMSG_MANAGER_DESTROYED, 0, 0);
    for (CControlUI* c : std::vector<CControlUI*>{&f.parent, &f.a, &f.b, &f.c}) {
        EXPECT_EQ(c->GetManagerUI(), nullptr);
        EXPECT_EQ(c->GetParent(), nullptr);
    }
    EXPECT_EQ(f.parent.FirstChild(), nullptr) << "parentless controls leave the child list";
    f.parent.Create(&second, "parent", "", 0, RECT{0, 0, 10, 10}, nullptr, 0);
    f.a.Create(&second, "A", "", 0, RECT{0, 0, 5, 5}, &f.parent, 0);
    f.b.Create(&second, "B", "", 0, RECT{0, 0, 5, 5}, &f.parent, 0);
    EXPECT_EQ(ChildNames(f.parent), (std::vector<std::string>{"B", "A"}));
}

TEST(CControlUI, BrokenAwayChildrenAreClonedAndFollowColoursWithoutLooping)
{
    RegistryScope registry;
    Family f;
    f.a.ModifyControlFlags(UseParColorText, 0);
    f.b.ModifyControlFlags(UseParColorText, 0);
    f.a.BreakAwayUITree();
    f.b.BreakAwayUITree();
    COLORSTYLE red{0xFF, 0xFF, 0xFF, 0xFF};
    // A and B set UseParColorText before breaking away, so they still take the parent's text
    // colour when it is set afterwards.
    f.parent.SetControlColorsStyle(ColorSceneText, red);
    EXPECT_EQ(f.a.GetControlColorsStyle(ColorSceneText).normal, 0xFFu);
    EXPECT_EQ(f.b.GetControlColorsStyle(ColorSceneText).highlight, 0xFFu);

    CControlUI* copy = f.parent.Clone();
    ASSERT_NE(copy, nullptr);
    // The copy lists only C; the broken-away A and B are cloned onto the copy's ring, which
    // returns to the copy after two members, each with the copy as parent.
    EXPECT_EQ(ChildNames(*copy), std::vector<std::string>{"C"});
    int ring = 0;
    for (CControlUI* m = copy->DelegaterNext(); m != copy; m = m->DelegaterNext()) {
        EXPECT_EQ(m->GetParent(), copy);
        EXPECT_TRUE(m->IsHasControlFlags(InBreakChain));
        ++ring;
    }
    EXPECT_EQ(ring, 2);
    delete copy;

    // A listed copy of a broken-away child does not take its InBreakChain.
    CControlUI plain;
    plain.Create(&f.manager, "plain", "", 0, RECT{0, 0, 1, 1}, &f.parent, 0);
    // Copying attributes from a broken-away control leaves InBreakChain unset on a control that
    // sits in the list.
    plain.CloneAttribute(&f.a);
    EXPECT_FALSE(plain.IsHasControlFlags(InBreakChain));
}

// The rarely set fields live apart from the control until written: a copy takes them from a
// control that has them, and a control that never had them resets a copy's.
TEST(CControlUI, CloneAttributeCopiesAndResetsTheRarelySetFields)
{
    CControlUI plain, rich, copy;
    rich.SetToolTipText("tip");
    rich.SetControlNotes("note");
    TnStringA skin("skinned");
    rich.SetSkinStyle(skin);
    rich.SetPopTipUI(ShareControl(new CControlUI), std::make_shared<PopControlInfo>());

    copy.CloneAttribute(&rich);
    TnStringShortA64 style;
    copy.GetSkinStyle(style);
    EXPECT_STREQ(copy.GetToolTipText().c_str(), "tip");
    EXPECT_STREQ(copy.GetControlNotes().c_str(), "note");
    EXPECT_STREQ(style.c_str(), "skinned");
    // The copy shares the same tip object instead of making a new one.
    EXPECT_EQ(copy.GetPopTipUI(), rich.GetPopTipUI());

    // Copying from a control that never set these fields clears them: the tooltip and notes become
    // empty, the skin style falls back to the class name, and the tip becomes null.
    copy.CloneAttribute(&plain);
    copy.GetSkinStyle(style);
    EXPECT_TRUE(copy.GetToolTipText().is_empty());
    EXPECT_TRUE(copy.GetControlNotes().is_empty());
    EXPECT_STREQ(style.c_str(), "CControlUI");
    EXPECT_EQ(copy.GetPopTipUI(), nullptr);
}

TEST(CControlUI, TextsAndNames)
{
    CControlUI control;
    TnStringShortA64 style;
    // With no name and no skin set, the skin style is the class name; once a name is set, the
    // style follows it, and the UTF-16 name comes back as its UTF-8 bytes.
    control.GetSkinStyle(style);
    EXPECT_STREQ(style.c_str(), "CControlUI");
    control.SetVarNameW(u"na\u00efve");
    control.GetSkinStyle(style);
    EXPECT_STREQ(style.c_str(), "na\xc3\xafve");
    TnStringA skin("skinned");
    control.SetSkinStyle(skin);
    control.GetSkinStyle(style);
    // An explicit skin style takes precedence over the name.
    EXPECT_STREQ(style.c_str(), "skinned");

    control.SetControlTextByNumber(2.5, 3, 1);
    EXPECT_STREQ(control.Text(), "2.5");
    control.SetControlText("(1+2)*3", 0);
    // The text is evaluated as an arithmetic expression, (1 + 2) * 3 = 9, and changing the text
    // sets TextChangedState.
    EXPECT_DOUBLE_EQ(control.GetControlTextNumber(), 9.0);
    EXPECT_TRUE(control.IsHasControlFlags(TextChangedState));
}
