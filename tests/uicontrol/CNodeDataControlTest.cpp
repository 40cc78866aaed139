/*
 * Exercises the node data that hosts a child control inside a cell. Drawing moves the control onto
 * the cell, and paints it only when the node was built with the delegate flag. Attributes and
 * edited text pass through to the control. Parsing builds the control once through an installable
 * builder hook. Hosted gives each test a parent at (10, 20) with a child named "Editor" that holds
 * "hello". CNodeDataPlaceRect is checked on its own, as a draw target that only records its
 * rectangle.
 */
#include "uicontrol/CNodeDataControl.h"

#include "framework/FrameworkHooks.h"
#include "uicontrol/ControlProbe.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TNC;

namespace {

// Counts paints and keeps the last dirty rectangle; the test fails if any paint arrives with a
// clip rectangle.
struct PaintProbe : ControlProbe {
    int paints = 0;
    RECT paintedArea{0, 0, 0, 0};
    int OnPaintControl(ISurface*, RECT* dirty, RECT* clip) override
    {
        ++paints;
        paintedArea = *dirty;
        EXPECT_EQ(clip, nullptr);
        return 1;
    }
};

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A root at (10, 20) and a control under it, hosted by a node data.
struct Hosted {
    RecordingManager manager;
    ControlProbe parent;
    // Held by shared pointer because the node data takes its control that way, both in its
    // constructor and in SetControl.
    std::shared_ptr<PaintProbe> control = ShareControl(new PaintProbe);
    Hosted()
    {
        parent.Create(&manager, "parent", "", 0, RECT{10, 20, 110, 120}, nullptr, 0);
        control->Create(&manager, "Editor", "hello", 0, RECT{0, 0, 5, 5}, &parent, 0);
    }
};

}  // namespace

TEST(CNodeDataControl, PlacedOnEveryDrawButPaintedOnlyWithTheDelegateFlag)
{
    // Both flag values go through the same placement checks; only painting differs, so the paint
    // count must equal the flag.
    for (int delegate : {0, 1}) {
        SCOPED_TRACE(delegate);
        Hosted h;
        CNodeDataControl node(h.control, delegate);
        const RECT cell{30, 40, 80, 60};
        node.OnDrawNodeData(nullptr, 0, cell, 0, 0, nullptr);
        EXPECT_TRUE(SameRect(h.control->GetControlRect(), cell));
        EXPECT_EQ(h.control->paints, delegate);
        if (delegate) {
            EXPECT_TRUE(SameRect(h.control->paintedArea, cell));
            EXPECT_TRUE(h.control->IsEnabled());
            // A draw with state 3 leaves the control disabled, where state 0 had left it enabled;
            // this draw also paints, bringing the count to 2.
            node.OnDrawNodeData(nullptr, 3, cell, 0, 0, nullptr);
            EXPECT_FALSE(h.control->IsEnabled()) << "drawn disabled";
            // A zero-width cell (left and right both 30) still moves the control, but the paint
            // count stays at 2.
            node.OnDrawNodeData(nullptr, 0, RECT{30, 40, 30, 60}, 0, 0, nullptr);
            EXPECT_EQ(h.control->paints, 2) << "an empty rectangle places but does not paint";
        }
    }
}

TEST(CNodeDataControl, ValuesNamesAndAttributesGoToTheControl)
{
    Hosted h;
    CNodeDataControl node;
    // Before a control is set, "layout" still reaches the node's own element layout (height 20
    // below), while "text" is dropped, so the control's log ends up holding only "text=set".
    node.ShellNodeDataAttribute("layout", "adapt, 20");
    node.ShellNodeDataAttribute("text", "ignored");
    EXPECT_EQ(node.FindCellControl("editor"), nullptr);
    node.SetControl(h.control, 0);
    node.ShellNodeDataAttribute("text", "set");
    EXPECT_EQ(h.control->attributes, (std::vector<std::string>{"text=set"}));
    ElementLayout layout;
    node.GetElementLayout(layout);
    EXPECT_EQ(layout.height, 20);

    TnStringA text;
    // The editor text comes from the control, "hello"; a text commit then replaces the control's
    // text, and the print text reads it back.
    node.NodeDataToEditor(text);
    EXPECT_STREQ(text.c_str(), "hello");
    node.OnSummitTarget(COMMIT_TEXT, "typed");
    TnStringShortA64 printed;
    node.GetPrintText(printed);
    EXPECT_STREQ(printed.c_str(), "typed");
    // The name lookup ignores case, so "EDITOR" finds "Editor"; a null or different name yields
    // nullptr, as did any name before a control was set.
    EXPECT_EQ(node.FindCellControl("EDITOR"), h.control.get());
    EXPECT_EQ(node.FindCellControl(nullptr), nullptr);
    EXPECT_EQ(node.FindCellControl("other"), nullptr);
}

TEST(CNodeDataControl, ParsingBuildsTheControlOnceThroughTheBuilder)
{
    // Static so the lambda needs no capture and converts to the hook's function type.
    static ControlProbe* built = nullptr;
    static int calls = 0;
    Hosted h;
    // The builder's own hook goes back afterwards, for the tests that follow in this process.
    const ParseControlHook previous = InstallParseControlHook([](XMLItemA*, IManageHandler* manager, CControlUI* parent) -> CControlUI* {
        ++calls;
        built = new ControlProbe;
        built->Create(manager, "built", "", 0, RECT{0, 0, 1, 1}, parent, 0);
        return built;
    });
    XMLItemA item;
    CNodeDataControl node;
    // A null item is skipped, and of the two real parses only the first calls the builder, so
    // calls ends at 1.
    node.OnParseNodeData(nullptr, &h.parent);
    node.OnParseNodeData(&item, &h.parent);
    node.OnParseNodeData(&item, &h.parent);
    InstallParseControlHook(previous);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(node.GetControl().get(), built);
    // The built control gets the parent passed to the parse, is marked as externally owned and
    // carries the DelegateChild flag.
    EXPECT_EQ(built->GetParent(), &h.parent);
    EXPECT_TRUE(built->HasExternalOwner());
    EXPECT_TRUE(built->IsHasControlFlags(DelegateChild));
}

TEST(CNodeDataPlaceRect, ReportsWhereItWasPlaced)
{
    RECT target{0, 0, 0, 0};
    CNodeDataPlaceRect place(&target);
    EXPECT_STREQ(place.GetObjectClassName(), "CNodeData");
    // Drawing copies the draw rectangle into the target given at construction.
    place.OnDrawNodeData(nullptr, 0, RECT{1, 2, 3, 4}, 0, 0, nullptr);
    EXPECT_TRUE(SameRect(target, RECT{1, 2, 3, 4}));
    // A null target is accepted; the draw then has nowhere to record and must simply return.
    CNodeDataPlaceRect nowhere(nullptr);
    nowhere.OnDrawNodeData(nullptr, 0, RECT{1, 2, 3, 4}, 0, 0, nullptr);
}
