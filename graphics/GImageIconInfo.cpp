/*
 * Implements the two state image sets and the resolver that turns an attribute's text into a
 * registered image. Both sets pick an image (one per state, or one frame of a strip) after
 * clamping the state, then hand it to the surface through three shared helpers: through a path,
 * centred in a rectangle, or inside an ellipse. Attributes are applied through word tables.
 * GetImageByReference checks the registry, then a module resource, then a file as named, then the
 * registry's resource folder, and registers whatever it loads under the reference's name.
 */
#include "graphics/GImageIconInfo.h"

#include "foundation/UtilsString.h"
#include "foundation/UtilsFileSystem.h"
#include "function/FileReader.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/ISurface.h"
#include "win32/WinResource.h"

#include <algorithm>
#include <string>
#include <vector>

namespace TNC {

namespace {

// The state names of a per-state set; "select" is not one of them.
const WordValue<unsigned> kStateNames[] = {
    {"normal", ShowStatusNormal},
    {"highlight", ShowStatusHighlight},
    {"light", ShowStatusHighlight},
    {"selected", ShowStatusSelected},
    {"disable", ShowStatusDisable},
};

// The values are the ones GImageIconSingle::horizontal and GetClientRectInFrames take: 1 for side
// by side, 0 for stacked.
const WordValue<int32_t> kLayoutWords[] = {{"horizontal", 1}, {"vertical", 0}};

// The options of a resource reference, "resid=...,type=...,moudle=...".
struct ResourceOptions {
    // Both must be non-empty for a module resource to be tried; otherwise the reference falls
    // through to the file lookups.
    TnStringA name, type;
    // The program's own module, so a reference without "moudle" reads the program's resources.
    HMODULE module = GetModuleHandleA(nullptr);
    // A null handle would stand for the program: a module that is not loaded has no resources,
    // not the program's.
    bool moduleMissing = false;
};

// Each row assigns its field, so a key repeated in one reference keeps its last value.
const AttributeRow<ResourceOptions, const std::string&> kResourceOptions[] = {
    {"resid", [](ResourceOptions& o, const std::string& v) { o.name = v.c_str(); }},
    {"type", [](ResourceOptions& o, const std::string& v) { o.type = v.c_str(); }},
    {"moudle", [](ResourceOptions& o, const std::string& v) {
         // GetModuleHandleA only finds a module already loaded in the process; it does not load
         // one.
         o.module = GetModuleHandleA(v.c_str());
         o.moduleMissing = o.module == nullptr;
     }},
};

// For example, state 2 stays 2, while state 7 becomes normal (0).
unsigned ClampState(unsigned state) { return state < kShowStatusCount ? state : unsigned(ShowStatusNormal); }

// A null transform leaves the style's default transform in place.
ImageStyle StyleOf(const Transform2d* transform, int gray)
{
    ImageStyle style;
    if (transform != nullptr)
        style.imageTransform = *transform;
    style.grayConv = gray;
    return style;
}

// Packs the offset, path and conversion into the path info, and the transform and grey kind into
// the style, for one DrawImage call.
void DrawThroughPath(ISurface* surface, int x, int y, GPathStorage* path, PathConvType conv,
                     const Transform2d* transform, int gray, GImage* image, RECT* source)
{
    PathTransInfo info;
    info.offsetX = x;
    info.offsetY = y;
    info.path = path;
    info.conv = conv;
    ImageStyle style = StyleOf(transform, gray);
    surface->DrawImage(info, image, source, &style);
}

// The size scaled by (sx, sy) and centred in rect.
void DrawCentred(ISurface* surface, const RECT& rect, SIZE size, double sx, double sy, GImage* image, RECT* source,
                 const ImageStyle* style)
{
    // For example, a 40x20 size with sx = sy = 1.5 becomes 60x30; fractions are truncated by the
    // LONG cast.
    if (sx != 1.0 || sy != 1.0) {
        size.cx = LONG(size.cx * sx);
        size.cy = LONG(size.cy * sy);
    }
    // For example, rect 0..101 wide with size 60 gives (101 - 60) * 0.5 = 20.5, truncated to x =
    // 20.
    int x = int((rect.left + rect.right - size.cx) * 0.5);
    int y = int((rect.top + rect.bottom - size.cy) * 0.5);
    surface->DrawImageRect(x, y, size.cx, size.cy, nullptr, image, source, style);
}

void DrawInEllipse(ISurface* surface, int x, int y, int w, int h, double angle, double scale, GImage* image,
                   RECT source)
{
    ImageStyle style;
    // The matrix is built from the source rectangle, so the rotation and scaling turn about that
    // picture's or frame's centre.
    GImage::TransformMatrix(&style.imageTransform, &source, angle, scale, scale);
    surface->DrawImageEllipse(x, y, w, h, image, &source, &style);
}

GImage* RegisterFileBytes(CResourceGraphics& registry, const TnStringA& name, FileReader& reader)
{
    DataBuffer data = reader.GetDataBuffer(0);
    // No data means nothing was read; nothing is registered.
    if (data.data == nullptr)
        return nullptr;
    // The reader's size counts the zero byte it keeps behind the bytes.
    return registry.LoadSGImageFromBuffer(name, reinterpret_cast<const uint8_t*>(data.data), data.size - 1);
}

GImage* LoadFromFile(CResourceGraphics& registry, const TnStringA& name, const char* path)
{
    FileReader reader;
    // A non-zero LoadFile result is a failure; nothing is registered under the name.
    if (reader.LoadFile(path) != 0)
        return nullptr;
    return RegisterFileBytes(registry, name, reader);
}

}  // namespace

// GImageIconMulti

void GImageIconMulti::SetImage(unsigned state, GImage* image)
{
    // Writing ignores states of 4 or more, whereas reading maps them to normal.
    if (state < kShowStatusCount)
        images[state] = image;
}

void GImageIconMulti::SetImageAllSame(GImage* image)
{
    // Passing null clears every state.
    for (GImage*& slot : images)
        slot = image;
}

int GImageIconMulti::IsEmpty()
{
    // Returns 1 only when all four slots are null.
    for (GImage* image : images)
        if (image != nullptr)
            return 0;
    return 1;
}

void GImageIconMulti::ExtentSize(unsigned state, SIZE& size, int raw)
{
    // States of 4 or more measure the normal image, as they paint it.
    GImage* image = images[ClampState(state)];
    size = image != nullptr ? image->ImageSize(raw) : SIZE{0, 0};
}

void GImageIconMulti::ShellImageAttribute(const TnStringA& name, const TnStringA& value)
{
    unsigned state;
    // An unresolvable reference stores null, which clears that state's image.
    if (FindWordValue(kStateNames, name.c_str(), state))
        images[state] = GetImageByReference(value);
}

void GImageIconMulti::DoPaintImage(ISurface* surface, unsigned state, int x, int y, GPathStorage* path,
                                   PathConvType conv, Transform2d* transform, GrayConv gray)
{
    GImage* image = images[ClampState(state)];
    if (surface != nullptr && image != nullptr)
        DrawThroughPath(surface, x, y, path, conv, transform, gray, image, nullptr);
}

void GImageIconMulti::DoPaintImageRect(ISurface* surface, unsigned state, const RECT& rect, double sx, double sy)
{
    GImage* image = images[ClampState(state)];
    if (surface == nullptr || image == nullptr)
        return;
    // ImageSize(0) is the size scaled by the pixel-buffer scale, not the pixel size.
    DrawCentred(surface, rect, image->ImageSize(0), sx, sy, image, nullptr, nullptr);
}

void GImageIconMulti::DoPaintImageTextureEllipse(ISurface* surface, unsigned state, int x, int y, int w, int h,
                                                 double angle, double scale)
{
    GImage* image = images[ClampState(state)];
    if (surface == nullptr || image == nullptr)
        return;
    // The whole picture is the source, so the ellipse transform turns about the picture's centre.
    RECT whole{0, 0, image->WidthPixel(), image->HeightPixel()};
    DrawInEllipse(surface, x, y, w, h, angle, scale, image, whole);
}

// GImageIconSingle

void GImageIconSingle::SetStateIndex(int normal, int highlight, int selected, int disable)
{
    // No range check here; FrameOf rejects out-of-range indexes when painting.
    frameIndex[ShowStatusNormal] = normal;
    frameIndex[ShowStatusHighlight] = highlight;
    frameIndex[ShowStatusSelected] = selected;
    frameIndex[ShowStatusDisable] = disable;
}

void GImageIconSingle::ExtentSize(unsigned, SIZE& size, int raw)
{
    size = SIZE{0, 0};
    // The cast makes a frames value above INT_MAX negative, so such a set measures 0x0.
    int count = int(frames);
    if (strip == nullptr || count <= 0)
        return;
    size = strip->ImageSize(raw);
    // For example, a 120x30 strip laid out horizontally with 4 frames gives a 30x30 extent.
    if (horizontal)
        size.cx /= count;
    else
        size.cy /= count;
}

const AttributeRow<GImageIconSingle, const TnStringA&> GImageIconSingle::kAttributes[] = {
    {"url", [](GImageIconSingle& set, const TnStringA& v) { set.strip = GetImageByReference(v); }},
    // Other words keep the layout.
    {"layout",
     [](GImageIconSingle& set, const TnStringA& v) { FindWordValue(kLayoutWords, v.c_str(), set.horizontal); }},
    // Written directly: a count of 0 means the set shows nothing.
    {"frames", [](GImageIconSingle& set, const TnStringA& v) { set.frames = uint32_t(v.toInt(true)); }},
    {"source-list", [](GImageIconSingle& set, const TnStringA& v) {
         // Entries are taken in order: normal, highlight, selected, disable.
         NumericalValueList list;
         list.ParseText(v.c_str(), ",");
         for (int i = 0; i < kShowStatusCount; ++i)
             set.frameIndex[i] = int(list[i]);
     }},
};

void GImageIconSingle::ShellImageAttribute(const TnStringA& name, const TnStringA& value)
{
    ApplyAttribute(kAttributes, *this, name.c_str(), value);
}

bool GImageIconSingle::FrameOf(unsigned state, int& index, RECT& source) const
{
    // The signed copy makes a huge unsigned frame count fail the count <= 0 test.
    int count = int(frames);
    index = frameIndex[ClampState(state)];
    // An index past the frames shows nothing rather than an unset source rectangle.
    if (strip == nullptr || count <= 0 || index < 0 || index >= count)
        return false;
    strip->GetClientRectInFrames(&source, horizontal, index, count);
    return true;
}

void GImageIconSingle::DoPaintImage(ISurface* surface, unsigned state, int x, int y, GPathStorage* path,
                                    PathConvType conv, Transform2d* transform, GrayConv gray)
{
    int index;
    RECT source;
    // Only the source rectangle is needed here; the index goes unused.
    if (surface != nullptr && FrameOf(state, index, source))
        DrawThroughPath(surface, x, y, path, conv, transform, gray, strip, &source);
}

void GImageIconSingle::DoPaintImageRect(ISurface* surface, unsigned state, const RECT& rect, double sx, double sy)
{
    int index;
    RECT source;
    if (surface == nullptr || !FrameOf(state, index, source))
        return;
    ImageDrawInfo frame;
    // drawWidth and drawHeight are the frame's scaled size, compared below with the rectangle. For
    // example, a 48-wide frame in a 32-wide rect is drawn 32 wide.
    strip->GetImageDrawInfoInFrames(&frame, horizontal, index, int(frames));
    SIZE size{std::min<LONG>(frame.drawWidth, rect.right - rect.left),
              std::min<LONG>(frame.drawHeight, rect.bottom - rect.top)};
    // Only the disable state is greyed, through the lightness conversion; the other states keep
    // their colours.
    bool disabled = ClampState(state) == ShowStatusDisable;
    ImageStyle style = StyleOf(nullptr, disabled ? GrayConvLightness : GrayConvNone);
    DrawCentred(surface, rect, size, sx, sy, strip, &source, &style);
}

void GImageIconSingle::DoPaintImageTextureEllipse(ISurface* surface, unsigned state, int x, int y, int w, int h,
                                                  double angle, double scale)
{
    int index;
    RECT source;
    if (surface == nullptr || !FrameOf(state, index, source))
        return;
    DrawInEllipse(surface, x, y, w, h, angle, scale, strip, source);
}

// Image references

GImage* GetImageByReference(const TnStringA& text)
{
    CResourceGraphics* registry = ResourceGraphics();
    // An empty text or a missing registry gives null before any parsing.
    if (registry == nullptr || text.is_empty())
        return nullptr;

    // Step 1: the name, and the options after the last "?".
    int mark = text.reverse_find('?');
    TnStringA name = mark < 0 ? text : text.mid(0, mark);
    TnStringA options = mark < 0 ? TnStringA() : text.mid(mark + 1, text.length() - mark - 1);

    // Step 2: what is registered already.
    if (GImage* known = registry->GetSGImage(name))
        return known;

    // Step 3: a module resource.
    if (!options.is_empty()) {
        ResourceOptions found;
        // Items without "=" are skipped, and any parts after a second "=" are dropped.
        for (const std::string& item : UtilsString::SplitWithCharA(options.c_str(), ",")) {
            std::vector<std::string> parts = UtilsString::SplitWithCharA(item.c_str(), "=");
            if (parts.size() >= 2)
                ApplyAttribute(kResourceOptions, found, parts[0].c_str(), parts[1]);
        }
        if (!found.name.is_empty() && !found.type.is_empty()) {
            FileReader reader;
            // When the named module is not loaded, the result is null without trying any files.
            if (found.moduleMissing ||
                reader.LoadImageFromResource(found.module, found.name.c_str(), found.type.c_str()) != 0)
                return nullptr;
            // The image is registered under the name without its options, so step 2 finds it next
            // time.
            return RegisterFileBytes(*registry, name, reader);
        }
    }

    // Steps 4 and 5: a file, as named or inside the resource folder.
    if (UtilsFileSystem::IsExistsA(name.c_str()))
        return LoadFromFile(*registry, name, name.c_str());
    TnStringA folder = registry->ResourceCurrentDir();
    if (folder.is_empty())
        return nullptr;
    // The name is appended to the folder path.
    folder.join_path(name.c_str());
    if (!UtilsFileSystem::IsExistsA(folder.c_str()))
        return nullptr;
    return LoadFromFile(*registry, name, folder.c_str());
}

}  // namespace TNC
