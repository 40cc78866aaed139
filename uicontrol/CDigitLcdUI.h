// A liquid-crystal clock face: the control's text shown as slanted seven-segment digits, lit
// segments in the text colour and unlit ones faintly in the same colour, "." and ":" as
// separators, with a drop shadow. When the text is empty the "empty-tips" text is shown, digits
// only. It takes no input of its own and answers the manager's modal query.
#pragma once

#include "uicontrol/CControlUI.h"

namespace TNC {

struct PathTransInfo;

class CDigitLcdUI : public CControlUI {
    UI_DECLARE_RUNTIME_CLASS(CDigitLcdUI)

public:
    // Segment bits of a cell's mask; the point and the colon are drawn alone.
    enum Segment : unsigned {
        SegMiddle = 0x1,
        SegUpperLeft = 0x2,
        SegLowerLeft = 0x4,
        SegUpperRight = 0x8,
        SegLowerRight = 0x10,
        SegTop = 0x20,
        SegBottom = 0x40,
        SegPoint = 0x80,
        SegColon = 0x100,
    };
    // Unlit segments are painted in the text colour with this alpha.
    static constexpr uint8_t kUnlitAlpha = 15;

    CDigitLcdUI();

    // The mask of a digit character; 0 for anything else.
    static unsigned DigitMask(char c);
    unsigned GetFormat() const { return m_format; }
    const TnStringA& GetEmptyText() const { return m_emptyText; }
    // Half a segment's thickness in pixels before point scaling.
    int GetSegmentThickness() const { return m_thickness; }

    // "text-align" (the alignment words, from 32), "empty-tips"; every name then goes to the
    // base control.
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    // The click is consumed: no action.
    int OnLButtonUp(WPARAM wparam, LPARAM lparam) override;
    // The lit segments' outline shadowed, clipped to the parent; 0 without a shadow of that kind.
    int DoPaintShadow(ISurface* surface, bool inset, RECT* rect) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;
    // n digits and k separators: n * trunc(4s + H / 2) + 3sk (s unscaled; H the height given, or
    // the control's less 4s); 0 without a digit.
    int LayoutAdaptWidth(int height) override;

protected:
    // One character cell: painted, or with path given, its lit shapes added to the path.
    void DrawDigitLCD(ISurface* surface, const RECT& cell, int s, GColor colour, unsigned mask, PathTransInfo* path);

private:
    struct ShownText {
        const char* text = "";
        bool emptyMode = false;
        int digits = 0;
        int separators = 0;
    };
    ShownText Shown() const;
    // Runs DrawDigitLCD over the shown text's cells; the number of digits drawn.
    int PaintCells(ISurface* surface, PathTransInfo* path);

    unsigned m_format = 32;
    TnStringA m_emptyText;
    int m_thickness = 7;
};

}  // namespace TNC
