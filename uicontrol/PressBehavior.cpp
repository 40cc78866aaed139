/*
 * Reads a control's hit test, its enabled state and its HotState and PressedState bits to classify
 * a release, pick the text colour and shift the content rectangle while pressed. The helpers keep
 * no state and may be called in any order.
 */
#include "uicontrol/PressBehavior.h"

#include "framework/UIMessage.h"

namespace TNC {

namespace PressBehavior {

Release ClassifyRelease(CControlUI& control, LPARAM lparam)
{
    if (!control.HitTest(UIUnpackPoint(lparam)))
        return Release::Outside;
    return control.IsEnabled() ? Release::Click : Release::Disabled;
}

unsigned long StateTextColour(const CControlUI& control)
{
    const COLORSTYLE text = control.GetControlColorsStyle(ColorSceneText);
    if (control.IsHasControlFlags(HotState))
        return text.highlight;
    return control.IsEnabled() ? text.normal : text.disable;
}

RECT PressedContentRect(const CControlUI& control, POINT offset)
{
    RECT rect = control.GetControlRect();
    if (control.IsHasControlFlags(PressedState)) {
        rect.left += offset.x;
        rect.top += offset.y;
    }
    return rect;
}

}  // namespace PressBehavior

}  // namespace TNC
