// Test hooks for the Python module's tests: inject input into a headless window, pump its
// queue, read what it shows, and close it from outside (another thread, or another X client).
#include "framework/RuntimeInfo.h"
#include "framework/UIManager.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GImageIconInfo.h"
#include "platform/PopWindowManager.h"
#include "platform/UISystemStartUp.h"
#include "platform/WindowPlatform.h"
#include "uicontrol/CContainLayoutUI.h"
#include "uicontrol/CControlUI.h"
#include "uicontrol/CImageViewUI.h"
#include "uicontrol/CLabelUI.h"
#include "uicontrol/CToastBox.h"
#include "win32/WinBackendTest.h"
#include "win32/WinDesktopTest.h"
#include "win32/WinMessage.h"
#include "win32/WinTestInput.h"
#include "win32/WinWindow.h"

#include <X11/Xlib.h>
#include <pybind11/pybind11.h>

#include <cstring>
#include <string>

namespace py = pybind11;

// A control that runs its actions when clicked, as buttons do; layout files name it
// "TestClickUI". The base control runs no action on a click.
class TestClickUI : public TNC::CControlUI {
    UI_DECLARE_RUNTIME_CLASS(TestClickUI)

    int OnLButtonUp(WPARAM, LPARAM) override
    {
        TriggerAction();
        return 1;
    }
};
UI_IMPLEMENT_RUNTIME_CLASS(TestClickUI)

namespace {

HWND HandleOf(TNC::WindowPlatform& window) { return window.GetHWND(); }

// What a window manager does when the user closes the window: WM_DELETE_WINDOW from another client.
bool CloseFromOutside(TNC::WindowPlatform& window)
{
    unsigned long id = Win32Test::DisplayWindowOf(HandleOf(window));
    Display* display = id ? XOpenDisplay(nullptr) : nullptr;
    if (!display)
        return false;
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = id;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, id, False, NoEventMask, &event);
    XCloseDisplay(display);
    return true;
}

bool IsMapped(TNC::WindowPlatform& window)
{
    unsigned long id = Win32Test::DisplayWindowOf(HandleOf(window));
    Display* display = id ? XOpenDisplay(nullptr) : nullptr;
    if (!display)
        return false;
    XWindowAttributes attributes{};
    bool mapped = XGetWindowAttributes(display, id, &attributes) && attributes.map_state == IsViewable;
    XCloseDisplay(display);
    return mapped;
}

}  // namespace

PYBIND11_MODULE(tarnic_testhooks, m)
{
    py::module_::import("pyTarnic");  // the WindowPlatform type
    m.def("backend", [] { return std::string(Win32Test::DisplayBackendName()); });
    m.def("pump", [] { return Win32Test::PumpMessages(); });
    m.def("click", [](TNC::WindowPlatform& window, int x, int y) {
        POINT point{x, y};
        ClientToScreen(HandleOf(window), &point);
        Win32Test::MouseClick(point.x, point.y, VK_LBUTTON);
        Win32Test::PumpMessages();
    });
    // 0x00RRGGBB of the shown pixel at client coordinates.
    m.def("shown_pixel", [](TNC::WindowPlatform& window, int x, int y) {
        return Win32Test::ShownPixel(HandleOf(window), x, y) & 0xFFFFFF;
    });
    m.def("client_size", [](TNC::WindowPlatform& window) {
        RECT client{};
        GetClientRect(HandleOf(window), &client);
        return py::make_tuple(client.right, client.bottom);
    });
    // As the window loop does first.
    m.def("show", [](TNC::WindowPlatform& window) {
        ShowWindow(HandleOf(window), SW_SHOW);
        Win32Test::PumpMessages();
    });
    // What the native side does when it destroys a control the script still holds.
    m.def("delete_control", [](TNC::CControlUI* control) { delete control; });
    m.def("is_visible", [](TNC::WindowPlatform& window) { return IsWindowVisible(HandleOf(window)) != 0; });
    m.def("post_close", [](TNC::WindowPlatform& window) { PostMessageA(HandleOf(window), WM_CLOSE, 0, 0); });
    m.def("close_from_outside", &CloseFromOutside);
    m.def("is_mapped", &IsMapped);
    // Whether the installed pop-up window pool holds a manager of that id or url.
    // An empty icon under name in the installed resource registry, for notices that name one.
    m.def("register_icon", [](const std::string& name) {
        TNC::CResourceGraphics* resources = TNC::ResourceGraphics();
        if (resources && !resources->GetSGImageIconInfo(TnStringA(name.c_str())))
            resources->AddSGImageIconInfo(TnStringA(name.c_str()), new TNC::GImageIconMulti);
        return resources != nullptr;
    });
    // A notice through the installed toast box; (shown, angle of the icon, text) of its controls.
    m.def("toast", [](TNC::UIManager& manager, const std::string& icon, const std::string& text, int hideMs,
                      int animMs, int step) {
        if (TNC::CToastBox* toast = ToastBox())
            toast->PopupTextA(&manager, icon.c_str(), text.c_str(), hideMs, 1, animMs, step);
    });
    m.def("toast_state", [] {
        TNC::CToastBox* toast = ToastBox();
        if (!toast || !toast->GetContainLayoutUI())
            return py::make_tuple(false, 0.0, std::string());
        return py::make_tuple(toast->GetContainLayoutUI()->IsVisible(), toast->GetImageUI()->GetRoateAngle(),
                              std::string(toast->GetLabelUI()->Text()));
    });
    m.def("pool_has", [](const std::string& name) {
        TNC::PopWindowManager* pool = GetPopWindowManager();
        return pool && pool->GetPopManager(TnStringA(name.c_str())) != nullptr;
    });
}
