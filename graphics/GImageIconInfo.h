// State image sets: the picture a control shows for each show state, either one image per
// state or frames cut from one strip. Sets borrow their images from the resource registry.
#pragma once

#include "foundation/AttributeTable.h"
#include "foundation/TnString.h"
#include "foundation/Transform2d.h"
#include "graphics/GImage.h"
#include "graphics/GPathStorage.h"
#include "graphics/ShowStatus.h"
#include "graphics/SurfaceTypes.h"
#include "win32/WinTypes.h"

namespace TNC {

class ISurface;

// States run 0 normal, 1 highlight, 2 selected, 3 disable; 4 or more means normal.
class GImageIconInfo {
public:
    virtual ~GImageIconInfo() = default;
    virtual int IsEmpty() = 0;
    // raw: pixel size rather than the size scaled by the pixel-buffer scale.
    virtual void ExtentSize(unsigned state, SIZE& size, int raw) = 0;
    // Unknown names are ignored.
    virtual void ShellImageAttribute(const TnStringA& name, const TnStringA& value) = 0;
    // The picture through the path moved by (x, y); a null transform is the identity.
    virtual void DoPaintImage(ISurface* surface, unsigned state, int x, int y, GPathStorage* path,
                              PathConvType conv, Transform2d* transform, GrayConv gray) = 0;
    // Centred in rect, its size multiplied by (sx, sy).
    virtual void DoPaintImageRect(ISurface* surface, unsigned state, const RECT& rect, double sx, double sy) = 0;
    // Paints nothing.
    virtual void DoPaintImageTextureRatioStyle(ISurface* surface, unsigned state, const RECT& rect,
                                               ImageRatioStyle style, double angle, double scale) = 0;
    // Inside the surface's ellipse (x, y, w, h), rotated by angle (radians) and scaled about the
    // picture's centre.
    virtual void DoPaintImageTextureEllipse(ISurface* surface, unsigned state, int x, int y, int w, int h,
                                            double angle, double scale) = 0;
};

class GImageIconMulti : public GImageIconInfo {
public:
    // Ignored for a state above 3.
    void SetImage(unsigned state, GImage* image);
    void SetImageAllSame(GImage* image);
    GImage* GetImage(unsigned state) const { return images[state < 4 ? state : 0]; }

    int IsEmpty() override;
    void ExtentSize(unsigned state, SIZE& size, int raw) override;
    // "normal", "highlight" or "light", "selected", "disable"; the value is an image reference.
    void ShellImageAttribute(const TnStringA& name, const TnStringA& value) override;
    void DoPaintImage(ISurface* surface, unsigned state, int x, int y, GPathStorage* path, PathConvType conv,
                      Transform2d* transform, GrayConv gray) override;
    void DoPaintImageRect(ISurface* surface, unsigned state, const RECT& rect, double sx, double sy) override;
    void DoPaintImageTextureRatioStyle(ISurface*, unsigned, const RECT&, ImageRatioStyle, double, double) override {}
    void DoPaintImageTextureEllipse(ISurface* surface, unsigned state, int x, int y, int w, int h, double angle,
                                    double scale) override;

private:
    GImage* images[kShowStatusCount] = {nullptr, nullptr, nullptr, nullptr};
};

// Equal frames side by side (horizontal) or stacked; each state shows the frame its index
// names, and a negative index shows nothing.
class GImageIconSingle : public GImageIconInfo {
public:
    void SetImage(GImage* image) { strip = image; }
    GImage* GetImage() const { return strip; }
    // Ignored for 0.
    void SetFrames(unsigned n)
    {
        if (n != 0)
            frames = n;
    }
    unsigned GetFrames() const { return frames; }
    void SetHorzLayout(int flag) { horizontal = flag; }
    void SetStateIndex(int normal, int highlight, int selected, int disable);
    int GetStateIndex(unsigned state) const { return frameIndex[state < 4 ? state : 0]; }

    int IsEmpty() override { return strip == nullptr; }
    // One frame's size, whatever the state.
    void ExtentSize(unsigned state, SIZE& size, int raw) override;
    // "url" (image reference), "layout" (horizontal or vertical), "frames", "source-list"
    // (the four frame indexes).
    void ShellImageAttribute(const TnStringA& name, const TnStringA& value) override;
    void DoPaintImage(ISurface* surface, unsigned state, int x, int y, GPathStorage* path, PathConvType conv,
                      Transform2d* transform, GrayConv gray) override;
    // The frame shrinks to the rectangle where it is larger; the disable state paints in grey.
    void DoPaintImageRect(ISurface* surface, unsigned state, const RECT& rect, double sx, double sy) override;
    void DoPaintImageTextureRatioStyle(ISurface*, unsigned, const RECT&, ImageRatioStyle, double, double) override {}
    void DoPaintImageTextureEllipse(ISurface* surface, unsigned state, int x, int y, int w, int h, double angle,
                                    double scale) override;

private:
    // The state's frame rectangle; false when the state shows nothing.
    bool FrameOf(unsigned state, int& index, RECT& source) const;

    static const AttributeRow<GImageIconSingle, const TnStringA&> kAttributes[];

    GImage* strip = nullptr;
    int32_t horizontal = 1;
    uint32_t frames = 1;
    int32_t frameIndex[kShowStatusCount] = {0, 0, 0, 0};
};

// The image an attribute names, through the installed registry: a registered name, a module
// resource ("name?resid=#101,type=PNG[,moudle=lib]"), a file, or a file in the registry's
// resource folder. Files and resources are registered under the name on first use. Null when
// nothing is found or no registry is installed.
GImage* GetImageByReference(const TnStringA& text);

}  // namespace TNC
