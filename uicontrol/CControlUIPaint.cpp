// The paint phases of the base control, its corner radii, show timings and snapshots.
#include "uicontrol/CControlUI.h"

#include "foundation/UtilsRect.h"
#include "framework/IdleDeletion.h"
#include "framework/UIMessage.h"
#include "graphics/GImage.h"
#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"
#include "surface/GMemorySurface.h"
#include "surface/ClipBoxSurface.h"
#include "uicontrol/NestingLevel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace TNC {

namespace {

// Per-thread depth counter shared by every OnPaintControl call on that thread; each NestingLevel
// entered on it counts one level of nested child paints.
thread_local NestingPass t_paintPass;

// Zero-width, zero-height and inverted rectangles have no area, so every test built on this treats
// them as empty.
bool HasArea(const RECT& r) { return r.right > r.left && r.bottom > r.top; }

// Both rectangles have area and share some: inline, since the paint loop asks it of every child.
inline bool Overlaps(const RECT& a, const RECT& b)
{
    return HasArea(a) && HasArea(b) && a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Every edge of inner strictly inside outer.
bool StrictlyContains(const RECT& outer, const RECT& inner)
{
    return outer.left < inner.left && outer.top < inner.top && outer.right > inner.right && outer.bottom > inner.bottom;
}

// Decides from the hot and focus bits whether a part with this model is drawn now. Focus shows for
// either bit, Highlight only for hot, and any other model hides it.
bool ShowTimingHolds(ShowModel model, uint64_t flags)
{
    switch (model) {
    case ShowModel_Always:
        return true;
    case ShowModel_Focus:
        return (flags & (HotState | FocusState)) != 0;
    case ShowModel_Highlight:
        return (flags & HotState) != 0;
    default:
        return false;
    }
}

// Skips invisible siblings; returns null when no visible sibling follows.
CControlUI* NextVisibleSibling(CControlUI* control)
{
    CControlUI* next = control->NextSibling();
    while (next && !next->IsVisible())
        next = next->NextSibling();
    return next;
}

// A child the parent's paint loop skips: outside the area, or under its next visible sibling.
bool ChildHidden(CControlUI* child, const RECT& area)
{
    const RECT rect = child->GetControlRect();
    // Outer shadows reach past the child: a repaint beside it still shows them.
    if (!Overlaps(area, child->GetShadowContain()->GetShadowRect(rect)))
        return true;
    // Only the next visible sibling is checked, and only when it covers the child with room on
    // every side; a sibling that just shares an edge leaves the child painted.
    CControlUI* next = NextVisibleSibling(child);
    return next && StrictlyContains(next->GetControlRect(), rect);
}

}  // namespace

// Fills path with the control outline for area, with radii resolved against that same area. Either
// border-line flag selects the border path builder; otherwise it is a plain rounded rectangle with
// eight radii.
void CControlUI::BuildOutlinePath(GPathStorage& path, const RECT& area)
{
    RoundRectRadius r;
    GetRoundRadiusWithRect(area, r);
    if (m_flags & (RoundRadiusDrawLine | RoundRadiusParl)) {
        GPathStorage::build_radius_border_path(&path, area, r, (m_flags & RoundRadiusDrawLine) ? 1 : 0,
                                               (m_flags & RoundRadiusParl) ? 1 : 0);
        return;
    }
    path.PathRect(area.left, area.top, area.right - area.left, area.bottom - area.top, r.leftTopX, r.leftTopY,
                  r.rightTopX, r.rightTopY, r.rightBottomX, r.rightBottomY, r.leftBottomX, r.leftBottomY);
}

// Returns 1 after a full paint, 0 when it stops early. Order: outer shadow, background, inset
// shadow, DoPaint, children, border, DoPaintFinished, then the clip, font and text shadow are
// restored. dirty is the area to repaint (null for all of it); clip goes to outer shadows and
// narrows the children's clip.
int CControlUI::OnPaintControl(ISurface* surface, RECT* dirty, RECT* clip)
{
    if (!surface || !m_manager || (m_flags & DeletePending))
        return 0;
    // Painting stops as deep as layout does.
    NestingLevel level(t_paintPass, "TNC::CControlUI::OnPaintControl", "painted", m_name.c_str());
    if (!level.Entered())
        return 0;
    // A control (or its handler) may delete itself or its parent while painting: the deletion
    // waits for this paint to end.
    UIRun run(this);
    // An empty control rectangle paints nothing unless the control paints unclipped.
    if (!(m_flags & PaintUnclipped) && !HasArea(m_rect))
        return 0;
    // Children get the flag before this control's handler runs, so each handles the change on its
    // own next paint. The flag is cleared only after the handler.
    if (m_flags & DpiPending) {
        for (CControlUI* child = m_firstChild; child; child = child->m_nextSibling)
            child->m_flags |= DpiPending;
        OnMessageHandler(UIMSG_DPI_CHANGED, 0, 0);
        m_flags &= ~uint64_t(DpiPending);
    }
    // Outside the repainted area only outer shadows may still reach into it, and only those a
    // whole paint draws: they go with a shown background. (A control that paints unclipped, as an
    // arrow between two others does, may reach anywhere.)
    if (!(m_flags & PaintUnclipped) && !Overlaps(m_rect, dirty ? *dirty : m_rect)) {
        if (IsBkShowTiming())
            DoPaintShadow(surface, false, clip);
        return 0;
    }
    m_currentClip = clip;
    const bool backShown = IsBkShowTiming() != 0;
    const bool borderShown = ShowTimingHolds(m_borderShow, m_flags);
    // With ZOverSpeedup, a control whose rectangle is fully covered by later siblings (see
    // TestOrder) paints nothing.
    if ((m_flags & ZOverSpeedup) && TestOrder()) {
        m_currentClip = nullptr;
        return 0;
    }
    RECT area = GetMarginAreaRect();
    // With ClipZoom the stored zoom rectangle replaces the margin area; an empty one hides the
    // control.
    if (m_flags & ClipZoom) {
        area = ReadExtras().clipZoomRect;
        if (!HasArea(area)) {
            m_currentClip = nullptr;
            return 0;
        }
    }
    RECT cut;
    // Example: area {0,0,100,40} and dirty {50,10,200,20} give area {50,10,100,20}. When they do
    // not intersect, area stays whole.
    if (dirty && UtilsRect::IntersectRectangle(&cut, &area, dirty))
        area = cut;
    // The handler may change area before it becomes the clip box and the children's repaint area.
    OnMessageHandler(UIMSG_PREPAINT, AsWParam(surface), AsLParam(&area));

    ClipBoxSurface clipBox;
    if (!(m_flags & PaintUnclipped))
        clipBox.GenerateClip(surface, &area, 1);
    ShadowInfo* previousTextShadow = surface->SelectTextShadow(m_textShadow.get());

    if (backShown) {
        DoPaintShadow(surface, false, clip);
        DoPaintBackGround(surface, dirty);
        DoPaintShadow(surface, true, dirty);
    }
    GFont* previousFont = m_font ? surface->SelectFontObject(m_font) : nullptr;
    DoPaint(surface, &area);

    // Children are clipped to this control's rectangle, narrowed by the clip this control was
    // given when the two intersect.
    RECT childClip = m_rect;
    if (clip && UtilsRect::IntersectRectangle(&cut, &childClip, clip))
        childClip = cut;
    // The rectangle test first: most children of a long scrolled list lie outside.
    for (CControlUI* child = m_firstChild; child; child = child->m_nextSibling) {
        const bool unclipped = (child->m_flags & PaintUnclipped) != 0;
        // Children that paint unclipped skip both the rectangle test and the hidden test.
        if (!unclipped && !Overlaps(child->m_rect, m_rect))
            continue;
        if (!child->IsVisible() || (!unclipped && ChildHidden(child, area)))
            continue;
        // Children get the cut area as their dirty rectangle, so a child that does not reach it
        // draws at most its outer shadow.
        child->OnPaintControl(surface, &area, &childClip);
        // Stops as soon as a child's paint marks this control for deletion; the remaining siblings
        // are not painted.
        if (m_flags & DeletePending)
            break;
    }

    if (borderShown)
        DoPaintBorder(surface, &area);
    DoPaintFinished(surface, &area);

    clipBox.ReleaseClip();
    if (m_font)
        surface->SelectFontObject(previousFont);
    surface->SelectTextShadow(previousTextShadow);
    // A snapshot path stored on the extras is written from the surface with the control rectangle
    // once this paint is done.
    if (m_extras && !m_extras->snapshotPath.is_empty()) {
        RECT rect = m_rect;
        surface->SaveAsImageFile(m_extras->snapshotPath.c_str(), rect);
        m_extras->snapshotPath.empty();
    }
    m_currentClip = nullptr;
    return 1;
}

// inset selects inner shadows, which use the clip already in place, or outer ones, which are
// clipped to rect. Returns 0 when there is no shadow of that kind or rect is empty.
int CControlUI::DoPaintShadow(ISurface* surface, bool inset, RECT* rect)
{
    if (!surface || !m_shadows.IsShadowCount(inset))
        return 0;
    if (rect && !HasArea(*rect))
        return 0;
    // Outer shadows reach beyond the control, so they get the given area (or everything) as clip.
    ClipBoxSurface clipBox;
    if (!inset)
        clipBox.GenerateClip(surface, rect, 0);
    GPathInlineStorage<64> path;
    // Shadows follow the same outline as the background, built on the margin area.
    BuildOutlinePath(path, GetMarginAreaRect());
    PathTransInfo info;
    info.path = &path;
    m_shadows.DrawShadow(surface, info, inset);
    return 1;
}

// The colour is chosen disabled first, then hot, then normal.
int CControlUI::DoPaintBackGround(ISurface* surface, RECT*)
{
    if (!surface)
        return 0;
    const uint32_t packed = !IsEnabled() ? m_backColors.disable
                            : (m_flags & HotState) ? m_backColors.highlight
                                                   : m_backColors.normal;
    GColor colour(packed);
    // Rounded scaling of alpha: alpha 255 with opacity 128 gives (255*128+127)/255 = 128.
    colour.a = uint8_t((colour.a * m_opacity + 127) / 255);  // "opacity" fades the background
    const RECT area = GetMarginAreaRect();
    if (m_flags & (RoundRadiusDrawLine | RoundRadiusParl)) {
        GPathInlineStorage<10> path;
        BuildOutlinePath(path, area);
        PathTransInfo info;
        info.path = &path;
        surface->FillPath(info, colour, 0);
        return 1;
    }
    RoundRectRadius radius;
    GetRoundRadiusWithRect(area, radius);
    surface->FillRoundRect(area, radius, colour);
    return 1;
}

// The base control draws no content of its own.
int CControlUI::DoPaint(ISurface*, RECT*) { return 1; }

int CControlUI::DoPaintBorder(ISurface* surface, RECT* rect)
{
    if (!surface)
        return 0;
    // A wider border is drawn on a rectangle shrunk by one less than its width (width 3 shrinks by
    // 2). The radii still come from the unshrunk margin area.
    RECT border = GetMarginAreaRect();
    if (m_borderSize > 1)
        UtilsRect::DeflateRect(&border, LONG(m_borderSize - 1), LONG(m_borderSize - 1), 0);
    RoundRectRadius radius;
    GetRoundRadiusWithRect(GetMarginAreaRect(), radius);
    // The repainted area lies wholly inside the border, clear of its stroke and of its rounded
    // corners (which reach in as far as their radii): nothing of it to draw.
    if (rect) {
        // Largest corner radius on each axis, sign ignored.
        const LONG rx = std::max({std::abs(radius.leftTopX), std::abs(radius.rightTopX), std::abs(radius.rightBottomX),
                                  std::abs(radius.leftBottomX)});
        const LONG ry = std::max({std::abs(radius.leftTopY), std::abs(radius.rightTopY), std::abs(radius.rightBottomY),
                                  std::abs(radius.leftBottomY)});
        RECT inner = border;
        // Example: radii of at most 6 and width 2 deflate inner by 6+3 = 9 on each axis; a repaint
        // area strictly inside that skips the border.
        const LONG reach = LONG(m_borderSize) + 1;
        UtilsRect::DeflateRect(&inner, rx + reach, ry + reach, 0);
        if (StrictlyContains(inner, *rect))
            return 0;
    }
    // The border highlight follows focus, while the background highlight follows hot.
    const uint32_t packed = !IsEnabled() ? m_borderColors.disable
                            : IsFocused()  ? m_borderColors.highlight
                                           : m_borderColors.normal;
    const GColor colour(packed);
    if (m_flags & (RoundRadiusDrawLine | RoundRadiusParl)) {
        GPathInlineStorage<10> path;
        BuildOutlinePath(path, border);
        PathTransInfo info;
        info.path = &path;
        surface->DrawPath(info, colour, int(m_borderSize), nullptr);
        return 1;
    }
    surface->RoundRect(border, radius, int(m_borderSize), colour, nullptr);
    return 1;
}

int CControlUI::DoPaintFinished(ISurface*, RECT*) { return 0; }

// 3 disabled, 2 pressed (unless ignorePressed), 1 hot, 0 normal, in that order of precedence.
int CControlUI::GetPaintStatus(bool ignorePressed)
{
    if (!IsEnabled())
        return 3;
    if ((m_flags & PressedState) && !ignorePressed)
        return 2;
    return (m_flags & HotState) ? 1 : 0;
}

// Non-zero when any of the background, border or front colour pairs differs between normal and
// highlight, so hovering changes the look.
int CControlUI::IsRedrawHovn() const
{
    return m_backColors.normal != m_backColors.highlight || m_borderColors.normal != m_borderColors.highlight ||
           m_frontColors.normal != m_frontColors.highlight;
}

// For Focus and Highlight this returns the matching state bits rather than 1, so callers test for
// non-zero.
int CControlUI::IsBkShowTiming() const
{
    switch (m_backShow) {
    case ShowModel_Always:
        return 1;
    case ShowModel_Focus:
        return int(m_flags & (HotState | FocusState));
    case ShowModel_Highlight:
        return int(m_flags & HotState);
    default:
        return 0;
    }
}

void CControlUI::GetRoundRadius(RoundRectRadius& out) { GetRoundRadiusWithRect(GetMarginAreaRect(), out); }

// Even entries are horizontal radii measured against the width, odd ones vertical radii against
// the height. Entry i is a percentage when bit 7-i of m_radiusPercentBits is set: 10 on a 200-wide
// rect gives 20. Otherwise the stored value is scaled by the DPI scale and rounded: 4 at 1.5 gives
// 6.
void CControlUI::GetRoundRadiusWithRect(const RECT& rect, RoundRectRadius& out)
{
    int16_t* values[8] = {&out.leftTopX,     &out.leftTopY,     &out.rightTopX,   &out.rightTopY,
                          &out.rightBottomX, &out.rightBottomY, &out.leftBottomX, &out.leftBottomY};
    const int16_t stored[8] = {m_radius.leftTopX,     m_radius.leftTopY,     m_radius.rightTopX,
                               m_radius.rightTopY,    m_radius.rightBottomX, m_radius.rightBottomY,
                               m_radius.leftBottomX,  m_radius.leftBottomY};
    const double scale = get_system_point_dpi_scale();
    for (int i = 0; i < 8; ++i) {
        if (m_radiusPercentBits & (1u << (7 - i))) {
            const int extent = (i % 2 == 0) ? rect.right - rect.left : rect.bottom - rect.top;
            *values[i] = int16_t(stored[i] / 100.0 * extent);
        } else {
            *values[i] = int16_t(std::lround(stored[i] * scale));
        }
    }
}

// index 0..7 follows the entry order of GetRoundRadiusWithRect, and other indices are ignored. A
// non-zero percent sets the bit; zero clears it.
void CControlUI::SetBorderRoundFlags(int index, int percent)
{
    if (index < 0 || index > 7)
        return;
    const uint8_t bit = uint8_t(1u << (7 - index));
    m_radiusPercentBits = percent ? uint8_t(m_radiusPercentBits | bit) : uint8_t(m_radiusPercentBits & ~bit);
}

// A null or empty code leaves the style unchanged. Otherwise all four bytes are cleared and up to
// four characters are copied, with ASCII upper case lowered ("RNDx" becomes "rndx") and non-ASCII
// bytes left 0.
void CControlUI::SetDrawStyleWithFourCode(const char* code)
{
    if (!code || !*code)
        return;
    for (char& c : m_drawStyle)
        c = 0;
    for (int i = 0; i < 4 && code[i]; ++i) {
        const unsigned char c = static_cast<unsigned char>(code[i]);
        if (c < 0x80)
            m_drawStyle[i] = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
}

int CControlUI::IsDrawStyleWithFourCode(char a, char b, char c, char d) const
{
    return m_drawStyle[0] == a && m_drawStyle[1] == b && m_drawStyle[2] == c && m_drawStyle[3] == d;
}

// Returns 1 when later siblings cover the whole control rectangle. Each sibling with area cuts
// every remaining piece into at most four disjoint pieces around the overlap.
int CControlUI::TestOrder()
{
    // What is left uncovered of the control rectangle, cut piece by piece by the later siblings.
    std::vector<RECT> parts{m_rect};
    for (CControlUI* sibling = m_nextSibling; sibling && !parts.empty(); sibling = sibling->m_nextSibling) {
        const RECT cover = sibling->m_rect;
        if (!HasArea(cover))
            continue;
        std::vector<RECT> left;
        for (const RECT& part : parts) {
            RECT overlap;
            if (!UtilsRect::IntersectRectangle(&overlap, &part, &cover)) {
                left.push_back(part);
                continue;
            }
            // Full-height strips left and right of the overlap, then the parts above and below it
            // within the overlap's columns, so no two pieces overlap. Example: part {0,0,100,100}
            // with overlap {0,0,100,50} leaves only {0,50,100,100}.
            const RECT pieces[4] = {{part.left, part.top, overlap.left, part.bottom},
                                    {overlap.right, part.top, part.right, part.bottom},
                                    {overlap.left, part.top, overlap.right, overlap.top},
                                    {overlap.left, overlap.bottom, overlap.right, part.bottom}};
            for (const RECT& piece : pieces)
                if (HasArea(piece))
                    left.push_back(piece);
        }
        parts.swap(left);
    }
    return parts.empty() ? 1 : 0;
}

// Draws the control and its children, without shadows, into a new memory surface the size of
// bounds. Returns null for empty bounds, a fully covered ZOverSpeedup control, an empty ClipZoom
// rectangle or a failed buffer.
std::unique_ptr<GMemorySurface> CControlUI::PaintOffscreen(const RECT& bounds)
{
    if (!HasArea(bounds) || ((m_flags & ZOverSpeedup) && TestOrder()) ||
        ((m_flags & ClipZoom) && !HasArea(ReadExtras().clipZoomRect)))
        return nullptr;
    auto surface = std::make_unique<GMemorySurface>(bounds.right - bounds.left, bounds.bottom - bounds.top);
    if (!surface->Buffer())
        return nullptr;
    // The origin shift maps bounds.left/top to the bitmap's corner, so control coordinates are
    // used unchanged.
    surface->SetViewportOrg(-bounds.left, -bounds.top);
    // The opaque white ground fills any pixels the control leaves unpainted.
    surface->FillRect(bounds, GColor(255, 255, 255, 255));
    RECT area = bounds;
    OnMessageHandler(UIMSG_PREPAINT, AsWParam(surface.get()), AsLParam(&area));
    surface->SetClipBox(area.left, area.top, area.right - area.left, area.bottom - area.top, true);
    if (IsBkShowTiming())
        DoPaintBackGround(surface.get(), &area);
    GFont* previousFont = m_font ? surface->SelectFontObject(m_font) : nullptr;
    DoPaint(surface.get(), &area);
    for (CControlUI* child = m_firstChild; child; child = child->m_nextSibling) {
        // ScrollInner children are left out, and children get no clip of their own.
        if (!child->IsVisible() || (child->m_flags & ScrollInner) || ChildHidden(child, area))
            continue;
        child->OnPaintControl(surface.get(), &area, nullptr);
    }
    if (ShowTimingHolds(m_borderShow, m_flags))
        DoPaintBorder(surface.get(), &area);
    surface->ResetClipBox();
    if (m_font)
        surface->SelectFontObject(previousFont);
    return surface;
}

int CControlUI::SaveAsImage(const char* path)
{
    if (!path || !*path)
        return 0;
    // Written now rather than at the next paint, so that success means the file exists.
    std::unique_ptr<GMemorySurface> surface = PaintOffscreen(m_rect);
    return surface && surface->SaveAsPNG(path) ? 1 : 0;
}

// The bounds grow to include every visible non-ScrollInner child, so children reaching past the
// control appear in the image.
int CControlUI::SaveAsLongImage(const char* path)
{
    if (!path || !*path)
        return 0;
    RECT bounds = m_rect;
    for (CControlUI* child = m_firstChild; child; child = child->m_nextSibling)
        if (child->IsVisible() && !(child->m_flags & ScrollInner))
            UtilsRect::UnionRectangle(&bounds, &bounds, &child->m_rect);
    std::unique_ptr<GMemorySurface> surface = PaintOffscreen(bounds);
    if (!surface)
        return 0;
    return GImage::SaveAsJPG(path, surface->Buffer(), surface->Width(), surface->Height(), surface->GetPixelFormat(),
                             surface->Stride())
               ? 1
               : 0;
}

}  // namespace TNC
