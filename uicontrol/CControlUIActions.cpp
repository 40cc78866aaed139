// Shortcuts, the tooltip, the pop-up tip and the actions of the base control.
#include "uicontrol/CControlUI.h"

#include "foundation/UtilsRect.h"
#include "foundation/UtilsStringSplit.h"
#include "foundation/AttributeTable.h"
#include "framework/IdleDeletion.h"
#include "framework/ILayout.h"
#include "framework/IManageHandler.h"
#include "framework/UIMessage.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace TNC {

// [SECTION] Shortcuts

namespace {

// Virtual-key codes and their names, read in both directions.
const WordValue<unsigned> kKeyNames[] = {
    {"Backspace", 8}, {"Tab", 9}, {"Clear", 12}, {"Return", 13}, {"Shift", 16}, {"Ctrl", 17}, {"Alt", 18},
    {"Pause", 19}, {"CapsLock", 20}, {"Esc", 27}, {"Space", 32}, {"PgUp", 33}, {"PgDown", 34}, {"End", 35},
    {"Home", 36}, {"Left", 37}, {"Up", 38}, {"Right", 39}, {"Down", 40}, {"Select", 41}, {"Print", 42},
    {"Execute", 43}, {"PrtSrc", 44}, {"Ins", 45}, {"Del", 46}, {"Help", 47}, {"0", 48}, {"1", 49}, {"2", 50},
    {"3", 51}, {"4", 52}, {"5", 53}, {"6", 54}, {"7", 55}, {"8", 56}, {"9", 57}, {"A", 65}, {"B", 66},
    {"C", 67}, {"D", 68}, {"E", 69}, {"F", 70}, {"G", 71}, {"H", 72}, {"I", 73}, {"J", 74}, {"K", 75},
    {"L", 76}, {"M", 77}, {"N", 78}, {"O", 79}, {"P", 80}, {"Q", 81}, {"R", 82}, {"S", 83}, {"T", 84},
    {"U", 85}, {"V", 86}, {"W", 87}, {"X", 88}, {"Y", 89}, {"Z", 90}, {"Win", 91}, {"RWin", 92}, {"App", 93},
    {"Sleep", 95}, {"Num0", 96}, {"Num1", 97}, {"Num2", 98}, {"Num3", 99}, {"Num4", 100}, {"Num5", 101},
    {"Num6", 102}, {"Num7", 103}, {"Num8", 104}, {"Num9", 105}, {"Num*", 106}, {"Num+", 107},
    {"Separator", 108}, {"Num-", 109}, {"Num.", 110}, {"Num/", 111}, {"F1", 112}, {"F2", 113}, {"F3", 114},
    {"F4", 115}, {"F5", 116}, {"F6", 117}, {"F7", 118}, {"F8", 119}, {"F9", 120}, {"F10", 121}, {"F11", 122},
    {"F12", 123}, {"F13", 124}, {"F14", 125}, {"F15", 126}, {"F16", 127}, {"F17", 128}, {"F18", 129},
    {"F19", 130}, {"F20", 131}, {"F21", 132}, {"F22", 133}, {"F23", 134}, {"F24", 135}, {"NumLock", 144},
    {"ScrollLock", 145}, {";", 186}, {"=", 187}, {",", 188}, {"-", 189}, {".", 190}, {"/", 191}, {"`", 192},
    {"[", 219}, {"\\", 220}, {"]", 221}, {"'", 222},
};

// Modifier words and their bits of the shortcut code, in print order (the key table's names).
const WordValue<unsigned> kModifierWords[] = {{"Win", 0x2}, {"Ctrl", 0x4}, {"Alt", 0x8}, {"Shift", 0x10}};

}  // namespace

// "Win", "Ctrl", "Alt" and "Shift" are modifiers; any other known name is the key (the last wins).
void CControlUI::ParseShortCutText(const char* text, unsigned& modifiers, unsigned& key)
{
    modifiers = 0;
    key = 0;
    if (!text)
        return;
    for (std::string part : UtilsString::SplitWithCharA(text, "+")) {
        const size_t first = part.find_first_not_of(" \t");
        const size_t last = part.find_last_not_of(" \t");
        part = first == std::string::npos ? std::string() : part.substr(first, last - first + 1);
        unsigned bit = 0;
        if (FindWordValue(kModifierWords, part.c_str(), bit))
            modifiers |= bit;
        else
            FindWordValue(kKeyNames, part.c_str(), key);
    }
}

TnStringA CControlUI::ConvertShortCutCodeToText(unsigned modifiers, unsigned key)
{
    TnStringA text;
    for (const WordValue<unsigned>& m : kModifierWords)
        if (modifiers & m.value) {
            text += m.word;
            text += "+";
        }
    if (const char* name = FindValueWord(kKeyNames, key))
        text += name;
    return text;
}

void CControlUI::SetShortCutCtrlCode(unsigned char modifiers)
{
    const int wasValid = IsShortCutVaild();
    m_shortcutCode = uint8_t(modifiers | 1);
    if (IsShortCutVaild() != wasValid)
        NotifyManager(UIMSG_REGISTER_SHORTCUT, AsWParam(this), IsShortCutVaild());
}

// Characters 'a' to 'z' become their keys; other codes are taken as virtual keys.
void CControlUI::SetShortCut(int key)
{
    if (!m_manager)
        return;
    storeShortCutKey(uint8_t(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key));
}

void CControlUI::storeShortCutKey(uint8_t key)
{
    const int wasValid = IsShortCutVaild();
    m_shortcutKey = key;
    if (IsShortCutVaild() != wasValid)
        NotifyManager(UIMSG_REGISTER_SHORTCUT, AsWParam(this), IsShortCutVaild());
}

void CControlUI::EnableShortCut(bool enable)
{
    if (bool(m_shortcutCode & 1) == enable)
        return;
    m_shortcutCode = enable ? uint8_t(m_shortcutCode | 1) : uint8_t(m_shortcutCode & ~1);
    NotifyManager(UIMSG_REGISTER_SHORTCUT, AsWParam(this), IsShortCutVaild());
}

// The manager sends 1 plus the modifier bits, so only an enabled shortcut matches its code.
int CControlUI::DoShortCut(unsigned char modifiers, unsigned char key)
{
    if (!IsEnabled())
        return 0;
    for (const CControlUI* up = m_parent; up; up = up->m_parent)
        if (!up->IsVisible() || !up->IsEnabled())
            return 0;
    if (modifiers != m_shortcutCode || key != m_shortcutKey)
        return 0;
    Activate();
    return 1;
}

// [SECTION] Tooltip

void CControlUI::TipTrack(int x, int y, const char* text)
{
    UITooltipData data{x, y, text};
    NotifyManager(UIMSG_TOOLTIP, 1, AsLParam(&data));
}

void CControlUI::TipHide() { NotifyManager(UIMSG_TOOLTIP, 0, 0); }

// [SECTION] Pop-up tip

void CControlUI::SetPopTipUI(std::shared_ptr<CControlUI> tip, std::shared_ptr<PopControlInfo> placement)
{
    if (!m_extras && !tip && !placement)
        return;
    ControlExtras& extras = Extras();
    extras.popTip = std::move(tip);
    extras.popPlacement = std::move(placement);
    if (extras.popTip) {
        // Its shared pointers delete it; the registry must not.
        extras.popTip->SetExternalOwner(true);
        extras.popTip->ShowControl(false, true);
    }
}

// The tip is placed at the placement's fraction of the control rectangle, aligned by its flags,
// moved by (dx, dy) and raised above its siblings; a tip laid out by nobody is sized first.
void CControlUI::PopTipUI(int show)
{
    const ControlExtras& extras = ReadExtras();
    if (!extras.popPlacement || !extras.popTip)
        return;
    CControlUI& tip = *extras.popTip;
    if (show) {
        ILayout* item = tip.GetAttchLayout();
        if (item && !item->GetParentLayout()) {
            int width = 0, height = 0;
            SizeMode widthMode = SizeMode_Fill, heightMode = SizeMode_Fill;
            item->GetLayoutInfo(width, height, widthMode, heightMode);
            const double scale = get_system_point_dpi_scale();
            width = int(std::lround(width * scale));
            height = int(std::lround(height * scale));
            if (widthMode == SizeMode_Adapt)
                width = item->GetAdaptWidth(0, 0);
            if (heightMode == SizeMode_Adapt)
                height = item->GetAdaptHeight(0, 0);
            int left = 0, right = 0, top = 0, bottom = 0;
            item->GetPadding(left, right, top, bottom);
            tip.MoveControl(0, 0, width + left + right, height + top + bottom, 0);
        }
        const PopControlInfo& at = *extras.popPlacement;
        int x = m_rect.left + int((m_rect.right - m_rect.left) * at.fx);
        int y = m_rect.top + int((m_rect.bottom - m_rect.top) * at.fy);
        if (at.flags & 1)
            x -= tip.Width() / 2;
        else if (at.flags & 2)
            x -= tip.Width();
        if (at.flags & 4)
            y -= tip.Height() / 2;
        else if (at.flags & 8)
            y -= tip.Height();
        tip.SetPositionXY(x + at.dx, y + at.dy);
        tip.BringTopMost();
    }
    tip.ShowControl(show != 0, true);
}

// Whether the point lies in the corridor between the control (A) and its tip (B), grown by 2
// pixels, so that the tip stays up while the pointer travels from one to the other. Over both
// at once, or with the tip off diagonally, there is no corridor.
int CControlUI::HitTestPopUI(POINT point)
{
    const ControlExtras& extras = ReadExtras();
    if (!extras.popPlacement || !extras.popTip)
        return 0;
    const RECT a = m_rect;
    const RECT b = extras.popTip->GetControlRect();
    RECT both{};
    if (UtilsRect::IntersectRectangle(&both, &a, &b) && UtilsRect::PointInRect(&both, point))
        return 0;
    const bool left = b.right < a.left, right = a.right < b.left;
    const bool above = b.bottom < a.top, below = a.bottom < b.top;
    if ((left || right) && (above || below))
        return 0;
    RECT corridor;
    if (above)
        corridor = RECT{std::max(a.left, b.left), b.bottom, std::min(a.right, b.right), a.top};
    else if (below)
        corridor = RECT{std::max(a.left, b.left), a.bottom, std::min(a.right, b.right), b.top};
    else if (right)
        corridor = RECT{a.right, std::max(a.top, b.top), b.left, std::min(a.bottom, b.bottom)};
    else if (!left)
        corridor = b;
    else
        corridor = RECT{b.right, std::max(a.top, b.top), a.left, std::min(a.bottom, b.bottom)};
    if (UtilsRect::IsRectangleEmpty(&corridor))
        corridor = b;
    UtilsRect::DeflateRect(&corridor, -2, -2, 0);
    return UtilsRect::PointInRect(&corridor, point);
}

// [SECTION] Actions

void CControlUI::BindAction(std::shared_ptr<IActionNotify> action) { m_actions.AddAction(std::move(action)); }

void CControlUI::ClearAction() { m_actions.Clear(); }

// Runs the script, tells the event handler and runs the bound actions, in that order. An
// action that triggers the control again is ignored while the first run lasts; a "cmd" set
// meanwhile replaces the script when the run ends. Once one of them asks for the control's
// deletion the rest is skipped; the deletion waits for the run.
void CControlUI::TriggerAction()
{
    if (m_flags & (InTriggerAction | DeletePending))
        return;
    UIRun run(this);
    m_flags |= InTriggerAction;
    RunControlScript(m_script.get());
    if (m_eventHandler && !(m_flags & DeletePending))
        m_eventHandler->OnMessageHandler(UIMSG_ACTION, AsWParam(this), 0);
    m_actions.DoActionFor(this);
    m_flags &= ~uint64_t(InTriggerAction);
    if (m_extras && m_extras->nextScript) {
        std::unique_ptr<ControlScript> next = std::move(m_extras->nextScript);
        m_script = std::move(*next);
    }
}

}  // namespace TNC
