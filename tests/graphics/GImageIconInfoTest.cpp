/*
 * Tests image sets, which paint one image chosen by widget state: a single strip cut into frames
 * and a per-state multi image. It also tests looking up images by reference string.
 * RecordingSurface overrides the surface's three image calls so each test can check which image,
 * rectangle, source rectangle and style reached it. Only DrawImageRect also paints into the 40 x
 * 30 memory, so pixels can be read back. Each ImageSetTest installs its own CResourceGraphics
 * registry, so both Register and GetImageByReference go through it.
 */
#include "graphics/GImageIconInfo.h"

#include "graphics/CResourceGraphics.h"
#include "surface/GSurface.h"
#include "win32/WinResource.h"

#include "../support/ImageBytes.h"
#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

using namespace TNC;

namespace {

// A 40 x 30 bgra32 surface that records the image calls it receives and draws them.
class RecordingSurface : public GSurface {
public:
    // One recorded image call; source and style stay empty when the caller passed a null pointer.
    struct Call {
        int x, y, w, h;  // DrawImage: the offset; DrawImageRect: the rectangle; ellipse: its four values
        GImage* image;
        std::optional<RECT> source;
        std::optional<ImageStyle> style;
    };

    // 4800 zeroed bytes; the stride of 160 is 40 pixels of 4 bytes each.
    RecordingSurface() : memory(40 * 30 * 4, 0) { AttchFormat(memory.data(), 40, 30, 160, 32, nullptr); }

    // Records only the offset, with w and h left 0, and paints nothing.
    void DrawImage(const PathTransInfo& info, GImage* image, RECT* src, const ImageStyle* style) override
    {
        Record(info.offsetX, info.offsetY, 0, 0, image, src, style);
    }
    void DrawImageRect(int x, int y, int w, int h, RoundRectRadius* radius, GImage* image, RECT* src,
                       const ImageStyle* style) override
    {
        Record(x, y, w, h, image, src, style);
        // After recording, the base class paints, so Pixel can read the result afterwards.
        GSurface::DrawImageRect(x, y, w, h, radius, image, src, style);
    }
    // The centre goes into x, y and the radii into w, h; nothing is painted.
    void DrawImageEllipse(int cx, int cy, int rx, int ry, GImage* image, RECT* src, const ImageStyle* style) override
    {
        Record(cx, cy, rx, ry, image, src, style);
    }

    // (r, g, b) of the pixel at (x, y).
    GColor Pixel(int x, int y) const
    {
        // Rows are 160 bytes apart and pixels 4, so (5, 5) starts at byte 820; the bytes are
        // stored b, g, r, a, hence the reversed order.
        const unsigned char* p = &memory[size_t(y * 160 + x * 4)];
        return GColor(p[2], p[1], p[0], p[3]);
    }

    // Grows across every paint call; tests clear it between cases.
    std::vector<Call> calls;

private:
    void Record(int x, int y, int w, int h, GImage* image, RECT* src, const ImageStyle* style)
    {
        // Copies the rectangle and style, so the record survives after the painter's own values go
        // away.
        Call call{x, y, w, h, image, std::nullopt, std::nullopt};
        if (src)
            call.source = *src;
        if (style)
            call.style = *style;
        calls.push_back(call);
    }

    std::vector<unsigned char> memory;
};

// Four 20 x 20 frames side by side: red, green, blue, white.
std::vector<uint8_t> FourFrameStrip()
{
    // The colour is picked by x / 20, so frame n covers x from 20n to 20n + 20; this is why a
    // frame's left edge is 20 times its index.
    const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x)
            rgba.insert(rgba.end(), {colours[x / 20][0], colours[x / 20][1], colours[x / 20][2], 255});
    return PngOf(80, 20, rgba);
}

class ImageSetTest : public ::testing::Test {
protected:
    // Runs before each test, so lookups by name resolve through this fixture's registry.
    ImageSetTest() { InstallResourceGraphics(&registry); }

    GImage* Register(const char* name, const std::vector<uint8_t>& bytes)
    {
        // Returns the registered image; later tests compare the pointers they see against it.
        return registry.LoadSGImageFromBuffer(name, bytes.data(), int(bytes.size()));
    }

    CResourceGraphics registry;
    RecordingSurface surface;
};

}  // namespace

TEST_F(ImageSetTest, StripStatesPaintTheirFrames)
{
    GImage* strip = Register("strip", FourFrameStrip());
    struct Case {
        const char* name;
        const char* frames;
        const char* sourceList;
        unsigned state;
        // 20 times the painted frame index.
        int frameLeft;  // -1: nothing painted
    } cases[] = {
        {"selected shows frame 2", "4", "0,1,2,3", 2, 40},
        {"state 7 is the normal state", "4", "3,1,2,0", 7, 60},
        {"-1 hides the highlight", "4", "0,-1", 1, -1},
        {"missing indexes are frame 0", "4", "0,-1", 3, 0},
        {"frames 0 paints nothing", "0", "0,1,2,3", 0, -1},
        {"an index past the frames paints nothing", "2", "0,2", 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GImageIconSingle set;
        set.ShellImageAttribute("URL", "strip");
        set.ShellImageAttribute("frames", c.frames);
        set.ShellImageAttribute("source-list", c.sourceList);
        surface.calls.clear();
        // The three paint paths; each one is expected to record exactly one call.
        set.DoPaintImageRect(&surface, c.state, RECT{0, 0, 40, 30}, 1.0, 1.0);
        set.DoPaintImage(&surface, c.state, 3, 4, nullptr, PathConvNone, nullptr, GrayConvNone);
        set.DoPaintImageTextureEllipse(&surface, c.state, 20, 15, 10, 10, 0.0, 1.0);
        if (c.frameLeft < 0) {
            EXPECT_TRUE(surface.calls.empty());
            continue;
        }
        ASSERT_EQ(surface.calls.size(), 3u);
        for (const auto& call : surface.calls) {
            EXPECT_EQ(call.image, strip);
            ASSERT_TRUE(call.source);
            EXPECT_EQ(call.source->left, c.frameLeft);
            EXPECT_EQ(call.source->right, c.frameLeft + 20);
        }
    }
}

TEST_F(ImageSetTest, StripMeasuresOneFrameInEitherLayout)
{
    Register("strip", FourFrameStrip());
    GImageIconSingle set;
    SIZE size{-1, -1};
    set.ExtentSize(0, size, 1);
    EXPECT_EQ(size.cx, 0);  // no image yet
    set.ShellImageAttribute("url", "strip");
    // "2*2" gives four frames; in the default layout the 80-pixel width splits into four 20 x 20
    // frames, whatever the state. The lower-case "url" is taken like "URL" in the test above.
    set.ShellImageAttribute("frames", "2*2");
    for (unsigned state : {0u, 1u, 2u, 3u, 9u}) {
        set.ExtentSize(state, size, 1);
        EXPECT_EQ(size.cx, 20);
        EXPECT_EQ(size.cy, 20);
    }
    // Vertical cuts the 20 rows into four frames of 5 and keeps the full 80-pixel width.
    set.ShellImageAttribute("layout", "Vertical");
    set.ExtentSize(0, size, 1);
    EXPECT_EQ(size.cx, 80);
    EXPECT_EQ(size.cy, 5);
    set.ShellImageAttribute("layout", "diagonal");  // unknown: unchanged
    set.ExtentSize(0, size, 1);
    EXPECT_EQ(size.cy, 5);
    // With no frames, the measured size drops to zero in both directions.
    set.ShellImageAttribute("frames", "0");
    set.ExtentSize(0, size, 1);
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 0);
}

TEST_F(ImageSetTest, SmallRectangleShrinksTheStripButNotThePerStateImage)
{
    GImage* strip = Register("strip", FourFrameStrip());
    GImageIconSingle single;
    single.SetImage(strip);
    single.SetFrames(4);
    GImageIconMulti multi;
    multi.SetImageAllSame(Register("square", SolidPng(20, 20, 0, 0, 255)));
    SIZE size{0, 0};
    // State 7 measures as the normal state, which is the one it paints.
    multi.ExtentSize(7, size, 1);  // measured as the normal state, which it paints
    EXPECT_EQ(size.cx, 20);

    const RECT small{10, 10, 20, 18};
    single.DoPaintImageRect(&surface, 0, small, 1.0, 1.0);
    multi.DoPaintImageRect(&surface, 0, small, 1.0, 1.0);
    multi.DoPaintImageRect(&surface, 0, small, 0.5, 2.0);
    ASSERT_EQ(surface.calls.size(), 3u);
    struct Expected {
        int x, y, w, h;
    } expected[] = {{10, 10, 10, 8}, {5, 4, 20, 20}, {10, -6, 10, 40}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(surface.calls[i].x, expected[i].x);
        EXPECT_EQ(surface.calls[i].y, expected[i].y);
        EXPECT_EQ(surface.calls[i].w, expected[i].w);
        EXPECT_EQ(surface.calls[i].h, expected[i].h);
    }
}

TEST_F(ImageSetTest, DisabledStripPaintsGreyWhileThePerStateImageKeepsItsColour)
{
    GImageIconSingle single;
    single.SetImage(Register("red", SolidPng(10, 10, 255, 0, 0)));
    GImageIconMulti multi;
    multi.SetImage(ShowStatusDisable, registry.GetSGImage("red"));

    // The two images paint 20 pixels apart, so pixels (5, 5) and (25, 5) each sample one of them.
    single.DoPaintImageRect(&surface, ShowStatusDisable, RECT{0, 0, 10, 10}, 1.0, 1.0);
    multi.DoPaintImageRect(&surface, ShowStatusDisable, RECT{20, 0, 30, 10}, 1.0, 1.0);
    GColor grey = surface.Pixel(5, 5), red = surface.Pixel(25, 5);
    EXPECT_EQ(grey.r, 127);  // (min + max) >> 1
    EXPECT_EQ(grey.g, 127);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);
}

TEST_F(ImageSetTest, PathPaintingCarriesOffsetTransformAndGrey)
{
    GImage* image = Register("blue", SolidPng(8, 6, 0, 0, 255));
    GImageIconMulti multi;
    // "Light" is accepted as the highlight state's name.
    multi.ShellImageAttribute("Light", "blue");
    multi.ShellImageAttribute("select", "blue");  // not a name of this set
    EXPECT_EQ(multi.GetImage(ShowStatusSelected), nullptr);
    Transform2d shift = Transform2dTranslation(2, 3);
    multi.DoPaintImage(&surface, ShowStatusHighlight, 7, 9, nullptr, PathConvNone, &shift, GrayConvLuminance);
    // No normal-state image is set, so this call records nothing; only the highlight paint above
    // counts.
    multi.DoPaintImage(&surface, ShowStatusNormal, 7, 9, nullptr, PathConvNone, nullptr, GrayConvNone);
    ASSERT_EQ(surface.calls.size(), 1u);
    const auto& call = surface.calls[0];
    EXPECT_EQ(call.image, image);
    EXPECT_EQ(call.x, 7);
    EXPECT_EQ(call.y, 9);
    // The path paint passes no source rectangle; the whole image is used.
    EXPECT_FALSE(call.source);
    ASSERT_TRUE(call.style);
    EXPECT_EQ(call.style->imageTransform, shift);
    EXPECT_EQ(call.style->grayConv, GrayConvLuminance);

    // The ellipse texture turns about the picture's centre.
    surface.calls.clear();
    multi.DoPaintImageTextureEllipse(&surface, ShowStatusHighlight, 20, 15, 10, 8, 0.5, 2.0);
    ASSERT_EQ(surface.calls.size(), 1u);
    Transform2d expected;
    RECT whole{0, 0, 8, 6};
    // The expected transform comes from GImage::TransformMatrix over the whole 8 x 6 picture,
    // using the paint call's values. The test therefore checks that the set passes them through.
    GImage::TransformMatrix(&expected, &whole, 0.5, 2.0, 2.0);
    EXPECT_EQ(surface.calls[0].style->imageTransform, expected);
    // w holds the x radius of the ellipse.
    EXPECT_EQ(surface.calls[0].w, 10);
}

TEST_F(ImageSetTest, ReferencesFindFilesResourcesAndTheResourceFolder)
{
    TempFolder folder;
    std::vector<uint8_t> png = SolidPng(3, 2, 0, 255, 0);
    for (const char* file : {"pic.png", "deep.png"})
        std::ofstream(folder.File(file), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    std::ofstream(folder.File("junk.png")) << "not an image";
    // Resource 101 and IMAGESET_LOGO go into the main module (null handle) as the 3-pixel-wide
    // PNG.
    ASSERT_TRUE(Win32Resource::Register(nullptr, MAKEINTRESOURCEA(101), "PNG", png.data(), DWORD(png.size())));
    ASSERT_TRUE(Win32Resource::Register(nullptr, "IMAGESET_LOGO", "PNG", png.data(), DWORD(png.size())));
    // The library's handle stands as a second module. Its IMAGESET_LOGO is 7 pixels wide, so the
    // width shows which module was read.
    HMODULE library = GetModuleHandleA("libfreetype.so.6");
    ASSERT_NE(library, nullptr);
    std::vector<uint8_t> wide = SolidPng(7, 1, 0, 255, 0);
    ASSERT_TRUE(Win32Resource::Register(library, "IMAGESET_LOGO", "PNG", wide.data(), DWORD(wide.size())));
    // Bare names that match no registered image are then tried as files in this folder.
    registry.SetResourceCurrentDir(folder.Path().c_str());

    struct Case {
        const char* name;
        std::string reference;
        const char* registeredAs;  // null: nothing found
        int width;
    } cases[] = {
        {"a file by its path", folder.File("pic.png"), nullptr, 3},
        {"a resource by id", "icons/ok.png?resid=#101,type=PNG", "icons/ok.png", 3},
        {"a resource by name, keys in any case", "logo?RESID=imageset_logo,Type=png", "logo", 3},
        {"a resource of a library", "lib?resid=IMAGESET_LOGO,type=PNG,moudle=libfreetype.so.6", "lib", 7},
        {"a library that is not loaded", "gone?resid=IMAGESET_LOGO,type=PNG,moudle=libnothere.so", nullptr, 0},
        {"a missing resource", "none.png?resid=#999,type=PNG", nullptr, 0},
        {"options without a type fall back to files", "pic.png?resid=#101", "pic.png", 3},
        {"the resource folder", "deep.png", nullptr, 3},
        {"an undecodable file", "junk.png", nullptr, 0},
        {"nothing by that name", "absent.png", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GImage* image = GetImageByReference(c.reference.c_str());
        if (c.width == 0) {
            EXPECT_EQ(image, nullptr);
            continue;
        }
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->WidthPixel(), c.width);
        // A reference with options is registered under the part before '?'; any other reference is
        // registered under itself.
        EXPECT_EQ(registry.GetSGImage(c.registeredAs ? c.registeredAs : c.reference.c_str()), image);
        // A second lookup gives back the same registered image.
        EXPECT_EQ(GetImageByReference(c.reference.c_str()), image);
    }
    // A file of the resource folder is registered under the name, not the joined path.
    EXPECT_EQ(registry.GetSGImage(folder.File("deep.png").c_str()), nullptr);

    // Once registered, the name part is found without reading the resource again.
    std::vector<uint8_t> other = SolidPng(9, 9, 0, 0, 0);
    // Resource 101 now holds a 9 x 9 image, yet the 3-pixel one is still returned.
    ASSERT_TRUE(Win32Resource::Register(nullptr, MAKEINTRESOURCEA(101), "PNG", other.data(), DWORD(other.size())));
    EXPECT_EQ(GetImageByReference("icons/ok.png?resid=#101,type=PNG")->WidthPixel(), 3);

    // With no registry installed, even a name registered above is no longer found.
    InstallResourceGraphics(nullptr);
    EXPECT_EQ(GetImageByReference("icons/ok.png"), nullptr);
}
