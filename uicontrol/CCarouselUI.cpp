/*
 * Keeps a vector of pages (borrowed picture, text, id) and the index of the current page. Layout
 * items add pages when their icon names a registered picture, up to kMaxPages. Painting draws the
 * previous and next pages, veiled in the front colour, then the current page over them, then the
 * row of dots. A release in the outer quarters moves the selection around the ring through
 * SetCurSel, which repaints and runs the action.
 */
#include "uicontrol/CCarouselUI.h"

#include "foundation/Char16String.h"
#include "framework/UIMessage.h"
#include "function/DebugLoger.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/ISurface.h"

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CCarouselUI)

namespace {

// Alpha of the veil over the neighbour pages and of every dot except the current one.
constexpr uint8_t kVeilAlpha = 150;
constexpr int kDotRadius = 7;
// Distance between the centres of neighbouring dots; kDotLift is how far the row's centre sits
// above the bottom edge.
constexpr int kDotPitch = 23;
constexpr int kDotLift = 20;

}  // namespace

void CCarouselUI::AddCarouselPage(GImage* image, unsigned id, const TnStringA& text)
{
    // No limit is applied here; kMaxPages is checked only for pages parsed from layout items.
    m_pages.push_back(Page{image, text, id});
}

const CCarouselUI::Page* CCarouselUI::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? &m_pages[size_t(index)] : nullptr;
}

void CCarouselUI::SetCurSel(int index)
{
    // On an empty ring every index is rejected, so m_current stays 0.
    if (index < 0 || index >= GetPageCount() || index == m_current)
        return;
    m_current = index;
    Refresh(0);
    TriggerAction();
}

void CCarouselUI::OnParseItemData(XMLItemA* item)
{
    if (!item || !stristr(item->LabelPair().first.c_str(), "item", 0))
        return;
    TnStringA text, id, icon;
    // If a name appears more than once, the later value overwrites the earlier one.
    for (unsigned i = 0; i < item->AttrbuteCount(); ++i) {
        const TnStringPairA& pair = item->AttrbuteTextPair(i);
        if (pair.first.compare_no_case("TEXT") == 0)
            text = pair.second;
        else if (pair.first.compare_no_case("nID") == 0)
            id = pair.second;
        else if (pair.first.compare_no_case("icon") == 0)
            icon = pair.second;
        // "TextID" is part of the vocabulary and has no effect.
    }
    CResourceGraphics* resources = ResourceGraphics();
    GImage* image = resources && !icon.is_empty() ? resources->GetSGImage(icon) : nullptr;
    if (!image)
        return;
    // The limit is checked only after a picture is found, so items without one never count towards
    // it.
    if (GetPageCount() >= kMaxPages) {
        DebugLoger(__FILE__, __LINE__, "TNC::CCarouselUI::OnParseItemData", true)
            .printA("carousel \"%s\": more than %d pages, <%s> ignored", GetVarName().c_str(), kMaxPages,
                    item->LabelPair().first.c_str());
        return;
    }
    AddCarouselPage(image, unsigned(id.toInt(true)), text);
}

int CCarouselUI::OnLButtonUp(WPARAM wparam, LPARAM lparam)
{
    const int count = GetPageCount();
    if (count > 0) {
        const POINT p = UIUnpackPoint(lparam);
        const RECT& r = m_rect;
        const int width = r.right - r.left;
        const bool inRows = p.y >= r.top && p.y < r.bottom;
        // The active zones are the left and right quarters. For a width of 400 at left 0, x below
        // 100 steps back and x from 300 steps forward; the middle does nothing. Stepping back from
        // page 0 of 5 gives (5+0-1)%5 = 4.
        if (inRows && p.x >= r.left && p.x < r.left + int(width * 0.25))
            SetCurSel((count + m_current - 1) % count);
        else if (inRows && p.x >= r.left + int(width * 0.75) && p.x < r.right)
            SetCurSel((m_current + 1) % count);
    }
    // The base release handling runs in every case.
    return CControlUI::OnLButtonUp(wparam, lparam);
}

RECT CCarouselUI::PreviousPageRect() const
{
    const RECT& r = m_rect;
    const int half = int((r.right - r.left) * 0.5);
    const int height = r.bottom - r.top;
    // The neighbour shrinks by the same share as its top inset. With height 200 and width 400,
    // shrink is 0.9, so the page runs from top+20 and is 180 wide.
    const float shrink = height > 0 ? 1.0f - 20.0f / float(height) : 0.0f;
    return RECT{r.left, r.top + 20, int(float(half) * shrink + float(r.left)), r.bottom};
}

RECT CCarouselUI::NextPageRect() const
{
    const RECT& r = m_rect;
    const int half = int((r.right - r.left) * 0.5);
    const int height = r.bottom - r.top;
    const float shrink = height > 0 ? 1.0f - 24.0f / float(height) : 0.0f;
    return RECT{int(float(r.right) - float(half) * shrink), r.top + 24, r.right, r.bottom};
}

RECT CCarouselUI::CurrentPageRect() const
{
    const RECT& r = m_rect;
    const int half = int((r.right - r.left) * 0.5);
    // The current page is centred and half as wide. For left 0 and right 400 it spans 100 to 300
    // and covers the inner parts of both neighbours.
    const int left = int((r.left + r.right - half) * 0.5);
    return RECT{left, r.top, left + half, r.bottom};
}

void CCarouselUI::PaintPage(ISurface* surface, int index, const RECT& area, const GColor* veil)
{
    const Page* page = GetPage(index);
    if (!page || !page->image)
        return;
    surface->DrawImageRect(area.left, area.top, area.right - area.left, area.bottom - area.top, nullptr, page->image,
                           nullptr, nullptr);
    if (veil)
        surface->FillRect(area, *veil);
}

int CCarouselUI::DoPaint(ISurface* surface, RECT*)
{
    const int count = GetPageCount();
    if (!surface || count == 0)
        return 0;
    // A flat height leaves nothing to scale the neighbours by.
    if (m_rect.bottom <= m_rect.top)
        return 0;
    const GColor veil(m_frontColors.normal, kVeilAlpha);
    // With a single page, prev and next both equal m_current, so only the current page is drawn.
    const int prev = (count + m_current - 1) % count;
    const int next = (m_current + 1) % count;
    if (prev != m_current)
        PaintPage(surface, prev, PreviousPageRect(), &veil);
    // With two pages the other one is both neighbours: it is drawn once, on the left.
    if (next != m_current && next != prev)
        PaintPage(surface, next, NextPageRect(), &veil);
    // The current page is drawn last so that it lies over the overlapping neighbours.
    PaintPage(surface, m_current, CurrentPageRect(), nullptr);
    PaintFront(surface);
    return 1;
}

void CCarouselUI::PaintFront(ISurface* surface)
{
    const int count = GetPageCount();
    if (!surface || count == 0)
        return;
    const RECT& r = m_rect;
    const int cy = r.bottom - kDotLift;
    // In 64 bits: a ring of many pages must not overflow the row's width.
    const int64_t first = int64_t((int64_t(r.left) + r.right - int64_t(count) * kDotPitch + kDotPitch) * 0.5);
    for (int i = 0; i < count; ++i) {
        const int64_t cx = first + int64_t(i) * kDotPitch;
        // Dots wholly left of the control are skipped. Once a dot lies wholly to the right, all
        // later ones do too, so the loop stops.
        if (cx + kDotRadius < r.left)
            continue;
        if (cx - kDotRadius > r.right)
            break;
        // Only the current page's dot is opaque.
        const GColor colour(m_frontColors.normal, i == m_current ? 255 : kVeilAlpha);
        surface->FillEllipse(int(cx), cy, kDotRadius, kDotRadius, colour);
    }
}

}  // namespace TNC
