// The press, hover and release rules that every clickable control shares: buttons, check boxes,
// switch images, and the options and sliders built on them. The base control already keeps the
// state bits (HotState on the first move over the control, PressedState from the press to the
// release, the capture when the flags ask); these helpers read them the same way for everyone.
//
// A left-button release, delivered to the hot or capturing control:
//   point outside the control (its HitTest)   -> Outside:  repaint only
//   point inside, control disabled            -> Disabled: repaint only (a control disabled
//                                                while it held the capture lands here)
//   point inside, control enabled             -> Click:    the control's click runs once
#pragma once

#include "uicontrol/CControlUI.h"

namespace TNC {

namespace PressBehavior {

enum class Release { Outside, Disabled, Click };

// lparam is the packed client point of the release.
Release ClassifyRelease(CControlUI& control, LPARAM lparam);
inline bool IsClick(CControlUI& control, LPARAM lparam) { return ClassifyRelease(control, lparam) == Release::Click; }

// The text (and glyph) colour of a control's state: highlight while hot (the hot test comes
// first, so a hot disabled control uses it too), the disabled colour, else the normal colour.
unsigned long StateTextColour(const CControlUI& control);

// The content rectangle of a pressable control: the control rectangle whose left and top edges
// move by offset while the control is pressed (only those two edges move).
RECT PressedContentRect(const CControlUI& control, POINT offset);

}  // namespace PressBehavior

}  // namespace TNC
