// The control move and the blind reveal.
#include "framework/ControlAnimation.h"

#include "framework/IManageHandler.h"
#include "framework/UIMessage.h"
#include "graphics/GImage.h"
#include "surface/GSurface.h"
#include "uicontrol/CControlUI.h"

#include <chrono>
#include <memory>
#include <thread>

namespace TNC {

namespace {
// Step i gives t = i × 0.05, so the twentieth frame reaches t = 1.
constexpr int kFrames = 20;

void WaitFrame() { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }

// A top-to-bottom 24-bit buffer with rows padded to four bytes.
struct FrameImage {
    FrameImage(int width, int height)
    {
        info.bitsPerPixel = 24;
        // Bits per row are rounded up to whole 32-bit words: width 10 gives 271 >> 3 = 33, masked
        // to 32 bytes for 30 bytes of pixels.
        info.stride = ((width * 24 + 31) >> 3) & ~3;
        info.drawWidth = info.pixelWidth = width;
        info.drawHeight = info.pixelHeight = height;
        // The trailing () fills the buffer with zeros.
        bytes.reset(new unsigned char[size_t(info.stride) * size_t(height)]());
        info.pixels = bytes.get();
    }
    ~FrameImage() { info.pixels = nullptr; }

    ImageDrawInfo info;
    std::unique_ptr<unsigned char[]> bytes;
};
}  // namespace

AnimationControlMove::AnimationControlMove(CControlUI* control, RECT from, RECT to, const EasingFunction* easing)
{
    if (!control || !easing)
        return;
    for (int i = 1; i <= kFrames; ++i) {
        // The four easing functions are taken in the order left, right, top, bottom.
        const double t = float(i) * 0.05f;
        RECT rect;
        // From 0 to 100 with easing 0.5, left becomes 50.
        rect.left = int(easing[0](t) * (to.left - from.left) + from.left);
        rect.right = int(easing[1](t) * (to.right - from.right) + from.right);
        rect.top = int(easing[2](t) * (to.top - from.top) + from.top);
        rect.bottom = int(easing[3](t) * (to.bottom - from.bottom) + from.bottom);
        control->MoveControl(rect, 1);
        control->Refresh(1);
        WaitFrame();
    }
}

BlindAnimationAction::BlindAnimationAction(CControlUI* control, RECT rect, EasingFunction easing)
{
    if (!control || !easing)
        return;
    IManageHandler* manager = control->GetManagerUI();
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (!manager || width <= 0 || height <= 0)
        return;
    // Three buffers: the frame being composed, the snapshot taken with the control passed to the
    // back request, and the full snapshot.
    FrameImage frame(width, height), back(width, height), full(width, height);

    UISnapshotData backRequest{&back.info, &rect};
    manager->OnMessageHandler(UIMSG_SNAPSHOT_BACK, reinterpret_cast<WPARAM>(control),
                              reinterpret_cast<LPARAM>(&backRequest));
    UISnapshotData fullRequest{&full.info, &rect};
    manager->OnMessageHandler(UIMSG_SNAPSHOT, 0, reinterpret_cast<LPARAM>(&fullRequest));

    // The records are written bottom-up, as window bitmaps are.
    GSurface frameSurface(frame.info.pixels, width, height, -frame.info.stride, 24, nullptr);
    GSurface backSurface(back.info.pixels, width, height, -back.info.stride, 24, nullptr);
    GSurface fullSurface(full.info.pixels, width, height, -full.info.stride, 24, nullptr);
    // Copies go between the surfaces' own views so that both sides share one row order.
    ImageDrawInfo backArea, fullArea;
    backSurface.GetImageDrawInfo(&backArea, nullptr);
    fullSurface.GetImageDrawInfo(&fullArea, nullptr);

    const int slats = SlatCount(width);
    for (int i = 1; i <= kFrames; ++i) {
        // Each frame starts again from the back image, so slats only ever show the full image up
        // to this frame's width.
        frameSurface.CopyFrom(backArea, nullptr, 0, 0);
        const double x = easing(float(i) * 0.05f);
        // Every slat opens by the same share of kSlatWidth, counted from its own left edge.
        const int open = int(x * kSlatWidth);
        // Copy rectangles include their right and bottom edges.
        for (int k = 0; k < slats && open > 0; ++k) {
            // With inclusive edges, right = left + open - 1 copies exactly open columns.
            RECT part{kSlatWidth * k, 0, kSlatWidth * k + open - 1, height - 1};
            frameSurface.CopyFrom(fullArea, &part, 0, 0);
        }
        // The composed frame goes to the manager, which paints it at rect.
        manager->OnMessageHandler(UIMSG_PAINT_IMAGE, reinterpret_cast<WPARAM>(&frame.info),
                                  reinterpret_cast<LPARAM>(&rect));
        WaitFrame();
    }
}

}  // namespace TNC
