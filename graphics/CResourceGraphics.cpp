/*
 * Keeps named graphics objects in one map per kind and publishes one instance through a
 * process-wide pointer. Owned kinds go through OwnedByName, whose Put moves any object it
 * displaces into a retired list instead of deleting it, so pointers already handed out stay valid
 * until Clear. Loaders decode into a fresh object, register it with Put and then give up their own
 * ownership. Styles are shared pointers, while colour sets and style sheets are copied in and out
 * by value.
 */
#include "graphics/CResourceGraphics.h"

#include "foundation/AttributeTable.h"
#include "graphics/GBrushGradient.h"
#include "graphics/GImage.h"
#include "graphics/GImageIconInfo.h"
#include "graphics/GPathStorageSVG.h"
#include "graphics/GradientColors.h"

#include <algorithm>

namespace TNC {

namespace {

// Set only by InstallResourceGraphics, and reset by the destructor of the registry it points at.
CResourceGraphics* g_registry = nullptr;

template <typename Map>
typename Map::mapped_type FindOrEmpty(const Map& map, const TnStringA& name)
{
    auto it = map.find(name);
    // A missing name yields a default-constructed value, which for the style maps is an empty
    // shared pointer.
    return it != map.end() ? it->second : typename Map::mapped_type();
}

}  // namespace

template <typename T>
T* CResourceGraphics::OwnedByName<T>::Get(const TnStringA& name) const
{
    auto it = byName.find(name);
    return it != byName.end() ? it->second.get() : nullptr;
}

template <typename T>
void CResourceGraphics::OwnedByName<T>::Put(const TnStringA& name, T* object)
{
    // operator[] creates an empty slot for a new name, so a name first put with null still appears
    // in the map.
    std::unique_ptr<T>& slot = byName[name];
    if (slot.get() == object)
        return;
    // An object coming back under its name leaves the retired list, so it is owned once.
    auto back = std::find_if(retired.begin(), retired.end(), [object](const auto& p) { return p.get() == object; });
    std::unique_ptr<T> incoming(object);
    // Releasing the retired copy before erasing it keeps the object alive, since incoming now owns
    // it. For example, Put(n, X), Put(n, Y), Put(n, X) leaves X in the slot and only Y in retired.
    if (object != nullptr && back != retired.end()) {
        back->release();
        retired.erase(back);
    }
    // The displaced object is retired, not destroyed, since borrowed pointers to it may still be
    // in use.
    if (slot)
        retired.push_back(std::move(slot));
    slot = std::move(incoming);
}

template <typename T>
void CResourceGraphics::OwnedByName<T>::Clear()
{
    byName.clear();
    retired.clear();
}

template <typename T>
T* CResourceGraphics::OwnedByName<T>::Decode(const TnStringA& name, const uint8_t* bytes, int size)
{
    if (bytes == nullptr || size <= 0)
        return nullptr;
    // A name that already holds an object skips decoding, even if the new bytes differ.
    if (T* known = Get(name))
        return known;
    auto image = std::make_unique<T>();
    if (!image->LoadBufferImage(bytes, size))
        return nullptr;
    // Put now owns the object through its own unique_ptr, so releasing the local one leaves a
    // single owner. A failed decode destroys the local object and registers nothing.
    Put(name, image.get());
    return image.release();
}

CResourceGraphics::CResourceGraphics() = default;

CResourceGraphics::~CResourceGraphics()
{
    // A registry destroyed while installed must not stay reachable.
    if (g_registry == this)
        g_registry = nullptr;
    images.Clear();
    gifImages.Clear();
    svgImages.Clear();
    ramps.Clear();
    brushes.Clear();
    iconSets.Clear();
}

void CResourceGraphics::SetResourceCurrentDir(const char* dir) { resourceDir = dir != nullptr ? dir : ""; }

void CResourceGraphics::AddSGImageIconInfo(const TnStringA& name, GImageIconInfo* set) { iconSets.Put(name, set); }

void CResourceGraphics::AddGradientBrush(const TnStringA& name, GBrushGradient* brush) { brushes.Put(name, brush); }

void CResourceGraphics::AddGradientColors(const TnStringA& name, GradientColors* ramp) { ramps.Put(name, ramp); }

void CResourceGraphics::AddBoxPlotStyle(const TnStringA& name, std::shared_ptr<BoxPlotStyle> style)
{
    boxPlotStyles[name] = std::move(style);
}

void CResourceGraphics::AddCandlesStyle(const TnStringA& name, std::shared_ptr<CandlesStyle> style)
{
    candlesStyles[name] = std::move(style);
}

void CResourceGraphics::AddColors(const TnStringA& name, const std::map<TnStringA, uint32_t>& colours)
{
    if (!colours.empty())
        colourSets[name] = colours;
}

void CResourceGraphics::AddStyleSheet(const TnStringA& name, const std::vector<TnStringPairA>& pairs)
{
    // Unlike AddColors, an empty list is still stored and replaces the name's earlier sheet.
    styleSheets[name] = pairs;
}

GImage* CResourceGraphics::LoadSGImageFromBuffer(const TnStringA& name, const uint8_t* bytes, int size)
{
    return name.is_empty() ? nullptr : images.Decode(name, bytes, size);
}

GImageGIF* CResourceGraphics::LoadSGImageGIFFromBuffer(const TnStringA& name, const uint8_t* bytes, int size)
{
    return gifImages.Decode(name, bytes, size);
}

GPathStorageSVG* CResourceGraphics::LoadSVGFromBuffer(const TnStringA& name, const char* text, int size)
{
    if (text == nullptr || size <= 0)
        return nullptr;
    // The reader parses in place and needs a terminator; the caller's text may have neither.
    std::vector<char> copy(text, text + size);
    copy.push_back('\0');
    auto document = std::make_unique<GPathStorageSVG>();
    // The size passed excludes the added terminator. Any result other than 1 counts as failure and
    // drops the copy.
    if (document->LoadData(copy.data(), size) != 1)
        return nullptr;
    // This is the same hand-over as in Decode: Put takes ownership, and the release avoids a
    // second owner.
    svgImages.Put(name, document.get());
    return document.release();
}

GImage* CResourceGraphics::GetSGImage(const TnStringA& name) const { return images.Get(name); }

GImageGIF* CResourceGraphics::GetSGImageGIF(const TnStringA& name) const { return gifImages.Get(name); }

GPathStorageSVG* CResourceGraphics::GetSVGImage(const TnStringA& name) const { return svgImages.Get(name); }

GradientColors* CResourceGraphics::GetGradientColors(const TnStringA& name) const { return ramps.Get(name); }

GBrushGradient* CResourceGraphics::GetGradientBrush(const TnStringA& name) const { return brushes.Get(name); }

GImageIconInfo* CResourceGraphics::GetSGImageIconInfo(const TnStringA& name) const { return iconSets.Get(name); }

std::shared_ptr<BoxPlotStyle> CResourceGraphics::GetBoxPlotStyle(const TnStringA& name) const
{
    return FindOrEmpty(boxPlotStyles, name);
}

std::shared_ptr<CandlesStyle> CResourceGraphics::GetCandlesStyle(const TnStringA& name) const
{
    return FindOrEmpty(candlesStyles, name);
}

int CResourceGraphics::GetStyleSheet(const TnStringA& name, std::vector<TnStringPairA>& pairs) const
{
    auto it = styleSheets.find(name);
    if (it == styleSheets.end())
        return 0;
    pairs = it->second;
    return 1;
}

void CResourceGraphics::GetColors(const TnStringA& name, COLORSTYLE& style) const
{
    auto set = colourSets.find(name);
    if (set == colourSets.end())
        return;
    // Pointers to members let one lookup pick which field of style receives the colour.
    const WordValue<uint32_t COLORSTYLE::*> kStates[] = {
        {"normal", &COLORSTYLE::normal},
        {"highlight", &COLORSTYLE::highlight},
        {"selected", &COLORSTYLE::selected},
        {"disable", &COLORSTYLE::disable},
    };
    // Entries whose names match none of the four states are ignored.
    for (const auto& [state, colour] : set->second) {
        uint32_t COLORSTYLE::*entry;
        if (FindWordValue(kStates, state.c_str(), entry))
            style.*entry = colour;
    }
}

DataBuffer CResourceGraphics::GetZipArchiveFileData(const char*, const char*) { return DataBuffer{nullptr, 0}; }

void InstallResourceGraphics(CResourceGraphics* registry) { g_registry = registry; }

CResourceGraphics* ResourceGraphics() { return g_registry; }

}  // namespace TNC
