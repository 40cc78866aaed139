#include "graphics/GImageIconInfo.h"

#include "foundation/UtilsString.h"
#include "foundation/UtilsFileSystem.h"
#include "function/FileReader.h"
#include "graphics/CResourceGraphics.h"
#include "surface/ISurface.h"
#include "win32/WinResource.h"
#include "win32/WinRuntime.h"

#include <algorithm>
#include <string>
#include <vector>

namespace TNC {

namespace {

// The state names of a per-state set; "select" is not one of them.
const struct {
    const char* name;
    unsigned state;
} kStateNames[] = {
    {"normal", ShowStatusNormal},
    {"highlight", ShowStatusHighlight},
    {"light", ShowStatusHighlight},
    {"selected", ShowStatusSelected},
    {"disable", ShowStatusDisable},
};

unsigned ClampState(unsigned state) { return state < kShowStatusCount ? state : unsigned(ShowStatusNormal); }

ImageStyle StyleOf(const Transform2d* transform, int gray)
{
    ImageStyle style;
    if (transform != nullptr)
        style.imageTransform = *transform;
    style.grayConv = gray;
    return style;
}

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
    if (sx != 1.0 || sy != 1.0) {
        size.cx = LONG(size.cx * sx);
        size.cy = LONG(size.cy * sy);
    }
    int x = int((rect.left + rect.right - size.cx) * 0.5);
    int y = int((rect.top + rect.bottom - size.cy) * 0.5);
    surface->DrawImageRect(x, y, size.cx, size.cy, nullptr, image, source, style);
}

void DrawInEllipse(ISurface* surface, int x, int y, int w, int h, double angle, double scale, GImage* image,
                   RECT source)
{
    ImageStyle style;
    GImage::TransformMatrix(&style.imageTransform, &source, angle, scale, scale);
    surface->DrawImageEllipse(x, y, w, h, image, &source, &style);
}

GImage* RegisterFileBytes(CResourceGraphics& registry, const TnStringA& name, FileReader& reader)
{
    DataBuffer data = reader.GetDataBuffer(0);
    if (data.data == nullptr)
        return nullptr;
    // The reader's size counts the zero byte it keeps behind the bytes.
    return registry.LoadSGImageFromBuffer(name, reinterpret_cast<const uint8_t*>(data.data), data.size - 1);
}

GImage* LoadFromFile(CResourceGraphics& registry, const TnStringA& name, const char* path)
{
    FileReader reader;
    if (reader.LoadFile(path) != 0)
        return nullptr;
    return RegisterFileBytes(registry, name, reader);
}

}  // namespace

// GImageIconMulti

void GImageIconMulti::SetImage(unsigned state, GImage* image)
{
    if (state < kShowStatusCount)
        images[state] = image;
}

void GImageIconMulti::SetImageAllSame(GImage* image)
{
    for (GImage*& slot : images)
        slot = image;
}

int GImageIconMulti::IsEmpty()
{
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
    for (const auto& entry : kStateNames) {
        if (_stricmp(name.c_str(), entry.name) == 0) {
            images[entry.state] = GetImageByReference(value);
            return;
        }
    }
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
    DrawCentred(surface, rect, image->ImageSize(0), sx, sy, image, nullptr, nullptr);
}

void GImageIconMulti::DoPaintImageTextureEllipse(ISurface* surface, unsigned state, int x, int y, int w, int h,
                                                 double angle, double scale)
{
    GImage* image = images[ClampState(state)];
    if (surface == nullptr || image == nullptr)
        return;
    RECT whole{0, 0, image->WidthPixel(), image->HeightPixel()};
    DrawInEllipse(surface, x, y, w, h, angle, scale, image, whole);
}

// GImageIconSingle

void GImageIconSingle::SetStateIndex(int normal, int highlight, int selected, int disable)
{
    frameIndex[ShowStatusNormal] = normal;
    frameIndex[ShowStatusHighlight] = highlight;
    frameIndex[ShowStatusSelected] = selected;
    frameIndex[ShowStatusDisable] = disable;
}

void GImageIconSingle::ExtentSize(unsigned, SIZE& size, int raw)
{
    size = SIZE{0, 0};
    int count = int(frames);
    if (strip == nullptr || count <= 0)
        return;
    size = strip->ImageSize(raw);
    if (horizontal)
        size.cx /= count;
    else
        size.cy /= count;
}

void GImageIconSingle::ShellImageAttribute(const TnStringA& name, const TnStringA& value)
{
    if (_stricmp(name.c_str(), "url") == 0) {
        strip = GetImageByReference(value);
    } else if (_stricmp(name.c_str(), "layout") == 0) {
        if (_stricmp(value.c_str(), "horizontal") == 0)
            horizontal = 1;
        else if (_stricmp(value.c_str(), "vertical") == 0)
            horizontal = 0;
    } else if (_stricmp(name.c_str(), "frames") == 0) {
        // Written directly: a count of 0 means the set shows nothing.
        frames = uint32_t(value.toInt(true));
    } else if (_stricmp(name.c_str(), "source-list") == 0) {
        NumericalValueList list;
        list.ParseText(value.c_str(), ",");
        for (int i = 0; i < kShowStatusCount; ++i)
            frameIndex[i] = int(list[i]);
    }
}

bool GImageIconSingle::FrameOf(unsigned state, int& index, RECT& source) const
{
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
    strip->GetImageDrawInfoInFrames(&frame, horizontal, index, int(frames));
    SIZE size{std::min<LONG>(frame.drawWidth, rect.right - rect.left),
              std::min<LONG>(frame.drawHeight, rect.bottom - rect.top)};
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
        TnStringA resourceName, resourceType;
        HMODULE module = GetModuleHandleA(nullptr);
        bool moduleMissing = false;
        for (const std::string& item : UtilsString::SplitWithCharA(options.c_str(), ",")) {
            std::vector<std::string> parts = UtilsString::SplitWithCharA(item.c_str(), "=");
            if (parts.size() < 2)
                continue;
            const char* key = parts[0].c_str();
            if (_stricmp(key, "resid") == 0)
                resourceName = parts[1].c_str();
            else if (_stricmp(key, "type") == 0)
                resourceType = parts[1].c_str();
            else if (_stricmp(key, "moudle") == 0) {
                module = GetModuleHandleA(parts[1].c_str());
                // A null handle would stand for the program: a module that is not loaded has
                // no resources, not the program's.
                moduleMissing = module == nullptr;
            }
        }
        if (!resourceName.is_empty() && !resourceType.is_empty()) {
            FileReader reader;
            if (moduleMissing ||
                reader.LoadImageFromResource(module, resourceName.c_str(), resourceType.c_str()) != 0)
                return nullptr;
            return RegisterFileBytes(*registry, name, reader);
        }
    }

    // Steps 4 and 5: a file, as named or inside the resource folder.
    if (UtilsFileSystem::IsExistsA(name.c_str()))
        return LoadFromFile(*registry, name, name.c_str());
    TnStringA folder = registry->ResourceCurrentDir();
    if (folder.is_empty())
        return nullptr;
    folder.join_path(name.c_str());
    if (!UtilsFileSystem::IsExistsA(folder.c_str()))
        return nullptr;
    return LoadFromFile(*registry, name, folder.c_str());
}

}  // namespace TNC
