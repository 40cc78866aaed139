/*
 * Implements four containers whose children are placed by their own CLayoutBox, m_box.
 * CContainLayoutUI works out the view rect and adapt sizes by taking the group frame or caption
 * away from the box's area. CAutoMoveContainUI starts a timer on create; each tick is posted to
 * the UI thread, adds m_moveStep to the box's auto-scroll offset and lays the children out again,
 * and destroy stops it. CLayoutArrowContainUI takes the arrow out of the view rect and paints its
 * background, border and shadow along one triangle-arrow outline. CTipBoxUI builds its editor on
 * the first pop-up and then sizes and places itself so the arrow's tip lands on the given point.
 */
#include "uicontrol/CContainLayoutUI.h"

#include "foundation/AttributeTable.h"
#include "foundation/UtilsRect.h"
#include "foundation/UtilsStringSplit.h"
#include "framework/FrameworkHooks.h"
#include "framework/IManageHandler.h"
#include "framework/UIMessage.h"
#include "framework/UISwitches.h"
#include "graphics/GBrushGradient.h"
#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"
#include "graphics/ThemeColor.h"
#include "surface/ClipBoxSurface.h"
#include "uicontrol/ControlLinks.h"

#include <utility>
#include <vector>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CContainLayoutUI)
UI_IMPLEMENT_RUNTIME_CLASS(CAutoMoveContainUI)
UI_IMPLEMENT_RUNTIME_CLASS(CLayoutArrowContainUI)
UI_IMPLEMENT_RUNTIME_CLASS(CTipBoxUI)

namespace {

// Theme colour slots that CTipBoxUI reads for its back and text colours, both in its constructor
// and on a theme change.
constexpr int kThemeTipBack = 18, kThemeTipText = 19;

// The word names where the box sits relative to the point, so the arrow points the other way:
// "top" gives ArrowBottom. Any word not listed falls back to ArrowTop.
const WordValue<unsigned> kArrowPlaceWords[] = {
    {"top", CLayoutArrowContainUI::ArrowBottom},
    {"left", CLayoutArrowContainUI::ArrowRight},
    {"right", CLayoutArrowContainUI::ArrowLeft},
};

}  // namespace

// [SECTION] CContainLayoutUI

CContainLayoutUI::CContainLayoutUI()
{
    // Default container flags. CAutoMoveContainUI's constructor overwrites them with 0.
    m_containFlags = ShowScrollBar | apaptCaptionHeight;
    SetDragType(DragMode_None);
    SetBkShowTiming(ShowModel_Never);
}

CContainLayoutUI::~CContainLayoutUI() { m_box.OnLayoutMessageProc(UIMSG_LAYOUT_SETPARENT, 0, 0); }

void CContainLayoutUI::GetLayoutViewRect(RECT* rect)
{
    if (!rect)
        return;
    *rect = GetControlClientRect();
    // GroupLineStyle wins over showCaption. The 1-pixel group frame is trimmed on left, right and
    // bottom, and the top moves below the title plus 1 (title 16 high: top += 17).
    if (m_containFlags & GroupLineStyle) {
        rect->left += 1;
        rect->right -= 1;
        rect->bottom -= 1;
        rect->top += groupTitleSize().cy + 1;
    } else if (m_containFlags & showCaption) {
        rect->top += GetCaptionHeight(1);
    }
}

int CContainLayoutUI::captionShare()
{
    if (m_containFlags & GroupLineStyle) {
        // Side effect: each call re-measures m_captionTextSize from the current text.
        m_captionTextSize = GetStringSize(m_text.c_str());
        return m_captionTextSize.cy + 3;
    }
    return (m_containFlags & showCaption) ? GetCaptionHeight(1) : 0;
}

// A hidden layout takes no room: width and height both adapt to 0.
int CContainLayoutUI::LayoutAdaptWidth(int height) { return IsVisibleLayout() ? m_box.GetAdaptWidth(0, height) : 0; }

int CContainLayoutUI::LayoutAdaptHeight(int width)
{
    if (!IsVisibleLayout())
        return 0;
    // Example: a box needing 120 under a 24-pixel caption adapts to 144.
    return m_box.GetAdaptHeight(width, 0) + captionShare();
}

void CContainLayoutUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    // The value is split into name/value pairs on ';' and each pair goes to the box. This
    // attribute, and "cursel", stop here and never reach CContainerUI.
    if (name.compare_no_case("contain-layout") == 0) {
        std::vector<std::pair<std::string, std::string>> pairs;
        UtilsString::SplitAttribute(value.c_str(), pairs, ';');
        for (const auto& pair : pairs)
            m_box.ShellLayoutBoxAttribute(pair.first.c_str(), pair.second.c_str());
        return;
    }
    if (name.compare_no_case("cursel") == 0) {
        m_box.SetLayoutCurSel(value.toInt(false));
        Refresh(0);
        return;
    }
    CContainerUI::ShellAttribute(name, value);
}

void CContainLayoutUI::CloneAttribute(CControlUI* source)
{
    // Box settings are copied only from a CContainLayoutUI (or derived) source; the base
    // attributes are cloned for any source.
    if (CContainLayoutUI* other = dynamic_cast<CContainLayoutUI*>(source))
        m_box.CopyLayoutSettings(other->m_box);
    CContainerUI::CloneAttribute(source);
}

int CContainLayoutUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == UIMSG_DESTROY_CHILDREN) {
        // Each child leaves the list when destroyed: take the next one first.
        for (CControlUI* child = m_firstChild; child;) {
            CControlUI* next = child->NextSibling();
            child->OnMessageHandler(UIMSG_DESTROY, 0, 0);
            child = next;
        }
        // Once the children are destroyed, the box's layout list is emptied. The message still
        // goes on to CContainerUI afterwards.
        m_box.RemoveAllLayout();
    }
    return CContainerUI::OnMessageHandler(message, wparam, lparam);
}

// [SECTION] CAutoMoveContainUI

CAutoMoveContainUI::CAutoMoveContainUI()
{
    // The marquee clears all container flags and turns on the box's auto-scroll, which
    // OnTimerMoveEvent advances.
    m_containFlags = 0;
    m_box.EnableAutoScroll(1);
}

CAutoMoveContainUI::~CAutoMoveContainUI() { stopTimer(); }

void CAutoMoveContainUI::startTimer()
{
    // Fires every m_timerSpace ms (200 by default). The callback does not step itself: it hands
    // OnTimerMoveEvent to the manager's UI thread, tagged with this control and the timer.
    m_timer.SetTimer([this] { PostTickFromTimer(m_manager, this, &m_timer, [this] { OnTimerMoveEvent(); }); },
                     uint32_t(m_timerSpace), 0, 0);
}

void CAutoMoveContainUI::stopTimer()
{
    // The timer is killed before the queued ticks are cancelled, so no new tick can be posted
    // after the cancel.
    m_timer.KillTimer();
    if (m_manager)
        m_manager->CancelUITasks(this);
}

void CAutoMoveContainUI::OnCreate()
{
    // Only starts when not already running, so a second OnCreate does not add a second timer.
    if (!m_timer.IsVaild())
        startTimer();
    CContainLayoutUI::OnCreate();
}

void CAutoMoveContainUI::OnTimerMoveEvent()
{
    // A posted tick can run after stopTimer or while the control is hidden, disabled or hovered,
    // so validity is checked again here on the UI thread.
    if (!m_timer.IsVaild() || !m_manager || !IsVisible() || !IsEnabled() || (m_flags & HotState))
        return;
    // Example: the default step of 5 every 200 ms moves the content 25 per second. The children
    // are then laid out again so the new offset shows.
    m_box.AddAutoScrollOffset(m_moveStep);
    ResetLayoutChilds(0);
}

void CAutoMoveContainUI::SetMoveStep(int step)
{
    if (step > 0)
        m_moveStep = step;
}

void CAutoMoveContainUI::SetTimerSpace(int ms)
{
    // 0 is accepted. A stopped timer only stores the value, which is used at the next startTimer.
    if (ms < 0 || ms == m_timerSpace)
        return;
    m_timerSpace = ms;
    if (m_timer.IsVaild()) {
        stopTimer();
        startTimer();
    }
}

void CAutoMoveContainUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("move-step") == 0)
        SetMoveStep(value.toInt(true));
    else if (name.compare_no_case("timer-space") == 0)
        SetTimerSpace(value.toInt(true));
    // Every attribute, these two included, still reaches CContainLayoutUI::ShellAttribute.
    CContainLayoutUI::ShellAttribute(name, value);
}

int CAutoMoveContainUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    // Stopped both on the control's own destroy and when the manager goes, before the base handles
    // either message, so no tick is posted to a missing manager.
    if (message == UIMSG_DESTROY || message == UIMSG_MANAGER_DESTROYED)
        stopTimer();
    return CContainLayoutUI::OnMessageHandler(message, wparam, lparam);
}

// [SECTION] CLayoutArrowContainUI

CLayoutArrowContainUI::CLayoutArrowContainUI() { SetBorderShowTiming(ShowModel_Always); }

void CLayoutArrowContainUI::SetArrowSize(int size)
{
    // 0 is accepted and gives a box with no arrow.
    if (size >= 0)
        m_arrowSize = size;
}

void CLayoutArrowContainUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("arrow-size") == 0)
        SetArrowSize(value.toInt(true));
    else if (name.compare_no_case("arrow-place") == 0)
        m_arrowPlace = WordValueOr(kArrowPlaceWords, value.c_str(), unsigned(ArrowTop));
    CContainLayoutUI::ShellAttribute(name, value);
}

void CLayoutArrowContainUI::GetLayoutViewRect(RECT* rect)
{
    if (!rect)
        return;
    CContainLayoutUI::GetLayoutViewRect(rect);
    // After a 1-pixel inset, the side the arrow sits on loses m_arrowSize. The default case covers
    // ArrowLeft and any unlisted value.
    UtilsRect::DeflateRect(rect, 1, 1, 0);
    switch (m_arrowPlace) {
    case ArrowBottom:
        rect->bottom -= m_arrowSize;
        break;
    case ArrowRight:
        rect->right -= m_arrowSize;
        break;
    case ArrowTop:
        rect->top += m_arrowSize;
        break;
    default:
        rect->left += m_arrowSize;
        break;
    }
}

int CLayoutArrowContainUI::LayoutAdaptWidth(int height)
{
    const bool side = m_arrowPlace == ArrowRight || m_arrowPlace == ArrowLeft;
    // Only a left or right arrow widens the box, by m_arrowSize + 1 (14 with the default 13).
    return CContainLayoutUI::LayoutAdaptWidth(height) + (side ? m_arrowSize + 1 : 0);
}

int CLayoutArrowContainUI::LayoutAdaptHeight(int width)
{
    const bool end = m_arrowPlace == ArrowBottom || m_arrowPlace == ArrowTop;
    // Calls the box directly rather than CContainLayoutUI::LayoutAdaptHeight, so there is no
    // IsVisibleLayout check here. Only a top or bottom arrow adds m_arrowSize + 1.
    return m_box.GetAdaptHeight(width, 0) + captionShare() + (end ? m_arrowSize + 1 : 0);
}

void CLayoutArrowContainUI::CloneAttribute(CControlUI* source)
{
    if (CLayoutArrowContainUI* other = dynamic_cast<CLayoutArrowContainUI*>(source)) {
        m_arrowPlace = other->m_arrowPlace;
        m_arrowSize = other->m_arrowSize;
    }
    CContainLayoutUI::CloneAttribute(source);
}

int CLayoutArrowContainUI::DoPaintBackGround(ISurface* surface, RECT*)
{
    if (!surface)
        return 0;
    RECT rect = m_rect;
    UtilsRect::DeflateRect(&rect, 1, 1, 0);
    // Background, border and shadow all use generate_triangle_path with the arrow place and size,
    // so they follow the same outline.
    GPathInlineStorage<32> outline;
    outline.generate_triangle_path(int(m_arrowPlace), rect, m_arrowSize);
    PathTransInfo info;
    info.path = &outline;
    // A gradient for the current paint status takes precedence and is stretched over the inset
    // rect; otherwise the outline is filled flat with the normal or disabled back colour.
    if (GBrushGradient* brush = m_backGradients.GetBrushGradient(ShowStatus(GetPaintStatus(false)))) {
        brush->ApplyBrushRect(rect);
        surface->FillPathGradient(info, brush);
        return 1;
    }
    surface->FillPath(info, GColor(IsEnabled() ? m_backColors.normal : m_backColors.disable), 0);
    return 1;
}

int CLayoutArrowContainUI::DoPaintBorder(ISurface* surface, RECT* dirty)
{
    if (!surface)
        return 0;
    const int width = int(m_borderSize);
    RECT rect = m_rect;
    // Borders wider than 1 are inset by their width. A dirty rect lying wholly inside that rect
    // never touches the border, so nothing is drawn and 0 is returned.
    if (width > 1)
        UtilsRect::DeflateRect(&rect, width, width, 0);
    if (dirty && dirty->left > rect.left && dirty->top > rect.top && dirty->right < rect.right &&
        dirty->bottom < rect.bottom)
        return 0;
    // Trimmed by 1 on the left, top and bottom and by 2 on the right before the outline is built.
    rect.left += 1;
    rect.top += 1;
    rect.bottom -= 1;
    rect.right -= 2;
    GPathInlineStorage<32> outline;
    outline.generate_triangle_path(int(m_arrowPlace), rect, m_arrowSize);
    PathTransInfo info;
    info.path = &outline;
    surface->DrawPath(info, GColor(IsEnabled() ? m_borderColors.normal : m_borderColors.disable), width, nullptr);
    return 1;
}

int CLayoutArrowContainUI::DoPaintShadow(ISurface* surface, bool inset, RECT* rect)
{
    // Returns 0 when there is no shadow for this pass or when the clip rect is empty. Only outer
    // shadows are clipped to rect, and the outline comes from the uninset m_rect.
    if (!surface || !m_shadows.IsShadowCount(inset) || (rect && UtilsRect::IsRectangleEmpty(rect)))
        return 0;
    ClipBoxSurface clip;
    if (!inset)
        clip.GenerateClip(surface, rect, 0);
    GPathInlineStorage<32> outline;
    outline.generate_triangle_path(int(m_arrowPlace), m_rect, m_arrowSize);
    PathTransInfo info;
    info.path = &outline;
    m_shadows.DrawShadow(surface, info, inset);
    return 1;
}

// [SECTION] CTipBoxUI

CTipBoxUI::CTipBoxUI()
{
    const int theme = ThemeNo();
    // The tip's colours come from its two theme slots. ChangeThemeColors applies them again after
    // the base, so they override the base theme's colours.
    SetControlColorsStyle(ColorSceneBack, GetThemeColorStyle(theme, kThemeTipBack));
    SetControlColorsStyle(ColorSceneText, GetThemeColorStyle(theme, kThemeTipText));
    SetBkShowTiming(ShowModel_Always);
}

CTipBoxUI::~CTipBoxUI()
{
    CControlUI* editor = m_editor;
    // The member is cleared before the delete, so it is already null while the editor is being
    // destroyed.
    m_editor = nullptr;
    delete editor;
}

void CTipBoxUI::ChangeThemeColors(int theme)
{
    CLayoutArrowContainUI::ChangeThemeColors(theme);
    SetControlColorsStyle(ColorSceneBack, GetThemeColorStyle(theme, kThemeTipBack));
    SetControlColorsStyle(ColorSceneText, GetThemeColorStyle(theme, kThemeTipText));
}

int CTipBoxUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == UIMSG_TIP_POPUP) {
        // wparam carries the text pointer (null hides the tip) and lparam the point. The message
        // then continues to the base.
        const POINT at = UIUnpackPoint(lparam);
        PopTips(reinterpret_cast<const char*>(wparam), at.x, at.y);
    }
    return CLayoutArrowContainUI::OnMessageHandler(message, wparam, lparam);
}

// The editor comes from the edit controls by name; until they are built the tip shows an empty
// box of the right place.
void CTipBoxUI::PopTips(const char* text, int x, int y)
{
    if (!m_editorTried) {
        // Set even when creation fails, so a missing editor class is not looked up again on every
        // pop-up. The arrow is forced to point down on the first pop-up, whatever arrow-place
        // said.
        m_editorTried = true;
        m_editor = CreateRuntimeObject<CControlUI>("CEditRichUI");
        if (m_editor) {
            m_editor->SetExternalOwner(true);  // deleted with the tip
            m_editor->ModifyControlFlags(UseParColorText, 0);
            m_editor->Create(m_manager, "", "", 0, x, y, 10, 10, this, 0);
            SetupTipEditor(m_editor);
            m_editor->SetBorderShowTiming(ShowModel_Never);
            m_editor->SetBkShowTiming(ShowModel_Never);
            m_editor->ModifyControlFlags(AutoSeatLayout, 0);
            // The editor joins the box at 30 x 30 with adapt sizing in both directions, so the
            // box's adapt size follows the text.
            m_box.AddLayoutCtrl(m_editor, 30, 30, SizeMode_Adapt, SizeMode_Adapt);
        }
        m_arrowPlace = ArrowBottom;
    }
    // A null text hides the tip, but only after the first-time setup has run.
    if (!text) {
        ShowControl(false, true);
        return;
    }
    if (m_editor)
        m_editor->OnMessageHandler(UIMSG_SET_TEXT, AsWParam(this), AsLParam(text));
    // Example: the box adapts to 100 x 40 with a 13-pixel bottom arrow, so h = 53 and hw = 51. The
    // rect is then {x-51, y-53, x+51, y}, and the arrow tip sits on (x, y).
    int w = m_box.GetAdaptWidth(0, 0);
    int h = m_box.GetAdaptHeight(0, 0);
    if (m_arrowPlace == ArrowBottom || m_arrowPlace == ArrowTop)
        h += m_arrowSize;
    else
        w += m_arrowSize;
    const int hw = int(w * 0.5 + 1.0), hh = int(h * 0.5 + 1.0);
    RECT rect;
    switch (m_arrowPlace) {
    case ArrowBottom:
        rect = RECT{x - hw, y - h, x + hw, y};
        break;
    case ArrowRight:
        rect = RECT{x - w, y - hh, x, y + hh};
        break;
    case ArrowTop:
        rect = RECT{x - hw, y, x + hw, y + h};
        break;
    default:
        rect = RECT{x, y - hh, x + w, y + hh};
        break;
    }
    MoveControl(rect, 1);
    ShowControl(true, true);
    // Called after moving and showing, so the editor is laid out in the new size.
    OnControlSize();
}

}  // namespace TNC
