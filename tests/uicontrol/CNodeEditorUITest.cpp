#include "uicontrol/CNodeEditorUI.h"

#include "framework/UIManager.h"
#include "support/FakePlatformAdapter.h"
#include "support/RecordingSurface.h"
#include "support/ScopedPointScale.h"
#include "uicontrol/CLabelUI.h"
#include "uicontrol/ControlProbe.h"
#include "xmldesigner/XmlBuilder.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TNC;

namespace {

POINT At(const RecordingSurface::Call& call, int i) { return POINT{LONG(call.points[i].x), LONG(call.points[i].y)}; }

POINT Middle(const RECT& r, bool rightEdge)
{
    return POINT{rightEdge ? r.right : r.left, LONG(r.top + (r.bottom - r.top) * 0.5)};
}

}  // namespace

// The editor of diagrams.xml: nodes a, b, c in a row and four "Edge" elements, of which the
// last has no "end" and adds nothing, and the third names no control at its start.
struct NodeEditorFixture : ::testing::Test {
    RegistryScope registry;
    std::shared_ptr<FakePlatformAdapter> adapter = std::make_shared<FakePlatformAdapter>();
    UIManager manager;
    CNodeEditorUI* editor = nullptr;
    CControlUI *a = nullptr, *b = nullptr, *c = nullptr;
    void SetUp() override
    {
        manager.InitPlatformAdapter(adapter);
        adapter->SetManageHandler(&manager);
        XmlBuilder builder;
        ASSERT_TRUE(builder.ParseUiFile(TNC_TEST_DATA_DIR "/layouts/controls/diagrams.xml", &manager, nullptr, nullptr,
                                        nullptr));
        manager.UpdateLayout();
        editor = dynamic_cast<CNodeEditorUI*>(manager.FindContrlByClassName("editor"));
        ASSERT_TRUE(editor);
        a = editor->FindControlByName("a", 1);
        b = editor->FindControlByName("b", 1);
        c = editor->FindControlByName("c", 1);
        ASSERT_TRUE(a && b && c);
    }
    void TearDown() override { manager.DestoryManger(); }
    RecordingSurface Paint()
    {
        RecordingSurface surface(640, 480);
        EXPECT_EQ(editor->DoPaintFinished(&surface, nullptr), 0);
        return surface;
    }
};

TEST_F(NodeEditorFixture, EdgeElementsAreStoredEvenWithoutTheirNode)
{
    ASSERT_EQ(editor->GetEdgeCount(), 3);
    const ConnectEdge first = editor->GetEdge(0), second = editor->GetEdge(1), ghost = editor->GetEdge(2);
    EXPECT_EQ(first.startControl, a);
    EXPECT_EQ(first.endControl, b);
    EXPECT_EQ(second.startDx, 2) << "truncated";
    EXPECT_EQ(second.startDy, -3);
    EXPECT_EQ(second.startY, 1.0);
    EXPECT_EQ(ghost.startControl, nullptr);
    EXPECT_EQ(ghost.endControl, c);
    EXPECT_EQ(ghost.startX, 0.0) << "nothing read for a control not found";
    EXPECT_EQ(editor->GetEdge(3).startControl, nullptr);
    EXPECT_EQ(editor->GetEdgeLineColor(), 0xFF0000u);
    EXPECT_EQ(editor->GetEdgePointColor(), 0x00FF00u);

    // Two curves, two dots each; the edge from "ghost" is not drawn.
    RecordingSurface surface = Paint();
    EXPECT_EQ(surface.Of("BezierDiv").size(), 2u);
    EXPECT_EQ(surface.Of("FillEllipse").size(), 4u);
    EXPECT_EQ(surface.Of("BezierDiv")[0].colour, 0xFF0000u);
    EXPECT_EQ(surface.Of("FillEllipse")[0].colour, 0x00FF00u);
}

// From the right middle of a to the left middle of b: the inner control points share the ends'
// heights, so the curve leaves and enters horizontally; its middle is half way across.
TEST_F(NodeEditorFixture, RightMiddleToLeftMiddleLeavesAndEntersHorizontally)
{
    RecordingSurface surface = Paint();
    const auto curve = surface.Of("BezierDiv").at(0);
    const POINT p1 = Middle(a->GetControlRect(), true), p2 = Middle(b->GetControlRect(), false);
    ASSERT_NE(p1.y, p2.y) << "the nodes sit at different heights";
    EXPECT_EQ(At(curve, 0).x, p1.x);
    EXPECT_EQ(At(curve, 0).y, p1.y);
    EXPECT_EQ(At(curve, 3).x, p2.x);
    EXPECT_EQ(At(curve, 3).y, p2.y);
    EXPECT_EQ(At(curve, 1).y, p1.y);
    EXPECT_EQ(At(curve, 2).y, p2.y);
    EXPECT_EQ(At(curve, 1).x, (p1.x + p2.x) >> 1);
    EXPECT_EQ(At(curve, 2).x, (p1.x + p2.x) >> 1);
    // The second edge: b's bottom middle moved by (2, -3) to c's top right.
    const auto second = surface.Of("BezierDiv").at(1);
    const RECT rb = b->GetControlRect(), rc = c->GetControlRect();
    EXPECT_EQ(At(second, 0).x, LONG(rb.left + (rb.right - rb.left) * 0.5 + 2));
    EXPECT_EQ(At(second, 0).y, rb.bottom - 3);
    EXPECT_EQ(At(second, 3).x, rc.right);
    EXPECT_EQ(At(second, 3).y, rc.top);
}

TEST_F(NodeEditorFixture, MovingANodeMovesItsEndsAtTheNextPaint)
{
    a->MoveControl(5, 7, 30, 20, 0);
    const RECT r = a->GetControlRect();
    RecordingSurface surface = Paint();
    const auto curve = surface.Of("BezierDiv").at(0);
    EXPECT_EQ(At(curve, 0).x, r.right);
    EXPECT_EQ(At(curve, 0).y, r.top + 10);
    const auto dot = surface.Of("FillEllipse").at(0);
    EXPECT_EQ((dot.rect.left + dot.rect.right) / 2, r.right);
}

TEST_F(NodeEditorFixture, PenAndDotsFollowThePointScale)
{
    struct Case {
        double scale;
        int width, radius;
    };
    for (const Case& k : {Case{1.0, 2, 4}, Case{1.5, 3, 6}, Case{2.0, 4, 8}}) {
        SCOPED_TRACE(k.scale);
        ScopedPointScale scale(k.scale);
        RecordingSurface surface = Paint();
        EXPECT_EQ(surface.Of("BezierDiv").at(0).width, k.width);
        const RECT dot = surface.Of("FillEllipse").at(0).rect;
        EXPECT_EQ(dot.right - dot.left, 2 * k.radius);
    }
}

// A disabled editor draws curves and dots in the border's disable colour.
TEST_F(NodeEditorFixture, ADisabledEditorUsesTheDisableColour)
{
    editor->ShellAttribute("border-colors", "disable:#123456");
    editor->EnableControl(false, false);
    RecordingSurface surface = Paint();
    EXPECT_EQ(surface.Of("BezierDiv").at(0).colour & 0xFFFFFF, 0x563412u);
    EXPECT_EQ(surface.Of("FillEllipse").at(0).colour & 0xFFFFFF, 0x563412u);
    EXPECT_EQ(editor->OnLButtonUp(0, 0), 0);
}

// A destroyed node clears its edges' handles: they are no longer drawn, and neither the editor's
// paint nor its destruction touches the node again.
TEST_F(NodeEditorFixture, DeletingANodeDropsItsEdgesFromPainting)
{
    delete c;
    EXPECT_EQ(editor->GetEdge(1).endControl, nullptr);
    EXPECT_EQ(editor->GetEdge(1).startControl, b);
    RecordingSurface surface = Paint();
    EXPECT_EQ(surface.Of("BezierDiv").size(), 1u);
    editor->Clear(0);
    EXPECT_EQ(editor->GetEdgeCount(), 0);
    EXPECT_TRUE(Paint().calls.empty());
}

// The editor may go first as well: its handles leave the nodes, which are deleted later.
TEST(CNodeEditorUI, EdgesFromCodeOutliveNeitherSide)
{
    RegistryScope registry;
    auto first = std::make_unique<CLabelUI>();
    auto second = std::make_unique<CLabelUI>();
    first->MoveControl(0, 0, 10, 10, 0);
    second->MoveControl(100, 50, 10, 10, 0);
    {
        CNodeEditorUI editor;
        ConnectEdge edge;
        edge.startControl = first.get();
        edge.startX = 1;
        edge.endControl = second.get();
        edge.endY = 1;
        editor.AddEdge(edge);
        editor.AddEdge(edge);
        RecordingSurface surface(200, 200);
        editor.DoPaintFinished(&surface, nullptr);
        ASSERT_EQ(surface.Of("BezierDiv").size(), 2u);
        EXPECT_EQ(At(surface.Of("BezierDiv")[0], 0).x, 10);
        EXPECT_EQ(At(surface.Of("BezierDiv")[0], 3).y, 60);
        second.reset();
        EXPECT_EQ(editor.GetEdge(0).endControl, nullptr);
    }
    // A copy of a node does not take over the handles on the source.
    CNodeEditorUI editor;
    ConnectEdge edge;
    edge.startControl = edge.endControl = first.get();
    editor.AddEdge(edge);
    {
        CLabelUI copy;
        copy.CloneAttribute(first.get());
    }
    EXPECT_EQ(editor.GetEdge(0).startControl, first.get());
    first.reset();
    EXPECT_EQ(editor.GetEdge(0).startControl, nullptr);
}
