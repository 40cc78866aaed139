// Controls that show pictures from the resource registry (borrowed): CImageViewUI fits one state
// icon into its rectangle with a scale, a rotation and an optional endless turn on a timer (a busy
// indicator); CImageViewListUI holds a list of icons and shows one; CGIFViewUI shows the current
// frame of an animated GIF, which plays itself and tells its views through IGIFHost.
//
// Timer ticks (the turn, the GIF's frame calls) run on the timer wheel's thread. They only hand a
// task to the UI thread, which checks the visibility, turns and repaints; a view going away
// kills its timer or leaves its GIF's ring (both wait for a running tick) and drops its tasks.
#pragma once

#include "foundation/TimerWheel.h"
#include "graphics/GImage.h"
#include "uicontrol/CControlUI.h"

#include <vector>

namespace TNC {

class GImageIconInfo;

// How an image view fits its picture: "ratio" words "meet", "slice", anything else natural size.
enum ImageViewRatio : int {
    ImageViewRatio_Meet = 0,
    ImageViewRatio_Slice = 1,
    ImageViewRatio_Natural = 2,
};

class CImageViewUI : public CControlUI {
    UI_DECLARE_RUNTIME_CLASS(CImageViewUI)

public:
    // The turn's timer runs at least this often apart.
    static constexpr int kMinAnimIntervalMs = 20;

    CImageViewUI();
    ~CImageViewUI() override;

    // Borrowed; no repaint.
    void SetImage(GImageIconInfo* image) { m_image = image; }
    GImageIconInfo* GetImage() const { return m_image; }
    // Extra factor after fitting: ignored unless above 0; a change repaints.
    void SetScale(double scale);
    double GetScale() const { return m_scale; }
    // Radians about the rectangle's centre; a change repaints.
    void SetRoateAngle(double radians);
    double GetRoateAngle() const { return m_angle; }
    void SetRatioStyle(ImageViewRatio style) { m_ratio = style; }
    ImageViewRatio GetRatioStyle() const { return m_ratio; }
    // Degrees added at every tick of the turn.
    void SetAnimAngleStep(int degrees);
    double GetAnimAngleStep() const { return m_angleStep; }
    // Restarts the turn with a tick every max(ms, 20) milliseconds; 0 or less stops it.
    void SetAnimDelayTime(int ms);
    bool IsAnimating() const { return m_animTask.IsVaild() && !m_animTask.IsAbort(); }
    // The transform that maps the picture (its own pixel space) into the control, as painted.
    Transform2d ImageTransform(SIZE imageSize, double pixelRatio) const;

    // "icon", "ratio", "delay-time", "anim-angle"; the rest to the base control.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    // Only from another image view: image, scale, angle and ratio (not the turn), then the base's.
    void CloneAttribute(CControlUI* source) override;

private:
    // On the UI thread: one step of the turn while visible.
    void AnimTick();

    GImageIconInfo* m_image = nullptr;  // borrowed
    double m_scale = 1.0;
    double m_angle = 0.0;  // written on the UI thread only
    ImageViewRatio m_ratio = ImageViewRatio_Meet;
    CTimerTask m_animTask;
    double m_angleStep = 3.141592653589793 / 180;
};

class CImageViewListUI : public CImageViewUI {
    UI_DECLARE_RUNTIME_CLASS(CImageViewListUI)

public:
    CImageViewListUI() = default;
    ~CImageViewListUI() override { Clear(0); }

    // The new image's index; -1 for null (nothing added).
    int AddImage(GImageIconInfo* image);
    int GetImageCount() const { return int(m_images.size()); }
    // Empties the list and shows nothing; repaints when refresh is non-zero.
    void Clear(int refresh);
    // Shows the image at index (repainting when refresh is non-zero); other indexes change nothing.
    void SetCurrentShow(int index, int refresh);

    // "icon" (names separated by ","; unregistered ones add nothing), "cursel"; the rest to the
    // image view.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;

private:
    std::vector<GImageIconInfo*> m_images;  // borrowed
};

class CGIFViewUI : public CControlUI, public IGIFHost {
    UI_DECLARE_RUNTIME_CLASS(CGIFViewUI)

public:
    CGIFViewUI() = default;
    // Leaves the GIF's ring (waiting for a tick that is telling its hosts) and drops its tasks:
    // the GIF never calls the view after this returns.
    ~CGIFViewUI() override;

    // Null is ignored. The view leaves the ring it is in, then joins the GIF's (starting it).
    void SetGifImage(GImageGIF* gif);
    GImageGIF* GetGifImage() const { return m_gif; }
    // The GIF plays on its own: these do nothing.
    void Play() {}
    void Stop() {}

    // "icon"; the rest to the base control.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    // Only from another GIF view: its GIF, then the base's.
    void CloneAttribute(CControlUI* source) override;

    // On the timer thread: hands the repaint to the UI thread.
    void OnUpdataUI() override;
    void OnUpdataAll() override {}
    // The GIF is going away.
    void OnFreeObject() override;

private:
    // On the UI thread: the manager repaints the view's rectangle while it shows somewhere.
    void FrameTick();

    GImageGIF* m_gif = nullptr;  // borrowed
};

}  // namespace TNC
