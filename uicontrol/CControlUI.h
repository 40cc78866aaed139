// The base of every control: the intrusive control tree, creation and destruction, geometry,
// visibility and enabled state, flags, colours, and the virtual hooks subclasses override.
//
// The class is split over several sources by concern:
//   CControlUI.cpp          life, tree, cloning, finding, texts (and CreateControl)
//   CControlUIGeometry.cpp  moving, the layout link, hidden/disabled bits, flags, colours
//   CControlUIMessages.cpp  OnMessageHandler, hit testing, repaint and focus requests, handlers
//   CControlUIAttributes.cpp  ShellAttribute and the user-settings node
//   CControlUIActions.cpp   shortcuts, tooltip, pop-up tip, actions
//   CControlUIPaint.cpp     the paint phases, corner radii, show timings, snapshots
//
// Three coordinate frames: the position (x, y, width, height) is relative to the parent's
// origin; the control rectangle is in the window's client area and is what hit tests, clips
// and repaints use; the view origin is a per-control scroll offset added to the positions of
// the children (unless a child has FixedOnView).
//
// Ownership: a parent does not own its children. A control belongs to whoever created it and,
// as a last resort, to the control registry (CControlGC), which deletes what is left at
// shut-down. A control that shared pointers (or any other owner) will delete is marked with
// SetExternalOwner, so the registry leaves it to them.
#pragma once

#include "foundation/GlobalScale.h"
#include "foundation/StringBuffer.h"
#include "foundation/TnString.h"
#include "foundation/UtilsCursor.h"
#include "framework/ActionList.h"
#include "framework/EventInterfaces.h"
#include "framework/FrameworkHooks.h"
#include "framework/IControlUI.h"
#include "framework/RuntimeInfo.h"
#include "framework/SlotPolicy.h"
#include "function/XMLItem.h"
#include "graphics/GColor.h"
#include "graphics/GShadowContain.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace TNC {

class CControlGC;
class GFont;
class GMemorySurface;
class GPathStorage;
class ILayout;
class IManageHandler;
class ISurface;

// The control-flags word. The named bits come from the "control-flags" attribute; the bits
// marked "state" are run-time state kept in the same word.
enum ControlFlags : uint64_t {
    StaticState = 0x1,                   // skipped by hit testing
    AllowFocusWhenClick = 0x2,
    AllowCaptureMouseWhenClick = 0x4,
    HotState = 0x8,                      // state: the pointer is over the control
    FocusState = 0x10,                   // state
    CompositePart = 0x20,                // state: repaints go to the parent, focus to the children
    PressedState = 0x40,                 // state
    RehitOnButtonDown = 0x80,            // state
    AutoScrollHorEnd = 0x100,
    AutoScrollVerEnd = 0x200,
    ClipZoom = 0x800,                    // state: painting and hit testing limited to the clip-zoom rectangle
    PaintUnclipped = 0x1000,             // state
    DelegateChild = 0x2000,              // state: the parent may break the control away
    InBreakChain = 0x4000,               // state: in the parent's delegate ring
    SupportTabKey = 0x8000,
    FixedOnView = 0x10000,               // the parent's view origin is not added
    OnlyMoveInParent = 0x20000,
    ZOverSpeedup = 0x40000,
    AutoSeatLayout = 0x80000,            // keeps its place in the layout while hidden
    ShowMarginOnCaptureMouse = 0x100000,
    ShowMarginOnFocus = 0x200000,
    MarginShown = 0x400000,              // state
    DragAnchor = 0x800000,               // state
    ScrollInner = 0x1000000,             // state
    StorageUserSetting = 0x2000000,
    RoundRadiusDrawLine = 0x4000000,
    RoundRadiusParl = 0x8000000,
    HideWndWhenClick = 0x10000000,
    HideWhenLeave = 0x20000000,
    HideWhenCommited = 0x40000000,
    HideWhenKillFocus = 0x80000000,      // state
    TabStop = 0x100000000,               // state, set by hosts
    ForceLayout = 0x200000000,           // "forcelayout": stored, read by nothing
    UseParColorText = 0x400000000,       // "use-par-color-text"
    UseParColorFg = 0x800000000,         // "use-par-color-fg"
    UseParColorBorder = 0x1000000000,    // "use-par-color-border"
    DisableTheme = 0x2000000000,
    TextChangedState = 0x4000000000,     // state
    FontChangedState = 0x8000000000,     // state
    PopupProperties = 0x10000000000,
    InTriggerAction = 0x20000000000,     // state
    DeletePending = 0x40000000000,       // state: DeleteWhenIdle waits for a run to end
    DpiPending = 0x80000000000,          // state
};

// When the background and shadows, or the border, are painted. Other values never paint.
enum ShowModel : uint8_t {
    ShowModel_Never = 0,
    ShowModel_Always = 1,
    ShowModel_Focus = 2,      // while hot or focused
    ShowModel_Highlight = 4,  // while hot
};

// Which of a control's four colour styles.
enum ColorSceneType : int {
    ColorSceneBack = 0,
    ColorSceneFront = 1,
    ColorSceneText = 2,
    ColorSceneBorder = 3,
};

// Where the pop-up tip goes: (left + width * fx, top + height * fy) of the control rectangle;
// flags 1 centres the tip horizontally on that point (2 puts its right edge there), 4 centres
// it vertically (8 puts its bottom edge there); then (dx, dy) is added.
struct PopControlInfo {
    float fx = 0;
    float fy = 0;
    int dx = 0;
    int dy = 0;
    unsigned flags = 0;
};

// The fields most controls never set. A control allocates them on the first write that differs
// from the defaults; until then its readers see a shared default block (see CControlUI::Extras).
// Declared in the order the control used to hold them, so they are destroyed in that order too.
struct ControlExtras {
    TnStringA skinModule;
    TnStringA skinStyle;
    TnStringA snapshotPath;
    TnStringA notes;
    RECT dragAnchor{};
    RECT clipZoomRect{};
    TnStringA tooltip;
    std::shared_ptr<CControlUI> popTip;
    std::shared_ptr<PopControlInfo> popPlacement;
    std::vector<std::shared_ptr<ILayout>> anchoredLayouts;
    ST_Policy signalPolicy;
    XMLItemA* attributeSaveNode = nullptr;  // borrowed
    TnStringA adaptText;
    // A "cmd" set while the control's own script runs: it takes over when the run ends, so the
    // running script is not freed under itself. Null when none waits.
    std::unique_ptr<ControlScript> nextScript;
};

class CControlUI : public ICommitTarget, public IControlUI {
    UI_DECLARE_RUNTIME_ROOT(CControlUI, RuntimeHierarchy::Control)

public:
    // Hidden bits (a control is visible only while bits 1 and 2 are clear).
    static constexpr uint8_t HiddenSelf = 1, HiddenByParent = 2, HiddenUntilParentHot = 4;
    // Disabled bits (a control is enabled only while all are clear).
    static constexpr uint8_t DisabledSelf = 1, DisabledByParent = 2, DisabledAsNode = 4;

    // Registers the control with the installed control registry.
    CControlUI();
    // Detaches the control (its children lose manager and parent, they are not deleted) and
    // leaves the registry.
    ~CControlUI() override;
    CControlUI(const CControlUI&) = delete;
    CControlUI& operator=(const CControlUI&) = delete;

    // Virtual operations, in this order (subclasses append theirs after CloneAttribute).
    virtual CControlUI* HitTestControl(POINT point);
    virtual void GetLayoutViewRect(RECT* rect);
    virtual TnStringA GetControlText();
    virtual void GetControlValueText(BasicStringBufferA& out);
    virtual void SetControlValueText(const TnStringA& text);
    // The control's own box layout; null in the base class (containers return theirs).
    virtual ILayout* BoxLayoutMgr();
    virtual void Activate();
    virtual CControlUI* Clone();
    virtual void ChangeThemeColors(int theme);
    virtual void ShellAttribute(const TnStringA& name, const TnStringA& value);
    virtual void OnParseItemData(XMLItemA* item);
    virtual void OnSaveConfigSetting(XMLItemA* node);
    virtual void OnLoadConfigSetting(XMLItemA* node);
    virtual void OnCreate();
    virtual void OnFontChange();
    virtual void OnControlSize();
    virtual void OnShow(bool show);
    virtual void OnCtrlKillFocus();
    virtual void OnCtrlSetFocus();
    // Whether point hits the control; overrides may narrow the margin area, never widen it.
    virtual bool HitTest(POINT point);
    virtual int OnKillFocus(WPARAM wparam, LPARAM lparam);
    virtual int OnHSCrollBar(WPARAM wparam, LPARAM lparam);
    virtual int OnVSCrollBar(WPARAM wparam, LPARAM lparam);
    virtual int OnSetCursor(WPARAM wparam, LPARAM lparam);
    virtual int OnNcHitTest(POINT point);
    virtual int OnMouseMove(WPARAM wparam, LPARAM lparam);
    virtual int OnMouseEnter(WPARAM wparam, LPARAM lparam);
    virtual int OnMouseLeave(WPARAM wparam, LPARAM lparam);
    virtual int OnMouseWheel(WPARAM wparam, LPARAM lparam);
    virtual int OnLButtonDown(WPARAM wparam, LPARAM lparam);
    virtual int OnLButtonUp(WPARAM wparam, LPARAM lparam);
    virtual int OnLButtonCliked(WPARAM wparam, LPARAM lparam);
    virtual int OnRButtonDown(WPARAM wparam, LPARAM lparam);
    virtual int OnRButtonUp(WPARAM wparam, LPARAM lparam);
    virtual int OnRButtonCliked(WPARAM wparam, LPARAM lparam);
    virtual int OnKeyDown(WPARAM wparam, LPARAM lparam);
    virtual int OnKeyUp(WPARAM wparam, LPARAM lparam);
    virtual int OnChar(WPARAM wparam, LPARAM lparam);
    virtual int OnTimerEvent(unsigned id, unsigned elapsed);
    // 1 when the control painted, 0 when it was skipped. dirty null: the whole control.
    virtual int OnPaintControl(ISurface* surface, RECT* dirty, RECT* clip);
    virtual int DoPaintShadow(ISurface* surface, bool inset, RECT* rect);
    virtual int DoPaintBackGround(ISurface* surface, RECT* rect);
    virtual int DoPaint(ISurface* surface, RECT* rect);
    virtual int DoPaintBorder(ISurface* surface, RECT* rect);
    virtual int DoPaintFinished(ISurface* surface, RECT* rect);
    virtual int OnDropBegin();
    virtual int OnDropEnd();
    // Copies the source's attributes (see the source for the list); nothing for null.
    virtual void CloneAttribute(CControlUI* source);

    // The layout face (IControlUI).
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;
    int LayoutAdaptWidth(int height) override;
    int LayoutAdaptHeight(int width) override;
    int GetSplitControlOffsetW() override;
    int GetSplitControlOffsetH() override;
    void Layout(int x, int y, int width, int height, unsigned flags) override;
    RECT GetPosition() override;
    bool IsVisibleLayout() override;

    // [SECTION] Life
    // A parent that is not created itself is ignored (the control becomes a root). style is
    // ignored by the base class. 1, or 0 when the control is already created.
    int Create(IManageHandler* manager, const char* name, const char* text, unsigned long style, RECT rect,
               CControlUI* parent, unsigned id);
    int Create(IManageHandler* manager, const char* name, const char* text, unsigned long style, int x, int y,
               int width, int height, CControlUI* parent, unsigned id);
    int IsCreateSucceed() const { return m_manager != nullptr; }
    void OnDestory();
    // The manager is going away: the control forgets it (and its parent) and may be created again.
    void NotifyMangerIsDestory();
    // Marks a control that an owner other than the control registry deletes (a shared pointer,
    // a member): the registry's shut-down then leaves it alone.
    void SetExternalOwner(bool owned) { m_externalOwner = owned; }
    // Deletes the control now when no UI code runs on this thread, else when the outermost run
    // returns (see framework/IdleDeletion.h): what an action, a paint, a layout pass, a modal
    // loop or a UI task calls to delete a control, its own or another. Meanwhile the control is
    // neither painted nor laid out and runs no more actions.
    void DeleteWhenIdle();
    bool IsDeletePending() const { return (m_flags & DeletePending) != 0; }
    bool HasExternalOwner() const { return m_externalOwner; }

    // [SECTION] Tree
    CControlUI* GetParent() const { return m_parent; }
    CControlUI* Parent() const { return m_parent; }
    CControlUI* FirstChild() const { return m_firstChild; }
    CControlUI* LastChild() const { return m_lastChild; }
    // Towards the last child.
    CControlUI* NextSibling() const { return m_nextSibling; }
    CControlUI* PrevSibling() const { return m_prevSibling; }
    IManageHandler* GetManagerUI() const { return m_manager; }
    // The root of the control's tree; the control itself at the root.
    CControlUI* GetParentOnTopMost();
    CControlUI* DelegaterNext() const { return m_delegateNext; }
    CControlUI* DelegaterPrev() const { return m_delegatePrev; }
    // Links child directly after `after`, or first when after is null. The child's old list is
    // not touched: callers remove it first.
    void InsertChild(CControlUI* child, CControlUI* after);
    // 0 when this control is not the child's parent. The child keeps its parent and sibling pointers.
    int RemoveChild(CControlUI* child);
    void SetParent(CControlUI* parent);
    static void ChangeParent(CControlUI* control, CControlUI* parent, CControlUI* after);
    void ChangeManager(IManageHandler* manager);
    void BreakAwayUITree();
    // The manager's answer to moving the control to the top (or bottom) of its siblings.
    int BringTopMost();
    int BringBottomMost();

    // [SECTION] Finding
    // Names compare ignoring case. Children are searched from the last to the first.
    CControlUI* FindControlByName(const char* name, int deep);
    // Append to out (not cleared); return its size.
    int FindAllControl(std::vector<CControlUI*>& out, int deep);
    int FindAllControlByName(std::vector<CControlUI*>& out, const char* name, int deep);
    int FindChildControlByHandler(std::vector<CControlUI*>& out, IEventHandler* handler);
    // Walks of the registry ring (backwards for a non-zero argument), so in creation order.
    CControlUI* NextFocusControl(int backwards);
    CControlUI* FindTabFocusControl(int backwards);

    // [SECTION] Texts, names and plain accessors
    void SetVarName(const TnStringA& name) { m_name = name; }
    void SetVarNameA(const char* name);
    void SetVarNameW(const char16_t* name);
    const TnStringA& GetVarName() const { return m_name; }
    unsigned GetControlID() const { return m_id; }
    const char* Text() const { return m_text.c_str(); }
    void SetControlText(TnStringA text, int refresh);
    // digits after the point; trimZeros drops trailing zeros of the fraction.
    void SetControlTextByNumber(double value, int digits, int trimZeros);
    // Arithmetic in the text is evaluated.
    double GetControlTextNumber() const;
    void SetControlNotes(TnStringA notes) { SetExtraText(&ControlExtras::notes, notes); }
    const TnStringA& GetControlNotes() const { return ReadExtras().notes; }
    void SetToolTipText(const char* text);
    void SetToolTipText(TnStringA text) { SetExtraText(&ControlExtras::tooltip, text); }
    const TnStringA& GetToolTipText() const { return ReadExtras().tooltip; }
    void SetSkinModule(TnStringA& module) { SetExtraText(&ControlExtras::skinModule, module); }
    void GetSkinModule(TnStringShortA64& out) const { out.init(ReadExtras().skinModule.c_str()); }
    void SetSkinStyle(TnStringA& style) { SetExtraText(&ControlExtras::skinStyle, style); }
    // The skin style, else the name, else the class name.
    void GetSkinStyle(TnStringShortA64& out) const;
    void SetEventHandler(IEventHandler* handler) { m_eventHandler = handler; }
    IEventHandler* GetEventHandler() const { return m_eventHandler; }
    void SetCommitTarget(ICommitTarget* target) { m_commitTarget = target; }
    ICommitTarget* GetCommitTarget() const { return m_commitTarget; }
    void SetAttributeSaveNode(XMLItemA* node)
    {
        if (m_extras || node)
            Extras().attributeSaveNode = node;
    }
    XMLItemA* GetAttributeSaveNode() const { return ReadExtras().attributeSaveNode; }
    void DoSaveAttributeToNode() {}
    GShadowContain* GetShadowContain() { return &m_shadows; }
    ST_Policy* GetSignalPolicy() { return &Extras().signalPolicy; }
    void SetFont(GFont* font);
    GFont* GetFont() const { return m_font; }
    void SetFontSize(int) {}

    // [SECTION] Geometry (positions relative to the parent; rectangles in client coordinates)
    // 1 when the control moved or was resized.
    int MoveControl(int x, int y, int width, int height, int refresh);
    int MoveControl(RECT position, int refresh);
    void SetPositionXY(int x, int y) { MoveControl(x, y, m_width, m_height, 1); }
    void SetPositionX(int x) { MoveControl(x, m_y, m_width, m_height, 1); }
    void SetPositionY(int y) { MoveControl(m_x, y, m_width, m_height, 1); }
    void SetWidth(int width) { MoveControl(m_x, m_y, width, m_height, 1); }
    void SetHeight(int height) { MoveControl(m_x, m_y, m_width, height, 1); }
    // Centres the control on (base.left + base width * fx, base.top + base height * fy); base
    // null: the parent's client area, or the window's at the root.
    void MoveCenterByPercent(RECT* base, float fx, float fy, int width, int height, int refresh);
    void MoveDragControl(int dx, int dy, int refresh);
    void GetDragPos(RECT* out) const { *out = ReadExtras().dragAnchor; }
    void Scroll(int x, int y);
    POINT ViewOrigin() const { return m_viewOrigin; }
    RECT GetControlRect() const { return m_rect; }
    void GetRectInScreen(RECT* out) const { *out = m_rect; }
    RECT GetControlClientRect() const { return RECT{0, 0, m_width, m_height}; }
    RECT GetControlScreenRect();
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    POINT GetClientPoint(double fx, double fy) const;
    // b relative to a's top-left corner when they intersect, else all zero.
    static RECT GetOppositePosition(RECT a, RECT b);
    void SetClipZoom(int x, int y, int width, int height);

    // [SECTION] Layout link
    // Replaces the attached layout item with a new one for this control and adds it to layout.
    void SetLauoutInfo(ILayout* layout, int width, int height, SizeMode widthMode, SizeMode heightMode);
    ILayout* GetAttchLayout() const { return m_attachedLayout; }
    void UpdateAdaptLayout();
    void ResetLayoutChilds(unsigned flags);
    void AddAbsordLayout(std::shared_ptr<ILayout> layout);
    void DelAbsordLayout(std::shared_ptr<ILayout> layout);
    void SetAdaptMinText(TnStringA text) { SetExtraText(&ControlExtras::adaptText, text); }
    // (0, 0) for a null or empty text, without a manager or without a font.
    SIZE GetStringSize(const char* text);

    // [SECTION] State
    void ShowControl(bool show, bool notify);
    bool IsVisible() const;
    // Non-zero: visible only while the parent is hot.
    void SetVisibleWhenMouseHover(int on);
    void EnableControl(bool enable, bool refresh);
    void EnableNodeFlagControl(bool enable, bool refresh);
    bool IsEnabled() const;
    bool IsFocused() const;
    // mode 0 sets, 1 clears; InBreakChain, MarginShown and ClipZoom are never changed here.
    void ModifyControlFlags(uint64_t bits, unsigned mode);
    uint64_t IsHasControlFlags(uint64_t bits) const { return m_flags & bits; }
    uint64_t GetControlFlags() const { return m_flags; }
    uint8_t GetHiddenBits() const { return m_hiddenBits; }
    uint8_t GetDisabledBits() const { return m_disabledBits; }

    // [SECTION] Colours
    void SetControlColorsStyle(ColorSceneType scene, COLORSTYLE style);
    // Any scene other than front, text or border reads the back colours.
    COLORSTYLE GetControlColorsStyle(ColorSceneType scene) const;

    // [SECTION] Attributes and user settings
    // 1 when a descendant of that name took the attribute.
    int ShellAttributeToChildControl(const TnStringA& childName, const TnStringA& name, const TnStringA& value);
    void SaveSettingConfig();
    void SetShadowText(int dx, int dy, int growX, int growY, GColor color);

    // [SECTION] Messages, hit testing, repaint, focus and capture
    int SendParentMessage(UINT message, WPARAM wparam, LPARAM lparam);
    int SendToManager(UINT message, WPARAM wparam, LPARAM lparam);
    void SendToAllChilds(UINT message, WPARAM wparam, LPARAM lparam);
    int TranslateSyncMsg(UINT message, WPARAM wparam, LPARAM lparam);
    CControlUI* HitTestChildControl(POINT point);
    void Refresh(int flag);
    void RefreshRect(RECT* rect);
    void RefreshThreadSafe();
    void SetFocus();
    void SetCaptureCtl();
    void ReleaseCaptureCtl();
    void SetControlMouseCursor(CursorMouse kind);
    // edge 2 left, 8 right, 1 top, 32 bottom.
    void EnableBorderAdjustFlag(unsigned edge, bool enable);

    // [SECTION] Shortcuts, tooltip, pop-up tip, actions
    static void ParseShortCutText(const char* text, unsigned& modifiers, unsigned& key);
    static TnStringA ConvertShortCutCodeToText(unsigned modifiers, unsigned key);
    void SetShortCutCtrlCode(unsigned char modifiers);
    void SetShortCut(int key);
    void EnableShortCut(bool enable);
    int IsShortCutVaild() const { return (m_shortcutCode & 1) && m_shortcutKey != 0; }
    int DoShortCut(unsigned char modifiers, unsigned char key);
    void TipTrack(int x, int y, const char* text);
    void TipHide();
    // The tip is marked as owned by its shared pointers.
    void SetPopTipUI(std::shared_ptr<CControlUI> tip, std::shared_ptr<PopControlInfo> placement);
    CControlUI* GetPopTipUI() const { return m_extras ? m_extras->popTip.get() : nullptr; }
    void PopTipUI(int show);
    int HitTestPopUI(POINT point);
    void BindAction(std::shared_ptr<IActionNotify> action);
    void ClearAction();
    void TriggerAction();

    // [SECTION] Painting
    // 0 normal, 1 hot, 2 pressed, 3 disabled.
    int GetPaintStatus(bool ignorePressed);
    void SetBkShowTiming(ShowModel model) { m_backShow = model; }
    void SetBorderShowTiming(ShowModel model) { m_borderShow = model; }
    // The background's alpha is scaled by opacity / 255 when it is painted (255 by default).
    void SetOpacity(uint8_t opacity) { m_opacity = opacity; }
    uint8_t GetOpacity() const { return m_opacity; }
    // 0 is ignored.
    void SetBorderSize(unsigned size)
    {
        if (size)
            m_borderSize = size;
    }
    void GetRoundRadius(RoundRectRadius& out);
    void GetRoundRadiusWithRect(const RECT& rect, RoundRectRadius& out);
    void SetBorderRoundSize(RoundRectRadius& radius) { m_radius = radius; }
    void SetBorderRoundFlags(int index, int percent);
    void SetDrawStyleWithFourCode(const char* code);
    int IsDrawStyleWithFourCode(char a, char b, char c, char d) const;
    int TestOrder();
    // Non-zero while the background (and shadows) show under the back show timing.
    int IsBkShowTiming() const;
    int SaveAsImage(const char* path);
    int SaveAsLongImage(const char* path);

protected:
    // [SECTION] Protected helpers
    // The control rectangle from the position, the parent's rectangle and view origin.
    void ClientToHWNDScreen();
    // The control rectangle, grown by the hot margins while MarginShown is set.
    RECT GetMarginAreaRect() const;
    // Whether the margin area holds point. Inline, since a parent's hit test asks it of every
    // child it passes over before it calls the child.
    bool MarginAreaHolds(POINT point) const
    {
        const RECT area = (m_flags & MarginShown) ? GetMarginAreaRect() : m_rect;
        return area.left <= point.x && point.x <= area.right && area.top <= point.y && point.y <= area.bottom;
    }
    void RePlotChildPos();
    void MoveWaitingChildren();
    // A control deleted while moves wait for it leaves their list.
    static void ForgetWaitingMove(CControlUI* control);
    void NotifyChildControlVisableChange(bool visible);
    void NotifyChildControlEnableChange(bool enabled);
    void UpdateMarginStateFlag();
    // The byte with bit cleared when flag is non-zero, set when it is zero.
    static uint8_t ReturnBitFlag(uint8_t byte, unsigned bit, int flag);
    void InsertBreakChain(CControlUI* prev, CControlUI* next);
    static void DeleteBreakChain(CControlUI* prev, CControlUI* next);
    void InsertGCChain(CControlUI* prev, CControlUI* next);
    static void DeleteGCChain(CControlUI* prev, CControlUI* next);
    int SetMouseCursor(CursorMouse kind);
    void AdjustLayoutControlSize(POINT point);
    int IsRedrawHovn() const;
    // The outline of area with the corner radii (or the border-path style the flags ask for).
    void BuildOutlinePath(GPathStorage& path, const RECT& area);
    // The control and its children painted into a white off-screen bitmap of the bounds; null when
    // there is nothing to paint (empty bounds, covered, empty clip-zoom area).
    std::unique_ptr<GMemorySurface> PaintOffscreen(const RECT& bounds);
    // Sends straight to the manager's handler; 0 without a manager.
    int NotifyManager(UINT message, WPARAM wparam, LPARAM lparam);
    static WPARAM AsWParam(const void* pointer) { return reinterpret_cast<WPARAM>(pointer); }
    static LPARAM AsLParam(const void* pointer) { return reinterpret_cast<LPARAM>(pointer); }
    // Theme colour-set indexes of the four colour styles.
    static constexpr int kThemeBack = 22, kThemeText = 23, kThemeFront = 24, kThemeBorder = 25;
    // The rarely set fields for writing: allocated on first use.
    ControlExtras& Extras();
    // The rarely set fields for reading: the shared defaults while none was written.
    const ControlExtras& ReadExtras() const { return m_extras ? *m_extras : NoExtras(); }
    static const ControlExtras& NoExtras();
    // Stores a text field of the extras; an empty text allocates nothing while they are absent.
    void SetExtraText(TnStringA ControlExtras::*field, const TnStringA& text)
    {
        if (m_extras || !text.is_empty())
            Extras().*field = text;
    }

    // [SECTION] Data (defaults as constructed)
    // What a parent reads of each child when it hit-tests its children (from the last) or culls
    // them for painting (from the first) comes first and fits in 48 bytes: the rectangle, the
    // flags, the sibling links and the state bits. Then what scrolling and layout add: the other
    // links, the position, the attached layout. Rarely read fields come last.
    RECT m_rect{};
    uint64_t m_flags = 0;
    CControlUI* m_nextSibling = nullptr;
    CControlUI* m_prevSibling = nullptr;
    uint8_t m_hiddenBits = 0;
    uint8_t m_disabledBits = 0;
    ShowModel m_backShow = ShowModel_Always;
    ShowModel m_borderShow = ShowModel_Never;
    uint8_t m_opacity = 255;
    uint8_t m_radiusPercentBits = 0;  // bit (7 - i): radius value i is a percentage
    uint8_t m_edgeState = 0;          // high nibble draggable edges, low nibble the grabbed edge
    uint8_t m_heldKey = 0;
    CControlUI* m_firstChild = nullptr;
    CControlUI* m_lastChild = nullptr;
    CControlUI* m_parent = nullptr;       // borrowed
    IManageHandler* m_manager = nullptr;  // borrowed; non-null exactly while created
    ILayout* m_attachedLayout = nullptr;  // owned
    int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    POINT m_viewOrigin{};
    TnStringA m_name;
    unsigned m_id = 0;
    unsigned m_borderSize = 1;
    CControlUI* m_gcPrev;  // registry ring
    CControlUI* m_gcNext;
    CControlUI* m_delegatePrev;  // delegate ring
    CControlUI* m_delegateNext;
    CursorMouse m_cursor = CursorArrow;
    char m_drawStyle[4] = {0, 0, 0, 0};
    IEventHandler* m_eventHandler = nullptr;  // borrowed
    TnStringA m_text;
    RECT* m_currentClip = nullptr;  // valid only during OnPaintControl
    COLORSTYLE m_backColors;
    COLORSTYLE m_frontColors;
    COLORSTYLE m_textColors;
    COLORSTYLE m_borderColors;
    RoundRectRadius m_radius{};
    int16_t m_hotMarginLeft = 0, m_hotMarginRight = 0, m_hotMarginTop = 0, m_hotMarginBottom = 0;
    GFont* m_font = nullptr;  // borrowed from the font cache
    ICommitTarget* m_commitTarget = nullptr;  // borrowed
    std::unique_ptr<ControlExtras> m_extras;  // null until a rarely set field is written
    ActionList m_actions;
    // The compiled "cmd" script; the deleter comes with it from the plug-in that compiled it.
    ControlScript m_script{nullptr, nullptr};
    GShadowContain m_shadows;
    std::unique_ptr<ShadowInfo> m_textShadow;
    uint8_t m_shortcutCode = 0;  // bit 0 enabled; 2 Win, 4 Ctrl, 8 Alt, 0x10 Shift
    uint8_t m_shortcutKey = 0;   // virtual key, letters upper-case

private:
    friend class CControlGC;

    void doShowChanged(bool show);
    // [SECTION] Message handlers of the dispatch (CControlUIMessages.cpp)
    int onButtonDown(WPARAM wparam, LPARAM lparam);
    int onButtonUp(WPARAM wparam, LPARAM lparam);
    int onButtonDoubleClick(WPARAM wparam, LPARAM lparam);
    // The anchor, focus and capture steps of a left press inside the control.
    void onLeftPressInside();
    void grabEdge(POINT point);
    int onMouseMoveMessage(WPARAM wparam, LPARAM lparam);
    int onMouseLeaveMessage(WPARAM wparam, LPARAM lparam);
    int onCtrlKillFocusMessage();
    int onCtrlSetFocusMessage();
    int onLayoutVisible(bool visible);
    int onLanguageChanged();
    // UIMSG_REFRESH (cut to cut, when given) and UIMSG_REFRESH_ASYNC: 1 when nothing was requested.
    int onRefresh(const RECT* cut, int flag, bool async);
    // area cut to each ancestor's rectangle; false when an ancestor is hidden or misses it.
    bool clipToAncestors(RECT& area) const;
    // The nearest ancestor with CompositePart, or null.
    CControlUI* compositeAncestor() const;
    // [SECTION] Attribute helpers (CControlUIAttributes.cpp)
    void applyColorStyle(ColorSceneType scene, const TnStringA& value);
    void applyControlFlags(const char* value);
    void applyShadows(const char* value);
    void applyShadowText(const char* value);
    void applyRoundRadius(const char* value);
    void applyStyleSheet(const TnStringA& name);
    void applyDataFile(const char* path);
    void applyScript(const char* text);
    void loadSettingNode();
    // [SECTION] Shortcut helpers (CControlUIActions.cpp)
    // Stores the virtual key as it is and tells the manager when the validity changed.
    void storeShortCutKey(uint8_t key);
    void SetDisabledBit(uint8_t bit, bool enable, bool refresh);
    void doThemeChanged(int theme);
    void updateChildColors(uint64_t bits);
    int updateForceParentColors(uint64_t bits);
    // Unlinks from the delegate ring and links to itself.
    void LeaveBreakChain();
    // The other members of the delegate ring whose parent is this control (its broken-away children).
    std::vector<CControlUI*> BrokenAwayChildren();
    // Control, tab-stop and shortcut registration with a manager (add 1) or their removal (0).
    void RegisterWithManager(IManageHandler* manager, int add);
    RECT RectFromPosition(int x, int y, int width, int height) const;

    CControlGC* m_registry = nullptr;  // the registry whose ring holds the control
    bool m_externalOwner = false;
};

// Hands a control to shared pointers and marks it, so the registry's shut-down leaves it to them.
template <class T>
inline std::shared_ptr<T> ShareControl(T* control)
{
    if (control)
        control->SetExternalOwner(true);
    return std::shared_ptr<T>(control);
}

}  // namespace TNC

extern "C" {

// Creates a control of the registered class and creates it under the manager and parent.
// An unknown class name returns null and logs one line.
TNC::CControlUI* CreateControl(const char* className, TNC::IManageHandler* manager, const char* name,
                               const char* text, TNC::CControlUI* parent, const RECT* rect, int id,
                               unsigned long style);
}
