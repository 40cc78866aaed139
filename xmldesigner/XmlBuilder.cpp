/*
 * Turns XML layout documents into controls under a manager. The entry points (file, UTF-16 path,
 * text, resource, cached document) all end in BuildDocument, which indexes Style elements, charges
 * the document's size to the per-thread build budget and hands the elements to ParseNode, which
 * dispatches each to fonts, images, includes, node data, controls, layouts or the current
 * control's own item parser. File builds pass through ParseUiFile's FileScope so includes cannot
 * loop, and each include runs in a builder of its own. InstallBuilderSeams, run when this file's
 * statics are set up, hands these builders to framework code through hooks.
 */
#include "xmldesigner/XmlBuilder.h"

#include "foundation/GlobalScale.h"
#include "foundation/UtilsString.h"
#include "framework/FrameworkHooks.h"
#include "framework/ILayout.h"
#include "framework/IManageHandler.h"
#include "framework/PanelHooks.h"
#include "framework/UIMessage.h"
#include "function/CLanguageTranslator.h"
#include "function/DebugLoger.h"
#include "graphics/GFont.h"
#include "graphics/UtilsColor.h"
#include "uicontrol/CControlUI.h"
#include "win32/WinResource.h"
#include "xmldesigner/BuildBudget.h"
#include "xmldesigner/LayoutFiles.h"
#include "xmldesigner/XmlBuilderInternal.h"

#include <cmath>
#include <cstring>

namespace TNC {

namespace {

// What CNodeDataControl and other framework code use to build a control from an element.
CControlUI* ParseControlForFramework(XMLItemA* element, IManageHandler* manager, CControlUI* parent)
{
    if (!manager)
        return nullptr;
    XmlBuilder builder;
    ParseSetting setting;
    setting.manager = manager;
    setting.control = parent;
    CControlUI* control = nullptr;
    {
        // Exhausted() answers true only while a Scope is alive, so it is read inside this block; a
        // build out of budget has its controls deleted by the outermost scope, so the pointer is
        // dropped.
        BuildBudget::Scope budget;
        control = builder.ParseControl(element, &setting, nullptr);
        // A build out of budget deletes what it made as its outermost scope ends.
        if (BuildBudget::Exhausted())
            control = nullptr;
    }
    return control;
}

// Calls InstallBuilderSeams when this file's statics are initialised, with no explicit call; the
// comma expression just gives the variable a value.
const int g_seamsInstalled = (InstallBuilderSeams(), 0);

bool IsLayoutElement(const TnStringA& name)
{
    static const char* const kLayouts[] = {"HLayout",       "VLayout", "GridLayout", "Spacer",
                                           "LayeredLayout", "xLayout", "yLayout",    "zLayout"};
    for (const char* layout : kLayouts)
        if (SameName(name, layout))
            return true;
    return false;
}

// Elements whose whole subtree is the current control's own vocabulary.
bool IsItemElement(const TnStringA& name)
{
    static const char* const kItems[] = {"html", "element", "Row", "Title", "Edge", "start", "end"};
    // Any name containing "item", such as "ListItem", counts before the fixed names are tried.
    if (stristr(name.c_str(), "item", -1))
        return true;
    for (const char* item : kItems)
        if (SameName(name, item))
            return true;
    return false;
}

TnStringA BaseNameOf(const char* path)
{
    TnStringShortA260 name;
    UtilsString::GetFileBaseName(path, name, 0);
    return TnStringA(name.c_str());
}

}  // namespace

void InstallBuilderSeams()
{
    InstallParseControlHook(&ParseControlForFramework);
    InstallLoadLayoutFileHook([](const char* path, IManageHandler* manager, CControlUI* parent, ILayout* layout) {
        XmlBuilder builder;
        return builder.LoadUIFileA(path, manager, parent, layout, nullptr);
    });
    // Data files are found like every file a layout names: beside the file being built first.
    InstallReadLayoutDataHook([](const char* name, std::vector<char>& bytes) {
        // Outside a file build CurrentFile() gives "text", whose directory is empty, so Resolve
        // tries the name as given and in the start-up directory.
        const std::string directory = LayoutFiles::DirectoryOf(LayoutFiles::CurrentFile());
        const std::string path = LayoutFiles::Resolve(name, directory.c_str());
        if (path.empty()) {
            DebugLoger(__FILE__, __LINE__, "TNC::ReadLayoutDataFile", true).printA("cannot find %s", name);
            return false;
        }
        return LayoutFiles::ReadFile(path.c_str(), bytes);
    });
    InstallLoadLayoutTextHook([](const char* text, CControlUI* control, IEventHandler* handler) {
        return XmlBuilder::LoadControlUIString(text, control, handler, 1);
    });
    InstallLoadLayoutDocumentHook([](const char* text, IManageHandler* manager, CControlUI* parent, ILayout* layout) {
        XmlBuilder builder;
        builder.LoadBuffer(text, manager, parent, layout, nullptr, 1);
        // Answers 1 whatever the build did, since LoadBuffer reports nothing.
        return 1;
    });
    // Controls charge what they make from their items to the same per-thread budget through this
    // hook.
    InstallLayoutWorkHook(&BuildBudget::Spend);
}

XmlBuilder::XmlBuilder() = default;
XmlBuilder::~XmlBuilder() = default;

void XmlBuilder::OnParseWindow(const char*, const char*) {}
void XmlBuilder::OnParseControl(CControlUI*, const char*, const char*, const char*) {}
CControlUI* XmlBuilder::OnParseDesLayout(IManageHandler*, CControlUI*, const char*, LayoutSize*, ILayout**)
{
    return nullptr;
}

void XmlBuilder::SetDesignParse(int designer)
{
    m_layoutParser = designer ? &XmlBuilder::ParseDesignLayout : &XmlBuilder::ParseLayout;
    m_creator = designer ? &CreateDesignControl : &CreateAppControl;
}

// [SECTION] Loading

int XmlBuilder::BuildDocument(XmlStorageA& document, ParseSetting setting, bool relayoutToManager, size_t bytes)
{
    XMLItemA* first = document.Root()->FirstChild();
    if (!first)
        return 0;
    // Entries of an earlier document would point into a destroyed tree.
    m_styles.clear();
    // Styles are indexed before any element is built, so an element may name a style defined later
    // in the document.
    PreLoadClassStyle(first);
    // An included or nested build leaves the flag to the build that set it.
    const bool outermost = !setting.manager->IsHasManagerFlags(ManagerLoading);
    setting.manager->ModifyManagerFlags(ManagerLoading, 0);
    {
        // A build that runs out of budget has deleted what it made when this scope ends.
        BuildBudget::Scope budget;
        // 1 plus 1 per KiB: a 10,240-byte document costs 11. A build that cannot pay builds
        // nothing, yet still relayouts and answers 1.
        if (BuildBudget::Spend(1 + (long long)(bytes >> 10))) {
            ParseNode(first, &setting);
            ApplyUISize(setting);
        }
    }
    if (outermost)
        setting.manager->ModifyManagerFlags(ManagerLoading, 1);
    // Relayout runs after the budget scope, so a build that ran out relayouts what is left once
    // its controls are deleted.
    if (setting.control && !relayoutToManager)
        setting.control->OnMessageHandler(UIMSG_RELAYOUT, 0, 0);
    else
        setting.manager->OnMessageHandler(UIMSG_RELAYOUT, 0, 0);
    // Included builders have m_initFlags at 0, so only the builder that started the build sends
    // UI_LOADED.
    if (setting.handler && m_initFlags)
        setting.handler->OnMessageHandler(UIMSG_UI_LOADED, 0, 0);
    return 1;
}

int XmlBuilder::ParseUiFile(const char* path, IManageHandler* manager, CControlUI* parent, ILayout* layout,
                            IEventHandler* handler)
{
    if (!manager || !path || !*path)
        return 0;
    // The file goes on the thread's file stack before it is read; a file that includes itself, or
    // one past 16 deep, stops here with 0.
    LayoutFiles::FileScope scope(path);
    if (!scope.Entered())
        return 0;
    ParseSetting setting{manager, parent, layout ? layout : manager->LayoutBox(), handler};
    return BuildFile(path, setting);
}

int XmlBuilder::BuildFile(const char* path, const ParseSetting& setting)
{
    std::vector<char> bytes;
    if (!LayoutFiles::ReadFile(path, bytes))
        return 0;
    XmlStorageA document(LangTranslate);
    // The length leaves out ReadFile's terminating zero; the last argument 0 parses the buffer in
    // place.
    if (document.LoadBuffer(bytes.data(), int(bytes.size()) - 1, 0) != 0) {
        // The text was parsed in place; the message counts lines in a fresh copy.
        std::vector<char> original;
        LayoutFiles::ReadFile(path, original);
        LayoutFiles::LogParseError(path, original.empty() ? "" : original.data(), document.ParseErrorOffset());
        return 0;
    }
    // Includes and images this file names are resolved against its directory.
    m_baseDirectory = LayoutFiles::DirectoryOf(path).c_str();
    m_skinName = BaseNameOf(path);
    int built = BuildDocument(document, setting, false, bytes.size());
    // The style map points into document, which is destroyed when this method returns.
    m_styles.clear();
    return built;
}

int XmlBuilder::ParseUiFileUNICODE(const char16_t* path, IManageHandler* manager, CControlUI* parent, ILayout* layout,
                                   IEventHandler* handler)
{
    if (!path || !*path)
        return 0;
    return ParseUiFile(TnStringA(path, -1, CP_UTF8).c_str(), manager, parent, layout, handler);
}

void XmlBuilder::LoadBuffer(const char* text, IManageHandler* manager, CControlUI* parent, ILayout* layout,
                            IEventHandler* handler, int copy)
{
    if (!text || !*text || !manager)
        return;
    // Measured before parsing, since a parse without a copy changes the text.
    const size_t bytes = std::strlen(text);
    XmlStorageA document(LangTranslate);
    if (document.LoadBuffer(text, -1, copy) != 0) {
        // Without a copy the text was changed in place; lines are then counted in what is left.
        LayoutFiles::LogParseError(nullptr, text, document.ParseErrorOffset());
        return;
    }
    BuildDocument(document, ParseSetting{manager, parent, layout ? layout : manager->LayoutBox(), handler}, false, bytes);
    m_styles.clear();
}

void XmlBuilder::LoadUIResource(unsigned id, const char* type, HMODULE module, IManageHandler* manager,
                                CControlUI* parent, ILayout* layout, IEventHandler* handler)
{
    if (!manager)
        return;
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), type);
    HGLOBAL data = resource ? LoadResource(module, resource) : nullptr;
    const char* bytes = data ? static_cast<const char*>(LockResource(data)) : nullptr;
    DWORD size = resource ? SizeofResource(module, resource) : 0;
    if (!bytes || size == 0)
        return;
    // Resource data has no terminating zero, so exactly size bytes are copied into a string, which
    // is then parsed in place.
    std::string text(bytes, size);
    LoadBuffer(text.c_str(), manager, parent, layout, handler, 0);
}

void XmlBuilder::LoadUITempCache(XmlStorageA* document, IManageHandler* manager, CControlUI* parent, ILayout* layout,
                                 IEventHandler* handler)
{
    if (!manager || !document || !document->Root()->FirstChild())
        return;
    m_skinName = document->FileBaseName();
    BuildDocument(*document, ParseSetting{manager, parent, layout ? layout : manager->LayoutBox(), handler}, true);
}

// [SECTION] Styles

XMLItemA* XmlBuilder::GetStyleNode(const TnStringA& name) const
{
    auto found = m_styles.find(name);
    return found == m_styles.end() ? nullptr : found->second;
}

void XmlBuilder::PreLoadClassStyle(XMLItemA* first)
{
    for (XMLItemA* node = first; node; node = node->NextSibling())
        ParseSharedNode(node);
}

void XmlBuilder::ParseSharedNode(XMLItemA* node)
{
    if (!node)
        return;
    if (SameName(node->LabelPair().first, "Style")) {
        for (const TnStringPairA& attribute : AttributeList(node)) {
            if (SameName(attribute.first, "id") || SameName(attribute.first, "name")) {
                // Keyed by the first id or name attribute; a later Style with the same key
                // replaces the earlier one, and a Style with neither is not indexed.
                m_styles[attribute.second] = node;
                break;
            }
        }
    }
    // Styles nested anywhere, inside controls or layouts too, are indexed.
    for (XMLItemA* child = node->FirstChild(); child; child = child->NextSibling())
        ParseSharedNode(child);
}

// [SECTION] The element walk

void XmlBuilder::ParseNode(XMLItemA* node, ParseSetting* setting)
{
    // Each element costs 1 before anything else, so a build stops at its first element past the
    // budget.
    if (!node || !setting || !BuildBudget::Spend(1))
        return;
    // Lives to the end of this call, so the depth counts every level below; past the limit the
    // element and its subtree are skipped.
    BuildBudget::Nesting nesting;
    if (!nesting.Entered())
        return;
    TnStringA platform;
    if (node->FindAttribute("platform", platform) && !SameName(platform, "window"))
        return;
    const TnStringA& name = node->LabelPair().first;
    // UI does not return here: after its attributes, its children are walked by the loop at the
    // end.
    if (SameName(name, "UI"))
        ApplyUIAttributes(node, setting);

    if (SameName(name, "ZipFile") || SameName(name, "fontfile") || SameName(name, "window") ||
        SameName(name, "EmptyNodeList"))
        return;
    if (SameName(name, "Font"))
        return ParseControlFont(node, setting);
    if (SameName(name, "Image") || SameName(name, "GImage"))
        return ParseImage(node);
    if (SameName(name, "include"))
        return ParseInclude(node, setting);
    if (SameName(name, "NodeData"))
        return ParseNodedata(node, setting, nullptr);
    if (SameName(name, "Control")) {
        ParseControl(node, setting, nullptr);
        return;
    }
    if (SameName(name, "TabContain")) {
        ParseControl(node, setting, &CreateTabContainControl);
        return;
    }
    if (SameName(name, "PopMenu")) {
        ParseControl(node, setting, &CreatePopMenuControl);
        return;
    }
    if (SameName(name, "popwindow"))
        return ParsePopManager(node);
    if (IsLayoutElement(name))
        return (this->*m_layoutParser)(node, setting);
    // The current control gets the whole element and parses its subtree itself; ParseNode does not
    // descend. Without a current control it is dropped.
    if (IsItemElement(name)) {
        if (setting->control && BuildBudget::Spend(1))
            setting->control->OnParseItemData(node);
        return;
    }
    if (SameName(name, "Data")) {
        if (!setting->control)
            return;
        for (const TnStringPairA& attribute : AttributeList(node))
            setting->control->ShellAttribute(attribute.first, attribute.second);
        // Each child costs 1; the loop stops at the first child the budget refuses.
        for (XMLItemA* child = node->FirstChild(); child && BuildBudget::Spend(1); child = child->NextSibling())
            setting->control->OnParseItemData(child);
        return;
    }
    // Any other element builds nothing itself; its children are built with the same setting, as if
    // they stood in its place.
    for (XMLItemA* child = node->FirstChild(); child; child = child->NextSibling())
        ParseNode(child, setting);
}

// [SECTION] The UI element

// A size value: with the work area, 1 or less is a share of it; anything else is in points.
static int UISizeValue(double value, const RECT* workArea, bool across, double scale)
{
    // 0.5 across a work area 1920 wide gives 960; 800 at a scale of 1.5 gives 1200.
    if (workArea && value <= 1) {
        const int extent = across ? workArea->right - workArea->left : workArea->bottom - workArea->top;
        return ClampToInt(value * extent);
    }
    return ClampToInt(double(ClampToInt(value)) * scale);
}

void XmlBuilder::ApplyUIAttributes(XMLItemA* element, ParseSetting* setting)
{
    const double scale = get_system_point_dpi_scale();
    TnStringA value;
    if (element->FindAttribute("size", value)) {
        double size[2] = {0, 0};
        ReadNumbers(value.c_str(), size, 2);
        RECT workArea{0, 0, 0, 0};
        // The work area is asked for only when a value is a share; otherwise the zeroed area is
        // passed and no value over 1 reads it.
        const bool share = setting->manager && (size[0] <= 1 || size[1] <= 1);
        if (share)
            setting->manager->OnMessageHandler(UIMSG_GET_WORKAREA, reinterpret_cast<WPARAM>(&workArea), 0);
        const RECT* area = setting->manager ? &workArea : nullptr;
        m_uiWidth = UISizeValue(size[0], area, true, scale);
        m_uiHeight = UISizeValue(size[1], area, false, scale);
        TnStringA minimum;
        if (element->FindAttribute("min-size", minimum)) {
            double least[2] = {0, 0};
            ReadNumbers(minimum.c_str(), least, 2);
            // Minimums are rounded, then scaled; only a positive one raises the size, and
            // "min-size" is read only alongside "size".
            const int minWidth = ClampToInt(std::round(least[0]) * scale);
            const int minHeight = ClampToInt(std::round(least[1]) * scale);
            if (minWidth > 0 && m_uiWidth < minWidth)
                m_uiWidth = minWidth;
            if (minHeight > 0 && m_uiHeight < minHeight)
                m_uiHeight = minHeight;
        }
    }
    uint32_t colour = 0;
    if (setting->manager && element->FindAttribute("back-color", value) &&
        UtilsColor::ParseStringToColor(value.c_str(), &colour)) {
        if (setting->control)
            setting->control->OnMessageHandler(UIMSG_SET_BKCOLOR, colour, 0);
        else
            setting->manager->OnMessageHandler(UIMSG_SET_BKCOLOR, colour, 0);
    }
    // Only a build straight into the manager sets can-move; any value but "true" clears it.
    if (setting->manager && !setting->control && element->FindAttribute("can-move", value))
        setting->manager->OnMessageHandler(UIMSG_SET_CANMOVE, SameName(value, "true") ? 1 : 0, 0);
    if (element->FindAttribute("skinfilename", value))
        m_skinName = value;
}

void XmlBuilder::ApplyUISize(const ParseSetting& setting)
{
    if ((m_uiWidth <= 0 && m_uiHeight <= 0) || !setting.manager || setting.control)
        return;
    // Height in the high 16 bits, width in the low: 800 x 600 packs to (600 << 16) | 800 =
    // 0x02580320.
    const uint32_t packed = (uint32_t(m_uiHeight) << 16) | (uint32_t(m_uiWidth) & 0xFFFF);
    setting.manager->OnMessageHandler(UIMSG_WINDOW_RESIZE, 0, LPARAM(packed));
}

// [SECTION] Include, fonts and images

void XmlBuilder::ParseInclude(XMLItemA* element, ParseSetting* setting)
{
    TnStringA file;
    if (!element->FindAttribute("file", file) || file.is_empty())
        return;
    std::string path = LayoutFiles::Resolve(file.c_str(), m_baseDirectory.c_str());
    if (path.empty()) {
        DebugLoger(__FILE__, __LINE__, "TNC::XmlBuilder::ParseInclude", true)
            .printA("include %s: not found beside %s, as given or in the start-up directory", file.c_str(),
                    m_skinName.c_str());
        return;
    }
    // A builder of its own gives the included file its own styles and base directory; init flags
    // at 0 keep it from sending UI_LOADED.
    XmlBuilder included;
    included.SetInitFlags(0);
    included.ParseUiFile(path.c_str(), setting->manager, setting->control, setting->layout, setting->handler);
}

void XmlBuilder::ParseControlFont(XMLItemA* element, ParseSetting* setting)
{
    TnStringA id;
    // Without the font cache nobody would own the font.
    if (!element->FindAttribute("id", id) || id.is_empty() || !ResourceFont())
        return;
    GFont* font = MakeFont(element);
    if (!font)
        return;
    UtilsFont::AddFont(id.c_str(), font);
    if (setting->control)
        setting->control->SetFont(font);
}

void XmlBuilder::ParseImage(XMLItemA* element) { ApplyImageElement(element, m_baseDirectory.c_str()); }

// [SECTION] Building into a control

int XmlBuilder::LoadControlUIFile(const char* path, CControlUI* control, IEventHandler* handler)
{
    if (!path || !control || !control->BoxLayoutMgr())
        return 0;
    XmlBuilder builder;
    if (!builder.ParseUiFile(path, control->GetManagerUI(), control, control->BoxLayoutMgr(), handler))
        DebugLoger(__FILE__, __LINE__, "TNC::XmlBuilder::LoadControlUIFile", true)
            .printA("nothing was built from %s into [%s]", path, control->GetVarName().c_str());
    // Answers 1 once the arguments pass, built or not; a failed build is only logged.
    return 1;
}

int XmlBuilder::LoadControlUIFile(const char16_t* path, CControlUI* control, IEventHandler* handler)
{
    if (!path)
        return 0;
    return LoadControlUIFile(TnStringA(path, -1, CP_UTF8).c_str(), control, handler);
}

int XmlBuilder::LoadControlUIString(const char* text, CControlUI* control, IEventHandler* handler, int copy)
{
    if (!text || !*text || !control || !control->BoxLayoutMgr())
        return 0;
    XmlBuilder builder;
    builder.LoadBuffer(text, control->GetManagerUI(), control, control->BoxLayoutMgr(), handler, copy);
    return 1;
}

}  // namespace TNC
