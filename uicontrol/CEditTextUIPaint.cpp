// Painting of the single-line edit: background with the proportion bar, node data around the
// text, text and selection, tips while empty and unfocused, and the caret.
#include "uicontrol/CEditTextUI.h"

#include "foundation/SpinLock.h"
#include "framework/UIMessage.h"
#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"
#include "surface/ClipBoxSurface.h"
#include "uicontrol/CNodeDataLists.h"

#include <algorithm>

namespace TNC {

int CEditTextUI::DoPaintBackGround(ISurface* surface, RECT* rect)
{
    if (!surface)
        return 0;
    CControlUI::DoPaintBackGround(surface, rect);
    if (!(m_progress > 0))  // NaN too, from a caller's setter
        return 1;
    // The same shape again, cut to the part the progress covers.
    const RECT area = GetMarginAreaRect();
    const float progress = std::min(m_progress, 1.0f);
    const COLORSTYLE back = GetControlColorsStyle(ColorSceneBack);
    const GColor colour(GetPaintStatus(true) == 3 ? back.disable : back.selected);
    RECT bar = area;
    bar.right = area.left + LONG((area.right - area.left) * progress);
    ClipBoxSurface clip(surface, &bar, 1);
    if (IsHasControlFlags(RoundRadiusDrawLine | RoundRadiusParl)) {
        GPathInlineStorage<10> path;
        BuildOutlinePath(path, area);
        PathTransInfo info;
        info.path = &path;
        surface->FillPath(info, colour, 0);
    } else {
        RoundRectRadius radius;
        GetRoundRadiusWithRect(area, radius);
        surface->FillRoundRect(area, radius, colour);
    }
    return 1;
}

int CEditTextUI::DoPaint(ISurface* surface, RECT* rect)
{
    if (!surface)
        return 0;
    const int status = GetPaintStatus(true);
    const COLORSTYLE text = GetControlColorsStyle(ColorSceneText);
    const COLORSTYLE back = GetControlColorsStyle(ColorSceneBack);
    POINT caretPoint{0, 0};
    {
        SpinLockGuard lock(TextLock());
        // Pass 1: measure what was typed, and keep the caret in view after typing.
        const bool measured = IsFontChange();
        MeasureLocked(surface);
        if (measured && CharCursorPos() >= 0) {
            const RECT view = GetEditClient();
            const int p = GetPixelWidth(CharCursorPos());
            if (p - m_scrollOffset > view.right - view.left)
                UpdateOffsetX(false);
            else if (p < m_scrollOffset || GetLineWidth() <= view.right - view.left)
                UpdateOffsetX(true);
        }
        // Pass 2: node data around the text; it places the text area.
        if (m_outerList) {
            const double scale = 1.0;
            const PaddingInfo padding = GetTextPadding();
            RECT inner = m_rect;
            inner.left += LONG(padding.left * scale);
            inner.top += LONG(padding.top * scale);
            inner.right -= LONG(padding.right * scale);
            inner.bottom -= LONG(padding.bottom * scale);
            const uint32_t ink = IsHasControlFlags(HotState) ? text.highlight : !IsEnabled() ? text.disable : text.normal;
            m_outerList->OnDrawNodeData(surface, status, inner, ink, 37, nullptr);
        }
        // Pass 3: text, tips and caret inside the text view.
        const RECT view = GetEditClient();
        {
            ClipBoxSurface clip(surface, &view, 1);
            if (!IsEmpty())
                DrawLineTextOut(surface, status, -m_scrollOffset, view, status == 3 ? back.disable : back.selected, text,
                                GetTextFlags());
            clip.ReleaseClip();
        }
        if (IsEmpty() && !IsHasControlFlags(FocusState)) {
            const TnStringA tips = GetTextTips();
            if (!tips.is_empty()) {
                const unsigned align = GetTextAlign();
                const unsigned format = (align & 0x2) ? 38u : ((align & 0x1) | 0x24u);
                RECT box = view;
                surface->PaintTextA(&box, tips.c_str(), -1, text.disable, format);
            }
        }
        if (!IsReadOnly())
            DrawLineCursor(surface, status, -m_scrollOffset, view, text, caretPoint, IsFocused() ? 1 : 0);
    }
    if (caretPoint.x > 0 && caretPoint.y > 0)
        SendToManager(UIMSG_CARET_SETPOS, 0, LPARAM(caretPoint.y) << 16 | LPARAM(caretPoint.x & 0xFFFF));
    (void)rect;
    return 1;
}

}  // namespace TNC
