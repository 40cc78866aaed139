// Two ready-made animations of a control for hosts. Each plays completely inside its constructor
// on the calling thread (about 200 ms, 20 frames 10 ms apart) and blocks it meanwhile.
#pragma once

#include "framework/Easing.h"
#include "win32/WinTypes.h"

namespace TNC {

class CControlUI;

class IAnimation {
public:
    virtual ~IAnimation() = default;
    virtual void Run(int, int) = 0;
};

// Moves and resizes the control from one rectangle to another; easing holds the curves of the
// left, right, top and bottom edges in that order. A null control or easing plays nothing.
class AnimationControlMove : public IAnimation {
public:
    AnimationControlMove(CControlUI* control, RECT from, RECT to, const EasingFunction* easing);
    void Run(int, int) override {}
};

// Reveals the control over rect (window coordinates) in slats of 30 pixels that open from their
// left edges along the easing curve, drawn from two snapshots the manager paints.
class BlindAnimationAction : public IAnimation {
public:
    static constexpr int kSlatWidth = 30;

    BlindAnimationAction(CControlUI* control, RECT rect, EasingFunction easing);
    void Run(int, int) override {}
    // The number of slats over a width.
    static int SlatCount(int width) { return width > 0 ? (width + kSlatWidth - 1) / kSlatWidth : 0; }
};

}  // namespace TNC
