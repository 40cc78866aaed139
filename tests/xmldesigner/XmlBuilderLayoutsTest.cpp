// Layout elements, node data and pop-up windows.
#include "support/DebugOutputCapture.h"
#include "xmldesigner/BuilderProbe.h"

#include "framework/CControlGC.h"
#include "framework/CLayoutGrid.h"
#include "framework/UIManager.h"
#include "uicontrol/CNodeDataText.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TNC;

namespace {

// Looks the name up among the manager's controls. dynamic_cast gives nullptr when there is no
// match or the control is of another type.
TestRtBuilderLeaf* Find(const char* name, IManageHandler* manager)
{
    return dynamic_cast<TestRtBuilderLeaf*>(GCManager()->FindControl(name, manager));
}

// GetAllLayout fills the vector with the box's child layouts; the tests index it by position.
std::vector<CLayoutBase*> Children(CLayoutBox* box)
{
    std::vector<CLayoutBase*> all;
    box->GetAllLayout(all);
    return all;
}

// A box that refuses new layouts and records the selections it is asked for.
struct RefusingBox : CLayoutBox {
    int OnLayoutMessageProc(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        // An add with lparam 1 answers 0 without reaching CLayoutBox. The builder takes that as a
        // refusal and keeps the children in this box.
        if (message == UIMSG_LAYOUT_ADD && lparam == 1)
            return 0;
        if (message == UIMSG_LAYOUT_SELECT)
            selections.push_back(reinterpret_cast<const char*>(lparam));
        return CLayoutBox::OnLayoutMessageProc(message, wparam, lparam);
    }
    std::vector<std::string> selections;
};

}  // namespace

TEST(XmlBuilderLayouts, BoxesTakeEveryValueTheElementGives)
{
    JournalManager manager;
    BuilderScope scope;
    XmlBuilder builder;
    builder.LoadBuffer("<UI><HLayout Name='row' layout='100,50%' interval='4' cross-offset='3' layout-reverse='true' "
                       "visible='false' padding='1,2,3,4'/><VLayout Name='plain'/>"
                       "<GridLayout Name='grid' cross-offset='7'/><Spacer Name='gap' layout='10,fill'/></UI>",
                       &manager, nullptr, nullptr, nullptr, 1);
    auto* row = dynamic_cast<CLayoutBox*>(manager.root.FindLayoutByName("row"));
    ASSERT_NE(row, nullptr);
    int width = 0, height = 0, left = 0, right = 0, top = 0, bottom = 0;
    SizeMode widthMode, heightMode;
    row->GetLayoutInfo(width, height, widthMode, heightMode);
    row->GetPadding(left, right, top, bottom);
    // layout='100,50%' stores 100 with mode 2 and 50 with mode 3.
    EXPECT_EQ(std::vector<int>({width, height, widthMode, heightMode}), std::vector<int>({100, 50, 2, 3}));
    EXPECT_EQ(std::vector<int>({left, top, right, bottom}), std::vector<int>({1, 2, 3, 4}));
    EXPECT_EQ(row->GetInterval(), 4);
    EXPECT_EQ(row->GetCrossOffset(), 3);
    EXPECT_EQ(row->LayoutReverse(), 1);
    EXPECT_EQ(row->GetLayoutVisible(), 0);
    // Without attributes: 0 by 0, fill both ways, visible.
    auto* plain = dynamic_cast<CLayoutBox*>(manager.root.FindLayoutByName("plain"));
    ASSERT_NE(plain, nullptr);
    plain->GetLayoutInfo(width, height, widthMode, heightMode);
    EXPECT_EQ(std::vector<int>({width, height, widthMode, heightMode}), std::vector<int>({0, 0, 1, 1}));
    EXPECT_EQ(plain->GetLayoutVisible(), 1);
    auto* grid = dynamic_cast<CLayoutGrid*>(manager.root.FindLayoutByName("grid"));
    ASSERT_NE(grid, nullptr);
    // The grid reads 0 although the element gave cross-offset='7'.
    EXPECT_EQ(grid->GetCrossOffset(), 0);
    // A spacer takes no name; it is the fourth child of the root.
    EXPECT_EQ(manager.root.FindLayoutByName("gap"), nullptr);
    ASSERT_EQ(Children(&manager.root).size(), 4u);
    // The spacer is the fourth child, after row, plain and grid.
    EXPECT_EQ(Children(&manager.root)[3]->GetLayoutType(), LayoutType_Spacer);
}

TEST(XmlBuilderLayouts, ControlsInNestedBoxesAreLaidOutThere)
{
    JournalManager manager;
    BuilderScope scope;
    XmlBuilder builder;
    builder.LoadBuffer(
        "<UI><Control Class='TestRtBuilderBox' Name='outer' layout='200,100'>"
        "<HLayout layout='fill,40' interval='5'><Control Class='TestRtBuilderLeaf' Name='a' layout='50,fill'/>"
        "<Spacer layout='10,fill'/><Control Class='TestRtBuilderLeaf' Name='b' layout='fill,fill'/>"
        "</HLayout></Control></UI>",
        &manager, nullptr, nullptr, nullptr, 1);
    // Laying out the root at 400 by 300 resolves the fill sizes before the dump.
    manager.root.Layout(0, 0, 400, 300, 0);
    std::string dump;
    // The dump lists b before a, so the child built last comes first. Both are 40 high, from the
    // HLayout's fixed 40.
    DumpControl(Find("outer", &manager), 0, dump);
    // 200 = a 50 + 5 + spacer 10 + 5 + b 130.
    EXPECT_EQ(dump, "outer TestRtBuilderBox 0,0 200x100\n"
                    "  b TestRtBuilderLeaf 70,0 130x40\n"
                    "  a TestRtBuilderLeaf 0,0 50x40\n");
}

TEST(XmlBuilderLayouts, RefusedLayoutsAndSpacersLeaveChildrenInTheCurrentLayout)
{
    JournalManager manager;
    BuilderScope scope;
    RefusingBox current;
    XmlBuilder builder;
    // The fourth argument is the layout the build starts in, here the refusing box.
    builder.LoadBuffer(
        "<UI><HLayout cursel='first'><Control Class='TestRtBuilderLeaf' Name='a' layout='5,5'/></HLayout>"
        "<Spacer cursel='second'><Control Class='TestRtBuilderLeaf' Name='b' layout='5,5'/></Spacer></UI>",
        &manager, nullptr, &current, nullptr, 1);
    // Both controls were added to the refusing box itself (control items are added unowned).
    EXPECT_EQ(Find("a", &manager)->GetAttchLayout()->GetParentLayout(), &current);
    EXPECT_EQ(Find("b", &manager)->GetAttchLayout()->GetParentLayout(), &current);
    // The cursel values of the refused HLayout and of the Spacer both reach the current box as
    // selections, in document order.
    EXPECT_EQ(current.selections, (std::vector<std::string>{"first", "second"}));
}

TEST(XmlBuilderLayouts, LayeredSelectionComesAfterItsChildrenAndRepeatsCopyChildren)
{
    JournalManager manager;
    BuilderScope scope;
    XmlBuilder builder;
    builder.LoadBuffer("<UI><LayeredLayout Name='pages' cursel='1'>"
                       "<Control Class='TestRtBuilderLeaf' Name='p0' layout='fill,fill'/>"
                       "<Control Class='TestRtBuilderLeaf' Name='p1' layout='fill,fill'/></LayeredLayout>"
                       "<HLayout repeat='2'><Control Class='TestRtBuilderLeaf' Name='copy' layout='5,5'/></HLayout>"
                       "<VLayout repeat='0'><Control Class='TestRtBuilderLeaf' Name='none'/></VLayout></UI>",
                       &manager, nullptr, nullptr, nullptr, 1);
    // The layered layout shows page 1 and hides page 0, because the selection came after both
    // pages were built.
    EXPECT_FALSE(Find("p0", &manager)->IsVisible());
    EXPECT_TRUE(Find("p1", &manager)->IsVisible());
    // The root holds the layered layout plus two HLayout copies. repeat='0' adds no VLayout, so
    // there are three root children.
    std::vector<CLayoutBase*> roots = Children(&manager.root);
    ASSERT_EQ(roots.size(), 3u);
    for (int i : {1, 2}) {
        auto* box = dynamic_cast<CLayoutBox*>(roots[size_t(i)]);
        ASSERT_NE(box, nullptr);
        // Each HLayout copy holds its own copy of the child control.
        EXPECT_EQ(box->GetCounts(0), 1);
    }
    EXPECT_EQ(Find("none", &manager), nullptr);
}

TEST(XmlBuilderLayouts, NodeDataGoesToTheCurrentControl)
{
    JournalManager manager;
    BuilderScope scope;
    XmlBuilder builder;
    builder.LoadBuffer("<UI><NodeData Class='CNodeDataText' target='before'/>"
                       "<Control Class='TestRtBuilderLeaf' Name='edit'>"
                       "<NodeData Class='CNodeDataText' target='right' layout='20,adapt'/>"
                       "<NodeData Class='NoSuchData'/><NodeData/></Control></UI>",
                       &manager, nullptr, nullptr, nullptr, 1);
    TestRtBuilderLeaf* edit = Find("edit", &manager);
    ASSERT_NE(edit, nullptr);
    // One NodeData reached edit. Nothing came from the one before edit, from the unknown class or
    // from the one without a class.
    ASSERT_EQ(edit->nodeData.size(), 1u);
    EXPECT_NE(dynamic_cast<CNodeDataText*>(edit->nodeData[0].get()), nullptr);
    EXPECT_EQ(edit->targets, std::vector<std::string>{"right"});
    ElementLayout layout;
    edit->nodeData[0]->GetElementLayout(layout);
    // The width of 20 and the adapt height come from layout='20,adapt'.
    EXPECT_EQ(layout.width, 20);
    EXPECT_EQ(layout.heightMode, SizeMode_Adapt);
}

namespace {

// The storage is static because the registrar is a plain function with no other way to keep state
// between calls. The vector owns each accepted manager.
std::vector<std::unique_ptr<UIManager>>& PopWindows()
{
    static std::vector<std::unique_ptr<UIManager>> windows;
    return windows;
}

std::vector<std::string>& PopUrls()
{
    static std::vector<std::string> urls;
    return urls;
}

// Returns 0 for a url already seen, and returns 1 after taking the manager into PopWindows. The
// first argument is not read.
int KeepFirstOfEachUrl(const TnStringA&, const TnStringA& url, UIManager* manager)
{
    for (const std::string& known : PopUrls())
        if (known == url.c_str())
            return 0;
    PopUrls().push_back(url.c_str());
    PopWindows().emplace_back(manager);
    return 1;
}

}  // namespace

TEST(XmlBuilderLayouts, PopWindowsRegisterOncePerUrl)
{
    JournalManager manager;
    BuilderScope scope;
    TempFolder folder;
    WriteFile(folder.File("menu.xml"), "<UI><Control Class='TestRtBuilderLeaf' Name='item'/></UI>");
    WriteFile(folder.File("main.xml"),
              "<UI><popwindow id='one' url='menu.xml'/><popwindow id='two' url='menu.xml'/></UI>");
    {
        DebugOutputCapture output;
        XmlBuilder builder;
        builder.ParseUiFile(folder.File("main.xml").c_str(), &manager, nullptr, nullptr, nullptr);
        // Without a registrar, the builder logs the id and url with no pop-up window pool.
        EXPECT_NE(output.Text().find("popwindow [one] menu.xml: no pop-up window pool"), std::string::npos);
    }
    InstallPopWindowRegistrar(&KeepFirstOfEachUrl);
    XmlBuilder builder;
    builder.ParseUiFile(folder.File("main.xml").c_str(), &manager, nullptr, nullptr, nullptr);
    // The registrar is removed before any assertion, since a failing ASSERT returns at once and
    // would leave it installed.
    InstallPopWindowRegistrar(nullptr);
    // Both popwindow elements share one url, so the second is declined and one window remains.
    ASSERT_EQ(PopWindows().size(), 1u);
    // The pop-up's layout was found beside the file that named it, and built into its manager.
    EXPECT_NE(GCManager()->FindControl("item", PopWindows()[0].get()), nullptr);
    // Clearing the static lists destroys the owned managers, so the next run starts empty.
    PopWindows().clear();
    PopUrls().clear();
}
