// The shadows of one control or chart series: outer ones are painted before its background,
// inset ones after it.
#pragma once

#include "graphics/ShadowInfo.h"
#include "win32/WinTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace TNC {

class ISurface;
struct PathTransInfo;

// One shadow group of a layout file: six integers (offset x, y, blur x, y, spread x, y), then
// items "inset", "alpha<digits>" (the shape's own colour with that alpha, at most 255) or a
// colour, applied to shadow in order. False, shadow untouched, with fewer than six items.
bool ParseShadowGroup(const std::string& group, ShadowInfo& shadow);

class GShadowContain {
public:
    GShadowContain() = default;
    GShadowContain(const GShadowContain&) = delete;
    GShadowContain& operator=(const GShadowContain&) = delete;
    ~GShadowContain() { ClearShadow(); }

    // Blur comes before spread. Returns the new record's index; it starts enabled.
    int AddShadow(int offsetX, int offsetY, int blurX, int blurY, int spreadX, int spreadY, GColor colour, bool inset,
                  bool useColour);
    // Keeps the record's enabled flag; nothing when the index is out of range.
    void UpdateShadow(int index, int offsetX, int offsetY, int blurX, int blurY, int spreadX, int spreadY,
                      GColor colour, bool inset, bool useColour);
    void RemoveShadow(int index);
    void ClearShadow();
    // Replaces the records by the groups of text, separated by ";" (see ParseShadowGroup).
    void ParseShadowList(const char* text);
    // Sets every record's enabled flag.
    void ShowShadow(int shown);
    // Appends a copy of each of other's records, in order; null appends nothing.
    void CloneFrom(GShadowContain* other);
    int Count() const { return int(shadows.size()); }
    // No bounds check.
    ShadowInfo* GetShadows(int index) { return shadows[size_t(index)].get(); }
    // 1 when any record's inset flag equals `inset`.
    int IsShadowCount(bool inset) const;
    // Fills the shadow of the shape for every record whose inset flag equals `inset`, disabled ones too.
    void DrawShadow(ISurface* surface, const PathTransInfo& shape, bool inset);
    // rect united with each record's shadow box: rect moved by the offset, deflated by the spread and
    // inflated by the blur. Inset and disabled records count too.
    RECT GetShadowRect(const RECT& rect) const;

private:
    std::vector<std::unique_ptr<ShadowInfo>> shadows;
};

}  // namespace TNC
