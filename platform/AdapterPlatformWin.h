// The Win32 adapter: connects one native window to one UI manager. It subclasses the window
// with a procedure of its own, translates window messages into the toolkit's numbers, gives
// each to the manager and then to the focus or hot chain, paints through memory DCs and serves
// the manager's platform requests (AdapterPlatformServices.cpp, AdapterPlatformPaint.cpp).
#pragma once

#include "foundation/TnString.h"
#include "foundation/VecMatrix.h"
#include "framework/IAdapterPlatform.h"
#include "platform/MemDC.h"
#include "surface/GSurface.h"

#include <atomic>
#include <map>
#include <memory>
#include <vector>

namespace TNC {

// The dialog requests of UIMSG_FILE_DIALOG, UIMSG_FONT_DIALOG and UIMSG_COLOR_DIALOG (wparam);
// the caller owns them.
struct FileDialogRequest {
    int mode = 1;  // 1 open, 2 open with overwrite prompt, 4 open several, 8 choose a folder
    TnStringA title;
    std::map<TnStringA, TnStringA> filters;  // description -> patterns separated by blanks
    std::vector<TnStringA> results;           // every chosen path is appended
};
struct FontDialogAnswer {
    int ok = 0;
    char faceName[32] = {};
    int height = 0;
    int weight = 0;
    uint8_t italic = 0;
};
struct ColorDialogAnswer {
    int ok = 0;
    COLORREF colour = 0;
};

class AdapterPlatformWin : public IAdapterPlatform, public std::enable_shared_from_this<AdapterPlatformWin> {
public:
    AdapterPlatformWin(IManageHandler* manager, HWND window);
    AdapterPlatformWin();
    ~AdapterPlatformWin() override;
    AdapterPlatformWin(const AdapterPlatformWin&) = delete;
    AdapterPlatformWin& operator=(const AdapterPlatformWin&) = delete;

    // 0 when either is null; else remembers both and the window's style word, 1.
    int InitAdapt(IManageHandler* manager, HWND window);
    // Subclasses the window; 0 for no window or before InitializeUISystem installed a control
    // registry.
    int AttachHwnd(HWND window);
    // Puts the window's procedure back and forgets the window; 0.
    int DestoryAdapter();
    HWND GetHWND() const { return m_hwnd; }
    // Non-zero: closing the window detaches the adapter and ends the loops; 0: only hides it,
    // and so does the manager's going.
    void SetClosable(int closable) { m_closable = closable; }
    int IsClosable() const { return m_closable; }

    // [SECTION] IAdapterPlatform
    int OnPlatformHandler(UINT message, WPARAM wparam, LPARAM lparam) override;
    unsigned MessageLoop() override;
    int IsZoomed() override;
    int IsWindowVisible() override;
    int SendMessageA(UINT message, WPARAM wparam, LPARAM lparam) override;
    int PostMessageA(UINT message, WPARAM wparam, LPARAM lparam) override;
    // As of the last WM_SIZE.
    void GetClientRect(RECT* rect) override;
    void GetWindowRect(RECT* rect) override;
    void SetActiveWindow() override;
    void EnableWindow(int enable) override;
    void ShowWindow(unsigned command) override;
    void MoveWindow(int x, int y, int width, int height, int repaint) override;
    void InvalidateRect(RECT* rect, int erase) override;
    void ClientPointToScreen(POINT* point) override;
    void ScreenPointToClient(POINT* point) override;
    void GetCursorGloablPos(POINT* point) override;
    int AnimateWindow(DWORD time, DWORD flags) override;
    void OnRender(RECT& dirty) override;

    // [SECTION] Translation and painting
    // Maps a window message to the toolkit's number and dispatches it; non-zero: consumed.
    int TranslateMessage(UINT message, WPARAM wparam, LPARAM lparam);
    void OnPaintWin(HDC target, RECT& dirty);

private:
    static LRESULT AdapterWndProc(HWND adapter, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam);
    bool OnNcCalcSize(WPARAM wparam, LPARAM lparam);
    // The window's modal loop, run for owner (null: for the window itself); see MessageLoop.
    unsigned RunMessageLoop(const void* owner);
    int DispatchMsg(UINT win32Message, UINT toolkitMessage, WPARAM wparam, LPARAM lparam);
    int OnMouseButton(UINT message, WPARAM wparam, LPARAM lparam);
    void GiveBackPressCapture();
    int OnImeChar(WPARAM unit);
    int OnCharUnit(WPARAM unit);
    unsigned GetKeyModifies();
    void UpdateScaleScreen();
    void OnDpiChanged();
    void CheckSizeOfBufferDC();
    void PaintWithBackBuffer(HDC target, RECT& dirty);
    void PaintWithOwnBuffer(HDC target, RECT& dirty);
    void PrintWindow(HDC target, LPARAM flags);
    // AdapterPlatformServices.cpp
    void SetClipboardText(const char* text, size_t count);
    int GetClipboardText(TnStringA* out);
    void FileDialog(FileDialogRequest* request);
    void FontDialog(FontDialogAnswer* answer);
    void ColorDialog(ColorDialogAnswer* answer);
    void SetWindowFlags(unsigned flags);
    void EraseBackground(HDC dc, const RECT* rect);

    // Read by repaint requests of the timer thread while the UI thread may detach.
    std::atomic<HWND> m_hwnd{nullptr};
    MemDC m_backBuffer;
    GSurface m_surface;
    RECT m_client{};
    VecFloat2 m_workFraction{0, 0};
    HDC m_windowDC = nullptr;
    HWND m_dcWindow = nullptr;  // the window m_windowDC belongs to
    WNDPROC m_savedProc = nullptr;
    COLORREF m_eraseColour = 0x00FFFFFF;
    bool m_eraseColourGiven = false;  // else the theme's window colour
    DWORD m_attachStyle = 0;
    int m_closable = 1;
    WNDPROC m_thunk = nullptr;
    RECT m_restoreRect{};
    POINT m_caret{};
    char16_t m_highSurrogate = 0;  // first half of a character the input method sends in two
    char16_t m_charHighSurrogate = 0;  // first half of a typed character that came as two units
    bool m_pressCapture = false;  // the window holds the mouse for a press (OnMouseButton)
    bool m_trackingLeave = false;  // a TrackMouseEvent leave request is outstanding
};

}  // namespace TNC
