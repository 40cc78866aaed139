/*
 * Creates the one native window with Win32 styles derived from the toolkit's flags, wraps that
 * window's handle in a platform adapter, and builds named child windows of a registered class for
 * the C interface.
 */
#include "platform/WindowPlatform.h"

#include "platform/AdapterPlatformWin.h"

namespace TNC {

// The window object is all there is, at the same address: a facade deleted inside its loop
// (DeleteWhenIdle) is the window object the loop keeps alive and ends for.
static_assert(sizeof(WindowPlatform) == sizeof(CWidgetWnd), "WindowPlatform holds only its window object");

void WindowPlatform::CreatePlatform(WindowPlatform* parent, const char* title, unsigned flags, RECT)
{
    // A second call keeps the first window and its styles, whatever flags it passes.
    if (m_window.GetHWND())
        return;
    m_window.EnableAdjust((flags & WIDGET_RESIZABLE) != 0);
    DWORD style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    // Only WIDGET_FRAME_POP leaves out the sizing border. For example, WIDGET_TOOL |
    // WIDGET_TOPMOST gives WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_WINDOWEDGE.
    if (!(flags & WIDGET_FRAME_POP))
        style |= WS_THICKFRAME;
    DWORD exStyle = (flags & WIDGET_TOOL) ? WS_EX_TOOLWINDOW : WS_EX_APPWINDOW;
    if (flags & WIDGET_TOPMOST)
        exStyle |= WS_EX_TOPMOST;
    exStyle |= WS_EX_WINDOWEDGE;
    m_window.Create(parent ? parent->GetHWND() : nullptr, title, style, exStyle, 200, 200, 200, 200, nullptr);
    // Tool windows end with adjusting switched off, even when WIDGET_RESIZABLE switched it on
    // before Create.
    if (flags & WIDGET_TOOL)
        m_window.EnableAdjust(false);
}

std::shared_ptr<IAdapterPlatform> WindowPlatform::CreateAapter(IManageHandler* manager, int closable)
{
    // The adapter gets the handle as it is now, so it should be made after CreatePlatform.
    auto adapter = std::make_shared<AdapterPlatformWin>(manager, m_window.GetHWND());
    adapter->SetClosable(closable);
    return adapter;
}

}  // namespace TNC

CWidgetWnd* CreateWidgetWindow(const char* className, const char* varName, const char* title, HWND parent,
                               RECT* rect)
{
    CWidgetWnd* window = CreateRuntimeObject<CWidgetWnd>(className);
    if (!window)
        return nullptr;
    // A null rect gives an all-zero area.
    RECT area = rect ? *rect : RECT{};
    window->Create(parent, title, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, WS_EX_WINDOWEDGE, area, nullptr);
    window->SetVarName(varName);
    window->EnableAdjust(false);
    return window;
}
