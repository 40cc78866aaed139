#include "graphics/GShadowContain.h"

#include "foundation/UtilsRect.h"
#include "graphics/ISurface.h"

namespace TNC {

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
    for (const auto& s : shadows)
        if ((s->inset != 0) == inset)
            return 1;
    return 0;
}

void GShadowContain::DrawShadow(ISurface* surface, const PathTransInfo& shape, bool inset)
{
    if (!surface)
        return;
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
        UtilsRect::DeflateRect(&box, s->spreadX - s->blurX, s->spreadY - s->blurY, s->spreadX - s->blurX,
                               s->spreadY - s->blurY);
        UtilsRect::UnionRectangle(&result, &result, &box);
    }
    return result;
}

}  // namespace TNC
