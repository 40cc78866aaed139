// Control elements: repetition, creation values, the layout a control gets, the order of
// children, attributes and selection, and the child elements of a control.
#include "support/DebugOutputCapture.h"
#include "support/ScopedPointScale.h"
#include "xmldesigner/BuilderProbe.h"

#include "framework/CControlGC.h"

#include <gtest/gtest.h>

using namespace TNC;

namespace {

// Parses the text on construction and fails the test, printing the text, when LoadBuffer does not
// return 0. First returns the root's first child, which is the element the test wrote, for the
// builder calls to take.
struct Document {
    explicit Document(const char* text) { EXPECT_EQ(storage.LoadBuffer(text, -1, 1), 0) << text; }
    XMLItemA* First() { return storage.Root()->FirstChild(); }
    XmlStorageA storage;
};

// Looks the name up among the manager's controls through the GC manager. dynamic_cast turns a null
// result, or a found control of another type, into nullptr.
TestRtBuilderLeaf* Find(const char* name, IManageHandler* manager)
{
    return dynamic_cast<TestRtBuilderLeaf*>(GCManager()->FindControl(name, manager));
}

// Walks the child list from FirstChild along NextSibling, so the names come in list order, and
// that order puts the newest child first.
std::vector<std::string> ChildNames(CControlUI* parent)
{
    std::vector<std::string> names;
    for (CControlUI* child = parent->FirstChild(); child; child = child->NextSibling())
        names.push_back(child->GetVarName().c_str());
    return names;
}

// A root box control to build into, created under the manager.
struct Host {
    // The parse setting is filled after Create and holds the manager, the box and the box's own
    // layout manager, so controls built with it land in this box's layout.
    Host()
    {
        parent.Create(&manager, "parent", nullptr, 0, RECT{0, 0, 400, 300}, nullptr, 0);
        setting = ParseSetting{&manager, &parent, parent.BoxLayoutMgr(), nullptr};
    }
    // Members are destroyed in reverse order, so setting and parent go before the scope and before
    // the manager the parent was created under.
    JournalManager manager;
    BuilderScope scope;
    TestRtBuilderBox parent;
    ParseSetting setting;
};

}  // namespace

TEST(XmlBuilderControls, RepeatBuildsThatManyCopiesWithTheirChildren)
{
    // repeat is the attribute text and controls is the number of copies expected under the parent.
    // A negative count builds nothing, just as zero does, and 10001 is cut to 10000 with a debug
    // line.
    struct Case {
        const char* repeat;
        int controls;
    } cases[] = {{"3", 3}, {"0", 0}, {"-1", 0}, {"10001", 10000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.repeat);
        // A fresh host and a fresh capture for each case keep the children and log text of one
        // case out of the next.
        Host host;
        DebugOutputCapture output;
        std::string text = std::string("<Control Class='TestRtBuilderBox' Name='copy' repeat='") + c.repeat +
                           "'><Control Class='TestRtBuilderLeaf' Name='kid'/></Control>";
        Document document(text.c_str());
        XmlBuilder builder;
        // ParseControl returns the last control it built, which is nullptr when the repeat count
        // leaves nothing to build.
        CControlUI* last = builder.ParseControl(document.First(), &host.setting, nullptr);
        ASSERT_EQ(int(ChildNames(&host.parent).size()), c.controls);
        if (c.controls == 0) {
            EXPECT_EQ(last, nullptr);
            continue;
        }
        // New children go first, so the last one built leads the list.
        EXPECT_EQ(last, host.parent.FirstChild());
        // Each copy carries its own single kid, so the child element is built again for every copy
        // rather than once.
        for (CControlUI* copy = host.parent.FirstChild(); copy; copy = copy->NextSibling())
            EXPECT_EQ(ChildNames(copy), std::vector<std::string>{"kid"});
        // Only the capped case checks the log, for the words that report the cut.
        if (c.controls == 10000) {
            EXPECT_NE(output.Text().find("cut to 10000"), std::string::npos);
        }
    }
}

TEST(XmlBuilderControls, ChildrenFirstThenAttributesThenSelection)
{
    Host host;
    Document document("<Control Class='TestRtBuilderBox' Name='tabs' cursel='1' layered='1'>"
                      "<Control Class='TestRtBuilderLeaf' Name='page0' layout='fill,fill'/>"
                      "<Control Class='TestRtBuilderLeaf' Name='page1' layout='fill,fill'/></Control>");
    XmlBuilder builder;
    builder.ParseControl(document.First(), &host.setting, nullptr);
    // Keeps the journal lines of the tabs box and the Name line of page1, so the point where page1
    // was built shows against the box's own steps.
    std::vector<std::string> tabs;
    for (const std::string& line : host.scope.journal)
        if (line.rfind("tabs ", 0) == 0 || line.rfind("page1 Name", 0) == 0)
            tabs.push_back(line);
    // The box's message 2207 comes first. page1 gets its Name before any attribute of tabs, and
    // the attributes of tabs follow in document order. cursel=1 is then sent a second time, after
    // layered=1.
    EXPECT_EQ(tabs, (std::vector<std::string>{"tabs message 2207", "page1 Name=page1", "tabs Class=TestRtBuilderBox",
                                              "tabs Name=tabs", "tabs cursel=1", "tabs layered=1", "tabs cursel=1"}));
    // The selection reached the (now layered) box after its pages existed.
    EXPECT_FALSE(Find("page0", &host.manager)->IsVisible());
    EXPECT_TRUE(Find("page1", &host.manager)->IsVisible());
}

TEST(XmlBuilderControls, LayoutValuesNeedALayoutAttribute)
{
    Host host;
    Document document("<UI><Style id='sized' layout='30,20'/>"
                      "<Control Class='TestRtBuilderLeaf' Name='bare' padding='1,2,3,4' layout-align='right'/>"
                      "<Control Class='TestRtBuilderLeaf' Name='styled' Style='sized' padding='1,2,3,4'/></UI>");
    XmlBuilder builder;
    // Style elements are recorded before ParseNode runs, so Style='sized' can be resolved when
    // styled is built.
    builder.PreLoadClassStyle(document.First());
    builder.ParseNode(document.First(), &host.setting);
    TestRtBuilderLeaf* bare = Find("bare", &host.manager);
    TestRtBuilderLeaf* styled = Find("styled", &host.manager);
    ASSERT_TRUE(bare && styled);
    // padding and layout-align without a layout value leave bare with no attached layout.
    EXPECT_EQ(bare->GetAttchLayout(), nullptr);
    EXPECT_EQ(bare->attributes.size(), 4u);  // padding and layout-align still reach the control
    ASSERT_NE(styled->GetAttchLayout(), nullptr);
    int width = 0, height = 0, left = 0, right = 0, top = 0, bottom = 0;
    SizeMode widthMode = SizeMode_Adapt, heightMode = SizeMode_Adapt;
    styled->GetAttchLayout()->GetLayoutInfo(width, height, widthMode, heightMode);
    // GetPadding fills left, right, top, bottom in that argument order. The check below compares
    // them as left, top, right, bottom, the order in which padding='1,2,3,4' is written.
    styled->GetAttchLayout()->GetPadding(left, right, top, bottom);
    // The style's layout='30,20' gives 30 by 20, with mode 2 on both axes.
    EXPECT_EQ(std::vector<int>({width, height, widthMode, heightMode}), std::vector<int>({30, 20, 2, 2}));
    EXPECT_EQ(std::vector<int>({left, top, right, bottom}), std::vector<int>({1, 2, 3, 4}));
}

TEST(XmlBuilderControls, AttributeSplitterReadsEachValue)
{
    // The 1.5 scale shows only in the position cases: layout-height-min='30,40' still reads 30.
    ScopedPointScale scale(1.5);
    // Traces of the packed values follow. 'left' gives 3, as horizontal 0 and vertical 3. visible
    // takes 'TRUE' but reads '1' as 0, while keep-view takes both. layout-height-min='30,40' gives
    // value 30 with mode 2, and '50%' gives value 50 with mode 3. base-offset 3.7,-2.2 truncates
    // to 3 and -2, so 30 - 2 = 28. nID='7.9' gives 7.
    struct Case {
        const char* attributes;
        // Each reader packs the fields it checks into one int, as separate digits where it reads
        // several, so a single comparison covers them all.
        int (*read)(const ControlParseInfo&, const LayoutParseInfo&);
        int expected;
    } cases[] = {
        {"layout-align='right hcenter'",
         [](const ControlParseInfo&, const LayoutParseInfo& l) { return l.alignHorizontal; }, 1},
        {"layout-align='left'",
         [](const ControlParseInfo&, const LayoutParseInfo& l) { return l.alignHorizontal * 10 + l.alignVertical; }, 3},
        {"layout-align='bottom vcenter'",
         [](const ControlParseInfo&, const LayoutParseInfo& l) { return l.alignVertical; }, 1},
        {"visible='1'", [](const ControlParseInfo&, const LayoutParseInfo& l) { return l.visible; }, 0},
        {"visible='TRUE'", [](const ControlParseInfo&, const LayoutParseInfo& l) { return l.visible; }, 1},
        {"layout-reverse='yes'", [](const ControlParseInfo&, const LayoutParseInfo& l) { return l.reverse; }, 0},
        {"keep-view='1'", [](const ControlParseInfo&, const LayoutParseInfo& l) { return l.keepView; }, 1},
        {"keep-view='TRUE'", [](const ControlParseInfo&, const LayoutParseInfo& l) { return l.keepView; }, 1},
        {"keep-view='00'", [](const ControlParseInfo&, const LayoutParseInfo& l) { return l.keepView; }, 0},
        {"layout-height-min='30,40'",
         [](const ControlParseInfo&, const LayoutParseInfo& l) { return l.heightMin.value * 10 + l.heightMin.mode; },
         302},
        {"layout-width-max='50%'",
         [](const ControlParseInfo&, const LayoutParseInfo& l) { return l.widthMax.value * 10 + l.widthMax.mode; },
         503},
        {"padding='1,2'",
         [](const ControlParseInfo&, const LayoutParseInfo& l) {
             // padding='1,2' sets left 1 and top 2 and leaves right and bottom at 0, which packs
             // as 1200.
             return int(l.padding.left * 1000 + l.padding.top * 100 + l.padding.right * 10 + l.padding.bottom);
         },
         1200},
        {"base-offset='3.7,-2.2'",
         [](const ControlParseInfo&, const LayoutParseInfo& l) { return l.baseOffsetX * 10 + l.baseOffsetY; }, 28},
        {"base-layout='10,20'",
         [](const ControlParseInfo&, const LayoutParseInfo& l) { return l.baseX * 100 + l.baseY * 10 + l.baseXMode; },
         1202},
        {"nID='250%'", [](const ControlParseInfo& c, const LayoutParseInfo&) { return c.id; }, 2},
        {"nID='7.9'", [](const ControlParseInfo& c, const LayoutParseInfo&) { return c.id; }, 7},
        // Points at 1.5: left round(10 * 1.5), right round((10 + 30) * 1.5).
        {"position='10,20,30,40'",
         [](const ControlParseInfo& c, const LayoutParseInfo&) {
             return int(c.position.left * 1000 + c.position.right);
         },
         15060},
        {"position='10,20,30,40'",
         [](const ControlParseInfo& c, const LayoutParseInfo&) {
             // Top is round(20 * 1.5) = 30 and bottom is round((20 + 40) * 1.5) = 90, so the
             // packed value is 30 * 1000 + 90.
             return int(c.position.top * 1000 + c.position.bottom);
         },
         30090},
        {"Name='both'", [](const ControlParseInfo& c, const LayoutParseInfo& l) { return int(c.name == l.name); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        std::string text = std::string("<Control ") + c.attributes + "/>";
        Document document(text.c_str());
        ControlParseInfo control;
        LayoutParseInfo layout;
        // One attribute list fills both the control's and the layout's parse info, so a value such
        // as Name reaches both, as the last case checks.
        SplitControlAttributes(AttributeList(document.First()), &control, &layout, nullptr, 0);
        EXPECT_EQ(c.read(control, layout), c.expected);
    }
}

TEST(XmlBuilderControls, PopMenuIsHiddenAtAnEmptyRectangleWithoutLayout)
{
    // Records the designer class and class name the builder reports for the element, to show which
    // class a PopMenu is built as.
    struct HookedBuilder : XmlBuilder {
        void OnParseControl(CControlUI*, const char* designerClass, const char* className, const char*) override
        {
            seen = std::string(designerClass) + "/" + className;
        }
        std::string seen;
    };
    Host host;
    Document document("<PopMenu Class='Ignored' Name='menu' position='5,5,50,50' layout='100,100'/>");
    HookedBuilder builder;
    // The creator passed here makes a new box whatever names it is given, so the build does not
    // depend on a class called Ignored.
    CControlUI* menu =
        builder.ParseControl(document.First(), &host.setting, [](const char*, const char*, const char*) -> CControlUI* {
            return new TestRtBuilderBox();
        });
    ASSERT_NE(menu, nullptr);
    // position and layout on a PopMenu are not applied: the menu is hidden, has zero width and
    // height, and has no attached layout.
    EXPECT_FALSE(menu->IsVisible());
    EXPECT_EQ(menu->Width() + menu->Height(), 0);
    EXPECT_EQ(menu->GetAttchLayout(), nullptr);
    // Both names the hook saw are CContainOptionUI; the Class='Ignored' attribute did not reach
    // it.
    EXPECT_EQ(builder.seen, "CContainOptionUI/CContainOptionUI");
}

TEST(XmlBuilderControls, ClassesOfOtherKindsAreNotControls)
{
    // A class that is not a control and a missing Class both log the "create [...]" line with the
    // class text. An unknown class logs the other line.
    struct Case {
        const char* element;
        const char* log;
    } cases[] = {
        {"<Control Class='CNodeDataText' Name='x'><Control Class='TestRtBuilderLeaf' Name='kid'/></Control>",
         "create [CNodeDataText] object faild."},
        {"<Control Class='NoSuchClass' Name='x'/>", "Parse control faild: NoSuchClass"},
        {"<Control Name='x'/>", "create [] object faild."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        Host host;
        DebugOutputCapture output;
        Document document(c.element);
        XmlBuilder builder;
        EXPECT_EQ(builder.ParseControl(document.First(), &host.setting, nullptr), nullptr);
        // Nothing reaches the parent, not even the kid inside the CNodeDataText element.
        EXPECT_EQ(host.parent.FirstChild(), nullptr);
        EXPECT_NE(output.Text().find(c.log), std::string::npos) << output.Text();
    }
}

TEST(XmlBuilderControls, AttributeChildReachesADescendantLastOfAll)
{
    Host host;
    // The attribute element names its target through class, which is matched against kid's Name
    // two levels down. The 'nobody' element matches no control.
    Document document("<Control Class='TestRtBuilderBox' Name='panel'>"
                      "<Control Class='TestRtBuilderBox' Name='inner'><Control Class='TestRtBuilderLeaf' Name='kid' "
                      "layout='10,10'/></Control>"
                      "<attribute class='kid' cursel='2' colour='blue' layout='30,40'><Item/></attribute>"
                      "<attribute class='nobody' colour='red'/></Control>");
    XmlBuilder builder;
    builder.ParseControl(document.First(), &host.setting, nullptr);
    TestRtBuilderLeaf* kid = Find("kid", &host.manager);
    ASSERT_NE(kid, nullptr);
    // These are the last two attributes kid received. colour comes before cursel although the
    // element lists cursel first, so cursel reaches kid after everything else.
    const std::vector<std::string> tail(kid->attributes.end() - 2, kid->attributes.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"colour=blue", "cursel=2"}));
    // The Item child of the attribute element becomes item data of kid.
    EXPECT_EQ(kid->items, std::vector<std::string>{"Item"});
    int width = 0, height = 0;
    SizeMode widthMode, heightMode;
    kid->GetAttchLayout()->GetLayoutInfo(width, height, widthMode, heightMode);
    // The value 30 * 100 + 40 shows that the attribute element's layout='30,40' replaced kid's own
    // 10,10.
    EXPECT_EQ(width * 100 + height, 3040);
}

TEST(XmlBuilderControls, AnchoredControlsBecomeSiblingsOfTheirAnchor)
{
    Host host;
    Document document(
        "<Control Class='TestRtBuilderBox' Name='frame'>"
        "<Control Class='TestRtBuilderLeaf' Name='anchor' layout='100,50'>"
        "<AdsorbLayout layout='20,20'><Control Class='TestRtBuilderLeaf' Name='badge1'/>"
        "<Control Class='TestRtBuilderLeaf' Name='badge2'/><HLayout/></AdsorbLayout></Control></Control>");
    XmlBuilder builder;
    builder.ParseControl(document.First(), &host.setting, nullptr);
    CControlUI* frame = Find("frame", &host.manager);
    // The badges inside the anchor's AdsorbLayout are attached to frame, the anchor's parent, not
    // to the anchor itself.
    EXPECT_EQ(Find("badge1", &host.manager)->GetParent(), frame);
    EXPECT_EQ(Find("badge2", &host.manager)->GetParent(), frame);
    // The three children are the anchor and the two badges; the HLayout inside AdsorbLayout adds
    // no control.
    EXPECT_EQ(ChildNames(frame).size(), 3u);
}

TEST(XmlBuilderControls, PopControlGivesTheHostAHiddenTip)
{
    Host host;
    Document document(
        "<Control Class='TestRtBuilderBox' Name='box'>"
        "<Control Class='TestRtBuilderLeaf' Name='host'><popcontrol pos='0.5,1' point-offset='3,4'>"
        "<control Class='TestRtBuilderLeaf' Name='tip'/></popcontrol></Control>"
        "<Control Class='TestRtBuilderLeaf' Name='plain'><popcontrol><Other/></popcontrol></Control></Control>");
    XmlBuilder builder;
    builder.ParseControl(document.First(), &host.setting, nullptr);
    // The control inside popcontrol becomes host's pop tip rather than its child.
    CControlUI* tip = Find("host", &host.manager)->GetPopTipUI();
    ASSERT_NE(tip, nullptr);
    EXPECT_STREQ(tip->GetVarName().c_str(), "tip");
    // The tip has no parent, starts hidden and carries HideWhenLeave.
    EXPECT_EQ(tip->GetParent(), nullptr);
    EXPECT_FALSE(tip->IsVisible());
    EXPECT_TRUE(tip->IsHasControlFlags(HideWhenLeave));
    // A popcontrol holding no control element gives no tip.
    EXPECT_EQ(Find("plain", &host.manager)->GetPopTipUI(), nullptr);
}

TEST(XmlBuilderControls, DesignerModeHandsLayoutElementsToTheHook)
{
    // Records each layout element passed to the hook together with its width. Returning nullptr
    // builds no control for it.
    struct Designer : XmlBuilder {
        CControlUI* OnParseDesLayout(IManageHandler*, CControlUI*, const char* element, LayoutSize* size,
                                     ILayout**) override
        {
            layouts.push_back(std::string(element) + " " + std::to_string(size->width));
            return nullptr;
        }
        std::vector<std::string> layouts;
    };
    Host host;
    Document document("<HLayout layout='70,10'><Control Class='TestRtBuilderLeaf' Name='kid' layout='5,5'/></HLayout>");
    Designer builder;
    // With design parsing on, layout elements go to OnParseDesLayout instead of being built as
    // layouts.
    builder.SetDesignParse(1);
    builder.ParseNode(document.First(), &host.setting);
    // The hook saw the HLayout once, with width 70 from layout='70,10'.
    EXPECT_EQ(builder.layouts, std::vector<std::string>{"HLayout 70"});
    // The layout element vanished: the child sits in the current layout, without a parent.
    TestRtBuilderLeaf* kid = Find("kid", &host.manager);
    ASSERT_NE(kid, nullptr);
    EXPECT_EQ(kid->GetParent(), nullptr);
    EXPECT_EQ(kid->GetAttchLayout()->GetParentLayout(), host.parent.BoxLayoutMgr());
}
