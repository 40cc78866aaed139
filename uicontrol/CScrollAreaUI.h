// A control that can show more than fits in it: two owned inner scroll bars placed along its
// edges, whose positions become the base control's scroll offset (children are laid out and
// drawn moved by it); wheel scrolling; and what its subclasses share: mirrored scrolling for
// scroll-synchronised containers, the empty tips data views draw when they have no rows, and
// alternating row colours. Containers, data views, the rich edit and the chart view derive from it.
//
// Bar arguments: 1 is the horizontal bar, any other value the vertical one (ForbidScrollBar and
// SetScrollbarAlign take exactly 1 or 2). A forbidden bar is hidden and answers 0 everywhere.
#pragma once

#include "framework/ILayout.h"
#include "uicontrol/CControlUI.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace TNC {

class CNodeData;
class CScrollBarUI;
class GImageIconInfo;

class CScrollAreaUI : public CControlUI {
    UI_DECLARE_RUNTIME_CLASS(CScrollAreaUI)

public:
    CScrollAreaUI();
    // Deletes both bars.
    ~CScrollAreaUI() override;

    void GetLayoutViewRect(RECT* rect) override;
    void ChangeThemeColors(int theme) override;
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    void OnParseItemData(XMLItemA* item) override;
    void OnCreate() override;
    void OnControlSize() override;
    int OnHSCrollBar(WPARAM wparam, LPARAM lparam) override;
    int OnVSCrollBar(WPARAM wparam, LPARAM lparam) override;
    int OnMouseEnter(WPARAM wparam, LPARAM lparam) override;
    int OnMouseLeave(WPARAM wparam, LPARAM lparam) override;
    // wparam a UIMouseWheelData*. 0 when nothing moved, so the wheel reaches the ancestors.
    int OnMouseWheel(WPARAM wparam, LPARAM lparam) override;
    void CloneAttribute(CControlUI* source) override;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;

    // [SECTION] Queries (0 for a forbidden bar)
    // The bar itself, also when forbidden; null before OnCreate.
    CScrollBarUI* GetScrollbarUI(unsigned type) const;
    int IsScrollVaild(unsigned type) const;
    int GetScrollbarPos(unsigned type) const;
    int GetScrollbarPage(unsigned type) const;
    int GetScrollbarRange(unsigned type) const;
    int GetScrollbarPercentage(unsigned type) const;
    int GetScrollDistance(unsigned type) const;
    int GetWheelSpeed() const { return m_wheelSpeed; }
    int GetScrollBarUISize() const { return m_barSize; }
    int IsScrollBarAutoHide() const { return m_autoHide; }
    const std::vector<uint32_t>& GetBackIntervalColor() const { return m_intervalColours; }
    // The tips list; null until a tip is set.
    CNodeData* GetEmptyTips() const { return m_emptyTips.get(); }

    // [SECTION] Setters
    // Nothing for a forbidden bar. Afterwards the bar follows to its end when AutoScrollHorEnd
    // (AutoScrollVerEnd) is set, unless the area is pressed.
    void SetScrollbarPos(unsigned type, int position);
    void SetScrollbarRange(unsigned type, int minimum, int maximum);
    void SetScrollbarPosEnd(unsigned type);
    void SetScrollbarPosWithPercentage(unsigned type, int percent);
    void ResetScrollBarRange();
    void ForbidScrollBar(unsigned type, int forbid);
    void EnableScrollBarAutoHide(int enable);
    void SetScrollBarUISize(int size) { m_barSize = size; }
    void SetWheelSpeed(unsigned speed) { m_wheelSpeed = int(speed); }
    // type 1: the vertical bar's side (2 right, else left); type 2: the horizontal bar's side
    // (4 bottom, else top). Used at the next UpdateScrollBarPostion.
    void SetScrollbarAlign(unsigned type, AlignmentStyle align);
    // Places the bars in the client rectangle (control coordinates from 0, 0).
    void UpdateScrollBarPostion(RECT* client);

    // [SECTION] Coordinates and scrolling into view
    // Window point to content coordinates.
    void ScreenToClientPoint(POINT& point) const;
    // Content rectangle to window coordinates, repainted.
    void RefreshClientRect(RECT rect);
    // Puts a descendant's leading edge at the view's leading edge; nothing for other controls.
    void ScrollJumpToControlUI(unsigned type, CControlUI* control);
    // Scrolls the least that brings the window rectangle into the area.
    void ScrollJumpToView(RECT& rect);

    // [SECTION] Empty tips and row colours
    void SetEmptyTipImage(GImageIconInfo* icon);
    void SetEmptyTipText(TnStringA text);
    void DoPaintEmptyTips(ISurface* surface, RECT& rect, RECT* clip);
    void SetBackIntervalColor(std::vector<uint32_t> colours) { m_intervalColours = std::move(colours); }

protected:
    // Bit 0: the horizontal bar exists, is not forbidden and is valid; bit 1: the vertical one.
    unsigned GetScrollStateCode() const;
    // Only with auto-hide: shows or hides both bars and repaints.
    void ShowChildScrollBar(int show);
    // The bar, or null when it is missing or forbidden.
    CScrollBarUI* usableBar(unsigned type) const;
    // A query of the usable bar, 0 without one.
    template <class Query>
    int askBar(unsigned type, Query query) const;
    void followEnd(unsigned type);
    CNodeData* emptyTipsList();

    int m_wheelSpeed = 20;
    int m_barSize = 15;
    CScrollBarUI* m_horizontalBar = nullptr;  // owned
    CScrollBarUI* m_verticalBar = nullptr;    // owned
    AlignmentStyle m_verticalSide = AlignmentStyle_Right;
    AlignmentStyle m_horizontalSide = AlignmentStyle_Bottom;
    int m_horizontalForbidden = 0;
    int m_verticalForbidden = 0;
    int m_autoHide = 0;
    std::shared_ptr<CNodeData> m_emptyTips;
    std::vector<uint32_t> m_intervalColours;
};

}  // namespace TNC
