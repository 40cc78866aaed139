// The icon-and-text layout that labels and buttons inherit: an alignment word, an icon and the
// gap between them, with the routine that measures and draws the icon beside or above one line
// of text. A plain value: controls write its fields directly from their attributes.
#pragma once

#include "win32/WinTypes.h"

namespace TNC {

class GFont;
class GImageIconInfo;
class ISurface;

// Alignment bits CTextLayout reads (the rest, 0x20 single line, 0x800, 0x8000, 0x2010, is kept
// for the controls but the text is always drawn whole on one line).
enum TextLayoutBits : unsigned {
    TextLayout_Center = 0x1,
    TextLayout_Right = 0x2,
    TextLayout_VCenter = 0x4,
    TextLayout_Bottom = 0x8,
    TextLayout_Vertical = 0x400000,       // rotated a quarter turn
    TextLayout_VerticalChina = 0x800000,  // characters stacked
    TextLayout_IconEnd = 0x1000000,       // icon after the text
    TextLayout_IconAbove = 0x2000000,     // icon and text in a column
};

class CTextLayout {
public:
    CTextLayout() = default;
    ~CTextLayout() = default;
    CTextLayout(const CTextLayout&) = default;
    CTextLayout& operator=(const CTextLayout&) = default;

    void SetTextAlign(unsigned flags) { m_textAlign = flags; }
    unsigned GetTextAlign() const { return m_textAlign; }
    int IsHasTextAlign(unsigned bits) const { return static_cast<int>(m_textAlign & bits); }
    // The icon is borrowed from the named resource registry.
    void SetControlIcon(GImageIconInfo* icon) { m_icon = icon; }
    GImageIconInfo* GetGImageIconInfo() const { return m_icon; }

    // The text's size in the layout's direction, without the icon; (0, 0) without a font.
    SIZE GetLayoutStringSize(const GFont* font, const char* text) const;
    // Icon and text inside rect; state goes to the icon. A null text draws nothing, an empty one
    // the icon alone. The last argument is not read.
    void DrawLabel(ISurface* surface, RECT rect, int state, const char* text, unsigned long colour, RECT* unused) const;

    // The two steps of DrawLabel, for content that draws its icon another way: where the icon
    // and the text go (an item of size 0 takes no room or gap), and the text in its item.
    void PlaceLabel(ISurface* surface, RECT rect, SIZE iconSize, const char* text, RECT& iconItem,
                    RECT& textItem) const;
    void DrawLabelText(ISurface* surface, const RECT& textItem, const char* text, unsigned long colour) const;

    unsigned m_textAlign = 0x24;  // left, vertically centred, single line
    GImageIconInfo* m_icon = nullptr;
    int m_iconInterval = 6;
};

}  // namespace TNC
