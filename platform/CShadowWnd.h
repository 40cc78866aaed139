// A soft shadow for any window: a separate layered, click-through window owned by the casting
// window ("parent"), which is subclassed so the shadow follows its moves, sizes and visibility.
#pragma once

#include "win32/Win32.h"

class CShadowWnd {
public:
    CShadowWnd() = default;
    CShadowWnd(const CShadowWnd&) = delete;
    CShadowWnd& operator=(const CShadowWnd&) = delete;
    // Unhooks a parent that is still a window and destroys the shadow window.
    virtual ~CShadowWnd();

    // Once per process: finds UpdateLayeredWindow and registers the "ShadowWnd" class.
    // 1 when ready (also when already done), 0 without UpdateLayeredWindow.
    static int Initialize(HINSTANCE instance);
    // Nothing before Initialize has succeeded.
    void Create(HWND parent);
    // Values are clamped: size 0-127, sharpness 0-255, darkness 0-255, offsets within
    // +-(size + sharpness) and a signed byte. Returns 1.
    int SetShowParm(int size, int sharpness, int darkness, int xOffset, int yOffset, COLORREF colour);
    // Non-zero: the area under the parent is filled with the colour at the darkness.
    void SetAllFill(int fill) { m_fillAll = fill; }
    void Show(HWND parent);
    void Update(HWND parent);
    static DWORD PreMultiply(COLORREF colour, BYTE alpha);
    void OnFinalMessage();

    HWND GetShadowWindow() const { return m_shadow; }

protected:
    void MakeShadow(DWORD* bits, HWND parent, const RECT* rect);

private:
    static LRESULT ShadowParentProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam);
    void OnParentMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Unhook();
    void MoveShadowTo(const RECT& parentRect);
    bool Acting() const { return (m_status & (kEnabled | kDisabled)) == kEnabled; }

    static constexpr BYTE kEnabled = 0x1;
    static constexpr BYTE kVisible = 0x2;
    static constexpr BYTE kParentVisible = 0x4;
    static constexpr BYTE kDisabled = 0x8;

    HWND m_shadow = nullptr;
    WNDPROC m_thunk = nullptr;  // our procedure bound to this object, installed in the parent
    HWND m_parent = nullptr;
    WNDPROC m_parentProc = nullptr;
    BYTE m_status = kEnabled;
    BYTE m_darkness = 150;
    BYTE m_sharpness = 3;
    signed char m_size = 0;
    signed char m_xOffset = 3;
    signed char m_yOffset = 3;
    WORD m_lastWidth = 0;
    WORD m_lastHeight = 0;
    DWORD m_updatePending = 0;
    DWORD m_fillAll = 0;
    RECT m_parentRect{};
    LONG m_shadowWidth = 0;
    LONG m_shadowHeight = 0;
    COLORREF m_colour = 0;

    static HINSTANCE s_instance;
    static decltype(&UpdateLayeredWindow) s_updateLayeredWindow;
    static bool s_hasDwm;
    static decltype(&DwmIsCompositionEnabled) s_dwmIsCompositionEnabled;
};
