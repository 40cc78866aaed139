/*
 * A control whose content scrolls behind two child scroll bars that it creates, places and
 * deletes. OnCreate builds the bars, UpdateScrollBarPostion sets them on their chosen sides, and
 * GetLayoutViewRect removes their room from the view unless auto-hide lets them float over the
 * content. A bar's scroll notification sends the positions to the parent and scrolls the content
 * by their negatives. In the queries and setters, type 1 is the horizontal bar and any other type
 * the vertical one. A forbidden bar answers 0 to every query and ignores the setters. Attributes
 * are matched against a table of rows before the base control sees them, and an optional node list
 * is painted as empty tips.
 */
#include "uicontrol/CScrollAreaUI.h"

#include "foundation/AttributeTable.h"
#include "foundation/UtilsMath.h"
#include "foundation/UtilsRect.h"
#include "foundation/UtilsStringSplit.h"
#include "framework/UIMessage.h"
#include "framework/UISwitches.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GImageIconInfo.h"
#include "graphics/ThemeColor.h"
#include "graphics/UtilsColor.h"
#include "uicontrol/CNodeDataImage.h"
#include "uicontrol/CNodeDataLists.h"
#include "uicontrol/CNodeDataText.h"
#include "uicontrol/CScrollBarUI.h"

#include <cmath>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CScrollAreaUI)

namespace {

// Theme style slot read for the front colours, both at construction and on a theme change.
constexpr int kThemeAreaFront = 12;
// The width the bars are first created with, before they are placed.
constexpr int kInitialBarWidth = 17;

using Row = AttributeRow<CScrollAreaUI, const TnStringA&>;

// Before OnCreate there is no bar, and the attribute is lost.
void SetBarPercent(CScrollBarUI* bar, const TnStringA& value)
{
    if (bar)
        bar->SetScrollPosWithPercentage(value.toInt(true));
}

void SetBarsSmall(CScrollAreaUI& area, bool small)
{
    // Applies to both bars; a bar not yet created is skipped.
    for (unsigned type : {1u, 2u})
        if (CScrollBarUI* bar = area.GetScrollbarUI(type))
            bar->SetSmallWhenNoFocus(small);
}

// Rows are tried by ShellAttribute before the base control; a name matched here does not reach the
// base.
const Row kScrollAreaRows[] = {
    {"size", [](CScrollAreaUI& a, const TnStringA& v) { a.SetScrollBarUISize(UtilsMath::ClampCoord(v.toInt(true))); }},
    {"wheel-speed", [](CScrollAreaUI& a, const TnStringA& v) { a.SetWheelSpeed(unsigned(std::max(1, v.toInt(false)))); }},
    {"icon-empty-tips",
     [](CScrollAreaUI& a, const TnStringA& v) {
         // An unregistered icon gives null, which SetEmptyTipImage ignores.
         if (CResourceGraphics* registry = ResourceGraphics())
             a.SetEmptyTipImage(registry->GetSGImageIconInfo(v));
     }},
    {"empty-tips", [](CScrollAreaUI& a, const TnStringA& v) { a.SetEmptyTipText(v); }},
    {"scroll-autohide", [](CScrollAreaUI& a, const TnStringA& v) { a.EnableScrollBarAutoHide(v.compare_no_case("true") == 0); }},
    {"vscroll-pos-percent", [](CScrollAreaUI& a, const TnStringA& v) { SetBarPercent(a.GetScrollbarUI(2), v); }},
    {"hscroll-pos-percent", [](CScrollAreaUI& a, const TnStringA& v) { SetBarPercent(a.GetScrollbarUI(1), v); }},
    {"hscroll-enable", [](CScrollAreaUI& a, const TnStringA& v) { a.ForbidScrollBar(1, v.is_false()); }},
    {"vscroll-enable", [](CScrollAreaUI& a, const TnStringA& v) { a.ForbidScrollBar(2, v.is_false()); }},
    {"scroll-enable",
     [](CScrollAreaUI& a, const TnStringA& v) {
         // Applies to both bars. Like the per-axis rows, it takes effect only once the bars exist,
         // because ForbidScrollBar returns while a bar is missing.
         a.ForbidScrollBar(2, v.is_false());
         a.ForbidScrollBar(1, v.is_false());
     }},
    {"scroll-small", [](CScrollAreaUI& a, const TnStringA& v) { SetBarsSmall(a, v.is_true()); }},
    {"back-interval-colors",
     [](CScrollAreaUI& a, const TnStringA& v) {
         // Parts that do not parse are dropped, so three parts with one bad colour give a list of
         // two.
         std::vector<uint32_t> colours;
         for (const std::string& part : UtilsString::SplitWithTextA(v.c_str(), ";")) {
             uint32_t packed = 0;
             if (UtilsColor::ParseStringToColor(part.c_str(), &packed))
                 colours.push_back(packed);
         }
         a.SetBackIntervalColor(std::move(colours));
     }},
};

}  // namespace

CScrollAreaUI::CScrollAreaUI()
{
    SetBorderShowTiming(ShowModel_Always);
    // Lets a click give the area focus.
    m_flags |= AllowFocusWhenClick;
    m_frontColors = GetThemeColorStyle(ThemeNo(), kThemeAreaFront);
}

CScrollAreaUI::~CScrollAreaUI()
{
    CScrollBarUI* bars[2] = {m_horizontalBar, m_verticalBar};
    m_horizontalBar = m_verticalBar = nullptr;
    // Unlinked while both exist: the bars ignore UIMSG_DESTROY, so after this area was destroyed
    // their sibling links may still name each other.
    for (CScrollBarUI* bar : bars)
        if (bar)
            ChangeParent(bar, nullptr, nullptr);
    // Deleted only after both bars are unlinked; SetExternalOwner made this area responsible for
    // them.
    for (CScrollBarUI* bar : bars)
        delete bar;
}

// [SECTION] Bars

CScrollBarUI* CScrollAreaUI::GetScrollbarUI(unsigned type) const { return type == 1 ? m_horizontalBar : m_verticalBar; }

// A forbidden bar still exists and may still be shown, but it is hidden from every query and
// setter.
CScrollBarUI* CScrollAreaUI::usableBar(unsigned type) const
{
    const int forbidden = type == 1 ? m_horizontalForbidden : m_verticalForbidden;
    return forbidden ? nullptr : GetScrollbarUI(type);
}

template <class Query>
int CScrollAreaUI::askBar(unsigned type, Query query) const
{
    CScrollBarUI* bar = usableBar(type);
    // Calls the member through its pointer and narrows the result to int; a missing or forbidden
    // bar gives 0.
    return bar ? int((bar->*query)()) : 0;
}

int CScrollAreaUI::IsScrollVaild(unsigned type) const { return askBar(type, &CScrollBarUI::IsValid); }
int CScrollAreaUI::GetScrollbarPos(unsigned type) const { return askBar(type, &CScrollBarUI::GetScrollPos); }
int CScrollAreaUI::GetScrollbarPage(unsigned type) const { return askBar(type, &CScrollBarUI::GetScrollPage); }
int CScrollAreaUI::GetScrollbarRange(unsigned type) const { return askBar(type, &CScrollBarUI::GetScrollMaxValue); }
int CScrollAreaUI::GetScrollbarPercentage(unsigned type) const { return askBar(type, &CScrollBarUI::GetPercentage); }
int CScrollAreaUI::GetScrollDistance(unsigned type) const { return askBar(type, &CScrollBarUI::GetScrollDistance); }

// Bit 1 is a usable, valid horizontal bar and bit 2 a vertical one: only vertical gives 2, both
// give 3.
unsigned CScrollAreaUI::GetScrollStateCode() const { return (IsScrollVaild(1) ? 1u : 0u) | (IsScrollVaild(2) ? 2u : 0u); }

void CScrollAreaUI::followEnd(unsigned type)
{
    // While the area is pressed, for example during a drag, following the end is suspended so the
    // user's position stays.
    if (m_flags & PressedState)
        return;
    // With the matching auto-scroll flag, each position or range change snaps the bar to its end.
    // Callers reach this only with a usable bar.
    if (m_flags & (type == 1 ? AutoScrollHorEnd : AutoScrollVerEnd))
        GetScrollbarUI(type)->SetScrollPosEnd();
}

void CScrollAreaUI::SetScrollbarPos(unsigned type, int position)
{
    if (CScrollBarUI* bar = usableBar(type)) {
        bar->SetScrollPos(position);
        followEnd(type);
    }
}

void CScrollAreaUI::SetScrollbarRange(unsigned type, int minimum, int maximum)
{
    if (CScrollBarUI* bar = usableBar(type)) {
        bar->SetScrollRange(minimum, maximum);
        followEnd(type);
    }
}

void CScrollAreaUI::SetScrollbarPosEnd(unsigned type)
{
    if (CScrollBarUI* bar = usableBar(type))
        bar->SetScrollPosEnd();
}

void CScrollAreaUI::SetScrollbarPosWithPercentage(unsigned type, int percent)
{
    if (CScrollBarUI* bar = usableBar(type))
        bar->SetScrollPosWithPercentage(percent);
}

void CScrollAreaUI::ResetScrollBarRange()
{
    // The content goes back to the origin before both ranges are emptied.
    Scroll(0, 0);
    SetScrollbarRange(2, 0, 0);
    SetScrollbarRange(1, 0, 0);
}

void CScrollAreaUI::ForbidScrollBar(unsigned type, int forbid)
{
    // Only 1 and 2 are accepted here, unlike GetScrollbarUI, which maps every other type to the
    // vertical bar.
    if (type != 1 && type != 2)
        return;
    CScrollBarUI* bar = GetScrollbarUI(type);
    // Before OnCreate there is no bar, and the flag is not stored.
    if (!bar)
        return;
    (type == 1 ? m_horizontalForbidden : m_verticalForbidden) = forbid;
    bar->ShowControl(!forbid, true);
}

void CScrollAreaUI::EnableScrollBarAutoHide(int enable)
{
    // The same value again does nothing, not even a refresh.
    if (enable == m_autoHide)
        return;
    m_autoHide = enable;
    // Re-applies visibility for the current hover: the bars show only while the area is hot.
    ShowChildScrollBar((m_flags & HotState) ? 1 : 0);
}

// A forbidden bar stays hidden: auto-hide only shows the bars the area may use.
void CScrollAreaUI::ShowChildScrollBar(int show)
{
    // Without auto-hide, the bars' visibility is left to ForbidScrollBar.
    if (!m_autoHide)
        return;
    for (unsigned type : {2u, 1u})
        if (CScrollBarUI* bar = GetScrollbarUI(type))
            bar->ShowControl(show && usableBar(type), false);
    Refresh(0);
}

void CScrollAreaUI::SetScrollbarAlign(unsigned type, AlignmentStyle align)
{
    if (type == 1)
        m_verticalSide = align;
    else if (type == 2)
        m_horizontalSide = align;
}

void CScrollAreaUI::OnCreate()
{
    CControlUI::OnCreate();
    RECT client = GetControlClientRect();
    const int w = client.right, h = client.bottom;
    auto makeBar = [this](RECT rect) {
        CScrollBarUI* bar = new CScrollBarUI;
        bar->SetExternalOwner(true);  // this area deletes it
        // Each bar is created as a child of this area with the area's own id.
        bar->Create(m_manager, "", "", 0, rect, this, m_id);
        bar->SetScrollInner(true);
        return bar;
    };
    // Only missing bars are created, so a second OnCreate reuses the existing ones.
    if (!m_verticalBar)
        m_verticalBar = makeBar(RECT{w - kInitialBarWidth, 0, w, h - 1});
    if (!m_horizontalBar)
        m_horizontalBar = makeBar(RECT{0, h - kInitialBarWidth, w - 1, h});
    m_verticalBar->SetScrollType(2);
    // Both ranges start empty; content sets them later through SetScrollbarRange.
    m_verticalBar->SetScrollRange(0, 0);
    m_horizontalBar->SetScrollRange(0, 0);
    UpdateScrollBarPostion(&client);
}

// Moving a bar changes its page, which may make it valid or idle and so change the room the
// other bar has; three passes settle every case (each pass can only turn bars on).
void CScrollAreaUI::UpdateScrollBarPostion(RECT* client)
{
    // Needs both bars, an area at least m_barSize in each direction and a non-empty client
    // rectangle. Otherwise the bars stay where they are and the children are not laid out again.
    if (!m_horizontalBar || !m_verticalBar || m_width < m_barSize || m_height < m_barSize || !client ||
        client->right <= client->left || client->bottom <= client->top)
        return;
    m_horizontalBar->SetArrowSize(m_barSize);
    m_verticalBar->SetArrowSize(m_barSize);
    const bool bottom = m_horizontalSide == AlignmentStyle_Bottom;
    const bool right = m_verticalSide == AlignmentStyle_Right;
    unsigned code = GetScrollStateCode();
    for (int pass = 0; pass < 3; ++pass) {
        // Each strip is a full-length band, m_barSize thick, along its side.
        RECT hStrip = *client;
        RECT vStrip = *client;
        if (bottom)
            hStrip.top = hStrip.bottom - m_barSize;
        else
            hStrip.bottom = hStrip.top + m_barSize;
        if (right)
            vStrip.left = vStrip.right - m_barSize;
        else
            vStrip.right = vStrip.left + m_barSize;
        // With both bars valid, each strip gives up m_barSize at the shared corner. For example,
        // client (0,0,300,200) with size 10 on the bottom and right gives a horizontal strip of
        // (0,190,290,200) and a vertical one of (290,0,300,190).
        if (code == 3) {
            (bottom ? vStrip.bottom : vStrip.top) += bottom ? -m_barSize : m_barSize;
            (right ? hStrip.right : hStrip.left) += right ? -m_barSize : m_barSize;
        }
        m_verticalBar->MoveControl(vStrip, 0);
        m_horizontalBar->MoveControl(hStrip, 0);
        // Read again after the move, because a moved bar has a new page and so may change its
        // validity.
        const unsigned now = GetScrollStateCode();
        if (now == code)
            break;
        code = now;
    }
    // The children are laid out once, after the bars have settled.
    ResetLayoutChilds(0);
}

void CScrollAreaUI::GetLayoutViewRect(RECT* rect)
{
    if (!rect)
        return;
    *rect = GetControlClientRect();
    // Auto-hidden bars float over the content, so the view keeps the whole client rectangle.
    if (m_autoHide)
        return;
    const unsigned code = GetScrollStateCode();
    // The room removed is each bar's actual size, taken from the side it stands on.
    if (code & 1) {
        if (m_horizontalSide == AlignmentStyle_Bottom)
            rect->bottom -= m_horizontalBar->Height();
        else
            rect->top += m_horizontalBar->Height();
    }
    if (code & 2) {
        if (m_verticalSide == AlignmentStyle_Right)
            rect->right -= m_verticalBar->Width();
        else
            rect->left += m_verticalBar->Width();
    }
}

// [SECTION] Messages

int CScrollAreaUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == UIMSG_SCROLL_SETPOS) {
        const unsigned axis = unsigned(wparam);
        // wparam names the axis; lparam packs both positions, and only the one for that axis is
        // used.
        SetScrollbarPos(axis, axis == 1 ? UIScrollPosH(lparam) : UIScrollPosV(lparam));
    }
    return CControlUI::OnMessageHandler(message, wparam, lparam);
}

int CScrollAreaUI::OnHSCrollBar(WPARAM, LPARAM lparam)
{
    // Acts only on its own bar's notification, which names the bar in lparam.
    if (!m_horizontalBar || lparam != AsLParam(m_horizontalBar))
        return 0;
    const int h = GetScrollbarPos(1), v = GetScrollbarPos(2);
    // The parent hears both positions before the content moves.
    if (m_parent)
        TranslateSyncMsg(UIMSG_SCROLL_CHANGED, 1, UIPackScrollPos(h, v));
    // Scrolls by the negatives: a horizontal position of 30 shifts the content 30 px to the left.
    Scroll(-h, -v);
    return 1;
}

int CScrollAreaUI::OnVSCrollBar(WPARAM, LPARAM lparam)
{
    if (!m_verticalBar || lparam != AsLParam(m_verticalBar))
        return 0;
    const int h = GetScrollbarPos(1), v = GetScrollbarPos(2);
    if (m_parent)
        TranslateSyncMsg(UIMSG_SCROLL_CHANGED, 2, UIPackScrollPos(h, v));
    Scroll(-h, -v);
    return 1;
}

int CScrollAreaUI::OnMouseEnter(WPARAM wparam, LPARAM lparam)
{
    // The base handling still runs after the bars are shown.
    ShowChildScrollBar(1);
    return CControlUI::OnMouseEnter(wparam, lparam);
}

int CScrollAreaUI::OnMouseLeave(WPARAM wparam, LPARAM lparam)
{
    ShowChildScrollBar(0);
    return CControlUI::OnMouseLeave(wparam, lparam);
}

void CScrollAreaUI::OnControlSize()
{
    CControlUI::OnControlSize();
    // After a resize, auto-hidden bars are hidden until the next hover.
    ShowChildScrollBar(0);
}

// Only the sign of a delta counts: one event moves one wheel speed however many notches it
// carries, and less than a notch moves nothing. Pixel deltas move by themselves.
int CScrollAreaUI::OnMouseWheel(WPARAM wparam, LPARAM)
{
    // wparam points to the wheel data; with none, 0 reports the event unhandled.
    const UIMouseWheelData* wheel = reinterpret_cast<const UIMouseWheelData*>(wparam);
    if (!wheel)
        return 0;
    // A nonzero reserved1 marks the deltas as pixels rather than notches.
    const bool pixels = wheel->reserved1 != 0;
    auto usable = [](CScrollBarUI* bar) { return bar && bar->IsVisible() && bar->IsValid(); };
    int result = 0;
    if (wheel->deltaH != 0 && usable(m_horizontalBar)) {
        int p = m_horizontalBar->GetScrollPos();
        if (pixels) {
            p -= wheel->deltaH;
        } else if (wheel->deltaH / 120 != 0) {
            const double step = m_wheelSpeed * get_system_point_dpi_scale();
            p = int(std::trunc(wheel->deltaH < 0 ? p + step : p - step));
        }
        m_horizontalBar->SetScrollPos(p);
        result = 1;
    }
    if (wheel->deltaV != 0) {
        // With no usable vertical bar, the vertical delta scrolls the horizontal bar instead, so
        // an event with both deltas moves that bar twice.
        CScrollBarUI* bar = usable(m_verticalBar) ? m_verticalBar : usable(m_horizontalBar) ? m_horizontalBar : nullptr;
        if (!bar)
            return result;
        int p = bar->GetScrollPos();
        if (pixels)
            p -= wheel->deltaV;
        else if (wheel->deltaV / 120 != 0)
            p += wheel->deltaV < 0 ? m_wheelSpeed : -m_wheelSpeed;
        // The vertical result is SetScrollPos's own return value and replaces the horizontal 1.
        result = bar->SetScrollPos(p);
    }
    return result;
}

// [SECTION] Coordinates and scrolling into view

void CScrollAreaUI::ScreenToClientPoint(POINT& point) const
{
    // Adds the scroll offset and removes the area's origin. For example, rect.left 100, horizontal
    // position 40 and x 150 give 90.
    point.x += GetScrollbarPos(1) - m_rect.left;
    point.y += GetScrollbarPos(2) - m_rect.top;
}

void CScrollAreaUI::RefreshClientRect(RECT rect)
{
    // The reverse offset of ScreenToClientPoint turns content coordinates back into the area's
    // coordinates before the refresh.
    UtilsRect::OffsetRect(&rect, m_rect.left - GetScrollbarPos(1), m_rect.top - GetScrollbarPos(2));
    RefreshRect(&rect);
}

void CScrollAreaUI::ScrollJumpToControlUI(unsigned type, CControlUI* control)
{
    // The walk starts at the control's parent, so only descendants of this area qualify, not the
    // area itself.
    CControlUI* up = control ? control->GetParent() : nullptr;
    while (up && up != this)
        up = up->GetParent();
    if (!up)
        return;
    POINT origin{m_rect.left, m_rect.top};
    // Without auto-hide, bars standing on the top or left push the view's origin past their
    // strips.
    if (!m_autoHide) {
        const unsigned code = GetScrollStateCode();
        if ((code & 1) && m_horizontalSide != AlignmentStyle_Bottom)
            origin.y += m_horizontalBar->Height();
        if ((code & 2) && m_verticalSide != AlignmentStyle_Right)
            origin.x += m_verticalBar->Width();
    }
    const RECT target = control->GetControlRect();
    // Type 1 aligns the control's left edge and every other type its top edge. SetScrollbarPos
    // then maps a non-1 type to the vertical bar.
    if (type == 1)
        SetScrollbarPos(1, target.left - m_viewOrigin.x - origin.x);
    else
        SetScrollbarPos(type, target.top - m_viewOrigin.y - origin.y);
}

void CScrollAreaUI::ScrollJumpToView(RECT& r)
{
    if (UtilsRect::IsRectangleEmpty(&r))
        return;
    if ((r.left < m_rect.left || r.right > m_rect.right) && IsScrollVaild(1)) {
        // d is positive when the rectangle sticks out on the left or top and negative on the right
        // or bottom. For example, left 80 against 100 gives d 20 and moves the position back 20.
        // If the rectangle is wider than the view, the left edge wins.
        const int d = r.left < m_rect.left ? m_rect.left - r.left : m_rect.right - r.right;
        SetScrollbarPos(1, GetScrollbarPos(1) - d);
    }
    if ((r.top < m_rect.top || r.bottom > m_rect.bottom) && IsScrollVaild(2)) {
        const int d = r.top < m_rect.top ? m_rect.top - r.top : m_rect.bottom - r.bottom;
        SetScrollbarPos(2, GetScrollbarPos(2) - d);
    }
}

// [SECTION] Empty tips

CNodeData* CScrollAreaUI::emptyTipsList()
{
    // Created on the first tip, as a horizontal list.
    if (!m_emptyTips)
        m_emptyTips.reset(new CNodeDataLists(LayoutBox_Horizontal));
    return m_emptyTips.get();
}

void CScrollAreaUI::SetEmptyTipImage(GImageIconInfo* icon)
{
    CNodeData* list = icon ? emptyTipsList() : nullptr;
    if (!list)
        return;
    auto tip = std::make_shared<CNodeDataImage>(icon);
    // Each tip takes the width of its content and the full height.
    tip->SetElementLayout(0, 0, SizeMode_Adapt, SizeMode_Fill);
    list->AddChildNodeData(tip);
}

void CScrollAreaUI::SetEmptyTipText(TnStringA text)
{
    // Empty text adds nothing and does not create the list.
    CNodeData* list = text.is_empty() ? nullptr : emptyTipsList();
    if (!list)
        return;
    auto tip = std::make_shared<CNodeDataText>(text);
    tip->SetElementLayout(0, 0, SizeMode_Adapt, SizeMode_Fill);
    list->AddChildNodeData(tip);
}

void CScrollAreaUI::DoPaintEmptyTips(ISurface* surface, RECT&, RECT*)
{
    // The tips are drawn over the whole area in the disabled text colour.
    if (m_emptyTips && surface)
        m_emptyTips->OnDrawNodeData(surface, GetPaintStatus(true), m_rect, m_textColors.disable, 0x5, nullptr);
}

// [SECTION] Attributes, items, themes, cloning

void CScrollAreaUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (ApplyAttribute(kScrollAreaRows, *this, name.c_str(), value))
        return;
    CControlUI::ShellAttribute(name, value);
}

void CScrollAreaUI::OnParseItemData(XMLItemA* item)
{
    CControlUI::OnParseItemData(item);
    // The base parses the item first; only an "EmptyNodeList" item is handled here.
    if (!item || item->LabelPair().first.compare_no_case("EmptyNodeList") != 0)
        return;
    CNodeData* list = emptyTipsList();
    if (!list)
        return;
    // The item's attributes configure the list, and each child element is parsed as a node with
    // this area as its owner.
    for (unsigned i = 0; i < item->AttrbuteCount(); ++i) {
        const TnStringPairA& pair = item->AttrbuteTextPair(i);
        list->ShellNodeDataAttribute(pair.first, pair.second);
    }
    for (XMLItemA* child = item->FirstChild(); child; child = child->NextSibling())
        list->OnParseNodeData(child, this);
}

void CScrollAreaUI::ChangeThemeColors(int theme)
{
    CControlUI::ChangeThemeColors(theme);
    if (!(m_flags & UseParColorFg))
        SetControlColorsStyle(ColorSceneFront, GetThemeColorStyle(theme, kThemeAreaFront));
}

void CScrollAreaUI::CloneAttribute(CControlUI* source)
{
    // Copies the size, forbidden flags, sides and wheel speed only from another scroll area. The
    // bars, auto-hide and tips are not copied; the base copy always runs after.
    if (CScrollAreaUI* area = dynamic_cast<CScrollAreaUI*>(source)) {
        m_barSize = area->m_barSize;
        m_horizontalForbidden = area->m_horizontalForbidden;
        m_verticalForbidden = area->m_verticalForbidden;
        m_verticalSide = area->m_verticalSide;
        m_horizontalSide = area->m_horizontalSide;
        m_wheelSpeed = area->m_wheelSpeed;
    }
    CControlUI::CloneAttribute(source);
}

}  // namespace TNC
