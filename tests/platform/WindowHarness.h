// A headless window for end-to-end tests: an installed start-up record, a UI manager, a native
// window at (200, 200) and its Win32 adapter; a coloured control that changes its colour and
// runs its actions when clicked; and a window that ends a modal loop that should have ended.
#pragma once

#include "framework/UIManager.h"
#include "framework/UIMessage.h"
#include "platform/AdapterPlatformWin.h"
#include "platform/UISystemStartUp.h"
#include "platform/WindowPlatform.h"
#include "uicontrol/CControlUI.h"
#include "win32/WinDesktopTest.h"
#include "win32/WinTestInput.h"

#include <memory>

// Opaque 0x00BBGGRR colours; the shown pixels are 0xAARRGGBB words.
inline DWORD ShownColour(COLORREF colour)
{
    return 0xFF000000u | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

class ColourControl : public TNC::CControlUI {
public:
    explicit ColourControl(COLORREF colour, COLORREF clicked = 0x0000FF)
        : m_clicked(clicked)
    {
        SetColour(colour);
        SetBkShowTiming(TNC::ShowModel_Always);
    }
    void SetColour(COLORREF colour)
    {
        COLORSTYLE style;
        style.normal = style.highlight = style.selected = style.disable = colour;
        SetControlColorsStyle(TNC::ColorSceneBack, style);
    }
    int OnLButtonUp(WPARAM, LPARAM) override
    {
        ++clicks;
        SetColour(m_clicked);
        Refresh(0);
        TriggerAction();
        return 1;
    }
    int clicks = 0;

private:
    COLORREF m_clicked;
};

struct WindowHarness {
    TNC::UISystemStartUp record;
    TNC::UIManager manager;
    TNC::WindowPlatform window;
    std::shared_ptr<TNC::IAdapterPlatform> adapter;

    explicit WindowHarness(unsigned flags = TNC::WIDGET_RESIZABLE, int closable = 1,
                           TNC::WindowPlatform* owner = nullptr)
    {
        Win32Test::ResetInput();
        InitializeUISystem(&record);
        window.CreatePlatform(owner, "harness", flags, RECT{});
        adapter = window.CreateAapter(&manager, closable);
        manager.InitPlatformAdapter(adapter);
    }
    ~WindowHarness() { DrainQueue(); }
    WindowHarness(const WindowHarness&) = delete;
    WindowHarness& operator=(const WindowHarness&) = delete;

    TNC::AdapterPlatformWin& Adapter() { return static_cast<TNC::AdapterPlatformWin&>(*adapter); }
    HWND Hwnd() const { return window.GetHWND(); }
    // Shown at (200, 200) with the given client size, painted.
    void Show(int width, int height)
    {
        manager.OnMessageHandler(TNC::UIMSG_WINDOW_RESIZE, 0, TNC::UIPackSize(width, height));
        adapter->OnPlatformHandler(TNC::UIMSG_WINDOW_RESIZE, 0, TNC::UIPackSize(width, height));
        adapter->ShowWindow(SW_SHOWNA);
        Win32Test::PumpMessages();
    }
    // A root control at the client rectangle, deleted by the control registry at shut-down.
    template <class Control>
    Control* AddRoot(Control* control, RECT rect, const char* name = "root")
    {
        control->Create(&manager, name, "", 0, rect, nullptr, 0);
        return control;
    }
    void ClickClient(int x, int y, int button = VK_LBUTTON)
    {
        Win32Test::MouseClick(200 + x, 200 + y, button);
        Win32Test::PumpMessages();
    }
    // Dispatches every message left and takes a queued quit; true when there was one.
    static bool DrainQueue()
    {
        bool quit = false;
        MSG msg{};
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true;
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        return quit;
    }
};

// Ends with 9 the modal loop that takes its key while it is armed. Its key posted behind the
// message that should end a loop makes a loop that goes on fail instead of waiting for ever.
struct LoopStopper : CWidgetWnd {
    bool armed = true;
    LoopStopper() { Create(nullptr, "stopper", WS_POPUP, 0, 0, 0, 10, 10); }
    void PostKey() { PostMessageA(WM_KEYDOWN, 'A', 0); }
    int64_t OnKeyDown(WPARAM, LPARAM) override
    {
        if (armed)
            PostQuitMessage(9);
        return 1;
    }
};
