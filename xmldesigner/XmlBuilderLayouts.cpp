// Layout elements, "NodeData" and "popwindow".
#include "xmldesigner/XmlBuilder.h"

#include "framework/CLayoutBox.h"
#include "framework/CLayoutControl.h"
#include "framework/CLayoutGrid.h"
#include "framework/CLayoutSpacer.h"
#include "framework/UIManager.h"
#include "framework/UIMessage.h"
#include "function/DebugLoger.h"
#include "platform/PopWindowManager.h"
#include "platform/UISystemStartUp.h"
#include "uicontrol/CControlUI.h"
#include "uicontrol/CNodeData.h"
#include "xmldesigner/BuildBudget.h"
#include "xmldesigner/LayoutFiles.h"
#include "xmldesigner/XmlBuilderInternal.h"

#include <atomic>

namespace TNC {

namespace {

// Holds the registrar that ParsePopManager loads. It stays null until InstallPopWindowRegistrar
// stores one, and while it is null pop-up windows go to the process pool.
std::atomic<PopWindowRegistrar> g_popWindowRegistrar{nullptr};

// Selects which concrete class MakeLayout constructs and which layout messages it sends.
enum class LayoutKind { Box, Grid, Spacer };

// One row of the tag table. boxType is read only for the Box kind, where MakeLayout passes it to
// CLayoutBox.
struct LayoutElement {
    const char* name;
    LayoutKind kind;
    LayoutBoxType boxType;
};

// Each box direction has two spellings. The LayoutBox_Vertical on the Grid and Spacer rows is
// never read, because MakeLayout does not pass boxType for those kinds.
const LayoutElement kLayoutElements[] = {
    {"HLayout", LayoutKind::Box, LayoutBox_Horizontal},    {"xLayout", LayoutKind::Box, LayoutBox_Horizontal},
    {"VLayout", LayoutKind::Box, LayoutBox_Vertical},      {"yLayout", LayoutKind::Box, LayoutBox_Vertical},
    {"LayeredLayout", LayoutKind::Box, LayoutBox_Layered}, {"zLayout", LayoutKind::Box, LayoutBox_Layered},
    {"GridLayout", LayoutKind::Grid, LayoutBox_Vertical},  {"Spacer", LayoutKind::Spacer, LayoutBox_Vertical},
};

// Linear case-insensitive search in which the first match wins. An unlisted tag gives nullptr, and
// ParseLayout then builds nothing for it but still parses its children into the parent's setting.
const LayoutElement* FindLayoutElement(const TnStringA& name)
{
    for (const LayoutElement& element : kLayoutElements)
        if (SameName(name, element.name))
            return &element;
    return nullptr;
}

// A new layout of the element's kind with every value the element gives, sent whatever it is.
CLayoutBase* MakeLayout(const LayoutElement& element, const LayoutParseInfo& info)
{
    CLayoutBase* layout = nullptr;
    // Spacer and Grid are tested explicitly, so every other kind becomes a CLayoutBox in the row's
    // direction.
    if (element.kind == LayoutKind::Spacer)
        layout = new CLayoutSpacer();
    else if (element.kind == LayoutKind::Grid)
        layout = new CLayoutGrid();
    else
        layout = new CLayoutBox(element.boxType);
    // The size and its modes are set first, before the messages, on every kind.
    layout->SetLayoutInfo(info.width, info.height, info.widthMode, info.heightMode);
    layout->OnLayoutMessageProc(UIMSG_LAYOUT_INTERVAL, WPARAM(info.interval), 0);
    // Grids get no cross offset, and spacers get no reverse or keep-view. The interval and
    // visibility messages are sent to every kind.
    if (element.kind != LayoutKind::Grid)
        layout->OnLayoutMessageProc(UIMSG_LAYOUT_CROSSOFFSET, WPARAM(info.crossOffset), 0);
    if (element.kind != LayoutKind::Spacer) {
        layout->OnLayoutMessageProc(UIMSG_LAYOUT_REVERSE, WPARAM(info.reverse), 0);
        layout->OnLayoutMessageProc(UIMSG_LAYOUT_KEEPVIEW, WPARAM(info.keepView), 0);
    }
    layout->OnLayoutMessageProc(UIMSG_LAYOUT_VISIBLE, WPARAM(info.visible), 0);
    // The padding arguments go in the order left, right, top, bottom, not the order of a RECT.
    layout->SetPadding(info.padding.left, info.padding.right, info.padding.top, info.padding.bottom);
    return layout;
}

}  // namespace

// Passing nullptr restores the pool path in ParsePopManager.
void InstallPopWindowRegistrar(PopWindowRegistrar registrar) { g_popWindowRegistrar.store(registrar); }

void XmlBuilder::ParseLayout(XMLItemA* element, ParseSetting* setting)
{
    const LayoutElement* kind = FindLayoutElement(element->LabelPair().first);
    // A repeat of 0 or less means the loop never runs: neither the layout nor any of its children
    // is built.
    const int repeat = RepeatCount(element, "TNC::XmlBuilder::ParseLayout");
    // Each round spends one unit of the build budget, and an exhausted budget stops the remaining
    // rounds. With repeat="3", three sibling layouts are made, each holding its own copy of the
    // children.
    for (int round = 0; round < repeat && BuildBudget::SpendMade(); ++round) {
        // A fresh copy in each round keeps one round's new layout from becoming the parent of the
        // next round.
        ParseSetting child = *setting;
        LayoutParseInfo info;
        // An unknown tag or a missing parent layout leaves info empty and child equal to setting,
        // so the children land in the enclosing layout.
        if (kind && setting->layout) {
            SplitControlAttributes(AttributeList(element), nullptr, &info, this, 0);
            CLayoutBase* layout = MakeLayout(*kind, info);
            // The parent takes the layout only when it answers 1. On any other answer the layout
            // is deleted here, and child.layout stays the parent's.
            if (setting->layout->OnLayoutMessageProc(UIMSG_LAYOUT_ADD,
                                                     reinterpret_cast<WPARAM>(static_cast<ILayout*>(layout)), 1) != 1) {
                delete layout;
            } else if (kind->kind == LayoutKind::Spacer) {
                TnStringA zoomed;
                if (element->FindAttribute("isZoomed", zoomed))
                    static_cast<CLayoutSpacer*>(layout)->SetManageHandler(setting->manager);
            } else {
                // The limits, alignment and name are applied only to boxes and grids, and only
                // once the parent has accepted them.
                layout->SetWidthMin(info.widthMin);
                layout->SetWidthMax(info.widthMax);
                layout->SetHeightMin(info.heightMin);
                layout->SetHeightMax(info.heightMax);
                layout->SetAlignment(AlignmentStyle(info.alignHorizontal), AlignmentStyle(info.alignVertical));
                layout->OnLayoutMessageProc(UIMSG_LAYOUT_SETNAME, reinterpret_cast<WPARAM>(info.name.c_str()), 0);
                child.layout = layout;
            }
        }
        // Children are parsed after the new layout exists and has been accepted, so they can add
        // themselves to it.
        for (XMLItemA* item = element->FirstChild(); item; item = item->NextSibling())
            ParseNode(item, &child);
        // Sent after the children are parsed, to child.layout. For a box or grid that is the new
        // layout; for a spacer it is the parent.
        if (!info.selection.is_empty() && child.layout)
            child.layout->OnLayoutMessageProc(UIMSG_LAYOUT_SELECT, 0, reinterpret_cast<LPARAM>(info.selection.c_str()));
    }
}

void XmlBuilder::ParseDesignLayout(XMLItemA* element, ParseSetting* setting)
{
    // A whole design layout costs one budget unit regardless of how many children it has.
    if (!BuildBudget::SpendMade())
        return;
    ParseSetting child = *setting;
    // Without a parent layout nothing is created, and the children are parsed with the unchanged
    // setting.
    if (setting->layout) {
        LayoutParseInfo info;
        SplitControlAttributes(AttributeList(element), nullptr, &info, this, 0);
        LayoutSize size{info.width, info.height, info.widthMode, info.heightMode};
        const char* tag = element->LabelPair().first.c_str();
        // OnParseDesLayout may replace this pointer. The layout it leaves here is the one the
        // children are added to.
        ILayout* layout = setting->layout;
        CControlUI* control = OnParseDesLayout(setting->manager, setting->control, tag, &size, &layout);
        // Called even when no control was made, with the tag as both names and an empty third
        // text.
        OnParseControl(control, tag, tag, "");
        if (control) {
            control->SetEventHandler(setting->handler);
            // The control enters the parent layout through a CLayoutControl wrapper. A wrapper the
            // parent does not answer 1 for is deleted, but the control is kept for the children.
            auto* item = new CLayoutControl(control);
            item->SetLayoutInfo(info.width, info.height, info.widthMode, info.heightMode);
            if (setting->layout->OnLayoutMessageProc(UIMSG_LAYOUT_ADD,
                                                     reinterpret_cast<WPARAM>(static_cast<ILayout*>(item)), 1) != 1)
                delete item;
        }
        // The children get the new control, which may be null, and the layout OnParseDesLayout
        // left.
        child = ParseSetting{setting->manager, control, layout, setting->handler};
    }
    for (XMLItemA* item = element->FirstChild(); item; item = item->NextSibling())
        ParseNode(item, &child);
}

// A control held by node data ("CNodeDataControl") is built by the node data itself from its
// first child element, through the framework's ParseControlWithBuilder seam (which this builder
// installs), so the builder needs no member of that class.
void XmlBuilder::ParseNodedata(XMLItemA* element, ParseSetting* setting, ControlCreator)
{
    CControlUI* host = setting->control;
    TnStringA className;
    // A host control, a non-empty Class and one budget unit are all required. Otherwise the
    // element and its children are skipped.
    if (!host || !element->FindAttribute("Class", className) || className.is_empty() || !BuildBudget::SpendMade())
        return;
    // The shared pointer owns the node data. Null means CreateNodeData knew no such class, and
    // nothing is built.
    std::shared_ptr<CNodeData> data(CreateNodeData(nullptr, nullptr, className.c_str()));
    if (!data)
        return;
    // Every attribute, Class and target included, is offered to the node data before the layout
    // size is split out.
    for (const TnStringPairA& attribute : AttributeList(element))
        data->ShellNodeDataAttribute(attribute.first, attribute.second);
    LayoutParseInfo info;
    SplitControlAttributes(AttributeList(element), nullptr, &info, this, 0);
    data->SetElementLayout(info.width, info.height, info.widthMode, info.heightMode);
    // A control-holding node data reads only its first child, and that read does not spend the
    // budget.
    if (SameName(className, "CNodeDataControl")) {
        if (XMLItemA* first = element->FirstChild())
            data->OnParseNodeData(first, host);
    } else {
        // Every other child spends one budget unit before it is read, and the children left once
        // the budget is spent are skipped.
        for (XMLItemA* child = element->FirstChild(); child && BuildBudget::Spend(1); child = child->NextSibling())
            data->OnParseNodeData(child, host);
    }
    TnStringA target;
    // A missing target leaves the text empty, and the record is sent with that empty target.
    element->FindAttribute("target", target);
    UIAddNodeData record;
    record.nodeData = data;
    record.target = target.c_str();
    // The record lives in this stack frame and is passed by address, so it is valid only for the
    // duration of this call.
    host->OnMessageHandler(UIMSG_ADD_NODEDATA, reinterpret_cast<WPARAM>(&record), 0);
}

void XmlBuilder::ParsePopManager(XMLItemA* element)
{
    TnStringA id, url;
    element->FindAttribute("id", id);
    element->FindAttribute("url", url);
    // An installed registrar (tests, fuzzing) stands in for the pool.
    PopWindowRegistrar registrar = g_popWindowRegistrar.load();
    // The pool is asked for only when no registrar is installed. Having neither logs the window
    // and builds nothing.
    PopWindowManager* pool = registrar ? nullptr : GetPopWindowManager();
    if (!registrar && !pool) {
        DebugLoger(__FILE__, __LINE__, "TNC::XmlBuilder::ParsePopManager", true)
            .printA("popwindow [%s] %s: no pop-up window pool; not built", id.c_str(), url.c_str());
        return;
    }
    // The url is resolved against this builder's base directory. An empty resolution falls back to
    // the raw url text.
    std::string path = LayoutFiles::Resolve(url.c_str(), m_baseDirectory.c_str());
    auto* manager = new UIManager();
    manager->LayoutBox();
    // A separate builder parses the file into the new manager, so the pop-up's controls stay out
    // of the tree being built here.
    XmlBuilder builder;
    builder.ParseUiFile(path.empty() ? url.c_str() : path.c_str(), manager, nullptr, nullptr, nullptr);
    int kept = 0;
    if (registrar) {
        kept = registrar(id, url, manager);
    } else {
        PopManagerData data{id, url, manager};
        kept = pool->Add(data);
    }
    // A result of 1 from the registrar or the pool means the manager was taken. Any other result
    // deletes it here.
    if (kept != 1)
        delete manager;
}

}  // namespace TNC
