// The UI manager of one native window: it keeps the root controls and the root layout box,
// tracks the hot, focus and capture controls, hit-tests and routes input, carries out the
// window commands controls send it, shows tooltips, and paints (UIManagerPaint.cpp). It reaches
// the window only through its platform adapter and hands every message it does not consume to it.
#pragma once

#include "framework/CLayoutBox.h"
#include "framework/IAdapterPlatform.h"
#include "framework/IManageHandler.h"
#include "framework/RuntimeInfo.h"
#include "graphics/GImage.h"

#include <atomic>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace TNC {

class CControlUI;
class ISurface;

class UIManager : public IManageHandler {
    UI_DECLARE_RUNTIME_ROOT(UIManager, RuntimeHierarchy::Manager)

public:
    UIManager();
    ~UIManager() override;
    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;

    // [SECTION] Life and window
    // Tells the adapter and every root that the manager goes away and forgets them all.
    int DestoryManger();
    // Forgets the roots (telling them) and empties the layout box; keeps the adapter.
    void RebuildControls();
    // Null changes nothing and returns 1; else attaches the window and returns 0.
    unsigned InitPlatformAdapter(std::shared_ptr<IAdapterPlatform> adapter);
    std::shared_ptr<IAdapterPlatform> GetAdapterPlatform() const { return m_adapter; }
    unsigned DoModal() { return m_adapter ? m_adapter->MessageLoop() : 0; }
    void SetHideWhenKillFocus(bool hide) { m_hideWhenKillFocus = hide; }
    void OnShowWindow(bool shown);
    void UpdateLayout();
    SIZE GetRootControlSize() const;

    // [SECTION] Roots
    int RegisterUIControl(CControlUI* control);
    int LogoffUIControl(CControlUI* control);
    int BringTopMost(CControlUI* control);
    int BringBottomMost(CControlUI* control);
    // Finds by control name (case-insensitive), roots first, then each root's descendants.
    CControlUI* FindContrlByClassName(const char* name);
    CControlUI* FindContrlByClassNameA(const char* name) { return FindContrlByClassName(name); }
    CControlUI* FindContrlByID(unsigned id);
    CControlUI* FindContrlByPoint(POINT point);
    const std::vector<CControlUI*>& Roots() const { return m_roots; }

    // [SECTION] Pop-ups, shortcuts, tab order
    void AddPopupUI(CControlUI* control);
    void RemovePopupUI(CControlUI* control);
    int HitTestPopupUI(POINT point);
    int RegisterShortCutControl(CControlUI* control);
    int LogoffShortCutControl(CControlUI* control);
    void AppendTabFocusControl(CControlUI* control) { m_tabFocus.push_back(control); }
    void RemoveTabFocusControl(CControlUI* control);
    void ChangeTabFocusControl(CControlUI* before, CControlUI* control);
    CControlUI* NextTabKeyFocus(CControlUI* control);

    // [SECTION] Hit testing and delivery
    CControlUI* HitTestControl(POINT point);
    CControlUI* PopModalControl();
    int OnMouseMove(UINT message, WPARAM wparam, LPARAM lparam);
    CControlUI* SetFocusUI(CControlUI* control);
    CControlUI* GetHotControl() const { return m_hot; }
    CControlUI* GetFocusControl() const { return m_focus; }
    CControlUI* GetCaptureControl() const { return m_capture; }

    // [SECTION] Tooltips
    void TipTrack(int x, int y, const char* text);
    void TipHide();

    // [SECTION] Painting (UIManagerPaint.cpp)
    int OnDrawControls(ISurface* surface, RECT* dirty);
    int DrawBgControls(ISurface* surface, RECT* dirty, CControlUI* control);
    void SetCanvasBuffer(GImage* image, RECT* rect);
    void OnRefreshAsync(RECT* rect);
    void OnAsyncPaintHandler();
    void OnRender();
    // The idle pass of the real-time loop: every live manager renders what it collected.
    static void DoRealTimeRender();
    void OpenMonitorFPS(bool on) { m_fpsMonitor = on; }

    // [SECTION] IManageHandler
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;
    ILayout* LayoutBox() override { return &m_layoutBox; }
    double GetFPS() override { return double(m_fps); }
    void SetDockHandler(IDockHandler* handler) override { m_dockHandler = handler; }
    void SetPaintOptions(unsigned options) override { m_paintOptions = options; }
    unsigned GetPaintOptions() override { return m_paintOptions; }
    // What the window shows where no control paints: the layout's "back-color", else the window
    // colour of the current theme.
    COLORREF GetWindowColor() const;
    void ClientPointToScreen(POINT* point) override;
    void ScreenPointToClient(POINT* point) override;
    void NeedUpdate(RECT* rect, int erase) override;
    int IsWindowFullMax() override { return m_adapter ? m_adapter->IsZoomed() : 0; }
    int SendMsg(UINT message, WPARAM wparam, LPARAM lparam) override;
    int PostMsg(UINT message, WPARAM wparam, LPARAM lparam) override;
    int ToFocusHandler(UINT message, WPARAM wparam, LPARAM lparam) override;
    int ToHotHandler(UINT message, WPARAM wparam, LPARAM lparam) override;
    void ModifyManagerFlags(unsigned bits, unsigned op) override;
    unsigned IsHasManagerFlags(unsigned bits) override { return m_managerFlags & bits; }
    unsigned GetManagerFlags() override { return m_managerFlags; }
    SIZE GetManagerWndSize() override;
    int PostUITask(const void* owner, std::function<void()> task) override;
    int PostUITick(const void* owner, const void* tick, std::function<void()> task) override;
    void CancelUITasks(const void* owner) override;

private:
    // A task of another thread; tick is null for one that is not a repeating tick.
    struct UITask {
        const void* owner;
        const void* tick;
        std::function<void()> run;
    };
    int QueueUITask(UITask task);
    // Runs the tasks handed over before the call, one at a time (a task may cancel others).
    void RunUITasks();
    int PassOn(UINT message, WPARAM wparam, LPARAM lparam);
    int OnSysCommand(WPARAM wparam, LPARAM lparam);
    void OnButtonUp(WPARAM wparam, LPARAM lparam);
    // Handlers of OnMessageHandler (UIManager.cpp).
    bool OfferToDockHandler(UINT message, WPARAM wparam, LPARAM lparam);
    void RehitHotOnPress(LPARAM lparam);
    void EndLostPress();
    int OnMouseWheel(UINT message, WPARAM wparam, LPARAM lparam);
    int OnMouseMovePass(WPARAM wparam, LPARAM lparam);
    void SendShortcuts(WPARAM wparam, LPARAM lparam);
    void OnKillFocus();
    int OnSetCursor(UINT message, WPARAM shape, LPARAM lparam);
    void RememberWindowSize(LPARAM lparam);
    void BeginWindowDrag();
    void FollowWindowDrag();
    void ShowManagerWindow(WPARAM show);
    void SetBackColour(WPARAM colour);
    void AnswerClientSize(WPARAM wparam);
    void MarkDpiPending();
    int OnAsyncWakeUp(WPARAM wparam);
    void InvalidateWindow(LPARAM erase);
    void OnSnapshot(CControlUI* control, LPARAM request, int mode);
    void SetCaptureControl(CControlUI* control, LPARAM take);
    void SetPopupVisible(CControlUI* control, LPARAM visible);
    void SetInTabFocusList(CControlUI* control, LPARAM remove);
    void OnControlShown(CControlUI* control, LPARAM shown);
    void OnRegisterControl(CControlUI* control, LPARAM op);
    void OnRegisterShortcut(CControlUI* control, LPARAM op);
    bool OnControlMoved(CControlUI* control);
    int OnZOrder(WPARAM where, LPARAM control);
    int BroadcastPopupClosed(UINT message, WPARAM wparam, LPARAM lparam);
    void OnTooltip(WPARAM show, LPARAM lparam);
    void OnTipPopup(WPARAM text, LPARAM lparam);
    void SendToRoots(UINT message);
    // Sends to every ancestor of control while the ancestor no longer contains point.
    static void LeaveAncestors(CControlUI* control, UINT message, WPARAM wparam, LPARAM lparam, POINT point);
    void ForgetControl(CControlUI* control);
    // Snapshot and frame paints, carried out at once (UIManagerPaint.cpp).
    int OnPaintMessage(ISurface* surface, RECT* dirty);
    void PaintSnapshot(CControlUI* control, const struct UISnapshotData* request, int mode);
    void PresentFrame(ImageDrawInfo* frame, RECT* area);

    std::shared_ptr<IAdapterPlatform> m_adapter;
    std::vector<CControlUI*> m_roots;
    std::vector<CControlUI*> m_shortcuts;
    std::vector<CControlUI*> m_popups;
    std::list<CControlUI*> m_tabFocus;
    CLayoutBox m_layoutBox{LayoutBox_Vertical};
    // The roots in registration order, StaticState roots first.
    std::vector<CControlUI*> m_rootChain;
    CControlUI* m_hot = nullptr;
    CControlUI* m_focus = nullptr;
    CControlUI* m_capture = nullptr;
    CControlUI* m_tooltip = nullptr;  // owned
    IDockHandler* m_dockHandler = nullptr;
    unsigned m_managerFlags = 0;
    int m_blurRadius = 0;
    WPARAM m_cursorShape = 0;
    unsigned m_paintOptions = 1;
    ImageDrawInfo* m_frameImage = nullptr;
    RECT m_frameArea{};
    int m_frameMode = 0;
    CControlUI* m_snapshotControl = nullptr;
    uint32_t m_backColour = 0x00C7C7CD;
    bool m_backColourGiven = false;  // set by UIMSG_SET_BKCOLOR; else the theme's window colour

    // Requests of other threads: two rectangles, filled and served in turn. The lock guards the
    // rectangles and their flags; the indices and the posted flag are read outside it too.
    std::mutex m_asyncLock;
    RECT m_asyncRects[2]{};
    int m_asyncPending[2]{};
    std::atomic<int> m_serveIndex{0};
    std::atomic<int> m_fillIndex{1};
    std::atomic<int> m_posted{0};

    // Tasks of other threads for the UI thread, and whether their wake-up is queued.
    std::mutex m_taskLock;
    std::deque<UITask> m_tasks;
    std::unordered_set<const void*> m_waitingTicks;  // the ticks of m_tasks
    bool m_taskPosted = false;
    // Expires with the manager: a UI task that deleted it ends the run of tasks.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);

    GImage* m_canvasImage = nullptr;
    RECT m_canvasRect{};
    UIManager* m_prevManager;
    UIManager* m_nextManager;
    std::atomic<int> m_dirtyLock{0};
    RECT m_realTimeRects[2]{};
    int m_realTimeIndex = 1;
    POINT m_dragCursor{};
    RECT m_dragWindow{};
    int m_rememberedWidth = 0;
    int m_rememberedHeight = 0;
    int m_canMove = 0;
    bool m_hideWhenKillFocus = false;
    bool m_tearingDown = false;
    bool m_fpsMonitor = false;
    int m_fps = 0;

    static UIManager* s_ringHead;
};

}  // namespace TNC
