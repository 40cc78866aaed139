// The container: contain flags and attributes, hit types and cursors, pressing, dragging and
// resizing, collapse, close and the modal loop, the hide timer, scroll ranges and painting.
//
// Index:
//   [SECTION] Construction, flags, attributes
//   [SECTION] Hide timer and modal loop
//   [SECTION] Hit types, pointer, collapse
//   [SECTION] Scroll ranges and messages
//   [SECTION] Painting
//   [SECTION] Node-data list container
#include "uicontrol/CContainerUI.h"

#include "foundation/AttributeTable.h"
#include "foundation/Char16String.h"
#include "foundation/UtilsRect.h"
#include "foundation/UtilsStringSplit.h"
#include "framework/IManageHandler.h"
#include "framework/IdleDeletion.h"
#include "framework/UIMessage.h"
#include "framework/UISwitches.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GBrushGradient.h"
#include "graphics/GFont.h"
#include "graphics/GImageIconInfo.h"
#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"
#include "graphics/ThemeColor.h"
#include "graphics/UtilsColor.h"
#include "surface/ClipBoxSurface.h"
#include "uicontrol/CNodeData.h"
#include "uicontrol/CNodeDataLists.h"
#include "uicontrol/CScrollBarUI.h"
#include "uicontrol/ControlLinks.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CContainerUI)
UI_IMPLEMENT_RUNTIME_CLASS(CNodeDataListUI)

namespace {

// Theme colour sets.
constexpr int kThemeGrid = 2, kThemeMainBack = 18, kThemeMainText = 19, kThemeTitleBack = 26, kThemeTitleText = 27;

// True only for a rectangle with positive width and height; resizeByEdge uses it to refuse a
// rectangle that the limits would leave empty or inverted.
bool HasArea(const RECT& r) { return r.right > r.left && r.bottom > r.top; }

// Used by paintCaption to skip the caption band or the close box when a dirty rectangle does not
// reach it.
bool Overlaps(const RECT& a, const RECT& b) { return UtilsRect::IsRectIntersect(&a, &b) != 0; }

// Words of the "contain-flags" attribute and the bits they set or clear; applyContainFlags looks
// each item up here, and an item that matches no word is skipped.
const WordValue<uint32_t> kContainFlagWords[] = {
    {"MainContain", MainContain},
    {"showCaption", showCaption},
    {"apaptCaptionHeight", apaptCaptionHeight},
    {"showExpand", showExpand},
    {"EnableChangeSize", EnableChangeSize},
    {"EnableZoom", EnableZoom},
    {"ShowCloseBtn", ShowCloseBtn},
    {"ShowScrollBar", ShowScrollBar},
    {"DragMoveWidget", DragMoveWidget},
    {"bkImgFullFill", bkImgFullFill},
    {"ShowGridStandard", ShowGridStandard},
    {"ShowGridBlock", ShowGridBlock},
    {"GroupLineStyle", GroupLineStyle},
    {"HideAfterDelay", HideAfterDelay},
};

// Searched in this order: the first word found in the value wins.
const WordValue<DragMode> kDragWords[] = {
    {"none", DragMode_None},
    {"caption", DragMode_Caption},
    {"anywhere", DragMode_Anywhere},
};

// Cursor kinds of the hit types (anything else: the arrow).
CursorMouse CursorOfHitType(int hit)
{
    // Maps the codes HitTestType returns: 10 and 11 are the left and right edges, 12 and 15 the
    // top and bottom, 13 and 17 the top-left and bottom-right corners, 14 and 16 the top-right and
    // bottom-left ones. Codes 0, 1, 2 and -2 get the arrow.
    switch (hit) {
    case 10:
    case 11:
        return CursorSizeWE;
    case 13:
    case 17:
        return CursorSizeNWSE;
    case 14:
    case 16:
        return CursorSizeNESW;
    case 12:
    case 15:
        return CursorSizeNS;
    default:
        return CursorArrow;
    }
}

void ApplyColorStyle(COLORSTYLE& style, const TnStringA& value)
{
    // The parse writes into a copy that starts from the current style, so a value that fails to
    // parse leaves the style as it was.
    COLORSTYLE parsed = style;
    if (UtilsColor::ParseColorStyle(value.c_str(), &parsed))
        style = parsed;
}

using Row = AttributeRow<CContainerUI, const TnStringA&>;

}  // namespace

// [SECTION] Construction, flags, attributes

CContainerUI::CContainerUI()
{
    // Dragging anywhere is the default; SetDragType also updates the capture-on-click control flag
    // to match the mode.
    SetDragType(DragMode_Anywhere);
    SetBorderShowTiming(ShowModel_Never);
    m_flags |= DragAnchor;
    // Every colour set starts from the current theme, title colours included.
    applyThemeColors(ThemeNo(), false);
}

CContainerUI::~CContainerUI()
{
    // The timer is stopped before queued tasks are cancelled, so a hide it posted just before
    // cannot outlive the container.
    m_hideTimer.KillTimer();
    if (m_manager)
        m_manager->CancelUITasks(this);
}

// The background, text, title and grid colours of a theme (title colours only when asked).
void CContainerUI::applyThemeColors(int theme, bool titleOnly)
{
    // A group-line container takes its title text from the plain text set rather than the title
    // text set.
    const bool group = (m_containFlags & GroupLineStyle) != 0;
    m_titleTextColors = GetThemeColorStyle(theme, group ? kThemeText : kThemeTitleText);
    // Title-only callers stop here, keeping the back, grid and scene colours.
    if (titleOnly)
        return;
    const bool main = (m_containFlags & MainContain) != 0;
    m_gridColors = GetThemeColorStyle(theme, kThemeGrid);
    m_titleBackColors = GetThemeColorStyle(theme, kThemeTitleBack);
    SetControlColorsStyle(ColorSceneBack, GetThemeColorStyle(theme, main ? kThemeMainBack : kThemeBack));
    // With UseParColorText set, the text scene colour is left alone.
    if (!(m_flags & UseParColorText))
        SetControlColorsStyle(ColorSceneText, GetThemeColorStyle(theme, main ? kThemeMainText : kThemeText));
}

void CContainerUI::ModifyContainerFlags(unsigned bits, unsigned clear)
{
    // clear is 0 to set the bits and 1 to clear them; any other value returns before anything
    // changes or is recoloured.
    if (clear == 0)
        m_containFlags |= bits;
    else if (clear == 1)
        m_containFlags &= ~bits;
    else
        return;
    const int theme = ThemeNo();
    // Setting MainContain picks the main back and text sets, clearing it picks the plain ones.
    if (bits & MainContain) {
        const bool main = clear == 0;
        SetControlColorsStyle(ColorSceneBack, GetThemeColorStyle(theme, main ? kThemeMainBack : kThemeBack));
        if (!(m_flags & UseParColorText))
            SetControlColorsStyle(ColorSceneText, GetThemeColorStyle(theme, main ? kThemeMainText : kThemeText));
    }
    // The title text colour is recomputed on every change because GroupLineStyle may be among the
    // bits.
    applyThemeColors(theme, true);
}

// With a font and apaptCaptionHeight, the height grows by the font's pixel height plus 4: a
// configured 20 with a 16-pixel font gives 40. The argument is not used.
int CContainerUI::GetCaptionHeight(int) const
{
    if (m_font && (m_containFlags & apaptCaptionHeight))
        return m_captionHeight + m_font->FontPixelHeight() + 4;
    return m_captionHeight;
}

void CContainerUI::SetCaptionHeight(int height)
{
    // Negative heights are ignored; 0 is accepted.
    if (height >= 0)
        m_captionHeight = height;
}

void CContainerUI::SetDragType(DragMode mode)
{
    m_dragMode = mode;
    // DragMode_None passes 1 to ModifyControlFlags for AllowCaptureMouseWhenClick; every other
    // mode passes 0.
    ModifyControlFlags(AllowCaptureMouseWhenClick, mode == DragMode_None ? 1 : 0);
}

void CContainerUI::SetBkImage(GImageIconInfo* image)
{
    // Setting the same image again does not repaint.
    if (image == m_backImage)
        return;
    m_backImage = image;
    Refresh(0);
}

void CContainerUI::SetSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight)
{
    // No checks here: resizeByEdge treats a maximum of 0 or less as no maximum and always applies
    // the minimum.
    m_minWidth = minWidth;
    m_minHeight = minHeight;
    m_maxWidth = maxWidth;
    m_maxHeight = maxHeight;
}

// Items of ",;|"-separated names: a leading "-" or "~" clears, "+" (the default) sets. Blanks
// around an item are ignored.
void CContainerUI::applyContainFlags(const char* value)
{
    // Example: "showCaption; -ShowScrollBar | +EnableZoom" sets showCaption, clears ShowScrollBar
    // and sets EnableZoom. Each item goes through ModifyContainerFlags on its own, so colours are
    // reapplied once per item.
    for (std::string raw : UtilsString::SplitWithCharA(value, ",;|", 0, 0)) {
        while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t'))
            raw.pop_back();
        const char* item = raw.c_str();
        while (*item == ' ' || *item == '\t')
            ++item;
        unsigned clear = 0;
        if (*item == '-' || *item == '~') {
            clear = 1;
            ++item;
        }
        // A "+" after a "-" is skipped too, so "-+EnableZoom" still clears.
        if (*item == '+')
            ++item;
        uint32_t bit = 0;
        if (FindWordValue(kContainFlagWords, item, bit))
            ModifyContainerFlags(bit, clear);
    }
}

void CContainerUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    // One row per attribute name; ApplyAttribute runs the matching lambda and reports whether any
    // row matched.
    static const Row kRows[] = {
        {"back-image",
         [](CContainerUI& c, const TnStringA& v) {
             // Without a resource registry the background image becomes null, which removes it.
             CResourceGraphics* registry = ResourceGraphics();
             c.SetBkImage(registry ? registry->GetSGImageIconInfo(v) : nullptr);
         }},
        {"grid-line-spacing", [](CContainerUI& c, const TnStringA& v) { c.m_gridSpacing = v.toInt(false); }},
        {"grid-colors", [](CContainerUI& c, const TnStringA& v) { ApplyColorStyle(c.m_gridColors, v); }},
        {"title-back-colors", [](CContainerUI& c, const TnStringA& v) { ApplyColorStyle(c.m_titleBackColors, v); }},
        {"title-text-colors", [](CContainerUI& c, const TnStringA& v) { ApplyColorStyle(c.m_titleTextColors, v); }},
        {"title-text-align", [](CContainerUI& c, const TnStringA& v) { UtilsString::ParseToAlign(c.m_titleFormat, v.c_str()); }},
        {"contain-flags", [](CContainerUI& c, const TnStringA& v) { c.applyContainFlags(v.c_str()); }},
        {"drag",
         [](CContainerUI& c, const TnStringA& v) {
             // The words are tried in table order and the first one contained in the value wins,
             // so a value holding both "none" and "caption" selects none. A value with none of
             // them leaves the mode unchanged.
             for (const WordValue<DragMode>& word : kDragWords)
                 if (stristr(v.c_str(), word.word, -1)) {
                     c.SetDragType(word.value);
                     return;
                 }
         }},
        {"hide-delay", [](CContainerUI& c, const TnStringA& v) { c.UpdateHideDelayMs(v.toInt(false)); }},
    };
    // Names not in the table go on to the gradient prefixes and then to the scroll area.
    if (ApplyAttribute(kRows, *this, name.c_str(), value))
        return;
    // The gradient sets take the name without its "back-" or "title-" prefix.
    if (_strnicmp(name.c_str(), "back-gradient", 13) == 0) {
        // Skipping 5 characters drops "back-": "back-gradient-colors" reaches the gradient set as
        // "gradient-colors".
        m_backGradients.ShellGradientAttrbuite(TnStringA(name.c_str() + 5), value);
        return;
    }
    if (_strnicmp(name.c_str(), "title-gradient", 14) == 0) {
        // Skipping 6 characters drops "title-", in the same way as for the back gradients.
        m_titleGradients.ShellGradientAttrbuite(TnStringA(name.c_str() + 6), value);
        return;
    }
    CScrollAreaUI::ShellAttribute(name, value);
}

void CContainerUI::ChangeThemeColors(int theme)
{
    CScrollAreaUI::ChangeThemeColors(theme);
    // Runs after the base, so the container's own theme sets are applied last.
    applyThemeColors(theme, false);
}

void CContainerUI::CloneAttribute(CControlUI* source)
{
    // Only another container is copied from, including its hit and close states and every contain
    // flag (the collapsed bit among them); the base clone runs either way.
    if (CContainerUI* c = dynamic_cast<CContainerUI*>(source)) {
        m_titleBackColors = c->m_titleBackColors;
        m_titleTextColors = c->m_titleTextColors;
        m_restoreRect = c->m_restoreRect;
        m_captionHeight = c->m_captionHeight;
        m_modalMark = c->m_modalMark;
        m_lastHitType = c->m_lastHitType;
        m_pressHitType = c->m_pressHitType;
        m_dragMode = c->m_dragMode;
        m_minWidth = c->m_minWidth;
        m_minHeight = c->m_minHeight;
        m_maxWidth = c->m_maxWidth;
        m_maxHeight = c->m_maxHeight;
        m_containFlags = c->m_containFlags;
        m_closeState = c->m_closeState;
        m_backGradients = c->m_backGradients;
        m_titleGradients = c->m_titleGradients;
    }
    CScrollAreaUI::CloneAttribute(source);
}

// [SECTION] Hide timer and modal loop

// The tick runs on the timer wheel's thread: it only hands the hide to the UI thread, where the
// tree may change. The task is dropped if the container goes away first.
void CContainerUI::UpdateHideDelayMs(int ms)
{
    // Any earlier delay is always stopped and its pending hide dropped, so a new value replaces
    // the old one and a value of 0 or less only stops it.
    m_hideTimer.KillTimer();
    if (m_manager)
        m_manager->CancelUITasks(this);
    if (ms <= 0)
        return;
    // Delays below 100 ms are raised to 100: a value of 40 hides after 100 ms.
    m_hideTimer.SetTimer([this] { PostTickFromTimer(m_manager, this, &m_hideTimer, [this] { hideFromTimer(); }); },
                         uint32_t(std::max(ms, 100)), 100, 0);
}

// Runs as the posted task, on the UI thread.
void CContainerUI::hideFromTimer() { ShowControl(false, true); }

// The container runs while its loop does: deleted inside it (DeleteWhenIdle), it goes when the
// loop has ended. The window's loop lets other controls deleted inside go as soon as the message
// that asked returns (UIModalLevel).
unsigned CContainerUI::DoModal(int)
{
    // A container already waiting for deletion returns 2 without showing or entering the loop.
    if (m_flags & DeletePending)
        return 2;
    UIRun run(this);
    // Capture, layout and showing happen before the loop so the container is up to date and
    // receives the mouse while it runs.
    SetCaptureCtl();
    OnControlSize();
    ShowControl(true, false);
    // The mark makes the close box post UIMSG_CLOSE to end the loop instead of only hiding the
    // container.
    m_modalMark = 1;
    int result = 2;
    // The loop runs inside this notification; result stays 2 unless the loop writes through the
    // pointer.
    NotifyManager(UIMSG_MODAL_LOOP, AsWParam(this), AsLParam(&result));
    // Deleted during the loop: capture is released, but nothing else is touched.
    if (m_flags & DeletePending) {
        ReleaseCaptureCtl();
        return unsigned(result);
    }
    ShowControl(false, false);
    ReleaseCaptureCtl();
    Refresh(0);
    return unsigned(result);
}

// [SECTION] Hit types, pointer, collapse

RECT CContainerUI::GetCaptionRect() const
{
    RECT band = m_rect;
    // The band runs from the top edge down by the caption height, cut at the control's bottom.
    band.bottom = std::min<LONG>(band.bottom, band.top + GetCaptionHeight(1));
    return band;
}

RECT CContainerUI::GetCloseBoxRect() const
{
    // A 16-pixel box, 2 pixels from the right edge and centred in the caption band: top 100 and
    // caption 30 give (30 + 200 - 16) / 2 = 107, so the box spans 107 to 123.
    const int top = int((GetCaptionHeight(1) + 2 * m_rect.top - 16) * 0.5);
    return RECT{m_rect.right - 18, top, m_rect.right - 2, top + 16};
}

// Codes: 0 for group-line containers, 1 for the close box and the plain body, -2 for the expand
// box, 10 to 17 for resize edges and corners, and 2 for the caption when resizing is off.
int CContainerUI::HitTestType(POINT point)
{
    if (m_containFlags & GroupLineStyle)
        return 0;
    const bool caption = (m_containFlags & showCaption) != 0;
    if (caption && (m_containFlags & ShowCloseBtn)) {
        const RECT close = GetCloseBoxRect();
        if (UtilsRect::PointInRect(&close, point))
            return 1;
    }
    if (caption && (m_containFlags & showExpand) && UtilsRect::PointInRect(&m_expandRect, point))
        return -2;
    const LONG l = m_rect.left, t = m_rect.top, r = m_rect.right, b = m_rect.bottom;
    const LONG x = point.x, y = point.y;
    // With resizing on, the caption never yields 2: anything off the edges returns 1. In a
    // 200-pixel-wide control whose top is 0, (195, 5) gives 14 and (5, 50) gives 10.
    if (m_containFlags & EnableChangeSize) {
        // Corners reach 10 pixels in, edges 8; the first match wins.
        if (x <= l + 10 && y <= t + 10)
            return 13;
        if (x >= r - 10 && y <= t + 10)
            return 14;
        if (x <= l + 10 && y >= b - 10)
            return 16;
        if (x >= r - 10 && y >= b - 10)
            return 17;
        if (x <= l + 8)
            return 10;
        if (x >= r - 8)
            return 11;
        if (y <= t + 8)
            return 12;
        if (y >= b - 8)
            return 15;
        return 1;
    }
    if (caption && y < t + GetCaptionHeight(1))
        return 2;
    return 1;
}

int CContainerUI::OnNcHitTest(POINT point)
{
    // While pressed the hit type and cursor are frozen, so a resize keeps its cursor when the
    // pointer leaves the edge.
    if (m_flags & PressedState)
        return 0;
    const int hit = HitTestType(point);
    // The cursor is set only when the type changes.
    if (hit == m_lastHitType)
        return 1;
    m_lastHitType = hit;
    SetMouseCursor(CursorOfHitType(hit));
    return 1;
}

int CContainerUI::OnMouseLeave(WPARAM wparam, LPARAM lparam)
{
    // Resetting to 1 makes the next hit test of any other type set the cursor again.
    m_lastHitType = 1;
    return CScrollAreaUI::OnMouseLeave(wparam, lparam);
}

void CContainerUI::setCloseState(int state)
{
    // States as used here: 0 normal, 1 pointer over the box, 2 pressed. Only the box is repainted,
    // and only on a change.
    if (state == m_closeState)
        return;
    m_closeState = state;
    RECT close = GetCloseBoxRect();
    RefreshRect(&close);
}

int CContainerUI::OnLButtonDown(WPARAM, LPARAM lparam)
{
    if (m_containFlags & GroupLineStyle)
        return 0;
    const POINT point = UIUnpackPoint(lparam);
    // The expand box is tested before HitTestType, so a press there records -2 even over the close
    // box or a resize edge.
    const bool expand = (m_containFlags & showCaption) && (m_containFlags & showExpand) &&
                        UtilsRect::PointInRect(&m_expandRect, point);
    m_pressHitType = expand ? -2 : HitTestType(point);
    const RECT close = GetCloseBoxRect();
    // The pressed look does not depend on showCaption.
    if ((m_containFlags & ShowCloseBtn) && UtilsRect::PointInRect(&close, point))
        setCloseState(2);
    return 1;
}

int CContainerUI::OnLButtonUp(WPARAM, LPARAM lparam)
{
    if (m_containFlags & GroupLineStyle)
        return 0;
    // Every release clears the press type, which ends any resize or drag in OnMouseMove.
    m_pressHitType = 0;
    const POINT point = UIUnpackPoint(lparam);
    const RECT close = GetCloseBoxRect();
    if ((m_containFlags & showCaption) && (m_containFlags & showExpand) && UtilsRect::PointInRect(&m_expandRect, point)) {
        Zoomed();
        Refresh(0);
    } else if ((m_containFlags & ShowCloseBtn) && UtilsRect::PointInRect(&close, point)) {
        // Inside DoModal the close box ends the loop with 2; otherwise it hides the container and
        // asks for a refresh.
        if (m_modalMark) {
            if (m_manager)
                m_manager->PostMsg(UIMSG_CLOSE, 2, 0);  // the window ends its loop
        } else {
            ShowControl(false, true);
            NotifyManager(UIMSG_REFRESH, 0, 0);
        }
        setCloseState(0);
    }
    return 1;
}

int CContainerUI::OnLButtonCliked(WPARAM, LPARAM lparam)
{
    if (m_containFlags & GroupLineStyle)
        return 0;
    const RECT band = GetCaptionRect();
    // A click on the caption band toggles collapse only when both showCaption and EnableZoom are
    // set.
    if ((m_containFlags & showCaption) && (m_containFlags & EnableZoom) &&
        UtilsRect::PointInRect(&band, UIUnpackPoint(lparam)))
        Zoomed();
    return 1;
}

void CContainerUI::Zoomed()
{
    // MoveControl is given positions converted against the parent's rectangle whenever there is a
    // parent.
    auto inParent = [this](RECT rect) { return m_parent ? GetOppositePosition(m_parent->GetControlRect(), rect) : rect; };
    // Collapsing saves the full rectangle, shrinks the control to its caption band and hides
    // scroll bars 1 and 2.
    if (!(m_containFlags & ContainCollapsed)) {
        m_restoreRect = m_rect;
        MoveControl(inParent(GetCaptionRect()), 1);
        for (unsigned type : {1u, 2u})
            if (CScrollBarUI* bar = GetScrollbarUI(type))
                bar->ShowControl(false, true);
        m_containFlags |= ContainCollapsed;
        return;
    }
    // Restoring keeps the current top-left corner and takes the width and height saved when
    // collapsing, showing only the bars usableBar returns.
    const RECT at = inParent(m_rect);
    MoveControl(at.left, at.top, m_restoreRect.right - m_restoreRect.left, m_restoreRect.bottom - m_restoreRect.top, 1);
    for (unsigned type : {1u, 2u})
        if (CScrollBarUI* bar = usableBar(type))
            bar->ShowControl(true, true);
    m_containFlags &= ~uint32_t(ContainCollapsed);
}

// Moves only while the left button is held: the window drag, an edge resize, or the container
// dragged by its snapshot rectangle.
int CContainerUI::OnMouseMove(WPARAM wparam, LPARAM lparam)
{
    // The scroll area sees every move first.
    CScrollAreaUI::OnMouseMove(wparam, lparam);
    const POINT point = UIUnpackPoint(lparam);
    if (UIMouseButtons(wparam) & UI_MOUSE_LEFT) {
        // With DragMoveWidget, a pressed and focused container moves the window instead and skips
        // the close-box hover update.
        if ((m_containFlags & DragMoveWidget) && (m_flags & PressedState) && (m_flags & FocusState)) {
            NotifyManager(UIMSG_WINDOW_DRAGMOVE, 0, lparam);
            return 1;
        }
        if (m_pressHitType >= 10 && m_pressHitType <= 17) {
            resizeByEdge(point);
        } else if (m_pressHitType != -2 && m_dragMode != DragMode_None &&
                   !UtilsRect::PointInRect(&m_expandRect, point)) {
            // The snapshot rectangle moves by the pointer's way from the press: anchor (10, 10,
            // 110, 60), press (20, 20) and pointer (35, 25) give (25, 15, 125, 65). Presses on the
            // expand box, or a pointer over it, do not drag.
            const POINT press = GetMouseTracePoint();
            RECT moved = ReadExtras().dragAnchor;
            UtilsRect::OffsetRect(&moved, point.x - press.x, point.y - press.y);
            MoveControl(moved, 0);
            if (m_parent)
                m_parent->Refresh(0);
        }
    }
    if (m_containFlags & ShowCloseBtn) {
        const RECT close = GetCloseBoxRect();
        setCloseState(UtilsRect::PointInRect(&close, point) ? 1 : 0);
    }
    return 1;
}

// The grabbed edges move by the pointer's way from the press, kept within the size limits.
void CContainerUI::resizeByEdge(POINT point)
{
    const POINT press = GetMouseTracePoint();
    const RECT from = ReadExtras().dragAnchor;
    const int w = from.right - from.left, h = from.bottom - from.top;
    // Returns the change the limits allow. Width 200, minimum 100, left edge dragged 150 pixels
    // right: the change is -150, the wanted 50 becomes 100, so -100 comes back and the left edge
    // moves only 100 to the right.
    auto limit = [](int size, int change, int minimum, int maximum) {
        int wanted = size + change;
        wanted = std::max(wanted, minimum);
        if (maximum > 0)
            wanted = std::min(wanted, maximum);
        return wanted - size;
    };
    const int hit = m_pressHitType;
    // Corners move one horizontal and one vertical edge; each edge is measured from the snapshot,
    // not the current rectangle.
    const bool left = hit == 10 || hit == 13 || hit == 16, right = hit == 11 || hit == 14 || hit == 17;
    const bool top = hit == 12 || hit == 13 || hit == 14, bottom = hit == 15 || hit == 16 || hit == 17;
    RECT rect = from;
    if (left)
        rect.left -= limit(w, -(point.x - press.x), m_minWidth, m_maxWidth);
    if (right)
        rect.right += limit(w, point.x - press.x, m_minWidth, m_maxWidth);
    if (top)
        rect.top -= limit(h, -(point.y - press.y), m_minHeight, m_maxHeight);
    if (bottom)
        rect.bottom += limit(h, point.y - press.y, m_minHeight, m_maxHeight);
    if (!HasArea(rect))
        return;
    MoveControl(rect, 1);
    if (m_parent)
        m_parent->Refresh(0);
}

// [SECTION] Scroll ranges and messages

bool CContainerUI::childrenUnion(RECT& out, bool visibleOnly) const
{
    // Scroll bars are always left out. With visibleOnly, hidden children are skipped; otherwise
    // hidden ones count but FixedOnView ones do not. With no child counted, false comes back and
    // out is untouched.
    bool any = false;
    for (CControlUI* child = m_firstChild; child; child = child->NextSibling()) {
        if (child == m_horizontalBar || child == m_verticalBar || (visibleOnly && !child->IsVisible()))
            continue;
        if (!visibleOnly && child->IsHasControlFlags(FixedOnView))
            continue;
        const RECT rect = child->GetControlRect();
        if (!any)
            out = rect;
        else
            UtilsRect::UnionRectangle(&out, &out, &rect);
        any = true;
    }
    return any;
}

SIZE CContainerUI::GetChildMaxViewSize()
{
    RECT all{};
    // The extent of all visible children, or zero when there are none.
    if (!childrenUnion(all, true))
        return SIZE{0, 0};
    return SIZE{all.right - all.left, all.bottom - all.top};
}

void CContainerUI::OnChangeChildsPos()
{
    // Both ranges drop back to 0..1 only when both bars exist.
    if (m_horizontalBar && m_verticalBar) {
        SetScrollbarRange(1, 0, 1);
        SetScrollbarRange(2, 0, 1);
    }
    RECT all{};
    // Without ShowScrollBar, or with no children, the ranges stay as reset.
    if (!(m_containFlags & ShowScrollBar) || !childrenUnion(all, false))
        return;
    // A range is set only along an axis where the children outgrow the control: height 300 and
    // children spanning 500 give bar 2 a range of 0..500.
    if (m_height < all.bottom - all.top)
        SetScrollbarRange(2, 0, all.bottom - all.top);
    if (m_width < all.right - all.left)
        SetScrollbarRange(1, 0, all.right - all.left);
}

void CContainerUI::OnControlSize()
{
    RECT client = GetControlClientRect();
    // The caption band is kept out of the area given to the bars; min stops the top passing the
    // bottom when the caption is taller than the client area.
    if (m_containFlags & showCaption)
        client.top = std::min<LONG>(client.bottom, client.top + GetCaptionHeight(1));
    UpdateScrollBarPostion(&client);
    OnChangeChildsPos();
    CScrollAreaUI::OnControlSize();
}

int CContainerUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case UIMSG_BUTTONDOWN:
        // The window drag begins here; the message still goes on to the scroll area.
        if (m_containFlags & DragMoveWidget)
            NotifyManager(UIMSG_WINDOW_DRAGBEGIN, 0, lparam);
        break;
    case UIMSG_MOUSEMOVE_PASS:
        // Consumed here without reaching the scroll area.
        return 1;
    case UIMSG_FONT_CHANGED:
    case UIMSG_TEXT_CHANGED:
        // Group-line containers measure their title text now and clear the change bits, so
        // groupTitleSize does not measure it again.
        if (m_containFlags & GroupLineStyle) {
            m_captionTextSize = GetStringSize(m_text.c_str());
            m_flags &= ~uint64_t(TextChangedState | FontChangedState);
        }
        break;
    case UIMSG_CHILD_MOVED:
    case UIMSG_CHILD_ADDED:
        // Child changes only mark the layout; it is redone once at the next pre-paint, however
        // many children changed.
        m_containFlags |= ContainLayoutDirty;
        break;
    case UIMSG_PREPAINT:
        // Ranges are recomputed before the bars are placed, and the base OnControlSize is not
        // called, unlike OnControlSize.
        if (m_containFlags & ContainLayoutDirty) {
            OnChangeChildsPos();
            RECT client = GetControlClientRect();
            if (m_containFlags & showCaption)
                client.top = std::min<LONG>(client.bottom, client.top + GetCaptionHeight(1));
            UpdateScrollBarPostion(&client);
            m_containFlags &= ~uint32_t(ContainLayoutDirty);
        }
        break;
    case UIMSG_SCROLLBAR_SHOWN:
        OnControlSize();
        Refresh(0);
        break;
    case UIMSG_MANAGER_DESTROYED:
        // The timer would hand its hide to a manager that is gone.
        m_hideTimer.KillTimer();
        // The hide timer is stopped and queued hides are dropped as soon as the manager reports
        // its destruction.
        if (m_manager)
            m_manager->CancelUITasks(this);
        break;
    default:
        break;
    }
    return CScrollAreaUI::OnMessageHandler(message, wparam, lparam);
}

// [SECTION] Painting

int CContainerUI::DoPaintBackGround(ISurface* surface, RECT* rect)
{
    if (!surface)
        return 0;
    const RECT area = GetMarginAreaRect();
    const int status = GetPaintStatus(false);
    GPathInlineStorage<64> outline;
    BuildOutlinePath(outline, area);
    PathTransInfo info;
    info.path = &outline;
    // Image first, then gradient, then checkerboard, then the scroll area's own background; each
    // of the first three returns as soon as it paints.
    if (m_backImage) {
        SIZE size{0, 0};
        m_backImage->ExtentSize(unsigned(status), size, 0);
        if (size.cx > 0 && size.cy > 0) {
            // The image is centred on the origin, stretched to the area with bkImgFullFill, then
            // moved to the area's centre: a 40 by 20 image on a 200 by 100 area is scaled by 5
            // both ways and centred at (100, 50). A zero-sized image falls through.
            Transform2d placement;
            placement.translate(-size.cx * 0.5, -size.cy * 0.5);
            if (m_containFlags & bkImgFullFill)
                placement.scale(double(area.right - area.left) / size.cx, double(area.bottom - area.top) / size.cy);
            placement.translate(int((area.left + area.right) * 0.5), int((area.top + area.bottom) * 0.5));
            m_backImage->DoPaintImage(surface, unsigned(status), 0, 0, &outline, PathConvNone, &placement, GrayConvNone);
            return 1;
        }
    }
    if (GBrushGradient* brush = m_backGradients.GetBrushGradient(ShowStatus(status))) {
        brush->ApplyBrushRect(area);
        surface->FillPathGradient(info, brush);
        return 1;
    }
    if (m_containFlags & ShowGridBlock) {
        paintCheckerboard(surface);
        return 1;
    }
    return CScrollAreaUI::DoPaintBackGround(surface, rect);
}

// Squares of the grid spacing on a period of twice it, following the view origin. A spacing of
// 0 or less draws nothing; rows and columns start at the first one that reaches the control.
void CContainerUI::paintCheckerboard(ISurface* surface)
{
    const int s = m_gridSpacing;
    if (s <= 0)
        return;
    const int period = 2 * s;
    const GColor colour(IsEnabled() ? m_gridColors.normal : m_gridColors.disable);
    // Advances a start that lies more than one period before edge so that only rows near the
    // control are drawn. With spacing 10, top 0 and view origin y -100, the start -100 becomes
    // -40, and rows follow at -20, 0 and so on.
    auto firstFrom = [period](long start, long edge) {
        return start + std::max(0L, (edge - start) / period - 1) * long(period);
    };
    const long rowStart = firstFrom(m_rect.top + (m_viewOrigin.y / period) * long(period), m_rect.top - period);
    const long colStart = firstFrom(m_rect.left + (m_viewOrigin.x / period) * long(period), m_rect.left - period);
    for (long y = rowStart; y <= m_rect.bottom; y += period)
        for (long x = colStart; x <= m_rect.right; x += period) {
            // Each period-square block gets its top-left and bottom-right square filled, leaving
            // the other two empty.
            surface->FillRect(RECT{LONG(x), LONG(y), LONG(x + s), LONG(y + s)}, colour);
            surface->FillRect(RECT{LONG(x + s), LONG(y + s), LONG(x + period), LONG(y + period)}, colour);
        }
}

int CContainerUI::DoPaint(ISurface* surface, RECT* rect)
{
    if (!surface)
        return 0;
    // Group-line containers paint only the group box, whatever the spacing.
    if (m_containFlags & GroupLineStyle)
        return paintGroupBox(surface);
    // A spacing of 1 or less paints nothing further, caption included.
    if (m_gridSpacing <= 1)
        return 0;
    if (m_containFlags & ShowGridStandard)
        return paintGrid(surface);
    return paintCaption(surface, rect);
}

SIZE CContainerUI::groupTitleSize()
{
    // The measured size is cached and remeasured only when the text or font change bits are set.
    if (m_flags & (TextChangedState | FontChangedState)) {
        m_captionTextSize = GetStringSize(m_text.c_str());
        m_flags &= ~uint64_t(TextChangedState | FontChangedState);
    }
    return m_captionTextSize;
}

int CContainerUI::paintGroupBox(ISurface* surface)
{
    const GColor grid(IsEnabled() ? m_gridColors.normal : m_gridColors.disable);
    // Without text the group box is a plain one-pixel rectangle.
    if (m_text.is_empty()) {
        surface->Rect(m_rect, 1, grid, nullptr);
        return 1;
    }
    RECT r = m_rect;
    r.top += 1;
    groupTitleSize();
    // The line runs at half the text height; the 0.5 offsets put one-pixel lines on whole pixels.
    const double y = r.top + m_captionTextSize.cy / 2 + 0.5;
    GPathLinesStorage path;
    // The outline starts 10 pixels in, goes round the box and stops 4 pixels past the title: a
    // 60-pixel title leaves a gap from left + 10.5 to left + 74.5.
    path.PathMoveTo(r.left + 10.5, y);
    path.PathLineTo(r.left + 0.5, y);
    path.PathLineTo(r.left + 0.5, r.bottom - 0.5);
    path.PathLineTo(r.right - 0.5, r.bottom - 0.5);
    path.PathLineTo(r.right - 0.5, y);
    path.PathLineTo(r.left + 14 + m_captionTextSize.cx + 0.5, y);
    PathTransInfo info;
    info.path = &path;
    surface->DrawPath(info, grid, 1, nullptr);
    RECT title{r.left + 10, r.top, r.left + 14 + m_captionTextSize.cx, r.top + m_captionTextSize.cy};
    const uint32_t text = IsEnabled() ? m_titleTextColors.normal : m_titleTextColors.disable;
    surface->PaintText(&title, m_text.c_str(), int(m_text.length()), text, 0x25);
    return 1;
}

int CContainerUI::paintGrid(ISurface* surface)
{
    // DoPaint only gets here with a spacing above 1, so the modulo never divides by zero.
    const int s = m_gridSpacing;
    const GColor grid(IsEnabled() ? m_gridColors.normal : m_gridColors.disable);
    // Lines left of or above the control are skipped: they would not show.
    auto first = [s](long start, long edge) { return start < edge ? start + (edge - start) / s * long(s) : start; };
    // The view origin is cut down to a multiple of the spacing, then lines before the control are
    // skipped: spacing 10, left 0 and origin -25 give -20, moved on to 0.
    const long x0 = first(m_rect.left + (m_viewOrigin.x - m_viewOrigin.x % s), m_rect.left);
    const long y0 = first(m_rect.top + (m_viewOrigin.y - m_viewOrigin.y % s), m_rect.top);
    for (long x = x0; x <= m_rect.right; x += s)
        surface->Line(int(x), m_rect.top, int(x), m_rect.bottom, 1, grid, nullptr);
    for (long y = y0; y <= m_rect.bottom; y += s)
        surface->Line(m_rect.left, int(y), m_rect.right, int(y), 1, grid, nullptr);
    return 1;
}

int CContainerUI::paintCaption(ISurface* surface, RECT* dirty)
{
    const bool enabled = IsEnabled();
    const uint32_t titleBack = enabled ? m_titleBackColors.normal : m_titleBackColors.disable;
    const uint32_t titleText = enabled ? m_titleTextColors.normal : m_titleTextColors.disable;
    const RECT band = GetCaptionRect();
    // A null dirty rectangle paints everything.
    if ((m_containFlags & showCaption) && (!dirty || Overlaps(band, *dirty))) {
        // Phase 1: the band, rounded at the top (and at the bottom when it is all there is).
        const int16_t radius = 8;
        // The bottom corners are rounded only when collapsed or when the band fills the whole
        // control.
        const bool roundBottom = (m_containFlags & ContainCollapsed) || band.bottom >= m_rect.bottom;
        const int16_t rb = roundBottom ? radius : 0;
        GPathInlineStorage<64> outline;
        outline.PathRect(band.left, band.top, band.right - band.left, band.bottom - band.top, radius, radius, radius,
                         radius, rb, rb, rb, rb);
        PathTransInfo info;
        info.path = &outline;
        if (GBrushGradient* brush = m_titleGradients.GetBrushGradient(ShowStatus(GetPaintStatus(false)))) {
            brush->ApplyBrushRect(band);
            surface->FillPathGradient(info, brush);
        } else if (radius > band.bottom - band.top) {
            ClipBoxSurface clip(surface, &band, 1);
            surface->FillPath(info, GColor(titleBack), 0);
        } else {
            surface->FillPath(info, GColor(titleBack), 0);
        }
        // Phase 2: the expand box's chevron, then the title.
        RECT title = band;
        if (m_containFlags & showExpand) {
            // The expand box is sized from the font's point height: a point height of 12 gives o =
            // 4 and an 8-pixel box whose centre is 12 pixels from the band's left.
            const int p = m_font ? m_font->FontPointHeight() : 0;
            const int o = int(std::floor(p * 0.25)) + 1;
            const int cx = band.left + p, cy = (band.top + band.bottom) / 2;
            m_expandRect = RECT{cx - o, cy - o, cx + o, cy + o};
            GPathLinesStorage chevron;
            // Collapsed, the chevron points right; expanded, it points down.
            if (m_containFlags & ContainCollapsed) {
                chevron.PathMoveTo(cx, cy - o);
                chevron.PathLineTo(cx + o, cy);
                chevron.PathLineTo(cx, cy + o);
            } else {
                chevron.PathMoveTo(cx - o, cy);
                chevron.PathLineTo(cx, cy + o);
                chevron.PathLineTo(cx + o, cy);
            }
            LineStyle style;
            style.lineCapOfStyle = LineCapRound;
            style.reservedOfStyle = 1;
            PathTransInfo chevronInfo;
            chevronInfo.path = &chevron;
            surface->DrawPath(chevronInfo, GColor(titleText), 1, &style);
            // When neither of the two low format bits is set, the title starts 2 o past the
            // chevron.
            if (!(m_titleFormat & 0x3))
                title.left = m_expandRect.right + 2 * o;
            // After drawing, the hit rectangle grows by o on every side: the 8-pixel box becomes
            // 16 pixels for HitTestType and the button handlers.
            UtilsRect::DeflateRect(&m_expandRect, -o, -o, 0);
        }
        if (m_titleFormat & 0x2)
            title.right -= 2;
        else if (!(m_titleFormat & 0x1))
            title.left += 2;
        if (!m_text.is_empty())
            surface->PaintText(&title, m_text.c_str(), int(m_text.length()), titleText, m_titleFormat | 0x8000);
    }
    const RECT close = GetCloseBoxRect();
    if ((m_containFlags & ShowCloseBtn) && (!dirty || Overlaps(close, *dirty))) {
        // The cross takes one colour when pressed, another while hovered, and the title text
        // colour otherwise.
        const GColor cross(m_closeState == 2 ? 0x1414FDu : m_closeState == 1 ? 0x5757FFu : titleText);
        surface->Line(close.left + 3, close.top + 3, close.right - 3, close.bottom - 3, 1, cross, nullptr);
        surface->Line(close.right - 3, close.top + 3, close.left + 3, close.bottom - 3, 1, cross, nullptr);
    }
    // The resize grip is a 15-pixel triangle in the bottom-right corner, filled with the title
    // back colour.
    if (m_containFlags & EnableChangeSize) {
        GPathLinesStorage grip;
        grip.PathMoveTo(m_rect.right, m_rect.bottom);
        grip.PathLineTo(m_rect.right - 15, m_rect.bottom);
        grip.PathLineTo(m_rect.right, m_rect.bottom - 15);
        PathTransInfo info;
        info.path = &grip;
        surface->FillPath(info, GColor(titleBack), 0);
    }
    return 1;
}

int CContainerUI::DoPaintBorder(ISurface* surface, RECT* rect)
{
    // Group-line containers draw no border.
    if (m_containFlags & GroupLineStyle)
        return 1;
    return CScrollAreaUI::DoPaintBorder(surface, rect);
}

// [SECTION] Node-data list container

CNodeDataListUI::CNodeDataListUI()
{
    // The node-data list lays its items out vertically with no gap between them.
    m_list = std::make_shared<CNodeDataLists>(LayoutBox_Vertical);
    m_list->ShellNodeDataAttribute("interval", "0");
}

void CNodeDataListUI::OnParseItemData(XMLItemA* item)
{
    if (m_list && item)
        m_list->OnParseNodeData(item, this);
}

int CNodeDataListUI::DoPaint(ISurface* surface, RECT*)
{
    if (!surface || !m_list)
        return 1;
    // Hot takes precedence over disabled, and disabled over normal.
    const uint32_t colour = (m_flags & HotState) ? m_textColors.highlight
                            : !IsEnabled()       ? m_textColors.disable
                                                 : m_textColors.normal;
    RoundRectRadius radius;
    GetRoundRadius(radius);
    GPathInlineStorage<64> outline;
    PathTransInfo info;
    PathTransInfo* clip = nullptr;
    // The outline is passed as a clip only when the control has rounded corners.
    if (!is_round_rect_radius_empty(&radius)) {
        BuildOutlinePath(outline, GetMarginAreaRect());
        info.path = &outline;
        clip = &info;
    }
    m_list->OnDrawNodeData(surface, GetPaintStatus(false), m_rect, colour, 0x25, clip);
    return 1;
}

int CNodeDataListUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    // For UIMSG_ADD_NODEDATA, wparam carries a UIAddNodeData pointer; both messages still go on to
    // the container.
    if (message == UIMSG_ADD_NODEDATA && wparam && m_list)
        m_list->AddChildNodeData(reinterpret_cast<UIAddNodeData*>(wparam)->nodeData);
    else if (message == UIMSG_LANGUAGE_CHANGED && m_list)
        m_list->OnTranslateLanguage();
    return CContainerUI::OnMessageHandler(message, wparam, lparam);
}

}  // namespace TNC
