/*
 * Measures and draws a one-line label with an optional icon, following the alignment bits in
 * m_textAlign. DrawLabel gets the icon's size for the state and hands it to PlaceLabel. PlaceLabel
 * measures the text in the layout's direction and lets RectLayoutCalculator place icon and text
 * inside the rectangle. DrawLabelText then draws the text into its item the same way it was
 * measured. Each method checks the stacked bit before the rotated bit, so stacked wins when both
 * are set.
 */
#include "uicontrol/CTextLayout.h"

#include "foundation/TextRules.h"
#include "foundation/UtilsMath.h"
#include "graphics/GFont.h"
#include "graphics/GImageIconInfo.h"
#include "graphics/ISurface.h"

#include <algorithm>
#include <cstring>

namespace TNC {

SIZE CTextLayout::GetLayoutStringSize(const GFont* font, const char* text) const
{
    if (!font)
        return SIZE{0, 0};
    // Measuring does not change the font; its members are not const only for the measuring DC.
    GFont* measuring = const_cast<GFont*>(font);
    if (m_textAlign & TextLayout_VerticalChina)
        return UtilsFont::GetStringSizeByVerChina(measuring, text);
    SIZE size = measuring->GetTextSize(text, -1);
    // Rotated text runs down the item, so a string measured 80 wide and 14 high takes 14 x 80.
    if (m_textAlign & TextLayout_Vertical)
        std::swap(size.cx, size.cy);
    return size;
}

namespace {

// Stacked characters: the widest character and the sum of the heights; (0, 0) without a font.
SIZE StackedSize(ISurface* surface, const char* text)
{
    SIZE size{0, 0};
    if (!surface->GetCurrentFontObject())
        return size;
    // CharLengthAt steps one whole character at a time, so a character of several bytes is
    // measured as one. Three characters of 12 x 14 give 12 x 42.
    for (const char* p = text; *p;) {
        int n = CharLengthAt(p);
        SIZE one = surface->GetTextSize(p, n);
        size.cx = std::max(size.cx, one.cx);
        size.cy += one.cy;
        p += n;
    }
    return size;
}

}  // namespace

void CTextLayout::PlaceLabel(ISurface* surface, RECT rect, SIZE iconSize, const char* text, RECT& iconItem,
                             RECT& textItem) const
{
    // A null or empty text keeps size 0, so the icon is placed alone.
    SIZE textSize{0, 0};
    if (text && *text) {
        if (m_textAlign & TextLayout_VerticalChina) {
            textSize = StackedSize(surface, text);
        } else {
            textSize = surface->GetTextSize(text, -1);
            if (m_textAlign & TextLayout_Vertical)
                std::swap(textSize.cx, textSize.cy);
        }
    }
    const bool iconLast = (m_textAlign & TextLayout_IconEnd) != 0;
    LayoutPosition items[2] = {{RECT{0, 0, 0, 0}, iconSize.cx, iconSize.cy},
                               {RECT{0, 0, 0, 0}, textSize.cx, textSize.cy}};
    // The calculator takes the items in order; with the icon at the end the text goes first, and
    // the picks below undo the swap.
    if (iconLast)
        std::swap(items[0], items[1]);
    // Direction argument 0 when the icon sits above the text and 1 otherwise, with m_iconInterval
    // as the gap between the items.
    UtilsMath::RectLayoutCalculator(items, 2, rect, m_textAlign, (m_textAlign & TextLayout_IconAbove) ? 0 : 1,
                                    m_iconInterval, 0);
    iconItem = items[iconLast ? 1 : 0].rect;
    textItem = items[iconLast ? 0 : 1].rect;
}

void CTextLayout::DrawLabelText(ISurface* surface, const RECT& textItem, const char* text, unsigned long colour) const
{
    if (!text || !*text)
        return;
    const int length = static_cast<int>(std::strlen(text));
    if (m_textAlign & TextLayout_VerticalChina) {
        // Without a current font nothing was measured and nothing is drawn.
        if (!surface->GetCurrentFontObject())
            return;
        int y = textItem.top;
        for (const char* p = text; *p;) {
            int n = CharLengthAt(p);
            SIZE one = surface->GetTextSize(p, n);
            // Each character is centred in the item: with left 10, right 30 and a character 12
            // wide, x is (40 - 12) >> 1 = 14.
            surface->PaintTextOut((textItem.left + textItem.right - one.cx) >> 1, y, p, n, colour, 0);
            y += one.cy;
            p += n;
        }
    } else if (m_textAlign & TextLayout_Vertical) {
        // A quarter turn anchored at the item's top-right corner, so the rotated text fills the
        // item leftward from its right edge.
        surface->PaintTextAngle(textItem.right, textItem.top, 1.5707964f, text, length, colour, 0, nullptr,
                                VecFloat2(2, 2));
    } else {
        surface->PaintTextOut(textItem.left, textItem.top, text, length, colour, 0);
    }
}

void CTextLayout::DrawLabel(ISurface* surface, RECT rect, int state, const char* text, unsigned long colour,
                            RECT*) const
{
    // An empty text still gets through, so the icon is drawn alone.
    if (!text || !surface)
        return;
    SIZE iconSize{0, 0};
    // Without an icon the size stays 0 and the text takes the whole layout.
    if (m_icon)
        m_icon->ExtentSize(static_cast<unsigned>(state), iconSize, 0);
    RECT iconItem, textItem;
    PlaceLabel(surface, rect, iconSize, text, iconItem, textItem);
    if (m_icon) {
        // The icon is painted at its own size from the item's top-left corner, not stretched to
        // the item.
        RECT place{iconItem.left, iconItem.top, iconItem.left + iconSize.cx, iconItem.top + iconSize.cy};
        m_icon->DoPaintImageRect(surface, static_cast<unsigned>(state), place, 1.0, 1.0);
    }
    DrawLabelText(surface, textItem, text, colour);
}

}  // namespace TNC
