/*
 * Implements a button that paints an SVG document from the resource registry next to or above its
 * text. DoPaint scales the document to fit the content rectangle, measures the text, and lets
 * RectLayoutCalculator place both by the text alignment, with the icon first unless
 * TextLayout_IconEnd is set. The adapt sizes add the document's natural size plus 4 pixels to the
 * text size on the side the layout puts it.
 */
#include "uicontrol/CButtonSVGUI.h"

#include "foundation/UtilsMath.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GImage.h"
#include "graphics/GPathStorageSVG.h"
#include "graphics/ISurface.h"
#include "uicontrol/PressBehavior.h"

#include <algorithm>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CButtonSVGUI)

CButtonSVGUI::CButtonSVGUI()
{
    m_backColors.highlight = 0xFFDCDCDC;
    m_textColors.normal = 0x333333;
    m_textColors.highlight = 0x000000;
    m_textColors.selected = 0x000000;
    m_textColors.disable = 0xC9C7C6;
}

void CButtonSVGUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("icon") == 0)
        m_svg = ResourceGraphics() ? ResourceGraphics()->GetSVGImage(value) : nullptr;
    CButtonUI::ShellAttribute(name, value);
}

SIZE CButtonSVGUI::DocumentSize() const
{
    int width = 0, height = 0;
    if (m_svg)
        m_svg->GetSize(width, height);
    return SIZE{width, height};
}

SIZE CButtonSVGUI::TextSize()
{
    SIZE size = GetLayoutStringSize(m_font, m_text.c_str());
    const TnStringA& minText = ReadExtras().adaptText;
    // The whole size, height too, is replaced when the minimum text is wider: text 40 wide with
    // adapt text 60 wide measures as the adapt text.
    if (!minText.is_empty()) {
        const SIZE least = GetLayoutStringSize(m_font, minText.c_str());
        if (size.cx < least.cx)
            size = least;
    }
    return size;
}

int CButtonSVGUI::DoPaint(ISurface* surface, RECT*)
{
    if (!surface)
        return 0;
    // Rectangles: the document scaled to fit, the text measured, both placed by the alignment.
    const RECT rect = ContentRect();
    const unsigned long colour = PressBehavior::StateTextColour(*this);
    const SIZE document = DocumentSize();
    SIZE imageBox{0, 0};
    if (document.cx > 0 && document.cy > 0) {
        // One uniform scale by the tighter axis: content 100 by 40 with a 24 by 24 document gives
        // 40/24, so a 40 by 40 box.
        const double scale = std::min(double(rect.right - rect.left) / document.cx,
                                      double(rect.bottom - rect.top) / document.cy);
        imageBox = SIZE{UtilsMath::ClampCoord(document.cx * scale), UtilsMath::ClampCoord(document.cy * scale)};
    }
    const char* text = m_text.c_str();
    const SIZE textBox = *text ? GetLayoutStringSize(m_font, text) : SIZE{0, 0};
    LayoutPosition items[2] = {{RECT{}, imageBox.cx, imageBox.cy}, {RECT{}, textBox.cx, textBox.cy}};
    const bool iconLast = IsHasTextAlign(TextLayout_IconEnd) != 0;
    // Swapped so the text is laid out first; the indexes below undo the swap when the rectangles
    // are read back.
    if (iconLast)
        std::swap(items[0], items[1]);
    UtilsMath::RectLayoutCalculator(items, 2, rect, m_textAlign, IsHasTextAlign(TextLayout_IconAbove) ? 0 : 1, 4, 0);
    const RECT image = items[iconLast ? 1 : 0].rect;
    const RECT textItem = items[iconLast ? 0 : 1].rect;

    // Draw: the document, greyed while disabled, then the text the way the label draws it.
    if (m_svg && imageBox.cx > 0) {
        VIEW_BOX box{image.left, image.top, image.right - image.left, image.bottom - image.top};
        surface->PaintSVG(m_svg, &box, IsEnabled() ? GrayConv(0) : GrayConv(3));
    }
    DrawLabelText(surface, textItem, text, colour);
    return 1;
}

void CButtonSVGUI::CloneAttribute(CControlUI* source)
{
    CButtonSVGUI* other = dynamic_cast<CButtonSVGUI*>(source);
    if (!other)
        return;
    m_svg = other->m_svg;
    CButtonUI::CloneAttribute(source);
}

int CButtonSVGUI::LayoutAdaptWidth(int)
{
    SIZE size = TextSize();
    // Example: text 60 wide and a 24-wide document give 88; with TextLayout_IconAbove the width is
    // the text's alone and the height gets the document instead.
    if (m_svg && !IsHasTextAlign(TextLayout_IconAbove))
        size.cx += DocumentSize().cx + 4;
    return size.cx;
}

int CButtonSVGUI::LayoutAdaptHeight(int)
{
    SIZE size = TextSize();
    if (m_svg && IsHasTextAlign(TextLayout_IconAbove))
        size.cy += DocumentSize().cy + 4;
    return size.cy;
}

}  // namespace TNC
