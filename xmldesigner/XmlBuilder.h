// The layout-file builder: turns a layout document (a file, a text, a module resource or a
// parsed document) into controls and layouts under a UI manager, a parent control and a layout
// box, and applies resource and theme documents to the process-wide registries.
//
// The builder is split over several sources by concern:
//   XmlBuilder.cpp          loading, the element walk, styles, the UI element, "include"
//   XmlBuilderControls.cpp  control elements, the attribute splitter, "attribute", "AdsorbLayout",
//                           "popcontrol"
//   XmlBuilderLayouts.cpp   layout elements, "NodeData", "popwindow"
//   XmlResources.cpp        resource and theme documents
//   LayoutFiles.cpp         finding and reading the files documents name, and the cycle guard
#pragma once

#include "foundation/TnString.h"
#include "foundation/TnStringPair.h"
#include "framework/SizeValue.h"
#include "function/XMLItem.h"
#include "function/XmlStorage.h"
#include "win32/WinTypes.h"

#include <map>
#include <vector>

namespace TNC {

class CControlUI;
class GFont;
class IEventHandler;
class ILayout;
class IManageHandler;
class UIManager;
class XmlBuilder;

// The context handed down the document by value; a control or layout element changes only the
// copy it gives its own children.
struct ParseSetting {
    IManageHandler* manager = nullptr;
    CControlUI* control = nullptr;  // the current parent control, may be null
    ILayout* layout = nullptr;      // the current layout, may be null
    IEventHandler* handler = nullptr;
};

// A fixed type: a caller's value out of range is refused, not undefined.
enum DataTextFormat : int {
    Format_Auto = 0,
    Format_JSON = 1,
    Format_XML = 2,
};

// Creation values of a control element.
struct ControlParseInfo {
    int id = 0;
    TnStringA className;
    TnStringA designerClass;
    TnStringA name;
    TnStringA layoutFile;
    RECT position{0, 0, 0, 0};
};

// Layout values of a control, layout or node-data element.
struct LayoutParseInfo {
    int layoutGiven = 0;
    int reverse = 0;
    int keepView = 0;
    int width = 0, height = 0;
    int interval = 0;
    int crossOffset = 0;
    TnStringA selection;
    SizeMode widthMode = SizeMode_Fill, heightMode = SizeMode_Fill;
    int alignHorizontal = 0;  // AlignmentStyle: left
    int alignVertical = 3;    // top
    int visible = 1;
    RECT padding{0, 0, 0, 0};  // left, top, right, bottom
    TnStringA name;
    int baseX = 0, baseY = 100;
    int baseOffsetX = 0, baseOffsetY = 0;
    SizeValue widthMin{SizeMode_Fixed, -1}, widthMax{SizeMode_Fixed, -1};
    SizeValue heightMin{SizeMode_Fixed, -1}, heightMax{SizeMode_Fixed, -1};
    SizeMode baseXMode = SizeMode_Percent, baseYMode = SizeMode_Percent;
};

// What the designer hook receives of a layout element.
struct LayoutSize {
    int width = 0, height = 0;
    SizeMode widthMode = SizeMode_Fill, heightMode = SizeMode_Fill;
};

// The attributes of an element or of a registered style sheet, in document order. Borrowed.
class AttributeList {
public:
    explicit AttributeList(const XMLItemA* element)
        : m_first(element && element->AttrbuteCount() ? &element->AttrbuteTextPair(0) : nullptr),
          m_count(element ? element->AttrbuteCount() : 0)
    {
    }
    explicit AttributeList(const std::vector<TnStringPairA>& pairs) : m_first(pairs.data()), m_count(pairs.size()) {}
    const TnStringPairA* begin() const { return m_first; }
    const TnStringPairA* end() const { return m_first + m_count; }

private:
    const TnStringPairA* m_first;
    size_t m_count;
};

// Makes the control of an element: (element name, designer class, class name) -> a new
// control or null.
using ControlCreator = CControlUI* (*)(const char* element, const char* designerClass, const char* className);

// Both create the named class through the class registry (a class of another kind, a chart or
// node-data class, gives null) and log a line when nothing was made.
CControlUI* CreateAppControl(const char* element, const char* designerClass, const char* className);
CControlUI* CreateDesignControl(const char* element, const char* designerClass, const char* className);

// Fills whichever record is given from attributes, expanding "Style" through the builder
// (null: the registry's style sheets only). Nothing at depth 5 or more.
void SplitControlAttributes(const AttributeList& attributes, ControlParseInfo* control, LayoutParseInfo* layout,
                            XmlBuilder* builder, int depth);
// Hands every attribute to the control's ShellAttribute, expanding "Style" in place.
void ApplyControlAttributes(CControlUI* control, const AttributeList& attributes, XmlBuilder* builder, int depth);

// Installs the builder's side of the framework's seams (ParseControlWithBuilder). Done when the
// library loads; callable again, for instance after a test replaced a seam.
void InstallBuilderSeams();

// A "popwindow" element's manager goes to the installed pop-up window pool (GetPopWindowManager),
// or to a registrar installed in its place (tests, fuzzing); without either it is logged and
// nothing is built. The registrar keeps the manager and answers 1, or answers 0 (an entry with
// that url exists) and the builder deletes the manager.
using PopWindowRegistrar = int (*)(const TnStringA& id, const TnStringA& url, UIManager* manager);
void InstallPopWindowRegistrar(PopWindowRegistrar registrar);

class XmlBuilder {
public:
    using LayoutParser = void (XmlBuilder::*)(XMLItemA* element, ParseSetting* setting);

    XmlBuilder();
    virtual ~XmlBuilder();
    XmlBuilder(const XmlBuilder&) = delete;
    XmlBuilder& operator=(const XmlBuilder&) = delete;

    // Hooks for derived builders (a designer); the base does nothing. OnParseWindow is never
    // called by the builder itself.
    virtual void OnParseWindow(const char* first, const char* second);
    virtual void OnParseControl(CControlUI* control, const char* designerClass, const char* className,
                                const char* name);
    // May replace *layout; returns the control that stands for the layout element, or null.
    virtual CControlUI* OnParseDesLayout(IManageHandler* manager, CControlUI* parent, const char* element,
                                         LayoutSize* size, ILayout** layout);

    // [SECTION] Loading. The file forms answer 1 when the document's first element was built.
    int ParseUiFile(const char* path, IManageHandler* manager, CControlUI* parent, ILayout* layout,
                    IEventHandler* handler);
    int ParseUiFileUNICODE(const char16_t* path, IManageHandler* manager, CControlUI* parent, ILayout* layout,
                           IEventHandler* handler);
    int LoadUIFileA(const char* path, IManageHandler* manager, CControlUI* parent, ILayout* layout,
                    IEventHandler* handler)
    {
        return ParseUiFile(path, manager, parent, layout, handler);
    }
    int LoadUIFileW(const char16_t* path, IManageHandler* manager, CControlUI* parent, ILayout* layout,
                    IEventHandler* handler)
    {
        return ParseUiFileUNICODE(path, manager, parent, layout, handler);
    }
    // copy non-zero parses a private copy; otherwise the caller's text is parsed in place.
    void LoadBuffer(const char* text, IManageHandler* manager, CControlUI* parent, ILayout* layout,
                    IEventHandler* handler, int copy);
    void LoadUIResource(unsigned id, const char* type, HMODULE module, IManageHandler* manager, CControlUI* parent,
                        ILayout* layout, IEventHandler* handler);
    // The caller keeps the document alive; the base directory stays as it is.
    void LoadUITempCache(XmlStorageA* document, IManageHandler* manager, CControlUI* parent, ILayout* layout,
                         IEventHandler* handler);

    void SetDesignParse(int designer);
    // Non-zero (the default): the event handler is told UIMSG_UI_LOADED after a build.
    void SetInitFlags(int flags) { m_initFlags = flags; }
    XMLItemA* GetStyleNode(const TnStringA& name) const;
    void PreLoadClassStyle(XMLItemA* first);
    void ParseSharedNode(XMLItemA* node);
    void ParseNode(XMLItemA* node, ParseSetting* setting);

    // [SECTION] Elements (XmlBuilderControls.cpp, XmlBuilderLayouts.cpp). A null creator means
    // the builder's own.
    CControlUI* ParseControl(XMLItemA* element, ParseSetting* setting, ControlCreator creator);
    void ParseLayout(XMLItemA* element, ParseSetting* setting);
    void ParseDesignLayout(XMLItemA* element, ParseSetting* setting);
    void ParseNodedata(XMLItemA* element, ParseSetting* setting, ControlCreator creator);
    void ParsePopManager(XMLItemA* element);
    void ParsePopControl(XMLItemA* element, ParseSetting* setting);
    ILayout* ParseAdsorbLayout(XMLItemA* element, ParseSetting* setting);
    void ParseControlAttribute(XMLItemA* element, CControlUI* control);

    const TnStringA& SkinName() const { return m_skinName; }
    const TnStringA& BaseDirectory() const { return m_baseDirectory; }
    int UIWidth() const { return m_uiWidth; }
    int UIHeight() const { return m_uiHeight; }

    // [SECTION] Building into a control's own box. 0 for a null path, text or control, or a
    // control without a box layout; otherwise 1, also when the file could not be read (which
    // is logged).
    static int LoadControlUIFile(const char* path, CControlUI* control, IEventHandler* handler);
    static int LoadControlUIFile(const char16_t* path, CControlUI* control, IEventHandler* handler);
    static int LoadControlUIString(const char* text, CControlUI* control, IEventHandler* handler, int copy);

    // [SECTION] Resource and theme documents (XmlResources.cpp). The file and text forms answer
    // 1 when the document had a top-level element.
    static int ApplyResourceWithFile(const char* path, DataTextFormat format);
    static int ApplyResourceWithFile(const char16_t* path, DataTextFormat format);
    static int ApplyResourceWithData(const char* text, DataTextFormat format);
    static int ApplyDefaultFonts(XMLItemA* first);
    static int ApplyThemeColors(XMLItemA* first);
    // path: the file the element came from, or null; files it names are looked for beside it.
    static void ApplyResourceNode(XMLItemA* element, const char* path);

private:
    // Steps shared by every loader once the document is read; 1 when the first element was built.
    // bytes: the size of the document's text, charged to the build's budget.
    int BuildDocument(XmlStorageA& document, ParseSetting setting, bool relayoutToManager, size_t bytes = 0);
    void ApplyUIAttributes(XMLItemA* element, ParseSetting* setting);
    void ApplyUISize(const ParseSetting& setting);
    void ParseInclude(XMLItemA* element, ParseSetting* setting);
    void ParseControlFont(XMLItemA* element, ParseSetting* setting);
    void ParseImage(XMLItemA* element);
    // Reads and builds one file; path is used as given.
    int BuildFile(const char* path, const ParseSetting& setting);
    ControlCreator Creator(ControlCreator creator) const { return creator ? creator : m_creator; }
    // Shared with the resource documents (XmlResources.cpp). A new font from "font-family",
    // "font-Weight" (the point size, positive) and "font-style", or null.
    static GFont* MakeFont(XMLItemA* element);
    // "GImage", "SVGIMG" and "Image" elements; the url is looked for beside directory first.
    static void ApplyImageElement(XMLItemA* element, const char* directory);

    TnStringA m_skinName;
    TnStringA m_baseDirectory;
    LayoutParser m_layoutParser = &XmlBuilder::ParseLayout;
    ControlCreator m_creator = &CreateAppControl;
    // Borrowed from the document being built; emptied at the start of every build.
    std::map<TnStringA, XMLItemA*> m_styles;
    int m_uiWidth = 0;
    int m_uiHeight = 0;
    int m_initFlags = 1;
};

}  // namespace TNC
