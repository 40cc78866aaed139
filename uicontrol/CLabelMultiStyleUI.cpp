#include "uicontrol/CLabelMultiStyleUI.h"

#include "framework/UIMessage.h"

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CLabelMultiStyleUI)

namespace {

constexpr int kUnplacedSize = 10;

}  // namespace

CLabelMultiStyleUI::CLabelMultiStyleUI() { SetBkShowTiming(ShowModel_Never); }

// The runs go first and without a repaint: the control part is being torn down.
CLabelMultiStyleUI::~CLabelMultiStyleUI() { Clear(0); }

void CLabelMultiStyleUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    ShellNodeDataAttribute(name, value);
    CControlUI::ShellAttribute(name, value);
}

void CLabelMultiStyleUI::OnParseItemData(XMLItemA* item)
{
    if (item)
        OnParseHtmlData(item, m_font, m_textColors.normal);
}

int CLabelMultiStyleUI::DoPaint(ISurface* surface, RECT*)
{
    if (!surface)
        return 0;
    OnDrawNodeData(surface, GetPaintStatus(true), m_rect, m_textColors.normal, GetAlignWord(), nullptr);
    return 1;
}

void CLabelMultiStyleUI::CloneAttribute(CControlUI* source)
{
    auto* label = dynamic_cast<CLabelMultiStyleUI*>(source);
    if (!label)
        return;
    ShareHtmlContent(*label);
    CControlUI::CloneAttribute(source);
}

int CLabelMultiStyleUI::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == UIMSG_LANGUAGE_CHANGED)
        OnTranslateLanguage();
    // A press neither focuses nor captures the label, whatever its flags ask: the base takes
    // both steps before OnLButtonDown, so the flags are held back for that message.
    if (message == UIMSG_BUTTONDOWN && UIMouseButtons(wparam) == UI_MOUSE_LEFT) {
        constexpr uint64_t kPressSteps = AllowFocusWhenClick | AllowCaptureMouseWhenClick;
        const uint64_t asked = m_flags & kPressSteps;
        m_flags &= ~kPressSteps;
        const int result = CControlUI::OnMessageHandler(message, wparam, lparam);
        m_flags |= asked;
        return result;
    }
    return CControlUI::OnMessageHandler(message, wparam, lparam);
}

int CLabelMultiStyleUI::LayoutAdaptWidth(int)
{
    if (!m_manager)
        return kUnplacedSize;
    return AdaptSize().cx;
}

int CLabelMultiStyleUI::LayoutAdaptHeight(int width)
{
    if (!m_manager)
        return kUnplacedSize;
    return width > 0 ? AdaptFixedWidth(width) : AdaptSize().cy;
}

void CLabelMultiStyleUI::OnRefreshHtml() { Refresh(0); }

}  // namespace TNC
