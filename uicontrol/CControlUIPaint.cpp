// The paint phases of the base control, its corner radii, show timings and snapshots.
#include "uicontrol/CControlUI.h"

namespace TNC {

int CControlUI::OnPaintControl(ISurface*, RECT*, RECT*) { return 0; }
int CControlUI::DoPaintShadow(ISurface*, bool, RECT*) { return 0; }
int CControlUI::DoPaintBackGround(ISurface*, RECT*) { return 0; }
int CControlUI::DoPaint(ISurface*, RECT*) { return 1; }
int CControlUI::DoPaintBorder(ISurface*, RECT*) { return 0; }
int CControlUI::DoPaintFinished(ISurface*, RECT*) { return 0; }

int CControlUI::GetPaintStatus(bool ignorePressed)
{
    if (!IsEnabled())
        return 3;
    if ((m_flags & PressedState) && !ignorePressed)
        return 2;
    return (m_flags & HotState) ? 1 : 0;
}

int CControlUI::IsRedrawHovn() const
{
    return m_backColors.normal != m_backColors.highlight || m_borderColors.normal != m_borderColors.highlight ||
           m_frontColors.normal != m_frontColors.highlight;
}

int CControlUI::IsBkShowTiming() const
{
    switch (m_backShow) {
    case ShowModel_Always:
        return 1;
    case ShowModel_Focus:
        return int(m_flags & (HotState | FocusState));
    case ShowModel_Highlight:
        return int(m_flags & HotState);
    default:
        return 0;
    }
}

void CControlUI::GetRoundRadius(RoundRectRadius& out) { GetRoundRadiusWithRect(GetMarginAreaRect(), out); }

void CControlUI::GetRoundRadiusWithRect(const RECT&, RoundRectRadius& out) { out = m_radius; }

void CControlUI::SetBorderRoundFlags(int index, int percent)
{
    if (index < 0 || index > 7)
        return;
    const uint8_t bit = uint8_t(1u << (7 - index));
    m_radiusPercentBits = percent ? uint8_t(m_radiusPercentBits | bit) : uint8_t(m_radiusPercentBits & ~bit);
}

void CControlUI::SetDrawStyleWithFourCode(const char* code)
{
    if (!code || !*code)
        return;
    for (char& c : m_drawStyle)
        c = 0;
    for (int i = 0; i < 4 && code[i]; ++i) {
        const unsigned char c = static_cast<unsigned char>(code[i]);
        if (c < 0x80)
            m_drawStyle[i] = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
}

int CControlUI::IsDrawStyleWithFourCode(char a, char b, char c, char d) const
{
    return m_drawStyle[0] == a && m_drawStyle[1] == b && m_drawStyle[2] == c && m_drawStyle[3] == d;
}

int CControlUI::TestOrder() { return 0; }
int CControlUI::SaveAsImage(const char*) { return 0; }
int CControlUI::SaveAsLongImage(const char*) { return 0; }

}  // namespace TNC
