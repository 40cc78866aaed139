/*
 * Tests two control animations. AnimationControlMove steps a control's rectangle to a target over
 * twenty refreshes. BlindAnimationAction combines a background snapshot with a snapshot of the
 * control, slat by slat, over twenty painted frames. SnapshotManager fills the two snapshots with
 * different values and keeps the first row of the last painted frame, so a test can read which
 * columns show the control.
 */
#include "framework/ControlAnimation.h"

#include "graphics/GImage.h"
#include "uicontrol/ControlProbe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace TNC;

namespace {

// Ignores progress and always answers 0.5, so every frame of the blind is half open and the last
// frame shows exactly half of each slat.
double Half(double) { return 0.5; }

// Paints the background snapshot black and the full one white, and keeps one row of each frame.
struct SnapshotManager : RecordingManager {
    // Forwards to RecordingManager first so Count still sees every message, then answers 0
    // whatever the message was.
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        RecordingManager::OnMessageHandler(message, wparam, lparam);
        if (message == UIMSG_SNAPSHOT_BACK || message == UIMSG_SNAPSHOT) {
            const ImageDrawInfo* image = reinterpret_cast<UISnapshotData*>(lparam)->image;
            // The control's own snapshot becomes 0xFF and the background becomes 0; clearing
            // stride times height also covers any row padding.
            memset(image->pixels, message == UIMSG_SNAPSHOT ? 0xFF : 0, size_t(image->stride) * image->pixelHeight);
        } else if (message == UIMSG_PAINT_IMAGE) {
            const ImageDrawInfo* image = reinterpret_cast<ImageDrawInfo*>(wparam);
            // Copies pixelWidth * 3 bytes of the first row; for the 61-wide control that is 183
            // bytes, which the size check below relies on.
            lastRow.assign(image->pixels, image->pixels + image->pixelWidth * 3);
        }
        return 0;
    }
    std::vector<unsigned char> lastRow;
};

}  // namespace

TEST(ControlAnimation, MoveStepsTwentyTimesToTheTarget)
{
    RegistryScope registry;
    RecordingManager manager;
    ControlProbe probe;
    probe.Create(&manager, "p", "", 0, RECT{0, 0, 10, 10}, nullptr, 0);
    const EasingFunction linear[4] = {LinearInterpolation, LinearInterpolation, LinearInterpolation,
                                      LinearInterpolation};
    // Drops what Create recorded, so only messages sent by the animation are counted.
    probe.received.clear();
    AnimationControlMove(&probe, RECT{0, 0, 10, 10}, RECT{100, 50, 300, 150}, linear);
    // One refresh per frame; the final frame lands exactly on the target rectangle.
    EXPECT_EQ(probe.Count(UIMSG_REFRESH), 20);
    const RECT r = probe.GetControlRect();
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right, 300);
    EXPECT_EQ(r.bottom, 150);

    // The same rectangle still plays every frame; a null control returns at once.
    probe.received.clear();
    AnimationControlMove(&probe, r, r, linear);
    EXPECT_EQ(probe.Count(UIMSG_REFRESH), 20);
    AnimationControlMove(nullptr, r, r, linear);
}

TEST(ControlAnimation, BlindOpensEverySlatAndPresentsTwentyFrames)
{
    // The columns checked below start slats at 0, 30 and 60, so 60 columns fill two slats exactly
    // and 61 leaves one column for a third.
    EXPECT_EQ(BlindAnimationAction::SlatCount(61), 3);
    EXPECT_EQ(BlindAnimationAction::SlatCount(60), 2);

    RegistryScope registry;
    SnapshotManager manager;
    ControlProbe probe;
    probe.Create(&manager, "p", "", 0, RECT{0, 0, 61, 10}, nullptr, 0);
    BlindAnimationAction(&probe, RECT{0, 0, 61, 10}, Half);
    // Each snapshot is taken once before the frames, not once per frame.
    EXPECT_EQ(manager.Count(UIMSG_SNAPSHOT_BACK), 1);
    EXPECT_EQ(manager.Count(UIMSG_SNAPSHOT), 1);
    EXPECT_EQ(manager.Count(UIMSG_PAINT_IMAGE), 20);
    // Half open: columns 0-14, 30-44 and 60 (the third slat) show the control.
    ASSERT_EQ(manager.lastRow.size(), 61u * 3);
    // Half of a 30-column slat is 15 columns, so columns 0 to 14 and 30 to 44 are white; the
    // one-column third slat still shows its column 60.
    for (int x : {0, 14, 30, 44, 60})
        EXPECT_EQ(manager.lastRow[x * 3], 0xFF) << x;
    for (int x : {15, 29, 45, 59})
        EXPECT_EQ(manager.lastRow[x * 3], 0) << x;
}
