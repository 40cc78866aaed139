// The general container: a scroll area that can show a caption bar with a title, an expand box
// that collapses it to its caption, a close box, edge handles that resize it, a window-drag
// surface, a background image, gradient or checkerboard, grid lines, a group-box outline, a
// timer that hides it after a delay and a nested modal loop. A 32-bit word of contain flags
// chooses the behaviour. It keeps its children where they are and sizes its scroll ranges from
// their union (CContainLayoutUI adds a box layout).
//
// CNodeDataListUI is a container that draws a list of cell content instead of children.
#pragma once

#include "foundation/TimerWheel.h"
#include "graphics/CBrushGradientSet.h"
#include "uicontrol/CScrollAreaUI.h"

#include <atomic>
#include <cstdint>

namespace TNC {

class GImageIconInfo;

// Contain flags ("contain-flags" names; 0x10 and 0x40 are internal and have none).
enum ContainFlags : uint32_t {
    MainContain = 0x1,
    showCaption = 0x2,
    apaptCaptionHeight = 0x4,
    showExpand = 0x8,
    ContainLayoutDirty = 0x10,
    EnableChangeSize = 0x20,
    ContainCollapsed = 0x40,
    EnableZoom = 0x80,
    ShowCloseBtn = 0x100,
    ShowScrollBar = 0x200,
    DragMoveWidget = 0x400,
    bkImgFullFill = 0x800,
    ShowGridStandard = 0x1000,
    ShowGridBlock = 0x2000,
    GroupLineStyle = 0x4000,
    HideAfterDelay = 0x8000,  // stored only: the "hide-delay" attribute arms the timer
};

enum DragMode : int32_t {
    DragMode_Anywhere = 0,
    DragMode_Caption = 1,
    DragMode_None = 2,
};

class CContainerUI : public CScrollAreaUI {
    UI_DECLARE_RUNTIME_CLASS(CContainerUI)

public:
    static constexpr uint32_t kDefaultContainFlags = 0x22E;

    CContainerUI();
    // Stops the hide timer and drops a hide it handed over.
    ~CContainerUI() override;

    void ChangeThemeColors(int theme) override;
    void ShellAttribute(const TnStringA& name, const TnStringA& value) override;
    void OnControlSize() override;
    int OnNcHitTest(POINT point) override;
    int OnMouseMove(WPARAM wparam, LPARAM lparam) override;
    int OnMouseLeave(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonDown(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonUp(WPARAM wparam, LPARAM lparam) override;
    int OnLButtonCliked(WPARAM wparam, LPARAM lparam) override;
    int DoPaintBackGround(ISurface* surface, RECT* rect) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    int DoPaintBorder(ISurface* surface, RECT* rect) override;
    void CloneAttribute(CControlUI* source) override;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;

    // [SECTION] Flags and settings
    // 1 when every one of the bits is set.
    unsigned IsHasContainerFlags(unsigned bits) const { return (m_containFlags & bits) == bits ? 1u : 0u; }
    unsigned GetContainerFlags() const { return m_containFlags; }
    // clear 0 sets the bits, 1 clears them, any other value does nothing.
    void ModifyContainerFlags(unsigned bits, unsigned clear);
    // The caption height, plus the font's pixel height + 4 with apaptCaptionHeight. The
    // argument is not used.
    int GetCaptionHeight(int) const;
    // Negative heights are ignored.
    void SetCaptionHeight(int height);
    void SetDragType(DragMode mode);
    DragMode GetDragType() const { return m_dragMode; }
    void SetBkImage(GImageIconInfo* image);
    GImageIconInfo* GetBkImage() const { return m_backImage; }
    int GetGridSpacing() const { return m_gridSpacing; }
    unsigned GetTitleTextFormat() const { return m_titleFormat; }
    COLORSTYLE GetGridColors() const { return m_gridColors; }
    COLORSTYLE GetTitleBackColors() const { return m_titleBackColors; }
    COLORSTYLE GetTitleTextColors() const { return m_titleTextColors; }
    const CBrushGradientSet& GetBackGradients() const { return m_backGradients; }
    const CBrushGradientSet& GetTitleGradients() const { return m_titleGradients; }
    // 0 or less stops the timer; otherwise it hides the container after 100 + max(ms, 100)
    // milliseconds and then every max(ms, 100). The timer runs on the timer wheel's thread; the
    // hide itself is handed to the UI thread.
    void UpdateHideDelayMs(int ms);
    int IsHideTimerRunning() const { return m_hideTimer.IsVaild(); }

    // [SECTION] Behaviour
    // Shows the container with the mouse captured and runs the window's modal loop through the
    // manager; hides it again and returns the loop's result (2 unless the loop gives another).
    unsigned DoModal(int);
    int IsModalShown() const { return m_modalMark; }
    // The size of the union of the visible children, the scroll bars left out.
    SIZE GetChildMaxViewSize();
    // The Win32 non-client code of a point: 1 client, 2 caption, 10-17 edges and corners, -2 the
    // expand box, 0 for a group box.
    int HitTestType(POINT point);
    // Collapses the container to its caption band, or restores it.
    void Zoomed();
    int IsCollapsed() const { return IsHasContainerFlags(ContainCollapsed); }
    // Sets the scroll ranges from the union of the children.
    void OnChangeChildsPos();
    int GetCloseState() const { return m_closeState; }
    RECT GetCloseBoxRect() const;
    RECT GetCaptionRect() const;
    RECT GetExpandRect() const { return m_expandRect; }
    // Limits for resizing by the edges (0: none).
    void SetSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight);

protected:
    // The visible children's union (bars and FixedOnView children left out); false when empty.
    bool childrenUnion(RECT& out, bool visibleOnly) const;
    void applyContainFlags(const char* value);
    void applyThemeColors(int theme, bool titleOnly);
    void setCloseState(int state);
    int paintCaption(ISurface* surface, RECT* dirty);
    int paintGroupBox(ISurface* surface);
    // The group box title's size, measured again after the text or font changed (also when
    // they changed before the group style was set).
    SIZE groupTitleSize();
    int paintGrid(ISurface* surface);
    void paintCheckerboard(ISurface* surface);
    void resizeByEdge(POINT point);
    void hideFromTimer();

    COLORSTYLE m_titleBackColors;
    COLORSTYLE m_titleTextColors;
    COLORSTYLE m_gridColors;
    int m_gridSpacing = 10;
    unsigned m_titleFormat = 0x24;
    RECT m_restoreRect{};
    RECT m_expandRect{};
    int m_captionHeight = 4;
    int m_modalMark = 0;
    int m_lastHitType = 0;
    int m_pressHitType = 0;
    DragMode m_dragMode = DragMode_Anywhere;
    int m_minWidth = 0, m_minHeight = 0, m_maxWidth = 0, m_maxHeight = 0;
    SIZE m_captionTextSize{0, 0};
    uint32_t m_containFlags = kDefaultContainFlags;
    GImageIconInfo* m_backImage = nullptr;  // borrowed from the resource registry
    int m_closeState = 0;                   // 0 normal, 1 hot, 2 pressed
    CBrushGradientSet m_backGradients;
    CBrushGradientSet m_titleGradients;
    CTimerTask m_hideTimer;
};

class CNodeData;

class CNodeDataListUI : public CContainerUI {
    UI_DECLARE_RUNTIME_CLASS(CNodeDataListUI)

public:
    CNodeDataListUI();

    void OnParseItemData(XMLItemA* item) override;
    int DoPaint(ISurface* surface, RECT* rect) override;
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;

    // The list: a vertical node-data list without gaps.
    CNodeData* GetNodeDataList() const { return m_list.get(); }

private:
    std::shared_ptr<CNodeData> m_list;
};

}  // namespace TNC
