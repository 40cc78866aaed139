/*
 * Implements the static label's attribute rows, its theme colours and the size it reports to
 * layout. Construction hides the background and border, takes the background colours from the
 * theme and sets one text colour for all states. Both LayoutAdapt methods go through AdaptSize,
 * which measures the text, an optional minimum adapt text and the icon.
 */
#include "uicontrol/CLabelUI.h"

#include "foundation/AttributeTable.h"
#include "foundation/UtilsMath.h"
#include "foundation/UtilsStringSplit.h"
#include "framework/UISwitches.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GImageIconInfo.h"
#include "graphics/ThemeColor.h"
#include "uicontrol/PressBehavior.h"

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CLabelUI)

namespace {

constexpr int kThemeLabelBack = 7;
constexpr uint32_t kLabelTextColour = 0x454545;

// These rows run after the base has handled the same name, so a name both know is applied twice.
const AttributeRow<CLabelUI, const TnStringA&> kLabelAttributes[] = {
    {"text-align", [](CLabelUI& l, const TnStringA& v) { UtilsString::ParseToAlign(l.m_textAlign, v.c_str()); }},
    {"icon", [](CLabelUI& l, const TnStringA& v) {
         l.SetControlIcon(ResourceGraphics() ? ResourceGraphics()->GetSGImageIconInfo(v) : nullptr);
     }},
    {"icon-interval", [](CLabelUI& l, const TnStringA& v) {
         const int gap = UtilsMath::ClampCoord(v.toInt(true));
         // Negative gaps become 0.
         l.m_iconInterval = gap < 0 ? 0 : gap;
     }},
};

}  // namespace

CLabelUI::CLabelUI()
{
    SetBkShowTiming(ShowModel_Never);
    SetBorderShowTiming(ShowModel_Never);
    m_backColors = GetThemeColorStyle(ThemeNo(), kThemeLabelBack);
    m_textColors.normal = m_textColors.highlight = m_textColors.disable = kLabelTextColour;
}

void CLabelUI::ChangeThemeColors(int theme)
{
    CControlUI::ChangeThemeColors(theme);
    // This runs after the base's theme change, so the label's own theme background replaces
    // whatever the base set.
    m_backColors = GetThemeColorStyle(theme, kThemeLabelBack);
}

void CLabelUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    CControlUI::ShellAttribute(name, value);
    ApplyAttribute(kLabelAttributes, *this, name.c_str(), value);
}

void CLabelUI::OnCreate()
{
    CControlUI::OnCreate();
    // Static state is set only after the base creation has run.
    ModifyControlFlags(StaticState, 0);
}

int CLabelUI::DoPaint(ISurface* surface, RECT* rect)
{
    DrawLabel(surface, m_rect, GetPaintStatus(false), m_text.c_str(), PressBehavior::StateTextColour(*this), rect);
    return 1;
}

void CLabelUI::CloneAttribute(CControlUI* source)
{
    CLabelUI* label = dynamic_cast<CLabelUI*>(source);
    // Copying from itself returns early, so the base clone is skipped as well.
    if (!label || label == this)
        return;
    m_icon = label->m_icon;
    m_radius = label->m_radius;
    m_iconInterval = label->m_iconInterval;
    m_textAlign = label->m_textAlign;
    CControlUI::CloneAttribute(source);
}

SIZE CLabelUI::AdaptSize(bool forWidth)
{
    SIZE size = GetLayoutStringSize(m_font, m_text.c_str());
    const TnStringA& minText = ReadExtras().adaptText;
    if (!minText.is_empty()) {
        const SIZE least = GetLayoutStringSize(m_font, minText.c_str());
        // Only the asked axis is compared, but the whole size is replaced. For example, text 40x16
        // with a minimum text of 60x14 gives 60x14 for a width request.
        if (forWidth ? size.cx < least.cx : size.cy < least.cy)
            size = least;
    }
    if (!m_icon)
        return size;
    SIZE icon{0, 0};
    m_icon->ExtentSize(unsigned(GetPaintStatus(false)), icon, 0);
    // Icon beside the text: 40x16 text with a 16x16 icon gives 60x16. Icon above: the height
    // becomes 16 + 16 + 4 = 36.
    if (!(m_textAlign & TextLayout_IconAbove)) {
        size.cx += icon.cx + 4;
        if (size.cy <= 0)
            size.cy = icon.cy;
    } else {
        // A sum that is not positive falls back to the icon height alone.
        size.cy = size.cy + icon.cy + 4 <= 0 ? icon.cy : size.cy + icon.cy + 4;
        if (size.cx <= 0)
            size.cx = icon.cx;
    }
    return size;
}

int CLabelUI::LayoutAdaptWidth(int) { return AdaptSize(true).cx; }

int CLabelUI::LayoutAdaptHeight(int) { return AdaptSize(false).cy; }

}  // namespace TNC
