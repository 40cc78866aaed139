/*
 * Implements pop-up menus (CContainMenuUI) and their items (CButtonMenuUI). Each menu registers
 * under a never-reused id in a process-wide map guarded by a mutex. Items and sub-menus hold ids
 * only and resolve them through FromMenuID, so a deleted menu resolves to null. TrackDropPop sends
 * UIMSG_POPUP_TRACK with a packed screen point to the manager; when that message reaches a menu's
 * handler, place moves the menu into the work area and shows it. A popup item finds its holding
 * menu by asking its ancestors UIMSG_MENU_QUERY, tells the sub-menu its owner, opens the sub-menu
 * at its right edge on hover and hides it on leave. Closing walks up the owner chain, with
 * recursion bounded by a per-thread depth count.
 */
#include "uicontrol/CContainMenuUI.h"

#include "foundation/UtilsMath.h"
#include "foundation/UtilsStringSplit.h"
#include "framework/FrameworkHooks.h"
#include "framework/IManageHandler.h"
#include "framework/UIMessage.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GImageIconInfo.h"
#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CContainMenuUI)
UI_IMPLEMENT_RUNTIME_CLASS(CButtonMenuUI)

namespace {

// The live menus by id. Ids count up and are never given twice, so an id kept after its menu
// went names nothing rather than a later menu at the same address.
struct MenuRegistry {
    std::mutex lock;
    std::unordered_map<uint64_t, CContainMenuUI*> menus;
    // Starts at 1, so id 0 means "no menu": FromMenuID returns null for it and m_ownerMenu uses it
    // for none.
    uint64_t next = 1;
};

MenuRegistry& Registry()
{
    static MenuRegistry* registry = new MenuRegistry;  // outlives the controls deleted at exit
    return *registry;
}

// Owner chains are walked by recursion (show, hide, kill focus); a chain that loops back, or
// one longer than any menu a user could follow, stops here.
constexpr int kMaxMenuChain = 64;
// Per thread, so the depth counts only nested chain calls on the current thread.
thread_local int t_chainDepth = 0;

// RAII: the count rises on entry and falls on every return path. Allowed fails from the 65th
// nested step on, and that step returns without walking further.
struct ChainStep {
    ChainStep() { ++t_chainDepth; }
    ~ChainStep() { --t_chainDepth; }
    bool Allowed() const { return t_chainDepth <= kMaxMenuChain; }
};

int ClampedInt(const std::string& text)
{
    // Text that is not a number gives 0. Values outside int are clamped, so "99999999999" gives
    // INT_MAX.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return int(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
}

// x goes in the low 16 bits and y in the high bits. Example: (300, 20) packs to 0x0014012C.
LPARAM PackScreenPoint(int x, int y) { return LPARAM((uint32_t(y) << 16) | (uint32_t(x) & 0xFFFF)); }

}  // namespace

// [SECTION] CContainMenuUI

CContainMenuUI::CContainMenuUI()
{
    COLORSTYLE back = GetControlColorsStyle(ColorSceneBack);
    back.normal = 0x30860A;
    SetControlColorsStyle(ColorSceneBack, back);
    MenuRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    // Taken under the lock from next++, so two menus never share an id, even across threads.
    m_menuId = registry.next++;
    registry.menus[m_menuId] = this;
}

CContainMenuUI::~CContainMenuUI()
{
    MenuRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    // Removed on destruction, so a later lookup of this id returns null.
    registry.menus.erase(m_menuId);
}

CContainMenuUI* CContainMenuUI::FromMenuID(uint64_t id)
{
    if (!id)
        return nullptr;
    MenuRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    auto it = registry.menus.find(id);
    return it == registry.menus.end() ? nullptr : it->second;
}

void CContainMenuUI::LoadUI(const char* file)
{
    // Does nothing without a manager or a file name. The file's controls are laid out by m_box.
    if (m_manager && file)
        LoadLayoutFileWithBuilder(file, m_manager, this, &m_box);
}

int CContainMenuUI::TrackDropPop(unsigned flags, int x, int y)
{
    // Returns 1 even when there is no manager to send to.
    if (m_manager)
        m_manager->OnMessageHandler(UIMSG_POPUP_TRACK, WPARAM(flags), PackScreenPoint(x, y));
    return 1;
}

void CContainMenuUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("selfclose") == 0) {
        // Only "true" (any case) turns self-close on; any other value turns it off. "size" needs
        // exactly two comma parts, is clamped to int and moves the menu to (0, 0); any other count
        // is ignored.
        m_selfClose = value.compare_no_case("true") == 0 ? 1 : 0;
    } else if (name.compare_no_case("size") == 0) {
        const std::vector<std::string> parts = UtilsString::SplitWithCharA(value.c_str(), ",");
        if (parts.size() == 2)
            MoveControl(0, 0, ClampedInt(parts[0]), ClampedInt(parts[1]), 0);
    }
    CContainLayoutUI::ShellAttribute(name, value);
}

void CContainMenuUI::OnControlSize()
{
    // The box is laid out from (0, 0) with the menu's size rather than from the menu's own rect.
    m_box.Layout(0, 0, m_width, m_height, 0);  // items stand relative to the menu
    CContainLayoutUI::OnControlSize();
}

int CContainMenuUI::OnLButtonUp(WPARAM, LPARAM lparam)
{
    // With self-close on, a button-up outside the menu posts UIMSG_WINDOW_SHOW (0, 0) to the
    // manager. The message counts as handled either way.
    if (m_selfClose && m_manager && !HitTest(UIUnpackPoint(lparam)))
        m_manager->PostMsg(UIMSG_WINDOW_SHOW, 0, 0);
    return 1;
}

int CContainMenuUI::DoPaint(ISurface* surface, RECT*)
{
    if (!surface)
        return 0;
    surface->FillRect(m_rect, GColor(IsEnabled() ? m_backColors.normal : m_backColors.disable));
    return 1;
}

void CContainMenuUI::place(unsigned flags, LPARAM point)
{
    // Brought to the top before placing. The point and flags are kept in m_popupPoint and
    // m_placeFlags.
    BringTopMost();
    const POINT at = UIUnpackPoint(point);
    m_popupPoint = at;
    m_placeFlags = flags;
    const int w = m_width, h = m_height;
    RECT work{0, 0, 0, 0};
    if (m_manager)
        m_manager->OnMessageHandler(UIMSG_GET_WORKAREA, AsWParam(&work), 0);
    // MENU_PLACE_LEFT puts the menu's left edge on x, otherwise its right edge; MENU_PLACE_TOP
    // does the same for y.
    int left = (flags & MENU_PLACE_LEFT) ? at.x : at.x - w;
    int top = (flags & MENU_PLACE_TOP) ? at.y : at.y - h;
    // A menu that would cross the work area's edge moves inside it; one that fits stays put.
    if (work.right > work.left && work.bottom > work.top) {
        // Example: a 200 x 150 menu at (500, 300) with LEFT|TOP in a 600 x 400 work area moves to
        // (400, 250). When the menu is bigger than the area, max wins and it sits at the area's
        // left and top. An empty work area skips the clamp.
        left = std::max<int>(work.left, std::min<int>(left, work.right - w));
        top = std::max<int>(work.top, std::min<int>(top, work.bottom - h));
    }
    MoveControl(left, top, w, h, 0);
    if (m_manager) {
        RECT placed{left, top, left + w, top + h};
        // The manager is told the pop-up is showing and given the placed rect; the control itself
        // is shown after that.
        m_manager->OnMessageHandler(UIMSG_POPUP_SHOW, 1, 0);
        m_manager->OnMessageHandler(UIMSG_POPUP_MOVE, 0, AsLParam(&placed));
    }
    ShowControl(true, true);
    Refresh(0);
}

int CContainMenuUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case UIMSG_BUTTONDOWN:
        // A press outside the menu closes it through UIMSG_CTRL_KILLFOCUS and is consumed there.
        if (!HitTest(UIUnpackPoint(lparam))) {
            OnMessageHandler(UIMSG_CTRL_KILLFOCUS, 0, 0);
            return 1;
        }
        break;
    case UIMSG_WINDOW_MOVE:
    case UIMSG_WINDOW_RESIZE:
        // Window move and resize go to the manager only and never reach the base.
        if (m_manager)
            m_manager->OnMessageHandler(message, wparam, lparam);
        return 1;
    case UIMSG_CTRL_KILLFOCUS: {
        // Hides the pop-up in the manager and shows the control only when wparam is 1. The same
        // message then passes to the owner menu, so a whole chain closes; ChainStep stops an owner
        // loop after 64 steps. The base also gets the message.
        ChainStep step;
        if (!step.Allowed())
            return 1;
        if (m_manager)
            m_manager->OnMessageHandler(UIMSG_POPUP_SHOW, 0, 0);
        ShowControl(wparam == 1, true);
        if (CContainMenuUI* owner = GetOwnerMenu())
            owner->OnMessageHandler(UIMSG_CTRL_KILLFOCUS, wparam, lparam);
        break;
    }
    case UIMSG_MENU_SHOWCHAIN: {
        // Passes the show state to every owner up the chain (wparam 1 shows) without changing this
        // menu. It returns 1 and does not reach the base.
        ChainStep step;
        if (!step.Allowed())
            return 1;
        if (m_manager)
            m_manager->OnMessageHandler(UIMSG_POPUP_SHOW, wparam, lparam);
        if (CContainMenuUI* owner = GetOwnerMenu()) {
            owner->ShowControl(wparam == 1, true);
            owner->OnMessageHandler(UIMSG_MENU_SHOWCHAIN, wparam, lparam);
        }
        return 1;
    }
    case UIMSG_MENU_QUERY:
        // Answers with this and returns 1, which is what stops an item's ancestor search at its
        // nearest menu.
        if (wparam)
            *reinterpret_cast<CControlUI**>(wparam) = this;
        return 1;
    case UIMSG_MENU_SETSUB:
        // wparam: the owner's menu id; a menu never owns itself.
        m_ownerMenu = uint64_t(wparam) == m_menuId ? 0 : uint64_t(wparam);
        break;
    case UIMSG_MENU_TRACKSUB: {
        const POINT at = UIUnpackPoint(lparam);
        // The point is unpacked and packed again by TrackDropPop, and the wparam flags pass
        // through as the placement flags.
        TrackDropPop(unsigned(wparam), at.x, at.y);
        break;
    }
    case UIMSG_POPUP_SHOW:
        // Same handling as the close path, without the owner chain: the manager is told, and the
        // menu shows only for wparam 1.
        if (m_manager)
            m_manager->OnMessageHandler(UIMSG_POPUP_SHOW, wparam, lparam);
        ShowControl(wparam == 1, true);
        break;
    case UIMSG_POPUP_TRACK:
        place(unsigned(wparam), lparam);
        return 1;
    default:
        break;
    }
    return CContainLayoutUI::OnMessageHandler(message, wparam, lparam);
}

// [SECTION] CButtonMenuUI

CButtonMenuUI::CButtonMenuUI()
{
    m_textColors.normal = 0x000000;
    m_textColors.highlight = 0xFFFFFF;
    m_textColors.selected = 0xFFFFFF;
    m_textColors.disable = 0xA2A1A1;
    m_backColors.normal = 0xFFFFFF;
    m_backColors.highlight = 0xFE744A;
    m_backColors.selected = 0xFE744A;
    m_backColors.disable = 0xC9C7C6;
}

CContainMenuUI* CButtonMenuUI::GetSubMenu() const
{
    // Looked up again on each call, so the result is null for a non-popup item, for id 0 or for a
    // destroyed menu.
    return (m_menuFlags & MENU_ITEM_POPUP) ? CContainMenuUI::FromMenuID(m_identifier) : nullptr;
}

int CButtonMenuUI::MenuInfo(unsigned flags, uint64_t id, const char* text, GImageIconInfo* icon)
{
    m_menuFlags = flags;
    m_icon = icon;
    m_identifier = id;
    // A null text is stored as empty.
    SetControlText(TnStringA(text ? text : ""), 0);
    if ((flags & MENU_ITEM_POPUP) && id) {
        CControlUI* holder = nullptr;
        // Climbs the parents until one answers UIMSG_MENU_QUERY with 1 and fills in answer. If no
        // such menu is found, the sub-menu gets owner 0.
        for (CControlUI* up = GetParent(); up && !holder; up = up->GetParent()) {
            CControlUI* answer = nullptr;
            if (up->OnMessageHandler(UIMSG_MENU_QUERY, AsWParam(&answer), 0) == 1)
                holder = answer;
        }
        CContainMenuUI* owner = dynamic_cast<CContainMenuUI*>(holder);
        if (CContainMenuUI* sub = CContainMenuUI::FromMenuID(id))
            sub->OnMessageHandler(UIMSG_MENU_SETSUB, owner ? WPARAM(owner->GetMenuID()) : 0, 0);
    }
    Refresh(0);
    return 1;
}

unsigned CButtonMenuUI::CheckMenuItem(unsigned)
{
    const unsigned before = m_menuFlags;
    // Toggles the checked bit whatever the argument is, and returns the flags as they were before.
    // For example, an unchecked item returns flags without MENU_ITEM_CHECKED and is checked
    // afterwards.
    m_menuFlags ^= MENU_ITEM_CHECKED;
    Refresh(0);
    return before;
}

void CButtonMenuUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    // The base sees every attribute first. "style=separator" replaces all menu flags with the
    // separator flag alone; other styles leave them as they are.
    CControlUI::ShellAttribute(name, value);
    if (name.compare_no_case("style") == 0) {
        if (value.compare_no_case("separator") == 0)
            m_menuFlags = MENU_ITEM_SEPARATOR;
    } else if (name.compare_no_case("nID") == 0) {
        // Read as a decimal unsigned 64-bit id; text that is not a number gives 0.
        m_identifier = std::strtoull(value.c_str(), nullptr, 10);
    } else if (name.compare_no_case("icon") == 0) {
        // Null when there is no resource graphics object or when the icon is not found.
        m_icon = ResourceGraphics() ? ResourceGraphics()->GetSGImageIconInfo(value) : nullptr;
    }
}

int CButtonMenuUI::OnMouseMove(WPARAM wparam, LPARAM lparam)
{
    if (m_menuFlags & MENU_ITEM_SEPARATOR)
        return 1;
    if (CContainMenuUI* sub = GetSubMenu()) {
        // On every move the sub-menu is tracked to the item's top-right corner, 2 pixels inside,
        // in screen coordinates, opening right and down.
        POINT corner{m_rect.right - 2, m_rect.top};
        if (m_manager)
            m_manager->ClientPointToScreen(&corner);
        sub->OnMessageHandler(UIMSG_MENU_TRACKSUB, MENU_PLACE_LEFT | MENU_PLACE_TOP, PackScreenPoint(corner.x, corner.y));
    }
    return CControlUI::OnMouseMove(wparam, lparam);
}

int CButtonMenuUI::OnMouseLeave(WPARAM wparam, LPARAM lparam)
{
    if (CContainMenuUI* sub = GetSubMenu()) {
        // The pointer is converted from client to screen to the sub-menu's client coordinates, so
        // the hit test uses the sub-menu's own space.
        POINT point = UIUnpackPoint(lparam);
        if (m_manager)
            m_manager->ClientPointToScreen(&point);
        if (IManageHandler* subManager = sub->GetManagerUI())
            subManager->ScreenPointToClient(&point);
        if (sub->IsVisible() && sub->HitTest(point))
            return 0;  // leaving into the sub-menu keeps it open
        sub->OnMessageHandler(UIMSG_POPUP_SHOW, 0, 0);
    }
    return CControlUI::OnMouseLeave(wparam, lparam);
}

int CButtonMenuUI::OnLButtonUp(WPARAM, LPARAM)
{
    // Separator and popup items do nothing on click.
    if (m_menuFlags & (MENU_ITEM_SEPARATOR | MENU_ITEM_POPUP))
        return 1;
    // The first parent whose UIMSG_POPUP_SHOW (0) returns 1 also gets UIMSG_MENU_SHOWCHAIN (0).
    for (CControlUI* up = GetParent(); up; up = up->GetParent())
        if (up->OnMessageHandler(UIMSG_POPUP_SHOW, 0, 0) == 1) {
            up->OnMessageHandler(UIMSG_MENU_SHOWCHAIN, 0, 0);
            break;
        }
    // SHOWCHAIN returns 1 from a CContainMenuUI, so this stops at the nearest menu and hides its
    // owners; the item's action fires only after that.
    for (CControlUI* up = GetParent(); up; up = up->GetParent())
        if (up->OnMessageHandler(UIMSG_MENU_SHOWCHAIN, 0, 0) == 1)
            break;
    TriggerAction();
    return 1;
}

int CButtonMenuUI::DoPaint(ISurface* surface, RECT*)
{
    if (!surface)
        return 0;
    // One colour serves the text, the tick and the arrow: disabled colour, else highlight while
    // hot, else normal.
    const unsigned long colour =
        !IsEnabled() ? m_textColors.disable : (m_flags & HotState) ? m_textColors.highlight : m_textColors.normal;
    // A separator is a single line across its vertical middle, starting 2 pixels past the icon
    // column and drawn in the disabled text colour.
    if (m_menuFlags & MENU_ITEM_SEPARATOR) {
        LineStyle style;
        style.penTypeOfStyle = PenType(0);
        style.lineCapOfStyle = LineCapStyle(1);
        style.reservedOfStyle = 1;
        const int y = int((m_rect.top + m_rect.bottom) * 0.5);
        surface->Line(m_rect.left + 2 + m_iconColumn, y, m_rect.right, y, 1, GColor(m_textColors.disable), &style);
        return 1;
    }
    const char* text = m_text.c_str();
    const SIZE textSize = *text ? surface->GetTextSize(text, -1) : SIZE{0, 0};
    // Two boxes, an icon column as tall as the item and the measured text, are laid out within
    // m_rect.
    LayoutPosition items[2] = {{RECT{}, m_iconColumn, m_rect.bottom - m_rect.top}, {RECT{}, textSize.cx, textSize.cy}};
    UtilsMath::RectLayoutCalculator(items, 2, m_rect, 4, 1, 7, 0);
    const RECT& column = items[0].rect;
    const int columnW = column.right - column.left, columnH = column.bottom - column.top;
    if (m_icon) {
        const unsigned status = unsigned(GetPaintStatus(true));
        SIZE size{0, 0};
        m_icon->ExtentSize(status, size, 0);
        // The icon is capped to the column and placed 5 pixels in, but it is centred using its
        // uncapped height.
        const int w = std::min<int>(size.cx, columnW), h = std::min<int>(size.cy, columnH);
        const int top = column.top + (columnH - int(size.cy)) / 2;
        m_icon->DoPaintImageRect(surface, status, RECT{column.left + 5, top, column.left + 5 + w, top + h}, 1.0, 1.0);
    } else if ((m_menuFlags & MENU_ITEM_CHECKED) && columnW > 5 && columnH > 5) {
        const int cx = column.left + columnW / 2, cy = column.bottom - (columnH - 10) / 2;
        GPathStorage tick;
        tick.PathMoveTo(cx - 5, cy - 5);
        tick.PathLineTo(cx, cy);
        tick.PathLineTo(cx + 10, cy - 10);
        PathTransInfo info;
        info.path = &tick;
        surface->DrawPath(info, GColor(colour), 2, nullptr);
    }
    if (*text)
        surface->PaintTextOut(items[1].rect.left, items[1].rect.top, text, int(std::strlen(text)), colour, 0);
    if (m_menuFlags & MENU_ITEM_POPUP) {
        GPathLinesStorage arrow;
        // A popup item's arrow is filled inside the item's rightmost 24 pixels.
        arrow.generate_triangle_right_angle_path(RECT{m_rect.right - 24, m_rect.top, m_rect.right, m_rect.bottom}, 2, 7,
                                                 0.0);
        PathTransInfo info;
        info.path = &arrow;
        surface->FillPath(info, GColor(colour), 0);
    }
    return 1;
}

void CButtonMenuUI::CloneAttribute(CControlUI* source)
{
    if (CButtonMenuUI* other = dynamic_cast<CButtonMenuUI*>(source)) {
        // Copies the menu fields from another CButtonMenuUI only; the base attributes are cloned
        // for any source.
        m_identifier = other->m_identifier;
        m_menuFlags = other->m_menuFlags;
        m_iconColumn = other->m_iconColumn;
        m_text = other->m_text;
        m_icon = other->m_icon;
    }
    CControlUI::CloneAttribute(source);
}

int CButtonMenuUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case UIMSG_MOUSEMOVE:
    case UIMSG_MOUSEENTER:
        if (m_menuFlags & MENU_ITEM_SEPARATOR)
            return 1;  // no hover, no highlight
        break;
    case UIMSG_POPUP_CLOSED: {
        // Uses the same depth guard as the menus' chain walks. The sub-menu stays shown only for
        // wparam 1 and is otherwise hidden, and the base still gets the message.
        ChainStep step;
        if (!step.Allowed())
            return 1;
        if (CContainMenuUI* sub = GetSubMenu())
            sub->OnMessageHandler(UIMSG_POPUP_SHOW, wparam == 1 ? 1 : 0, 0);
        break;
    }
    default:
        break;
    }
    return CControlUI::OnMessageHandler(message, wparam, lparam);
}

}  // namespace TNC
