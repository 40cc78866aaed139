// Control elements: the attribute splitter, creating a control and building its children, and
// the child elements that only make sense inside a control.
#include "xmldesigner/XmlBuilder.h"

#include "foundation/AttributeTable.h"
#include "foundation/GlobalScale.h"
#include "foundation/UtilsString.h"
#include "framework/CLayoutControl.h"
#include "framework/ILayout.h"
#include "framework/IManageHandler.h"
#include "framework/UIMessage.h"
#include "function/DebugLoger.h"
#include "graphics/CResourceGraphics.h"
#include "uicontrol/CControlUI.h"
#include "xmldesigner/BuildBudget.h"
#include "xmldesigner/LayoutFiles.h"
#include "xmldesigner/XmlBuilderInternal.h"

#include <cmath>
#include <memory>

namespace TNC {

namespace {

// Styles naming styles stop here; the element's own attributes are depth 0.
constexpr int kMaxStyleDepth = 5;

// Calls visit with the attributes of each style the "Style" value names, in order: the
// builder's table first, then the registry's style sheets. A value with a comma after its first
// character is a list separated by ";", "," or "|"; any other value is one name.
template <class Visit>
void ForEachStyle(const TnStringA& value, XmlBuilder* builder, Visit visit)
{
    // An empty value names no style. Otherwise, because the value is non-empty, starting the comma
    // search one character in stays inside the string. For example, "a,b;c" becomes the three
    // names a, b and c. ",a" has no comma after its first character and stays the single name
    // ",a", as does "a;b".
    if (value.is_empty())
        return;
    std::vector<std::string> names;
    if (std::strchr(value.c_str() + 1, ','))
        names = UtilsString::SplitWithCharA(value.c_str(), ";,|");
    else
        names.push_back(value.c_str());
    CResourceGraphics* registry = ResourceGraphics();
    for (const std::string& text : names) {
        const TnStringA name(text.c_str());
        // Each name costs one unit of the build budget. When Spend refuses, this name and the
        // names after it are skipped, so a style list cannot outlast the budget.
        if (!BuildBudget::Spend(1))
            return;
        // A name found in the builder's table is visited only from there, even if the registry has
        // a sheet of the same name. With a null builder, only the registry is asked.
        if (XMLItemA* node = builder ? builder->GetStyleNode(name) : nullptr) {
            visit(AttributeList(node));
            continue;
        }
        // The AttributeList borrows pairs, so visit must be done with it before this vector goes
        // out of scope at the end of the iteration.
        std::vector<TnStringPairA> pairs;
        if (registry && registry->GetStyleSheet(name, pairs))
            visit(AttributeList(pairs));
    }
}

// A limit carries one dimension, so it is read through the width slots of ParseLayoutModel with
// the height slots passed as null. The width and mode start at 0 and SizeMode_Fill.
SizeValue ReadLimit(const TnStringA& value)
{
    int width = 0;
    SizeMode mode = SizeMode_Fill;
    ParseLayoutModel(value.c_str(), &width, nullptr, &mode, nullptr);
    return SizeValue(mode, width);
}

// "left", "right" and "hcenter" set the horizontal alignment, "top", "bottom" and "vcenter" the
// vertical one; of each group the last word tested that occurs wins.
void ReadLayoutAlign(const TnStringA& value, LayoutParseInfo& info)
{
    // In "left hcenter", left sets 0 and then hcenter sets 1, so the horizontal alignment ends as
    // 1. The value 1 serves as the centre word of both groups.
    const char* text = value.c_str();
    static const WordValue<int> kHorizontal[] = {{"left", 0}, {"right", 2}, {"hcenter", 1}};
    static const WordValue<int> kVertical[] = {{"top", 3}, {"bottom", 4}, {"vcenter", 1}};
    for (const WordValue<int>& word : kHorizontal)
        if (stristr(text, word.word, 0))
            info.alignHorizontal = word.value;
    for (const WordValue<int>& word : kVertical)
        if (stristr(text, word.word, 0))
            info.alignVertical = word.value;
}

// Only the word "true" counts here ("layout-reverse", "visible"). "keep-view" instead goes through
// TnStringA::is_true.
bool IsTrueWord(const TnStringA& value) { return SameName(value, "true"); }

// Each row pairs an attribute name with the setter ApplyAttribute runs for it. Setters assign, so
// a later attribute of the same name overwrites an earlier one.
const AttributeRow<LayoutParseInfo, const TnStringA&> kLayoutValues[] = {
    {"interval", [](LayoutParseInfo& l, const TnStringA& v) { l.interval = IntWord(v, "interval", "TNC::XmlBuilder", false); }},
    {"cross-offset", [](LayoutParseInfo& l, const TnStringA& v) { l.crossOffset = IntWord(v, "cross-offset", "TNC::XmlBuilder", false); }},
    {"keep-view", [](LayoutParseInfo& l, const TnStringA& v) { l.keepView = v.is_true() ? 1 : 0; }},
    {"padding",
     [](LayoutParseInfo& l, const TnStringA& v) {
         // Four numbers in RECT order: left, top, right, bottom.
         double p[4];
         ReadNumbers(v.c_str(), p, 4);
         l.padding = RECT{ClampToInt(p[0]), ClampToInt(p[1]), ClampToInt(p[2]), ClampToInt(p[3])};
     }},
    {"layout",
     [](LayoutParseInfo& l, const TnStringA& v) {
         // layoutGiven tells ParseControl that the element set "layout". Only then is the control
         // placed with these values.
         l.layoutGiven = 1;
         ParseLayoutModel(v.c_str(), &l.width, &l.height, &l.widthMode, &l.heightMode);
     }},
    {"layout-width-min", [](LayoutParseInfo& l, const TnStringA& v) { l.widthMin = ReadLimit(v); }},
    {"layout-width-max", [](LayoutParseInfo& l, const TnStringA& v) { l.widthMax = ReadLimit(v); }},
    {"layout-height-min", [](LayoutParseInfo& l, const TnStringA& v) { l.heightMin = ReadLimit(v); }},
    {"layout-height-max", [](LayoutParseInfo& l, const TnStringA& v) { l.heightMax = ReadLimit(v); }},
    {"base-layout",
     [](LayoutParseInfo& l, const TnStringA& v) {
         // Without this attribute the base stays at 0 and 100, both in percent.
         ParseLayoutModel(v.c_str(), &l.baseX, &l.baseY, &l.baseXMode, &l.baseYMode);
     }},
    {"base-offset",
     [](LayoutParseInfo& l, const TnStringA& v) {
         // Two numbers, x then y, each clamped into int range.
         double p[2];
         ReadNumbers(v.c_str(), p, 2);
         l.baseOffsetX = ClampToInt(p[0]);
         l.baseOffsetY = ClampToInt(p[1]);
     }},
    {"layout-align", [](LayoutParseInfo& l, const TnStringA& v) { ReadLayoutAlign(v, l); }},
    {"Name", [](LayoutParseInfo& l, const TnStringA& v) { l.name = v; }},
    {"cursel", [](LayoutParseInfo& l, const TnStringA& v) { l.selection = v; }},
    {"layout-reverse", [](LayoutParseInfo& l, const TnStringA& v) { l.reverse = IsTrueWord(v) ? 1 : 0; }},
    {"visible", [](LayoutParseInfo& l, const TnStringA& v) { l.visible = IsTrueWord(v) ? 1 : 0; }},
};

const AttributeRow<ControlParseInfo, const TnStringA&> kControlValues[] = {
    {"Name", [](ControlParseInfo& c, const TnStringA& v) { c.name = v; }},
    {"nID",
     [](ControlParseInfo& c, const TnStringA& v) {
         // A value containing '%' anywhere is divided by 100. For example, "250%" reads as 250 and
         // becomes 2.5 before ClampToInt.
         double id = StrtodC(v.c_str(), nullptr);
         c.id = ClampToInt(std::strchr(v.c_str(), '%') ? id / 100 : id);
     }},
    {"Class", [](ControlParseInfo& c, const TnStringA& v) { c.className = v; }},
    {"DesignerClass", [](ControlParseInfo& c, const TnStringA& v) { c.designerClass = v; }},
    {"uifile", [](ControlParseInfo& c, const TnStringA& v) { c.layoutFile = v; }},
    {"position",
     [](ControlParseInfo& c, const TnStringA& v) {
         // The four numbers are x, y, width and height. One non-finite number drops the whole
         // attribute, leaving the position as it was.
         double p[4];
         ReadNumbers(v.c_str(), p, 4);
         for (double number : p) {
             if (!std::isfinite(number)) {
                 LayoutFiles::LogValueOutOfRange("TNC::XmlBuilder", "position", v.c_str(), "the position is ignored");
                 return;
             }
         }
         // Each number is clamped to int, and right and bottom are summed in double before
         // scaling. This keeps x + w from overflowing before the final clamp. For example,
         // "10,20,100,30" at scale 1.5 gives RECT{15, 30, 165, 75}.
         const double s = get_system_point_dpi_scale();
         const double x = ClampToInt(p[0]), y = ClampToInt(p[1]), w = ClampToInt(p[2]), h = ClampToInt(p[3]);
         auto round = [s](double v) { return ClampToInt(std::round(v * s)); };
         c.position = RECT{round(x), round(y), round(x + w), round(y + h)};
     }},
};

// Only these three tags create a control. ParseControl walks the children of any other tag with
// the unchanged setting.
bool IsControlElement(const TnStringA& name)
{
    return SameName(name, "Control") || SameName(name, "TabContain") || SameName(name, "PopMenu");
}

// Sends the values of a control's own box that the element gave.
void ApplyBoxValues(ILayout* box, const LayoutParseInfo& info)
{
    // A zero or negative interval or cross offset is not sent, and reverse and keep-view are sent
    // only when 1. In Adapt mode the size is sent as 0, whatever number the element gave.
    if (info.interval > 0)
        box->OnLayoutMessageProc(UIMSG_LAYOUT_INTERVAL, WPARAM(info.interval), 0);
    if (info.crossOffset > 0)
        box->OnLayoutMessageProc(UIMSG_LAYOUT_CROSSOFFSET, WPARAM(info.crossOffset), 0);
    if (info.reverse == 1)
        box->OnLayoutMessageProc(UIMSG_LAYOUT_REVERSE, 1, 0);
    if (info.keepView == 1)
        box->OnLayoutMessageProc(UIMSG_LAYOUT_KEEPVIEW, 1, 0);
    box->SetLayoutInfo(info.widthMode == SizeMode_Adapt ? 0 : info.width,
                       info.heightMode == SizeMode_Adapt ? 0 : info.height, info.widthMode, info.heightMode);
}

// Gives a new control its place in the current layout and the values the element asked for.
void ApplyControlLayout(CControlUI* control, const LayoutParseInfo& info, ILayout* layout)
{
    // The same width, height and modes place the control in its parent's layout (which may be
    // null) and, below, size its own box.
    control->SetLauoutInfo(layout, info.width, info.height, info.widthMode, info.heightMode);
    if (ILayout* attached = control->GetAttchLayout()) {
        attached->OnLayoutMessageProc(UIMSG_LAYOUT_SETNAME, reinterpret_cast<WPARAM>(info.name.c_str()), 0);
        // SetPadding takes left, right, top, bottom, so the RECT's fields are reordered here.
        attached->SetPadding(info.padding.left, info.padding.right, info.padding.top, info.padding.bottom);
        attached->SetAlignment(AlignmentStyle(info.alignHorizontal), AlignmentStyle(info.alignVertical));
        attached->SetWidthMin(info.widthMin);
        attached->SetWidthMax(info.widthMax);
        attached->SetHeightMin(info.heightMin);
        attached->SetHeightMax(info.heightMax);
    }
    if (ILayout* box = control->BoxLayoutMgr())
        ApplyBoxValues(box, info);
}

}  // namespace

// [SECTION] Creators

static CControlUI* CreateByClassName(const char* className, const char* function)
{
    // A null class name still reaches CreateRuntimeObject and is logged as an empty name, together
    // with the file being read.
    CControlUI* control = CreateRuntimeObject<CControlUI>(className);
    if (!control)
        DebugLoger(__FILE__, __LINE__, function, true)
            .printA("%s: create [%s] object faild.", LayoutFiles::CurrentFile(), className ? className : "");
    return control;
}

// The element and designer class are ignored. The two creators differ only in the function name
// they log.
CControlUI* CreateAppControl(const char*, const char*, const char* className)
{
    return CreateByClassName(className, "TNC::CreateAppControl");
}

CControlUI* CreateDesignControl(const char*, const char*, const char* className)
{
    return CreateByClassName(className, "TNC::CreateDesignControl");
}

// The arguments are ignored and this class is always made. ParseAdsorbLayout uses it for
// "TabContain" children.
CControlUI* CreateTabContainControl(const char*, const char*, const char*)
{
    return CreateRuntimeObject<CControlUI>("CContainTabUI");
}

// The arguments are ignored and this class is always made.
CControlUI* CreatePopMenuControl(const char*, const char*, const char*)
{
    return CreateRuntimeObject<CControlUI>("CContainOptionUI");
}

// [SECTION] Attributes

void SplitControlAttributes(const AttributeList& attributes, ControlParseInfo* control, LayoutParseInfo* layout,
                            XmlBuilder* builder, int depth)
{
    // The element's own attributes are depth 0, and each style level adds one. A chain of styles,
    // even one naming itself, stops after four style levels instead of recursing without end.
    if (depth >= kMaxStyleDepth)
        return;
    // "Style" expands in place. Attributes before it are set first, the styles may overwrite them,
    // and attributes after it overwrite the styles.
    for (const TnStringPairA& attribute : attributes) {
        if (SameName(attribute.first, "Style")) {
            ForEachStyle(attribute.second, builder, [&](const AttributeList& style) {
                SplitControlAttributes(style, control, layout, builder, depth + 1);
            });
            continue;
        }
        // "Name" appears in both tables, so one attribute fills both records' name fields.
        if (layout)
            ApplyAttribute(kLayoutValues, *layout, attribute.first.c_str(), attribute.second);
        if (control)
            ApplyAttribute(kControlValues, *control, attribute.first.c_str(), attribute.second);
    }
}

void ApplyControlAttributes(CControlUI* control, const AttributeList& attributes, XmlBuilder* builder, int depth)
{
    // A null control ends the walk at once, including any styles.
    if (!control || depth >= kMaxStyleDepth)
        return;
    for (const TnStringPairA& attribute : attributes) {
        if (SameName(attribute.first, "Style")) {
            ForEachStyle(attribute.second, builder, [&](const AttributeList& style) {
                ApplyControlAttributes(control, style, builder, depth + 1);
            });
            continue;
        }
        // A data file is looked for beside the layout file first, like every file it names.
        if (builder && SameName(attribute.first, "datafile") && !attribute.second.is_empty()) {
            // An empty result means the file was not found beside the layout file. The original
            // value then falls through to the plain ShellAttribute below.
            std::string path = LayoutFiles::Resolve(attribute.second.c_str(), builder->BaseDirectory().c_str());
            if (!path.empty()) {
                control->ShellAttribute(attribute.first, TnStringA(path.c_str()));
                continue;
            }
        }
        control->ShellAttribute(attribute.first, attribute.second);
    }
}

// [SECTION] Control elements

CControlUI* XmlBuilder::ParseControl(XMLItemA* element, ParseSetting* setting, ControlCreator creator)
{
    // The Nesting guard counts this call for its lifetime. When it refuses entry, nothing is
    // built.
    if (!element || !setting || BuildBudget::Exhausted())
        return nullptr;
    // Controls also nest through "AdsorbLayout" and "popcontrol", which do not pass ParseNode.
    BuildBudget::Nesting nesting;
    if (!nesting.Entered())
        return nullptr;
    // A null creator means m_creator, which is CreateAppControl unless changed.
    creator = Creator(creator);
    const TnStringA& tag = element->LabelPair().first;
    const bool isControl = IsControlElement(tag);
    const bool isTab = SameName(tag, "TabContain"), isMenu = SameName(tag, "PopMenu");
    // The element is built repeat times. Each round must pass SpendMade, so the budget can cut the
    // rounds short.
    const int repeat = RepeatCount(element, "TNC::XmlBuilder::ParseControl");
    CControlUI* last = nullptr;
    for (int round = 0; round < repeat && BuildBudget::SpendMade(); ++round) {
        // A tag that is not a control keeps this copy. Its children then go under the same parent
        // control and layout.
        ParseSetting child = *setting;
        CControlUI* control = nullptr;
        LayoutParseInfo layout;
        if (isControl) {
            ControlParseInfo info;
            SplitControlAttributes(AttributeList(element), &info, &layout, this, 0);
            // The creator sees the tag and the Class attribute even for "TabContain" and
            // "PopMenu". Only the OnParseControl hook below is given the fixed class names.
            control = creator(tag.c_str(), info.designerClass.c_str(), info.className.c_str());
            if (!control) {
                DebugLoger(__FILE__, __LINE__, "TNC::XmlBuilder::ParseControl", true)
                    .printA("%s: Parse control faild: %s", LayoutFiles::CurrentFile(), info.className.c_str());
                // A failed creation ends every round and returns null, even when earlier rounds
                // made controls.
                return nullptr;
            }
            BuildBudget::Made(control);
            control->SetEventHandler(setting->handler);
            control->SetSkinModule(m_skinName);
            control->Create(setting->manager, info.name.c_str(), nullptr, 0, info.position, setting->control,
                            unsigned(info.id));
            if (isTab)
                OnParseControl(control, "CContainTabUI", "CContainTabUI", info.name.c_str());
            else if (isMenu)
                OnParseControl(control, "CContainOptionUI", "CContainOptionUI", info.name.c_str());
            else
                OnParseControl(control, info.designerClass.c_str(), info.className.c_str(), info.name.c_str());
            // A "PopMenu" control starts with an empty rectangle, hidden, and is not placed by its
            // "layout" attribute.
            if (isMenu) {
                control->MoveControl(0, 0, 0, 0, 1);
                control->ShowControl(false, false);
            }
            // The named file fills the control's box before the element's own children are added,
            // so the file's controls come first.
            if (!info.layoutFile.is_empty()) {
                // Beside this file first; a file that cannot be found is tried as given, so that
                // the failure is logged with its name.
                std::string path = LayoutFiles::Resolve(info.layoutFile.c_str(), m_baseDirectory.c_str());
                LoadControlUIFile(path.empty() ? info.layoutFile.c_str() : path.c_str(), control, setting->handler);
            }
            if (!isMenu && layout.layoutGiven == 1)
                ApplyControlLayout(control, layout, setting->layout);
            // Sent after the file and the layout are applied but before any child element is
            // built.
            control->OnMessageHandler(UIMSG_LOAD_SETTING, 0, 0);
            // Children hang under this control and its box layout, which may be null.
            child = ParseSetting{setting->manager, control, control->BoxLayoutMgr(), setting->handler};
            last = control;
        }
        // Unnamed children are skipped. "tree" and "EditUI" go raw to child.control, which for a
        // non-control tag is the enclosing parent control.
        for (XMLItemA* item = element->FirstChild(); item; item = item->NextSibling()) {
            const TnStringA& name = item->LabelPair().first;
            if (name.is_empty())
                continue;
            if (SameName(name, "tree") || SameName(name, "EditUI")) {
                if (child.control)
                    child.control->OnParseItemData(item);
            } else if (SameName(name, "AdsorbLayout")) {
                ParseAdsorbLayout(item, &child);
            } else if (SameName(name, "popcontrol")) {
                ParsePopControl(item, &child);
            } else if (SameName(name, "attribute")) {
                // For a non-control tag, control is null and ParseControlAttribute does nothing.
                ParseControlAttribute(item, control);
            } else {
                ParseNode(item, &child);
            }
        }
        if (!isControl)
            continue;
        // The element's attributes, styles included, reach ShellAttribute only after all its
        // children exist.
        ApplyControlAttributes(control, AttributeList(element), this, 0);
        // The selection goes to the control and then, by name, to its box layout.
        if (!layout.selection.is_empty()) {
            control->ShellAttribute("cursel", layout.selection);
            if (child.layout)
                child.layout->OnLayoutMessageProc(UIMSG_LAYOUT_SELECT, 0,
                                                  reinterpret_cast<LPARAM>(layout.selection.c_str()));
        }
    }
    // The control of the last completed round, or null for a tag that is not a control.
    return last;
}

// [SECTION] Child elements of a control

void XmlBuilder::ParseControlAttribute(XMLItemA* element, CControlUI* control)
{
    // The "class" value names a control found under control. Without it, or when no control of
    // that name is found, nothing is changed.
    TnStringA name;
    if (!control || !element->FindAttribute("class", name))
        return;
    CControlUI* target = control->FindControlByName(name.c_str(), 1);
    if (!target)
        return;
    // "cursel" is held back and sent after the child items, so the target gets its selection only
    // once those items are in.
    TnStringA selection;
    bool hasSelection = false;
    for (const TnStringPairA& attribute : AttributeList(element)) {
        if (SameName(attribute.first, "cursel")) {
            selection = attribute.second;
            hasSelection = true;
        } else if (SameName(attribute.first, "layout")) {
            int width = 0, height = 0;
            SizeMode widthMode = SizeMode_Fill, heightMode = SizeMode_Fill;
            ParseLayoutModel(attribute.second.c_str(), &width, &height, &widthMode, &heightMode);
            // "layout" sizes only the target's attached layout; a target without one ignores it.
            // "Style" is passed to ShellAttribute like any other name.
            if (ILayout* attached = target->GetAttchLayout())
                attached->SetLayoutInfo(width, height, widthMode, heightMode);
        } else if (!SameName(attribute.first, "class")) {
            target->ShellAttribute(attribute.first, attribute.second);
        }
    }
    for (XMLItemA* child = element->FirstChild(); child; child = child->NextSibling())
        target->OnParseItemData(child);
    if (hasSelection)
        target->ShellAttribute("cursel", selection);
}

ILayout* XmlBuilder::ParseAdsorbLayout(XMLItemA* element, ParseSetting* setting)
{
    // Without a current control there is nothing to anchor to. The function returns null in every
    // case.
    CControlUI* anchor = setting->control;
    if (!anchor)
        return nullptr;
    LayoutParseInfo info;
    SplitControlAttributes(AttributeList(element), nullptr, &info, this, 0);
    // Adsorbed controls become siblings of the anchor under its parent, with no layout of their
    // own to join.
    ParseSetting siblings{setting->manager, anchor->GetParent(), nullptr, setting->handler};
    for (XMLItemA* child = element->FirstChild(); child; child = child->NextSibling()) {
        const TnStringA& name = child->LabelPair().first;
        CControlUI* control = nullptr;
        if (SameName(name, "Control"))
            control = ParseControl(child, &siblings, nullptr);
        else if (SameName(name, "TabContain"))
            control = ParseControl(child, &siblings, &CreateTabContainControl);
        // Children other than "Control" and "TabContain", and controls that fail to build, are
        // skipped.
        if (!control)
            continue;
        auto layout = std::make_shared<CLayoutControlAdsorb>(control);
        layout->SetLayoutInfo(info.width, info.height, info.widthMode, info.heightMode);
        // Unlike ApplyBoxValues, these are sent even when zero.
        layout->OnLayoutMessageProc(UIMSG_LAYOUT_INTERVAL, WPARAM(info.interval), 0);
        layout->OnLayoutMessageProc(UIMSG_LAYOUT_CROSSOFFSET, WPARAM(info.crossOffset), 0);
        layout->OnLayoutMessageProc(UIMSG_LAYOUT_REVERSE, WPARAM(info.reverse), 0);
        layout->SetPadding(info.padding.left, info.padding.right, info.padding.top, info.padding.bottom);
        layout->SetBaseMode(info.baseX, info.baseY, info.baseXMode, info.baseYMode);
        layout->SetBaseOffset(info.baseOffsetX, info.baseOffsetY);
        control->BringTopMost();
        anchor->AddAbsordLayout(layout);
    }
    return nullptr;
}

void XmlBuilder::ParsePopControl(XMLItemA* element, ParseSetting* setting)
{
    // Only the first child is used, and only if it is a "control" element. Its siblings are
    // ignored.
    CControlUI* host = setting->control;
    XMLItemA* first = element->FirstChild();
    if (!host || !first || !SameName(first->LabelPair().first, "control"))
        return;
    // The tip is built with no parent and no layout, then hidden and flagged to hide when the
    // pointer leaves.
    ParseSetting detached{setting->manager, nullptr, nullptr, setting->handler};
    CControlUI* tip = ParseControl(first, &detached, nullptr);
    if (!tip)
        return;
    tip->ShowControl(false, true);
    tip->ModifyControlFlags(HideWhenLeave, 0);
    auto placement = std::make_shared<PopControlInfo>();
    // Without "pos" and "point-offset", the placement keeps fy 1 and dy -2. "pos" replaces both fx
    // and fy, and "point-offset" replaces both dx and dy.
    placement->fy = 1.0f;
    placement->dy = -2;
    TnStringA value;
    double pair[2];
    if (element->FindAttribute("pos", value)) {
        ReadNumbers(value.c_str(), pair, 2);
        placement->fx = float(pair[0]);
        placement->fy = float(pair[1]);
    }
    if (element->FindAttribute("point-offset", value)) {
        ReadNumbers(value.c_str(), pair, 2);
        placement->dx = ClampToInt(pair[0]);
        placement->dy = ClampToInt(pair[1]);
    }
    if (element->FindAttribute("align", value))
        UtilsString::ParseToAlign(placement->flags, value.c_str());
    host->SetPopTipUI(std::shared_ptr<CControlUI>(tip), placement);  // which marks it as owned by the pointers
}

}  // namespace TNC
