// Geometry, the layout link, hidden and disabled state, flags and colours of the base control.
#include "uicontrol/CControlUI.h"

#include "foundation/UtilsMath.h"
#include "foundation/UtilsRect.h"
#include "framework/CLayoutBase.h"
#include "framework/FrameworkHooks.h"
#include "framework/IdleDeletion.h"
#include "framework/ILayout.h"
#include "framework/IManageHandler.h"
#include "framework/UIMessage.h"
#include "graphics/GFont.h"
#include "graphics/ThemeColor.h"
#include "uicontrol/ControlLinks.h"
#include "uicontrol/NestingLevel.h"

#include <algorithm>

namespace TNC {

namespace {

constexpr uint64_t kParentColorFlags = UseParColorText | UseParColorFg | UseParColorBorder;

bool AnyDescendantFocused(const CControlUI* control)
{
    for (const CControlUI* child = control->FirstChild(); child; child = child->NextSibling())
        if (child->IsHasControlFlags(HotState | FocusState) || AnyDescendantFocused(child))
            return true;
    return false;
}

}  // namespace

// Moving a control moves its children, and theirs: a call a level. Past kMoveRecursion nested
// moves the children wait in a list the outermost move works through, so trees built in code
// far deeper than the stack can be moved. Shallower trees are moved depth first, as always.
namespace {

constexpr int kMoveRecursion = 256;
thread_local int t_moveDepth = 0;
thread_local std::vector<CControlUI*> t_moveWaiting;

struct MoveLevel {
    MoveLevel() { ++t_moveDepth; }
    ~MoveLevel() { --t_moveDepth; }
};

}  // namespace

// [SECTION] Geometry

RECT CControlUI::RectFromPosition(int x, int y, int width, int height) const
{
    long long left = x;
    long long top = y;
    if (m_parent) {
        left += m_parent->m_rect.left;
        top += m_parent->m_rect.top;
        if (!(m_flags & FixedOnView)) {
            left += m_parent->m_viewOrigin.x;
            top += m_parent->m_viewOrigin.y;
        }
    }
    using UtilsMath::ClampCoord;
    return RECT{ClampCoord(left), ClampCoord(top), ClampCoord(left + width), ClampCoord(top + height)};
}

void CControlUI::ClientToHWNDScreen() { m_rect = RectFromPosition(m_x, m_y, m_width, m_height); }

int CControlUI::MoveControl(int x, int y, int width, int height, int refresh)
{
    if (width < 0 || height < 0)
        return 0;
    x = UtilsMath::ClampCoord(x);
    y = UtilsMath::ClampCoord(y);
    width = UtilsMath::ClampCoord(width);
    height = UtilsMath::ClampCoord(height);
    RECT rect = RectFromPosition(x, y, width, height);
    // A control that stays where it is runs nothing: each layout pass asks every placed control
    // this, and its parent's move asks the same children again.
    if (!(m_flags & OnlyMoveInParent) && rect.left == m_rect.left && rect.top == m_rect.top &&
        rect.right == m_rect.right && rect.bottom == m_rect.bottom)
        return 0;
    UIRun run;  // what the move lays out may delete this control: that waits for the move
    if (m_flags & OnlyMoveInParent) {
        RECT bound{0, 0, 0, 0};
        if (m_parent) {
            bound = m_parent->m_rect;
        } else {
            SIZE client{0, 0};
            NotifyManager(UIMSG_GET_CLIENTSIZE, AsWParam(&client), 0);
            bound = RECT{0, 0, client.cx, client.cy};
        }
        // Overflow past the right and bottom first, then underflow before the left and top, so a
        // control larger than the bound ends aligned to its left and top.
        int dx = std::min(0, int(bound.right - rect.right));
        int dy = std::min(0, int(bound.bottom - rect.bottom));
        dx += std::max(0, int(bound.left - (rect.left + dx)));
        dy += std::max(0, int(bound.top - (rect.top + dy)));
        UtilsRect::OffsetRect(&rect, dx, dy);
        x += dx;
        y += dy;
    }
    if (UtilsRect::IsRectEqual(&rect, &m_rect))
        return 0;

    const RECT old = m_rect;
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    if (m_flags & OnlyMoveInParent)
        ClientToHWNDScreen();
    else
        m_rect = rect;  // what ClientToHWNDScreen would compute again from the stored position
    if (refresh) {
        RECT area = old;
        RECT fresh = m_rect;
        if (!m_parent || UtilsRect::IntersectRectangle(&fresh, &m_rect, &m_parent->m_rect))
            UtilsRect::UnionRectangle(&area, &old, &fresh);
        NotifyManager(UIMSG_REFRESH, AsWParam(&area), 0);
    }
    // The own box first: it moves each child it places once, straight to its new rectangle.
    // The children it does not place then follow this control; those already placed are where
    // they belong and do not move again. Deep trees move their lower levels from a list.
    ResetLayoutChilds(0);
    {
        MoveLevel level;
        for (CControlUI* child = m_firstChild; child; child = child->m_nextSibling) {
            if (t_moveDepth > kMoveRecursion)
                t_moveWaiting.push_back(child);
            else
                child->MoveControl(child->m_x, child->m_y, child->m_width, child->m_height, 0);
        }
    }
    if (m_extras)
        for (const std::shared_ptr<ILayout>& layout : m_extras->anchoredLayouts)
            layout->Layout(m_x, m_y, m_width, m_height, 0);
    OnControlSize();
    if (m_parent)
        m_parent->OnMessageHandler(UIMSG_CHILD_MOVED, 0, 0);
    NotifyManager(UIMSG_CONTROL_MOVED, AsWParam(this), 0);
    if (t_moveDepth == 0 && !t_moveWaiting.empty())
        MoveWaitingChildren();
    return 1;
}

void CControlUI::ForgetWaitingMove(CControlUI* control)
{
    t_moveWaiting.erase(std::remove(t_moveWaiting.begin(), t_moveWaiting.end(), control), t_moveWaiting.end());
}

// The outermost move takes over the levels its nested moves left: each follows its parent.
void CControlUI::MoveWaitingChildren()
{
    while (!t_moveWaiting.empty()) {
        CControlUI* child = t_moveWaiting.back();
        t_moveWaiting.pop_back();
        MoveLevel level;
        child->MoveControl(child->m_x, child->m_y, child->m_width, child->m_height, 0);
    }
}

int CControlUI::MoveControl(RECT position, int refresh)
{
    return MoveControl(position.left, position.top, position.right - position.left, position.bottom - position.top,
                       refresh);
}

void CControlUI::MoveCenterByPercent(RECT* base, float fx, float fy, int width, int height, int refresh)
{
    RECT area{0, 0, 0, 0};
    if (base) {
        area = *base;
    } else if (m_parent) {
        area = RECT{0, 0, m_parent->m_width, m_parent->m_height};
    } else {
        if (!m_manager)
            return;
        NotifyManager(UIMSG_GET_CLIENTRECT, 0, AsLParam(&area));
    }
    if (width > 0)
        MoveControl(m_x, m_y, width, m_height, refresh);
    if (height > 0)
        MoveControl(m_x, m_y, m_width, height, refresh);
    const int x = int(area.left + (area.right - area.left) * double(fx) - m_width / 2.0);
    const int y = int(area.top + (area.bottom - area.top) * double(fy) - m_height / 2.0);
    MoveControl(x, y, m_width, m_height, refresh);
}

void CControlUI::MoveDragControl(int dx, int dy, int refresh)
{
    if (m_flags & DragAnchor) {
        const RECT& anchor = ReadExtras().dragAnchor;
        MoveControl(anchor.left + dx, anchor.top + dy, m_width, m_height, refresh);
    }
}

void CControlUI::Scroll(int x, int y)
{
    x = UtilsMath::ClampCoord(x);
    y = UtilsMath::ClampCoord(y);
    if (m_viewOrigin.x == x && m_viewOrigin.y == y)
        return;
    m_viewOrigin = POINT{x, y};
    ResetLayoutChilds(0);
    RePlotChildPos();
    Refresh(0);
}

// A level at a time from a list, not a call a level: trees built in code may be far deeper than
// the stack. A child's rectangle needs only its parent's, which comes first.
void CControlUI::RePlotChildPos()
{
    std::vector<CControlUI*> moved{this};
    while (!moved.empty()) {
        CControlUI* control = moved.back();
        moved.pop_back();
        for (CControlUI* child = control->m_firstChild; child; child = child->m_nextSibling) {
            if (child->m_attachedLayout)
                continue;
            child->ClientToHWNDScreen();
            child->ResetLayoutChilds(0);
            moved.push_back(child);
        }
    }
}

RECT CControlUI::GetControlScreenRect()
{
    RECT rect = m_rect;
    if (m_manager) {
        RECT window{0, 0, 0, 0};
        NotifyManager(UIMSG_GET_WINDOWRECT, 0, AsLParam(&window));
        UtilsRect::OffsetRect(&rect, window.left, window.top);
    }
    return rect;
}

POINT CControlUI::GetClientPoint(double fx, double fy) const
{
    return POINT{m_rect.left + int((m_rect.right - m_rect.left) * fx), m_rect.top + int((m_rect.bottom - m_rect.top) * fy)};
}

RECT CControlUI::GetOppositePosition(RECT a, RECT b)
{
    RECT common;
    if (!UtilsRect::IntersectRectangle(&common, &a, &b))
        return RECT{0, 0, 0, 0};
    UtilsRect::OffsetRect(&b, -a.left, -a.top);
    return b;
}

RECT CControlUI::GetMarginAreaRect() const
{
    RECT rect = m_rect;
    if (m_flags & MarginShown) {
        rect.left -= m_hotMarginLeft;
        rect.right += m_hotMarginRight;
        rect.top -= m_hotMarginTop;
        rect.bottom += m_hotMarginBottom;
    }
    return rect;
}

void CControlUI::SetClipZoom(int x, int y, int width, int height)
{
    if (m_delegateNext != this)
        return;
    m_flags |= ClipZoom;
    using UtilsMath::ClampCoord;
    x = ClampCoord(x);
    y = ClampCoord(y);
    Extras().clipZoomRect =
        RECT{x, y, ClampCoord(x + static_cast<long long>(width)), ClampCoord(y + static_cast<long long>(height))};
}

void CControlUI::GetLayoutViewRect(RECT* rect)
{
    if (rect)
        *rect = GetControlClientRect();
}

// [SECTION] Layout link

ILayout* CControlUI::BoxLayoutMgr() { return nullptr; }

void CControlUI::SetLauoutInfo(ILayout* layout, int width, int height, SizeMode widthMode, SizeMode heightMode)
{
    delete m_attachedLayout;
    m_attachedLayout = nullptr;
    ILayout* item = CreateControlLayoutItem(this);
    if (!item)
        return;
    if (ILayout* box = BoxLayoutMgr())
        box->OnLayoutMessageProc(UIMSG_LAYOUT_SETPARENT, AsWParam(item), 0);
    item->SetLayoutInfo(width, height, widthMode, heightMode);
    m_attachedLayout = item;
    if (layout)
        layout->OnLayoutMessageProc(UIMSG_LAYOUT_ADD, AsWParam(item), 0);
}

// While a layout file is being built into the manager, every text set would walk the layouts up
// to the root (each box asking all its children), which grows with the square of the controls;
// the build lays everything out once when it ends.
void CControlUI::UpdateAdaptLayout()
{
    if (m_attachedLayout && !(m_manager && m_manager->IsHasManagerFlags(ManagerLoading)))
        m_attachedLayout->RebuildLayout(false);
}

void CControlUI::ResetLayoutChilds(unsigned flags)
{
    if (!m_manager)
        return;
    ILayout* box = BoxLayoutMgr();
    if (!box)
        return;
    RECT view{0, 0, 0, 0};
    GetLayoutViewRect(&view);
    box->Layout(view.left, view.top, view.right - view.left, view.bottom - view.top, flags);
}

void CControlUI::AddAbsordLayout(std::shared_ptr<ILayout> layout)
{
    if (!layout)
        return;
    std::vector<std::shared_ptr<ILayout>>& layouts = Extras().anchoredLayouts;
    if (std::find(layouts.begin(), layouts.end(), layout) == layouts.end())
        layouts.push_back(std::move(layout));
}

void CControlUI::DelAbsordLayout(std::shared_ptr<ILayout> layout)
{
    if (!m_extras)
        return;
    std::vector<std::shared_ptr<ILayout>>& layouts = m_extras->anchoredLayouts;
    auto found = std::find(layouts.begin(), layouts.end(), layout);
    if (found != layouts.end())
        layouts.erase(found);
}

SIZE CControlUI::GetStringSize(const char* text)
{
    if (!text || !*text || !m_manager || !m_font)
        return SIZE{0, 0};
    return m_font->GetTextSize(text, -1);
}

namespace {

thread_local NestingPass t_layoutPass;

}  // namespace

void CControlUI::Layout(int x, int y, int width, int height, unsigned flags)
{
    if (!m_manager || (m_flags & DeletePending))
        return;
    NestingLevel level(t_layoutPass, "TNC::CControlUI::Layout", "laid out", m_name.c_str());
    if (!level.Entered())
        return;
    if ((m_flags & FixedOnView) && m_parent) {
        x -= m_parent->m_viewOrigin.x;
        y -= m_parent->m_viewOrigin.y;
    }
    if (!MoveControl(x, y, width, height, 0) && (flags & 1) && !(m_flags & DeletePending))
        ResetLayoutChilds(flags);
}

// The text's size on one line: what the layout passes in does not change it.
int CControlUI::LayoutAdaptWidth(int)
{
    CLayoutBase::AnswerIgnoresArgument();
    const TnStringA& text = ReadExtras().adaptText;
    return text.is_empty() ? 0 : GetStringSize(text.c_str()).cx;
}

int CControlUI::LayoutAdaptHeight(int)
{
    CLayoutBase::AnswerIgnoresArgument();
    const TnStringA& text = ReadExtras().adaptText;
    if (!text.is_empty())
        return GetStringSize(text.c_str()).cy;
    return m_font ? m_font->FontPixelHeight() : 0;
}

int CControlUI::GetSplitControlOffsetW() { return 0; }

int CControlUI::GetSplitControlOffsetH() { return 0; }

RECT CControlUI::GetPosition() { return m_rect; }

bool CControlUI::IsVisibleLayout()
{
    if (!m_manager)
        return false;
    return (m_flags & AutoSeatLayout) || !(m_hiddenBits & HiddenSelf);
}

// [SECTION] State

uint8_t CControlUI::ReturnBitFlag(uint8_t byte, unsigned bit, int flag)
{
    return flag ? uint8_t(byte & ~bit) : uint8_t(byte | bit);
}

bool CControlUI::IsVisible() const
{
    if (m_hiddenBits & (HiddenSelf | HiddenByParent))
        return false;
    const CControlUI* parent = LoadLink(m_parent);  // refreshes of other threads ask too
    return !(m_hiddenBits & HiddenUntilParentHot) || !parent || (parent->m_flags & HotState);
}

void CControlUI::ShowControl(bool show, bool notify)
{
    if (!m_manager)
        return;
    const uint8_t bits = ReturnBitFlag(m_hiddenBits, HiddenSelf, show);
    if (bits == m_hiddenBits)
        return;
    m_hiddenBits = bits;
    if (!notify)
        return;
    if (!show)
        OnMessageHandler(UIMSG_MOUSELEAVE, 0, 0);
    NotifyManager(UIMSG_CONTROL_SHOWN, AsWParam(this), show);
    doShowChanged(show);
    NotifyChildControlVisableChange(!(m_hiddenBits & (HiddenSelf | HiddenByParent)));
    UpdateAdaptLayout();
    RECT area = m_shadows.GetShadowRect(m_rect);
    NotifyManager(UIMSG_REFRESH, AsWParam(&area), 0);
}

// Each child passes on whether it is now shown itself, so a hidden child keeps its own children
// hidden when an ancestor shows again.
void CControlUI::NotifyChildControlVisableChange(bool visible)
{
    for (CControlUI* child = m_firstChild; child; child = child->m_nextSibling) {
        const uint8_t bits = ReturnBitFlag(child->m_hiddenBits, HiddenByParent, visible);
        if (bits == child->m_hiddenBits)
            continue;
        child->m_hiddenBits = bits;
        child->doShowChanged(visible);
        child->NotifyChildControlVisableChange(!(bits & (HiddenSelf | HiddenByParent)));
    }
}

void CControlUI::SetVisibleWhenMouseHover(int on)
{
    m_hiddenBits = on ? uint8_t(m_hiddenBits | HiddenUntilParentHot) : uint8_t(m_hiddenBits & ~HiddenUntilParentHot);
}

void CControlUI::EnableControl(bool enable, bool refresh) { SetDisabledBit(DisabledSelf, enable, refresh); }

void CControlUI::EnableNodeFlagControl(bool enable, bool refresh) { SetDisabledBit(DisabledAsNode, enable, refresh); }

void CControlUI::SetDisabledBit(uint8_t bit, bool enable, bool refresh)
{
    const uint8_t bits = ReturnBitFlag(m_disabledBits, bit, enable);
    if (bits == m_disabledBits)
        return;
    m_disabledBits = bits;
    NotifyChildControlEnableChange(m_disabledBits == 0);
    if (refresh)
        Refresh(0);
}

// As for visibility: a child disabled for another reason keeps its children disabled.
void CControlUI::NotifyChildControlEnableChange(bool enabled)
{
    for (CControlUI* child = m_firstChild; child; child = child->m_nextSibling) {
        const uint8_t bits = ReturnBitFlag(child->m_disabledBits, DisabledByParent, enabled);
        if (bits == child->m_disabledBits)
            continue;
        child->m_disabledBits = bits;
        child->NotifyChildControlEnableChange(bits == 0);
    }
}

bool CControlUI::IsEnabled() const
{
    if (m_disabledBits)
        return false;
    return !(m_flags & DelegateChild) || !m_parent || m_parent->IsEnabled();
}

bool CControlUI::IsFocused() const
{
    if (m_flags & (HotState | FocusState))
        return true;
    return (m_flags & CompositePart) && AnyDescendantFocused(this);
}

void CControlUI::ModifyControlFlags(uint64_t bits, unsigned mode)
{
    bits &= ~uint64_t(InBreakChain);
    const uint64_t changeable = bits & ~uint64_t(MarginShown | ClipZoom);
    if (mode == 0) {
        if (bits & DragAnchor)
            Extras().dragAnchor = RECT{m_x, m_y, m_x + m_width, m_y + m_height};
        updateForceParentColors(bits);
        m_flags |= changeable;
    } else if (mode == 1) {
        m_flags &= ~changeable;
    }
    if ((bits & DelegateChild) && m_parent)
        m_parent->OnMessageHandler(UIMSG_CHILD_DELEGATE, AsWParam(this), mode == 0 ? 1 : 0);
}

void CControlUI::UpdateMarginStateFlag()
{
    const bool shown = ((m_flags & ShowMarginOnFocus) && (m_flags & FocusState)) ||
                       ((m_flags & ShowMarginOnCaptureMouse) && (m_flags & HotState));
    if (shown)
        m_flags |= MarginShown;
    else
        m_flags &= ~uint64_t(MarginShown);
}

// [SECTION] Colours

void CControlUI::SetControlColorsStyle(ColorSceneType scene, COLORSTYLE style)
{
    switch (scene) {
    case ColorSceneBack:
        m_backColors = style;
        break;
    case ColorSceneFront:
        m_frontColors = style;
        updateChildColors(UseParColorFg);
        break;
    case ColorSceneText:
        m_textColors = style;
        updateChildColors(UseParColorText);
        break;
    case ColorSceneBorder:
        m_borderColors = style;
        updateChildColors(UseParColorBorder);
        break;
    }
}

COLORSTYLE CControlUI::GetControlColorsStyle(ColorSceneType scene) const
{
    switch (scene) {
    case ColorSceneFront:
        return m_frontColors;
    case ColorSceneText:
        return m_textColors;
    case ColorSceneBorder:
        return m_borderColors;
    default:
        return m_backColors;
    }
}

// Children that follow the parent's colours copy them, and pass them on to theirs. Broken-away
// children count as children; walking the ring from any other member would loop.
void CControlUI::updateChildColors(uint64_t bits)
{
    auto pass = [bits](CControlUI* child) {
        if (child->updateForceParentColors(bits & child->m_flags))
            child->updateChildColors(bits);
    };
    for (CControlUI* child = m_firstChild; child; child = child->m_nextSibling)
        pass(child);
    for (CControlUI* child : BrokenAwayChildren())
        pass(child);
}

int CControlUI::updateForceParentColors(uint64_t bits)
{
    if (!m_parent || !(bits & kParentColorFlags))
        return 0;
    if (bits & UseParColorText)
        m_textColors = m_parent->m_textColors;
    if (bits & UseParColorFg)
        m_frontColors = m_parent->m_frontColors;
    if (bits & UseParColorBorder)
        m_borderColors = m_parent->m_borderColors;
    return 1;
}

void CControlUI::ChangeThemeColors(int theme)
{
    m_backColors = GetThemeColorStyle(theme, kThemeBack);
    if (!(m_flags & UseParColorText))
        SetControlColorsStyle(ColorSceneText, GetThemeColorStyle(theme, kThemeText));
    if (!(m_flags & UseParColorFg))
        SetControlColorsStyle(ColorSceneFront, GetThemeColorStyle(theme, kThemeFront));
    if (!(m_flags & UseParColorBorder))
        SetControlColorsStyle(ColorSceneBorder, GetThemeColorStyle(theme, kThemeBorder));
}

void CControlUI::doThemeChanged(int theme)
{
    if (!(m_flags & DisableTheme))
        ChangeThemeColors(theme);
}

}  // namespace TNC
