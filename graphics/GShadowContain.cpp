/*
 * Keeps an owned list of shadow records for one shape, filled either by AddShadow calls or by
 * ParseShadowList, which clears the list and adds one record per group that ParseShadowGroup
 * accepts. Records are addressed by their position in the list, so RemoveShadow shifts every later
 * index down by one. DrawShadow and GetShadowRect work on the whole list: the first hands each
 * record of the asked kind to the surface, the second unites every record's box with the shape's
 * rectangle.
 */
#include "graphics/GShadowContain.h"

#include "foundation/UtilsRect.h"
#include "foundation/UtilsStringNumeric.h"
#include "foundation/UtilsStringSplit.h"
#include "graphics/ISurface.h"
#include "graphics/UtilsColor.h"
#include "win32/WinRuntime.h"

#include <algorithm>

namespace TNC {

bool ParseShadowGroup(const std::string& group, ShadowInfo& shadow)
{
    const std::vector<std::string> items = UtilsString::SplitWithCharA(group.c_str(), ",", 0, 1);
    if (items.size() < 6)
        return false;
    int n[6];
    for (int i = 0; i < 6; ++i)
        n[i] = UtilsString::ParserToInt(items[size_t(i)].c_str(), 10);
    shadow.offsetX = n[0];
    shadow.offsetY = n[1];
    shadow.blurX = n[2];
    shadow.blurY = n[3];
    shadow.spreadX = n[4];
    shadow.spreadY = n[5];
    // Items after the sixth are applied in order, so a later colour item replaces the whole
    // colour, including an alpha set by an earlier "alpha" item.
    for (size_t i = 6; i < items.size(); ++i) {
        const char* item = items[i].c_str();
        uint32_t packed = 0;
        if (_stricmp(item, "inset") == 0) {
            shadow.inset = 1;
        } else if (_strnicmp(item, "alpha", 5) == 0) {
            // The digits anywhere in the item, read in order; the number is kept in range.
            int alpha = 0;
            // Example: "alpha12x8" reads the digits 1, 2 and 8 into 128, while "alpha999" reaches
            // 255 at its third digit and stays there.
            for (const char* c = item + 5; *c; ++c)
                if (*c >= '0' && *c <= '9')
                    alpha = std::min(alpha * 10 + (*c - '0'), 255);
            shadow.colour.a = uint8_t(alpha);
            // Only the alpha byte of colour is written here, and useColour is cleared with it.
            shadow.useColour = 0;
        } else if (UtilsColor::ParseStringToColor(item, &packed)) {
            shadow.colour = GColor(packed);
        }
    }
    return true;
}

void GShadowContain::ParseShadowList(const char* text)
{
    // Clearing first makes the call a replacement, so a text with no valid group leaves the list
    // empty.
    ClearShadow();
    for (const std::string& group : UtilsString::SplitWithCharA(text, ";")) {
        ShadowInfo s;
        if (ParseShadowGroup(group, s))
            AddShadow(s.offsetX, s.offsetY, s.blurX, s.blurY, s.spreadX, s.spreadY, s.colour, s.inset != 0,
                      s.useColour != 0);
    }
}

static void SetShadow(ShadowInfo& s, int offsetX, int offsetY, int blurX, int blurY, int spreadX, int spreadY,
                      GColor colour, bool inset, bool useColour)
{
    s.offsetX = offsetX;
    s.offsetY = offsetY;
    s.blurX = blurX;
    s.blurY = blurY;
    s.spreadX = spreadX;
    s.spreadY = spreadY;
    s.colour = colour;
    s.inset = inset;
    s.useColour = useColour;
}

int GShadowContain::AddShadow(int offsetX, int offsetY, int blurX, int blurY, int spreadX, int spreadY,
                              GColor colour, bool inset, bool useColour)
{
    auto s = std::make_unique<ShadowInfo>();
    SetShadow(*s, offsetX, offsetY, blurX, blurY, spreadX, spreadY, colour, inset, useColour);
    s->enabled = 1;
    shadows.push_back(std::move(s));
    // The new record is appended last, so its index is the new count minus one.
    return Count() - 1;
}

void GShadowContain::UpdateShadow(int index, int offsetX, int offsetY, int blurX, int blurY, int spreadX,
                                  int spreadY, GColor colour, bool inset, bool useColour)
{
    if (index >= 0 && index < Count())
        SetShadow(*shadows[size_t(index)], offsetX, offsetY, blurX, blurY, spreadX, spreadY, colour, inset,
                  useColour);
}

void GShadowContain::RemoveShadow(int index)
{
    if (index >= 0 && index < Count())
        shadows.erase(shadows.begin() + index);
}

void GShadowContain::ClearShadow() { shadows.clear(); }

void GShadowContain::ShowShadow(int shown)
{
    for (auto& s : shadows)
        s->enabled = uint8_t(shown);
}

void GShadowContain::CloneFrom(GShadowContain* other)
{
    if (!other)
        return;
    // By index, so that cloning the list into itself copies each record once.
    for (size_t i = 0, n = other->shadows.size(); i < n; ++i)
        shadows.push_back(std::make_unique<ShadowInfo>(*other->shadows[i]));
}

int GShadowContain::IsShadowCount(bool inset) const
{
    // Returns at the first match, so the result is only 0 or 1, never a count of records.
    for (const auto& s : shadows)
        if ((s->inset != 0) == inset)
            return 1;
    return 0;
}

void GShadowContain::DrawShadow(ISurface* surface, const PathTransInfo& shape, bool inset)
{
    if (!surface)
        return;
    // Matching records are handed to the surface in list order.
    for (auto& s : shadows)
        if ((s->inset != 0) == inset)
            surface->FillShadow(s.get(), shape);
}

RECT GShadowContain::GetShadowRect(const RECT& rect) const
{
    RECT result = rect;
    for (const auto& s : shadows) {
        RECT box = rect;
        UtilsRect::OffsetRect(&box, s->offsetX, s->offsetY);
        // A negative amount grows the box: offset 4, blur 6 and spread 2 on {0,0,100,50} give
        // {4,4,104,54}, deflated by -4 to {0,0,108,58}.
        UtilsRect::DeflateRect(&box, s->spreadX - s->blurX, s->spreadY - s->blurY, s->spreadX - s->blurX,
                               s->spreadY - s->blurY);
        // Uniting into result means each record can only enlarge it, and with no records the input
        // rect comes back unchanged.
        UtilsRect::UnionRectangle(&result, &result, &box);
    }
    return result;
}

}  // namespace TNC
