/*
 * Implements the status lamp's attribute parsing, background and gradient painting, and its blink.
 * Attributes fill the state colour list, the current state, the blink switch and four per-status
 * lists of registry gradient brushes. DoPaintBackGround picks one colour and scales its alpha by
 * m_blinkAlpha; DoPaint then lays the brushes for the current paint status over the outline. The
 * blink timer posts each tick to the UI thread, where BlinkTick advances m_blinkPhase and rewrites
 * m_blinkAlpha. Stopping the blink and destroying the lamp both kill the timer first and then
 * cancel the ticks already posted.
 */
#include "uicontrol/CIndicatorLightUI.h"

#include "foundation/AttributeTable.h"
#include "foundation/UtilsStringSplit.h"
#include "framework/IManageHandler.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GBrushGradient.h"
#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"
#include "graphics/SurfaceTypes.h"
#include "graphics/UtilsColor.h"
#include "uicontrol/ControlLinks.h"

#include <cstring>
#include <string>
#include <utility>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CIndicatorLightUI)

namespace {

// The fade: the first tick after 300 ms (period plus delay), then one every 100 ms.
constexpr uint32_t kBlinkPeriodMs = 100, kBlinkDelayMs = 200;
// The phase wraps after six ticks, so one fade from about half opacity down to its lowest step
// takes about 600 ms before it starts again.
constexpr int kBlinkSteps = 6;

// State words of the "gradient" attribute and the list each fills.
const WordValue<int> kGradientStates[] = {
    {"normal", ShowStatusNormal},     {"highlight", ShowStatusHighlight}, {"light", ShowStatusHighlight},
    {"selected", ShowStatusSelected}, {"select", ShowStatusSelected},     {"disable", ShowStatusDisable},
};

// Matched against the attribute name with "back-" already cut off, so "back-gradient-light"
// arrives here as "gradient-light" and fills the highlight list.
const WordValue<int> kGradientNames[] = {
    {"gradient-normal", ShowStatusNormal},
    {"gradient-light", ShowStatusHighlight},
    {"gradient-selected", ShowStatusSelected},
    {"gradient-disable", ShowStatusDisable},
};

// Replaces the whole list. Empty or unparsable entries are skipped, so a value with no valid
// colour leaves the list empty, and every state then paints with the background colours.
void SetStateColours(CIndicatorLightUI& lamp, const TnStringA& value)
{
    lamp.ClearStateColors();
    for (const std::string& item : UtilsString::SplitWithTextA(value.c_str(), ";")) {
        uint32_t packed = 0;
        if (!item.empty() && UtilsColor::ParseStringToColor(item.c_str(), &packed))
            lamp.AppendStateColors(GColor(packed));
    }
}

// Rows that match consume the attribute, so ShellAttribute does not pass "blink", "state-current"
// or "state-colors" on to the base control.
const AttributeRow<CIndicatorLightUI, const TnStringA&> kLampAttributes[] = {
    {"blink", [](CIndicatorLightUI& l, const TnStringA& v) { l.EnableBlinkAnimation(v.is_true() ? 1 : 0); }},
    {"state-current", [](CIndicatorLightUI& l, const TnStringA& v) { l.SetCurrentState(v.toInt(false)); }},
    {"state-colors", &SetStateColours},
};

}  // namespace

// Three default colours, so states 0 to 2 have a colour until "state-colors" replaces the list.
CIndicatorLightUI::CIndicatorLightUI() : m_stateColors{GColor(0x00FF00u), GColor(0x00FFFFu), GColor(0x0000FFu)} {}

CIndicatorLightUI::~CIndicatorLightUI()
{
    // The timer stops first so that no new tick can be posted. The cancel then drops ticks already
    // queued, which would otherwise call BlinkTick on a destroyed lamp.
    m_blinkTask.KillTimer();
    if (m_manager)
        m_manager->CancelUITasks(this);
}

void CIndicatorLightUI::AddBrushGradient(ShowStatus status, GBrushGradient* brush)
{
    // The unsigned cast turns a negative status into a huge value, so one comparison rejects both
    // ends of the range.
    if (brush && unsigned(status) < unsigned(kShowStatusCount))
        m_gradients[status].push_back(brush);
}

int CIndicatorLightUI::GetBrushGradientCount(ShowStatus status) const
{
    return unsigned(status) < unsigned(kShowStatusCount) ? int(m_gradients[status].size()) : 0;
}

GBrushGradient* CIndicatorLightUI::GetBrushGradient(ShowStatus status, int index) const
{
    // The count is 0 for a bad status, so this check also keeps the status index in range for the
    // line below.
    if (index < 0 || index >= GetBrushGradientCount(status))
        return nullptr;
    return m_gradients[status][size_t(index)];
}

// The tick runs on the timer wheel's thread and only hands the step to the UI thread, which
// fades and repaints; the handed-over step is dropped if the lamp stops or goes away first.
void CIndicatorLightUI::EnableBlinkAnimation(int on)
{
    if (!on) {
        m_blinkTask.KillTimer();
        if (m_manager)
            m_manager->CancelUITasks(this);
        // Restores the full colour for the next paint. The phase is left as it is, because a
        // restart resets it.
        m_blinkAlpha = 255;
        return;
    }
    // A running blink keeps its timer and phase, so repeated enabling does not restart the fade.
    if (IsBlinking())
        return;
    m_blinkPhase = 0;
    // The timer callback only posts BlinkTick through the manager. m_blinkPhase and m_blinkAlpha
    // therefore change only on the UI thread.
    m_blinkTask.SetTimer([this] { PostTickFromTimer(m_manager, this, &m_blinkTask, [this] { BlinkTick(); }); },
                         kBlinkPeriodMs, kBlinkDelayMs, 0);
}

void CIndicatorLightUI::BlinkTick()
{
    // A hidden lamp skips the whole tick: phase and alpha stay frozen until it is visible again.
    if (!IsVisible())
        return;
    // Phases 0 to 5 give alphas 128, 106, 85, 64, 42 and 21. For example, phase 4 gives 128 -
    // 4/6*128 = 42.67, which truncates to 42.
    m_blinkAlpha = int(128 - m_blinkPhase / double(kBlinkSteps) * 128);
    m_blinkPhase = (m_blinkPhase + 1) % kBlinkSteps;
    Refresh(0);
}

int CIndicatorLightUI::ShellGradientAttrbuite(const char* name, const char* text)
{
    if (!name || !text || !*name || !*text)
        return 0;
    // Each comma-separated name adds whatever brush pointer the registry returns. A null pointer
    // is dropped by AddBrushGradient, and with no registry nothing is added.
    auto appendNames = [this](int status, const std::string& names) {
        CResourceGraphics* registry = ResourceGraphics();
        for (const std::string& one : UtilsString::SplitWithTextA(names, ","))
            if (registry)
                AddBrushGradient(ShowStatus(status), registry->GetGradientBrush(TnStringA(one.c_str())));
    };
    // Entries whose state word is not in kGradientStates are skipped, but the attribute still
    // counts as handled and returns 1.
    if (_stricmp(name, "gradient") == 0) {
        std::vector<std::pair<std::string, std::string>> items;
        UtilsString::SplitAttribute(text, items, ';');
        for (const auto& item : items) {
            int status;
            if (FindWordValue(kGradientStates, item.first.c_str(), status))
                appendNames(status, item.second);
        }
        return 1;
    }
    int status;
    if (!FindWordValue(kGradientNames, name, status))
        return 0;
    appendNames(status, text);
    return 1;
}

void CIndicatorLightUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    static const char* const kGradientAttributes[] = {"back-gradient", "back-gradient-normal", "back-gradient-light",
                                                      "back-gradient-selected", "back-gradient-disable"};
    // known + 5 skips the five characters of "back-", which is the form ShellGradientAttrbuite
    // expects.
    for (const char* known : kGradientAttributes)
        if (name.compare_no_case(known) == 0)
            ShellGradientAttrbuite(known + 5, value.c_str());
    // The gradient names go on to the base as well.
    if (!ApplyAttribute(kLampAttributes, *this, name.c_str(), value))
        CControlUI::ShellAttribute(name, value);
}

int CIndicatorLightUI::DoPaintBackGround(ISurface* surface, RECT*)
{
    if (!surface)
        return 0;
    GColor colour;
    // The disabled colour is not scaled by the blink alpha, so a disabled lamp never fades.
    if (!IsEnabled()) {
        colour = GColor(m_backColors.disable);
    } else {
        // A valid state colour wins over hover. The hot and normal background colours are used
        // only when the state has no entry in the list.
        if (m_currentState >= 0 && size_t(m_currentState) < m_stateColors.size())
            colour = m_stateColors[size_t(m_currentState)];
        else
            colour = GColor((m_flags & HotState) ? m_backColors.highlight : m_backColors.normal);
        // For example, a colour alpha of 200 at blink alpha 106 gives 106/255*200 = 83.1, so 83.
        // With the blink off (255) the alpha is unchanged.
        colour.a = uint8_t(int(m_blinkAlpha / 255.0 * colour.a));
    }
    const RECT area = GetMarginAreaRect();
    if (m_flags & (RoundRadiusDrawLine | RoundRadiusParl)) {
        GPathInlineStorage<64> outline;
        BuildOutlinePath(outline, area);
        PathTransInfo info;
        info.path = &outline;
        surface->FillPath(info, colour, 0);
    } else {
        RoundRectRadius radius;
        GetRoundRadiusWithRect(area, radius);
        surface->FillRoundRect(area, radius, colour);
    }
    return 1;
}

int CIndicatorLightUI::DoPaint(ISurface* surface, RECT*)
{
    // Masking with 3 keeps the index in 0 to 3, the four brush lists. This happens before the
    // surface is checked, and it is harmless there.
    const std::vector<GBrushGradient*>& brushes = m_gradients[GetPaintStatus(true) & 3];
    if (!surface || brushes.empty())
        return 0;
    GPathInlineStorage<64> outline;
    // The overlay follows the full control rectangle, while the background fill uses the margin
    // area.
    BuildOutlinePath(outline, m_rect);
    PathTransInfo info;
    info.path = &outline;
    for (GBrushGradient* brush : brushes) {
        // Each brush is fitted to the rectangle right before its fill, because the same brush may
        // serve other rectangles.
        brush->ApplyBrushRect(m_rect);
        surface->FillPathGradient(info, brush);
    }
    return 0;
}

}  // namespace TNC
