// A horizontal or vertical scroll bar: a range, a page and a position, a thumb whose length and
// place follow them, optional arrow buttons, paging by clicks and dragging of the thumb. It tells
// its parent about every position and range change; scroll areas own two of them as inner bars.
//
// A bar is idle (not valid, not drawn, not hit) until its range exceeds its page. Rectangles are
// window client coordinates like every control rectangle; "start" is the left or top end.
#pragma once

#include "uicontrol/CControlUI.h"

namespace TNC {

class CScrollBarUI : public CControlUI {
    UI_DECLARE_RUNTIME_CLASS(CScrollBarUI)

public:
    // State bits.
    static constexpr unsigned StartArrowHot = 0x1, ThumbHot = 0x2, EndArrowHot = 0x4, ThumbDragged = 0x10;

    CScrollBarUI();

    CControlUI* HitTestControl(POINT point) override;
    void ChangeThemeColors(int theme) override;
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    void OnCreate() override;
    void OnControlSize() override;
    void OnShow(bool show) override;
    int OnNcHitTest(POINT point) override;
    int OnMouseMove(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonDown(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonUp(WPARAM wparam, LPARAM lparam) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    void CloneAttribute(CControlUI* source) override;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;

    // [SECTION] Queries
    // The bar can scroll: page > 0, maximum - page > 0 and minimum < maximum.
    int IsValid() const;
    int IsValidNoCheckPage() const { return IsValid(); }
    // 0 while not valid.
    int GetScrollPos() const;
    int GetScrollPage() const;
    int GetPercentage() const;
    int IsScrollPosEnd() const;
    // 0 while hidden.
    unsigned GetScrollMaxValue() const;
    // maximum - page (never below 0); 0 while hidden.
    unsigned GetScrollDistance() const;
    int GetScrollMinValue() const { return m_min; }
    unsigned GetScrollType() const { return m_type; }
    unsigned GetScrollState() const { return m_state; }
    int GetArrowSize() const { return m_arrowSize; }
    // The laid-out boxes, for hit tests and painting.
    RECT GetStartArrowBox() const { return m_startArrow; }
    RECT GetStartPageBox() const { return m_startPage; }
    RECT GetThumbBox() const { return m_thumb; }
    RECT GetEndPageBox() const { return m_endPage; }
    RECT GetEndArrowBox() const { return m_endArrow; }

    // [SECTION] Setters (the int results are 1 when something changed)
    int SetScrollRange(int minimum, int maximum);
    int SetScrollPage(int page);
    // notify is not used: every change notifies the parent.
    int SetScrollPos(int position, int notify = 1);
    // 0 while the bar is pressed, so content that grows does not interrupt a drag.
    int SetScrollPosEnd();
    int SetScrollPosWithPercentage(int percent);
    // 1 horizontal, anything else vertical.
    void SetScrollType(unsigned type);
    void SetAutoAdjustPage(bool on);
    // Sizes of 0 or less are ignored.
    void SetArrowSize(int size);
    // Always false: nobody reads the answer.
    bool ShowPageArrowButton(bool show);
    void SetScrollInner(bool inner) { ModifyControlFlags(ScrollInner, inner ? 0 : 1); }
    void Flip(bool flip) { m_flip = flip; }
    void SetSmallWhenNoFocus(bool small) { m_smallWhenNotHot = small; }
    void SetMinThumbLength(int length) { m_minThumb = length; }
    // Lays the boxes out; 0 when nothing can be laid out (the page is not below the maximum).
    int UpdataSBarRect();

private:
    // Track length m and thumb length o of the current layout (along the bar).
    struct TrackLengths {
        int track;
        int thumb;
    };
    TrackLengths trackLengths() const;
    bool horizontal() const { return m_type == 1; }
    void notifyParent(UINT message, WPARAM wparam, LPARAM lparam);
    void moveByPage(int direction);
    void updateHotState(POINT point);

    RECT m_startArrow{};
    RECT m_startPage{};
    RECT m_thumb{};
    RECT m_endPage{};
    RECT m_endArrow{};
    int m_min = 0;
    int m_max = 0;
    int m_page = 0;
    int m_position = 0;
    int m_dragStart = -1;
    POINT m_press{0, 0};
    unsigned m_type = 1;
    int m_arrowSize = 17;
    int m_minThumb = 6;
    unsigned m_state = 0;
    bool m_autoPage = false;
    bool m_showArrows = false;
    bool m_flip = false;
    bool m_smallWhenNotHot = true;
};

}  // namespace TNC
