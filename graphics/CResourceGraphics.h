// The process-wide registry of named graphics resources: images, GIFs, SVG documents, colour
// sets, colour ramps, gradient brushes, state image sets, style sheets and chart styles. It owns
// what it holds and hands out borrowed pointers; names compare case-sensitively.
#pragma once

#include "foundation/TnString.h"
#include "foundation/TnStringPair.h"
#include "function/FileReader.h"
#include "graphics/GColor.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace TNC {

class BoxPlotStyle;
class CandlesStyle;
class GBrushGradient;
class GImage;
class GImageGIF;
class GImageIconInfo;
class GPathStorageSVG;
class GradientColors;

class CResourceGraphics {
public:
    CResourceGraphics();
    CResourceGraphics(const CResourceGraphics&) = delete;
    CResourceGraphics& operator=(const CResourceGraphics&) = delete;
    ~CResourceGraphics();

    const TnStringA& ResourceCurrentDir() const { return resourceDir; }
    // Null or empty clears it.
    void SetResourceCurrentDir(const char* dir);

    // Each takes ownership and replaces what the name held. A replaced object is kept alive
    // until the registry goes, since controls may still hold it. Null may be stored.
    void AddSGImageIconInfo(const TnStringA& name, GImageIconInfo* set);
    void AddGradientBrush(const TnStringA& name, GBrushGradient* brush);
    void AddGradientColors(const TnStringA& name, GradientColors* ramp);
    void AddBoxPlotStyle(const TnStringA& name, std::shared_ptr<BoxPlotStyle> style);
    void AddCandlesStyle(const TnStringA& name, std::shared_ptr<CandlesStyle> style);
    // State name to packed colour; an empty map is ignored.
    void AddColors(const TnStringA& name, const std::map<TnStringA, uint32_t>& colours);
    void AddStyleSheet(const TnStringA& name, const std::vector<TnStringPairA>& pairs);

    // An image already registered under the name is returned and the bytes are not read; null
    // when the bytes do not decode. The GIF form accepts an empty name.
    GImage* LoadSGImageFromBuffer(const TnStringA& name, const uint8_t* bytes, int size);
    GImageGIF* LoadSGImageGIFFromBuffer(const TnStringA& name, const uint8_t* bytes, int size);
    // Always parses a copy of the text; a document already under the name is replaced (and
    // kept alive as above). Null for null text or a size of 0.
    GPathStorageSVG* LoadSVGFromBuffer(const TnStringA& name, const char* text, int size);

    // Borrowed; null or empty for a name not registered.
    GImage* GetSGImage(const TnStringA& name) const;
    GImageGIF* GetSGImageGIF(const TnStringA& name) const;
    GPathStorageSVG* GetSVGImage(const TnStringA& name) const;
    GradientColors* GetGradientColors(const TnStringA& name) const;
    GBrushGradient* GetGradientBrush(const TnStringA& name) const;
    GImageIconInfo* GetSGImageIconInfo(const TnStringA& name) const;
    std::shared_ptr<BoxPlotStyle> GetBoxPlotStyle(const TnStringA& name) const;
    std::shared_ptr<CandlesStyle> GetCandlesStyle(const TnStringA& name) const;
    // 1 and a copy of the sheet, or 0 with pairs unchanged.
    int GetStyleSheet(const TnStringA& name, std::vector<TnStringPairA>& pairs) const;
    // Sets the colours the name's set holds for "normal", "highlight", "selected" and
    // "disable" (any case); the others stay.
    void GetColors(const TnStringA& name, COLORSTYLE& style) const;

    // Archives are not read: always the empty buffer.
    static DataBuffer GetZipArchiveFileData(const char* archive, const char* file);

private:
    // Objects by name, plus the ones replaced under a name while someone may still point at them.
    template <typename T>
    struct OwnedByName {
        std::map<TnStringA, std::unique_ptr<T>> byName;
        std::vector<std::unique_ptr<T>> retired;

        T* Get(const TnStringA& name) const;
        void Put(const TnStringA& name, T* object);
        // The image registered under the name, else a new one decoded from the bytes.
        T* Decode(const TnStringA& name, const uint8_t* bytes, int size);
        void Clear();
    };

    std::map<TnStringA, std::map<TnStringA, uint32_t>> colourSets;
    OwnedByName<GImage> images;
    OwnedByName<GImageGIF> gifImages;
    OwnedByName<GPathStorageSVG> svgImages;
    OwnedByName<GradientColors> ramps;
    OwnedByName<GBrushGradient> brushes;
    OwnedByName<GImageIconInfo> iconSets;
    std::map<TnStringA, std::shared_ptr<CandlesStyle>> candlesStyles;
    std::map<TnStringA, std::shared_ptr<BoxPlotStyle>> boxPlotStyles;
    TnStringA resourceDir;
    std::map<TnStringA, std::vector<TnStringPairA>> styleSheets;
};

// The registry is the start-up record's; null uninstalls it.
void InstallResourceGraphics(CResourceGraphics* registry);
CResourceGraphics* ResourceGraphics();

}  // namespace TNC
