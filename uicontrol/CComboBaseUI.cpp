/*
 * Keeps one drop-down window for all combos: a weak process-wide pointer, plus a strong pointer in
 * each combo that has asked for it. OnCreate asks the derived combo for its panel and makes this
 * combo the panel's commit target and owner. Opening sends owner, content and show messages to the
 * window. A commit comes back through OnSummitTarget, which sets the text, reports the selection
 * and closes. A loss of focus posts a close check instead of closing at once, so input already
 * queued, such as a click back on the combo, is handled first. Destruction releases the panel
 * before it cancels this combo's posted tasks.
 */
#include "uicontrol/CComboBaseUI.h"

#include "foundation/AttributeTable.h"
#include "foundation/UtilsRect.h"
#include "framework/IManageHandler.h"
#include "framework/IdleDeletion.h"
#include "framework/PanelHooks.h"
#include "framework/UIMessage.h"
#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"
#include "uicontrol/CNodeData.h"

#include <cmath>
#include <utility>
#include <vector>

namespace TNC {

namespace {

// The process-wide drop-down window: each combo holds it, so it goes with the last combo.
std::weak_ptr<IManageHandler> g_dropManager;

// Case-insensitive; any other text, empty included, is false.
bool IsTrue(const TnStringA& value) { return value.compare_no_case("true") == 0; }

const AttributeRow<CComboBaseUI, const TnStringA&> kComboAttributes[] = {
    {"dropWidth", [](CComboBaseUI& c, const TnStringA& v) { c.SetDropMinWidth(v.toInt(true)); }},
    {"text-combo", [](CComboBaseUI& c, const TnStringA& v) { c.EnableTextDisplay(IsTrue(v) ? 1 : 0); }},
};

// Deletes a control with its descendants (those another owner deletes excepted), deepest
// first, each when no UI code runs any more.
void DeleteTree(CControlUI* root, bool rootToo)
{
    std::vector<CControlUI*> all;
    root->FindAllControl(all, 1);
    // Walks the list from its end, and the root goes last, if at all.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (!(*it)->HasExternalOwner())
            (*it)->DeleteWhenIdle();
    if (rootToo)
        root->DeleteWhenIdle();
}

}  // namespace

CComboBaseUI::CComboBaseUI() = default;

int CComboBaseUI::PanelEventRelay::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    // The range test relies on the drop messages being numbered consecutively; any other message
    // returns 0 unhandled.
    if (message >= UIMSG_DROP_SETOWNER && message <= UIMSG_DROP_QUERYSIZE)
        return combo->OnMessageHandler(message, wparam, lparam);
    return 0;
}

CComboBaseUI::~CComboBaseUI()
{
    // The panel goes first. The posted tasks are then cancelled, so a posted close, which captures
    // this, never runs on a deleted combo.
    ReleaseDropControl();
    if (IManageHandler* manager = GetManagerUI())
        manager->CancelUITasks(this);
}

void CComboBaseUI::ReleaseDropControl()
{
    // Nulling the member first makes a second call, from a derived destructor and then this one,
    // do nothing.
    CControlUI* panel = std::exchange(m_dropControl, nullptr);
    if (!panel)
        return;
    // The window forgets owner and content only when they are this combo's.
    SendToPopWidgetMessage(UIMSG_DROP_SETOWNER, 0, reinterpret_cast<LPARAM>(this));
    // The panel outlives this call until idle deletion, so its links back to this combo are cut
    // now.
    panel->SetCommitTarget(nullptr);
    panel->SetEventHandler(nullptr);
    // A panel that is a member lives inside the derived combo, so only its descendants are
    // deleted.
    DeleteTree(panel, !m_dropControlIsMember);
}

// [SECTION] Drop-down window

IManageHandler* CComboBaseUI::GetPopManager()
{
    if (!m_dropManager) {
        // Reuses the window another combo still holds. If none is alive, a new one is made and
        // published through the weak pointer.
        m_dropManager = g_dropManager.lock();
        if (!m_dropManager) {
            m_dropManager = CreateDropDownManager();
            // When the platform layer returns null, m_dropManager stays null and the next call
            // tries again.
            g_dropManager = m_dropManager;
        }
    }
    return m_dropManager.get();
}

int CComboBaseUI::SendToPopWidgetMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    return m_dropManager ? m_dropManager->OnMessageHandler(message, wparam, lparam) : 0;
}

bool CComboBaseUI::IsDropShown()
{
    // Both are needed: the shared window may be visible with another combo's panel in it.
    return m_dropOpened && SendToPopWidgetMessage(UIMSG_IS_VISIBLE, 0, 0) != 0;
}

void CComboBaseUI::ShowDropWindows(int show)
{
    if (!m_dropManager || !m_dropControl)
        return;
    // Messages may answer any nonzero value, so both sides are reduced to 0 or 1 before comparing.
    const int visible = SendToPopWidgetMessage(UIMSG_IS_VISIBLE, 0, 0) ? 1 : 0;
    if ((show ? 1 : 0) == visible)
        return;
    if (show) {
        // Owner, then content, then show, so the window knows whose panel it shows before it
        // appears.
        SendToPopWidgetMessage(UIMSG_DROP_SETOWNER, reinterpret_cast<WPARAM>(this), 0);
        SendToPopWidgetMessage(UIMSG_DROP_SETCONTENT, reinterpret_cast<WPARAM>(m_dropControl), 0);
        SendToPopWidgetMessage(UIMSG_DROP_SHOW, 1, 0);
        // Clearing the mark keeps a focus loss from an earlier opening from closing this one.
        m_lostFocusMark = 0;
        m_dropOpened = true;
        TnStringA text;
        GetEditText(text);
        m_textAtOpen = text.c_str();
        m_dropControl->SetFocus();
        OnDropOpened();
        return;
    }
    // Hiding is always sent, but OnDropClosed runs only when this combo opened the drop-down.
    SendToPopWidgetMessage(UIMSG_DROP_SHOW, 0, 0);
    if (std::exchange(m_dropOpened, false))
        OnDropClosed();
}

void CComboBaseUI::GetDropBtnRect(RECT* rect)
{
    if (!rect)
        return;
    *rect = m_rect;
    // A read-only combo has no edit area, so the whole control acts as the button.
    if (IsReadOnly())
        return;
    const RECT client = GetEditClient();
    rect->left = client.right;
    rect->top = client.top;
    rect->bottom = client.bottom;
}

void CComboBaseUI::SelectChange()
{
    UIRun run(this);  // the action may delete this control: that waits for the setter
    // The control ID travels in the high 16 bits of lparam.
    SendToManager(UIMSG_COMBO_SELCHANGE, reinterpret_cast<WPARAM>(this), LPARAM(GetControlID()) << 16);
    TriggerAction();
    ModifyTextFlags(TextModified, 1);
}

// [SECTION] Control overrides

void CComboBaseUI::OnSummitTarget(FourCode code, const char* text)
{
    UIRun run(this);  // the action may delete this control: that waits for the setter
    // Only a text commit with text changes the value; any commit code closes the drop-down.
    if (code == COMMIT_TEXT && text) {
        SetEditText(text, 0);
        SelectChange();
        Refresh(0);
    }
    ShowDropWindows(0);
}

void CComboBaseUI::GetControlValueText(BasicStringBufferA& out)
{
    out.init("");
    // The panel's value is used only while its text matches the edit's. Otherwise, or when the
    // panel gives nothing, the edit's own value is used.
    if (m_dropControl) {
        TnStringA mine;
        GetEditText(mine);
        if (m_dropControl->GetControlText().compare(mine.c_str()) == 0)
            m_dropControl->GetControlValueText(out);
    }
    if (out.is_empty())
        CEditTextUI::GetControlValueText(out);
}

void CComboBaseUI::SetControlValueText(const TnStringA& text)
{
    // With a panel, the value goes to it alone and the edit text is left as it is.
    if (m_dropControl)
        m_dropControl->SetControlValueText(text);
    else
        CEditTextUI::SetControlValueText(text);
}

void CComboBaseUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    // The base sees every attribute first, even those handled here.
    CEditTextUI::ShellAttribute(name, value);
    if (ApplyAttribute(kComboAttributes, *this, name.c_str(), value))
        return;
    if (name.compare_no_case("dropHeight") == 0) {
        m_dropHeight = value.toInt(true);
        return;
    }
    if (name.compare_no_case("activeEvent") == 0) {
        m_activeEvent = IsTrue(value) ? 1 : 0;
        return;
    }
    // "drop-<name>" is the panel's "<name>".
    if (m_dropControl && name.length() > 5 && _strnicmp(name.c_str(), "drop-", 5) == 0)
        m_dropControl->ShellAttribute(TnStringA(name.c_str() + 5), value);
}

void CComboBaseUI::OnCreate()
{
    CControlUI::OnCreate();
    const PaddingInfo padding = GetTextPadding();
    // Reserves 25 points on the right for the button, in pixels: at scale 2 that is 50.
    SetTextPadding(padding.left, padding.top, int16_t(25 * get_system_point_dpi_scale()), padding.bottom);
    IManageHandler* pop = GetPopManager();
    // Without a window no panel is made, and a second OnCreate keeps the existing panel.
    if (!pop || m_dropControl)
        return;
    m_dropControl = OnCreateDropUI(pop);
    if (!m_dropControl)
        return;
    m_dropControl->SetVarName(GetVarName());
    m_dropControl->ShowControl(false, false);
    m_dropControl->SetCommitTarget(this);
    // This combo deletes it; the registry only unlinks it.
    m_dropControl->SetExternalOwner(true);
}

CControlUI* CComboBaseUI::OnCreateDropUI(IManageHandler*) { return nullptr; }

void CComboBaseUI::OnShow(bool show)
{
    CEditTextUI::OnShow(show);
    // Hiding the combo closes a drop-down it opened.
    if (!show && m_dropOpened)
        ShowDropWindows(0);
}

void CComboBaseUI::OnCtrlSetFocus() {}

int CComboBaseUI::OnMouseMove(WPARAM wparam, LPARAM lparam)
{
    // While the button is held, moves do not reach the edit, so no text selection starts.
    return m_buttonPressed ? 1 : CEditTextUI::OnMouseMove(wparam, lparam);
}

int CComboBaseUI::OnMouseLeave(WPARAM, LPARAM)
{
    // Repaints so the arrow drops its hot colour.
    Refresh(0);
    return 1;
}

// The button opens the drop-down; any left press while it shows closes it (after the press,
// so the focus loss it causes is seen first) and never opens it again.
bool CComboBaseUI::OnDropButton(POINT point)
{
    RECT button{};
    GetDropBtnRect(&button);
    return UtilsRect::PointInRect(&button, point) != 0;
}

bool CComboBaseUI::PointInControl(POINT point) const { return UtilsRect::PointInRect(&m_rect, point) != 0; }

int CComboBaseUI::OnLButtonDown(WPARAM wparam, LPARAM lparam)
{
    const bool on = OnDropButton(UIUnpackPoint(lparam));
    // The window is shared, so "visible" means any combo's panel is showing. The close is posted
    // so that the focus loss this press causes is handled first; if posting fails, it closes at
    // once.
    if (SendToPopWidgetMessage(UIMSG_IS_VISIBLE, 0, 0) == 0) {
        m_buttonPressed = on ? 1 : 0;
        if (on) {
            Refresh(0);
            ShowDropWindows(1);
            return 1;
        }
    } else if (IManageHandler* manager = GetManagerUI()) {
        if (!manager->PostUITask(this, [this] { ShowDropWindows(0); }))
            ShowDropWindows(0);
    }
    // Presses off the button also reach the edit, for its caret and selection.
    if (!on)
        CEditTextUI::OnLButtonDown(wparam, lparam);
    return 1;
}

int CComboBaseUI::OnLButtonUp(WPARAM wparam, LPARAM lparam)
{
    // Release on the button is swallowed, so the edit never sees a release without its press.
    m_buttonPressed = 0;
    if (OnDropButton(UIUnpackPoint(lparam)))
        return 1;
    return CEditTextUI::OnLButtonUp(wparam, lparam);
}

int CComboBaseUI::DoPaint(ISurface* surface, RECT* rect)
{
    if (!surface)
        return 0;
    if (m_textDisplay) {
        CEditTextUI::DoPaint(surface, rect);
    } else if (m_curselNodeData) {
        const unsigned align = GetTextAlign();
        const unsigned format = ((align & 0x1) ? 0x1u : (align & 0x2) ? 0x2u : align) | 0x24u;
        m_curselNodeData->OnDrawNodeData(surface, GetPaintStatus(false), GetEditClient(),
                                         GetControlColorsStyle(ColorSceneText).normal, format, nullptr);
    }
    PaintDropArrow(surface);
    return 1;
}

void CComboBaseUI::PaintDropArrow(ISurface* surface)
{
    // Geometry: a downward triangle centred in the suffix rectangle's last 25 points.
    const double scale = get_system_point_dpi_scale();
    RECT r{};
    GetSuffixIconRect(&r);
    // The midpoint of the last 25 points. Example: scale 1 and right edge 200 give cx 187.
    const int cx = (r.right + int(r.right - 25 * scale)) / 2;
    const int cy = (r.top + r.bottom) / 2 + (m_buttonPressed ? 1 : 0);
    // Example: scale 1.5 gives int(18 * 0.5), so half is 9.
    const int half = int(int(12 * scale) * 0.5);
    const double kPi = 3.14159265358979323846;
    // An equilateral triangle with side 2 * half, its centroid at cy, with the apex below because
    // y grows downward. Example: half 6 and cy 100 give apex 106 and base 96.
    const int apexY = int(cy + half / std::cos(kPi / 6));
    const int baseY = int(cy - std::tan(kPi / 6) * half);
    // Colour: hot or pressed shows the front highlight colour.
    uint32_t colour = GetControlColorsStyle(ColorSceneText).normal;
    // Disabled wins over hot or pressed.
    if (!IsEnabled())
        colour = GetControlColorsStyle(ColorSceneText).disable;
    else if (IsHasControlFlags(HotState) || m_buttonPressed)
        colour = GetControlColorsStyle(ColorSceneFront).highlight;
    GPathLinesStorage arrow;
    arrow.PathMoveTo(cx, apexY);
    arrow.PathLineTo(cx - half, baseY);
    arrow.PathLineTo(cx + half, baseY);
    arrow.ClosePath();
    PathTransInfo info;
    info.path = &arrow;
    surface->FillPath(info, GColor(colour), 0);
}

int CComboBaseUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case UIMSG_BUTTONDBLCLK:
        // A quick second press on the button (or anywhere while the drop-down shows) is a press.
        if (UIMouseButtons(wparam) == UI_MOUSE_LEFT && PointInControl(UIUnpackPoint(lparam)) &&
            (OnDropButton(UIUnpackPoint(lparam)) || SendToPopWidgetMessage(UIMSG_IS_VISIBLE, 0, 0)))
            return OnLButtonDown(wparam, lparam);
        break;
    case UIMSG_MANAGER_DESTROYED:
        // Cut the panel's handler link so it no longer reaches this combo through it.
        if (m_dropControl)
            m_dropControl->SetEventHandler(nullptr);
        break;
    case UIMSG_LOAD_SETTING:
        if (m_dropControl)
            m_dropControl->OnMessageHandler(message, wparam, lparam);
        break;
    case UIMSG_DESTROY:
        if (m_dropControl)
            m_dropControl->SetEventHandler(nullptr);
        if (m_dropOpened)
            ShowDropWindows(0);
        break;
    case UIMSG_DROP_LOSTFOCUS:
        m_lostFocusMark = 1;
        // The check closes only if the mark is still set, and opening again clears it.
        if (m_dropManager && !m_dropManager->PostMsg(UIMSG_DROP_CLOSECHECK, 2, 2))
            ShowDropWindows(0);  // no window queue: nothing else can come first
        break;
    case UIMSG_DROP_CLOSECHECK:
        if (m_lostFocusMark && m_dropOpened)
            ShowDropWindows(0);
        break;
    case UIMSG_DROP_CLOSE:
        ShowDropWindows(0);
        break;
    case UIMSG_SYSTEM_QUIT:
        if (m_dropOpened)
            ShowDropWindows(0);
        break;
    default:
        break;
    }
    // Every message, handled here or not, also reaches the edit base.
    return CEditTextUI::OnMessageHandler(message, wparam, lparam);
}

}  // namespace TNC
