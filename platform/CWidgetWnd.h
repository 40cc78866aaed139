// The toolkit's native top-level window: registers its window class, creates the window and
// binds it to the object through a window-procedure closure, so every message reaches the
// object's virtual handlers; paints a plain background, resizes by its client-area edges and
// runs the two modal loops.
#pragma once

#include "foundation/TnString.h"
#include "framework/RuntimeInfo.h"
#include "win32/Win32.h"

class CIDropTarget;

// A window procedure bound to an object: called through the layer, it receives the object in
// place of the window handle. Ended with FreeWndProcThunk.
WNDPROC BuildWndProcThunk(WNDPROC procedure, void* object);
void FreeWndProcThunk(WNDPROC thunk);

class CWidgetWnd {
    UI_DECLARE_RUNTIME_ROOT(CWidgetWnd, RuntimeHierarchy::Window)

public:
    CWidgetWnd();
    virtual ~CWidgetWnd();
    CWidgetWnd(const CWidgetWnd&) = delete;
    CWidgetWnd& operator=(const CWidgetWnd&) = delete;

    // The existing window when there is one; sizes below 1 become 1; null when the class
    // cannot be registered or the window not created.
    HWND Create(HWND parent, const char* title, DWORD style, DWORD exStyle, int x, int y, int width, int height,
                HMENU menu = nullptr);
    HWND Create(HWND parent, const char* title, DWORD style, DWORD exStyle, const RECT& rect, HMENU menu = nullptr);
    HWND CreateFrame(const char* title, DWORD exStyle, int x, int y, int width, int height, HMENU menu = nullptr);
    HWND CreateFrame(const char* title, DWORD exStyle, const RECT& rect, HMENU menu = nullptr);
    // 2 unless EndDialog or a WM_CLOSE of this window gave another code.
    unsigned DoModal();
    // Calls idle whenever the queue is empty.
    unsigned DoModalRealTime(void (*idle)());
    void CenterWindow();
    void Close(unsigned code);
    void EndDialog(unsigned code);
    void OnOK() { EndDialog(1); }
    void OnCancel() { EndDialog(2); }
    void ShowWindow(bool show);
    void EnableWindow(int enable);
    LRESULT PostMessageA(UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT SendMessageA(UINT message, WPARAM wparam, LPARAM lparam);
    void SetTitle(const char* title);
    void SetIcon(unsigned resourceId);
    // A value of 0 or less keeps the system's minimum.
    void SetMinSize(int width, int height) { m_minWidth = width, m_minHeight = height; }
    void SetBgColor(COLORREF colour) { m_bkColour = colour; }
    void SetVarName(const char* name) { m_varName = name ? name : ""; }
    const TnStringA& GetVarName() const { return m_varName; }
    void EnableAdjust(bool adjust) { m_adjust = adjust; }
    bool IsAdjust() const { return m_adjust; }
    void EnableDragMove(int move) { m_dragMove = move != 0; }
    void SetOpacity(BYTE alpha);
    void ShowTaskbarIcon(bool show);
    void EnableDragDrop(bool enable);
    CIDropTarget* DropTarget() const { return m_dropTarget; }
    void SetDropTarget(CIDropTarget* target) { m_dropTarget = target; }
    HWND GetHWND() const { return m_hwnd; }
    operator HWND() const { return m_hwnd; }

    // Handlers: a non-zero result means handled (the default window procedure is not called).
    virtual void OnInitWindows() {}
    // Null: a plain "WNDBASE" window without the object's procedure.
    virtual const char* GetWndClassName() const { return "WNDBASE"; }
    virtual int DefWndProc(UINT message, WPARAM wparam, LPARAM lparam);
    virtual int OnMessage(UINT, WPARAM, LPARAM, const char*) { return 0; }
    virtual void OnFinalMessage();
    virtual int64_t OnLButtonDown(WPARAM wparam, LPARAM lparam);
    virtual int64_t OnLButtonUp(WPARAM, LPARAM) { return 1; }
    virtual int64_t OnRButtonDown(WPARAM, LPARAM) { return 1; }
    virtual int64_t OnRButtonUp(WPARAM, LPARAM) { return 1; }
    virtual int64_t OnMouseMove(WPARAM, LPARAM) { return 1; }
    virtual int64_t OnMouseLeave(WPARAM, LPARAM) { return 1; }
    virtual int64_t OnKeyDown(WPARAM, LPARAM) { return 1; }
    virtual int64_t OnKeyUp(WPARAM, LPARAM) { return 1; }
    virtual int64_t OnChar(WPARAM, LPARAM) { return 1; }
    virtual void OnPaint(HDC dc, RECT* rect);
    virtual int64_t OnPaintBackGround(HDC, RECT*) { return 1; }
    virtual int64_t OnSize(WPARAM, LPARAM) { return 1; }
    // Edge resizing; always 0, so the default procedure still answers the hit test.
    virtual int64_t OnNcHitTest(WPARAM wparam, LPARAM lparam);
    virtual bool OnDrop(FORMATETC* format, STGMEDIUM& medium, DWORD* effect);

    // The hit code of a client point for edge resizing (corners 10 pixels, edges 8).
    static int EdgeHitCode(const RECT& client, POINT point);

protected:
    static LRESULT InitialWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    static LRESULT WidgetThunkProc(HWND object, UINT message, WPARAM wparam, LPARAM lparam);
    void PutBackProcedure();
    void TurnDropTargetOff();

    HWND m_hwnd = nullptr;
    TnStringA m_varName;
    CIDropTarget* m_dropTarget = nullptr;  // owned by the drag-and-drop hook
    WNDPROC m_thunk = nullptr;
    int m_minWidth = 100;
    int m_minHeight = 100;
    unsigned m_result = 2;
    int m_lastHit = HTCLIENT;
    WNDPROC m_restoreProc = DefWindowProcA;
    bool m_mouseTracking = false;
    bool m_adjust = true;
    bool m_dragMove = false;
    COLORREF m_bkColour = 0x00FFFFFF;
};

// Turns a window's OLE drop target on or off (the drag-and-drop objects install it). Until
// installed, EnableDragDrop does nothing.
using DragDropHook = void (*)(CWidgetWnd* window, bool enable);
void InstallDragDropHook(DragDropHook hook);
