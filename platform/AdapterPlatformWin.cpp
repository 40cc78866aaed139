#include "platform/AdapterPlatformWin.h"

#include "foundation/GlobalScale.h"
#include "foundation/UtilsFileSystem.h"
#include "framework/CControlGC.h"
#include "framework/IManageHandler.h"
#include "framework/IdleDeletion.h"
#include "framework/UIMessage.h"
#include "framework/UISwitches.h"
#include "graphics/GFont.h"
#include "platform/CWidgetWnd.h"
#include "platform/UtilsWindow.h"

// Index:
//   [SECTION] Binding
//   [SECTION] Window procedure
//   [SECTION] Translation and dispatch
//   [SECTION] Window services

namespace TNC {

namespace {

// MK_ flags to the toolkit's button and modifier words (alt never travels in MK_ flags).
unsigned ButtonsOf(WPARAM keys)
{
    return ((keys & MK_LBUTTON) ? UI_MOUSE_LEFT : 0) | ((keys & MK_MBUTTON) ? UI_MOUSE_MIDDLE : 0) |
           ((keys & MK_RBUTTON) ? UI_MOUSE_RIGHT : 0);
}

constexpr WPARAM kAnyButton = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;

unsigned ModifiersOf(WPARAM keys) { return ((keys & MK_SHIFT) ? UI_KEY_SHIFT : 0) | ((keys & MK_CONTROL) ? UI_KEY_CTRL : 0); }

unsigned ButtonOfMessage(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: return UI_MOUSE_LEFT;
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK: return UI_MOUSE_RIGHT;
    default: return UI_MOUSE_MIDDLE;
    }
}

WPARAM ButtonKeyOf(UINT message)
{
    const unsigned button = ButtonOfMessage(message);
    return button == UI_MOUSE_LEFT ? MK_LBUTTON : button == UI_MOUSE_RIGHT ? MK_RBUTTON : MK_MBUTTON;
}

// Press, release and double click of any button.
UINT ToolkitButtonMessage(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN: return UIMSG_BUTTONDOWN;
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP: return UIMSG_BUTTONUP;
    default: return UIMSG_BUTTONDBLCLK;
    }
}

}  // namespace

// [SECTION] Binding

AdapterPlatformWin::AdapterPlatformWin(IManageHandler* manager, HWND window) { InitAdapt(manager, window); }

AdapterPlatformWin::AdapterPlatformWin() = default;

AdapterPlatformWin::~AdapterPlatformWin()
{
    if (m_windowDC)
        ReleaseDC(m_dcWindow, m_windowDC);
    DestoryAdapter();
}

int AdapterPlatformWin::InitAdapt(IManageHandler* manager, HWND window)
{
    if (!manager || !window)
        return 0;
    m_attachStyle = DWORD(GetWindowLongA(window, GWL_STYLE));
    SetManageHandler(manager);
    m_hwnd = window;
    return 1;
}

int AdapterPlatformWin::AttachHwnd(HWND window)
{
    if (!window || !IsWindow(window) || !GCManager())
        return 0;
    if (m_windowDC)
        ReleaseDC(m_dcWindow, m_windowDC);
    m_windowDC = GetDC(window);
    m_dcWindow = window;
    m_hwnd = window;
    // A window sized before the adapter came has had its WM_SIZE already.
    ::GetClientRect(window, &m_client);
    m_savedProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
    FreeWndProcThunk(m_thunk);
    m_thunk = BuildWndProcThunk(&AdapterPlatformWin::AdapterWndProc, this);
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_thunk));
    MemDC::InitializeGLFunctions(window, m_windowDC);
    return 1;
}

int AdapterPlatformWin::DestoryAdapter()
{
    HWND window = m_hwnd;
    if (m_savedProc && window && IsWindow(window))
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_savedProc));
    m_savedProc = nullptr;
    FreeWndProcThunk(m_thunk);
    m_thunk = nullptr;
    m_hwnd = nullptr;
    return 0;
}

// [SECTION] Window procedure

LRESULT AdapterPlatformWin::AdapterWndProc(HWND adapter, UINT message, WPARAM wparam, LPARAM lparam)
{
    return reinterpret_cast<AdapterPlatformWin*>(adapter)->OnWindowMessage(message, wparam, lparam);
}

LRESULT AdapterPlatformWin::OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    // The manager may go while it handles the message (a UI task deleting it) and take its
    // share of this adapter along: the adapter lives to the end of the message.
    const std::shared_ptr<AdapterPlatformWin> keep = weak_from_this().lock();
    // Deletions asked for while the message runs wait for it to end (the outermost run).
    UIRun run;
    HWND window = m_hwnd;
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        const bool realTime = GetRealRenderMode();
        if (!realTime)
            OnPaintWin(dc, paint.rcPaint);
        EndPaint(window, &paint);
        // In real-time mode the render loop paints: what the system asks for (a window shown,
        // uncovered or resized) becomes its request, else the window would stay unpainted.
        if (realTime && paint.rcPaint.right > paint.rcPaint.left && paint.rcPaint.bottom > paint.rcPaint.top)
            InvalidateRect(&paint.rcPaint, 0);
        return 1;
    }
    case WM_CLOSE:
        if (!m_closable) {
            ::ShowWindow(window, SW_HIDE);
            return 1;
        }
        // fall through
    case WM_DESTROY:
    case WM_NCDESTROY:
        if (m_savedProc) {
            DestoryAdapter();
            TranslateMessage(UIMSG_CLOSE, wparam, lparam);
        }
        return 1;
    case WM_NCCALCSIZE:
        if (OnNcCalcSize(wparam, lparam))
            return 1;
        break;
    case WM_ERASEBKGND:
    case WM_NCPAINT:
    case WM_NCACTIVATE:
        return 1;
    case WM_PRINT:
    case WM_PRINTCLIENT:
        PrintWindow(reinterpret_cast<HDC>(wparam), lparam);
        break;
    case UIMSG_PASSTHROUGH:
        return CallWindowProcA(m_savedProc, window, message, wparam, lparam);
    default:
        break;
    }
    WNDPROC saved = m_savedProc;  // translation may detach the adapter
    if (TranslateMessage(message, wparam, lparam))
        return 1;
    return saved ? CallWindowProcA(saved, window, message, wparam, lparam)
                 : DefWindowProcA(window, message, wparam, lparam);
}

// A window with a sizing frame keeps the frame's resizing behaviour but no visible frame: its
// client area starts at the window's top-left corner.
bool AdapterPlatformWin::OnNcCalcSize(WPARAM wparam, LPARAM lparam)
{
    if (!(m_attachStyle & WS_THICKFRAME) || !wparam)
        return false;
    HWND window = m_hwnd;
    DefWindowProcA(window, WM_NCCALCSIZE, wparam, lparam);
    bool zoomed = IsZoomed() || IsIconic(window);
    LONG style = GetWindowLongA(window, GWL_STYLE);
    if (!(style & WS_THICKFRAME) && !zoomed)
        SetWindowLongA(window, GWL_STYLE, style | WS_THICKFRAME);
    NCCALCSIZE_PARAMS* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lparam);
    if (!zoomed && params->lppos) {
        params->rgrc[0].left = params->lppos->x;
        params->rgrc[0].top = params->lppos->y;
    }
    return true;
}

// [SECTION] Translation and dispatch

int AdapterPlatformWin::TranslateMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_DESTROY:
    case WM_CLOSE:
    case WM_NCDESTROY: {
        HWND window = m_hwnd;
        WNDPROC saved = m_savedProc;
        if (m_manageHandler)
            m_manageHandler->OnMessageHandler(UIMSG_CLOSE, wparam, lparam);
        DestoryAdapter();
        return int(saved ? CallWindowProcA(saved, window, message, wparam, lparam) : 0);
    }
    case WM_MOVE:
    case WM_MOVING:
        if (GetRealRenderMode())
            InvalidateRect(nullptr, 0);
        return DispatchMsg(message, message, wparam, lparam);
    case WM_SIZE:
        ::GetClientRect(m_hwnd, &m_client);
        return DispatchMsg(message, UIMSG_SIZE, wparam, lparam);
    case WM_SETFOCUS:
        return DispatchMsg(message, UIMSG_SETFOCUS, wparam, lparam);
    case WM_KILLFOCUS:
        return DispatchMsg(message, UIMSG_KILLFOCUS, wparam, lparam);
    case WM_SHOWWINDOW:
        UpdateScaleScreen();
        return DispatchMsg(message, message, wparam, lparam);
    case WM_SETCURSOR:
        return DispatchMsg(message, UIMSG_SETCURSOR, wparam, lparam);
    case WM_NCHITTEST:
        return DispatchMsg(message, UIMSG_NCHITTEST, wparam, lparam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return DispatchMsg(message, UIMSG_KEYDOWN, wparam, LPARAM(GetKeyModifies()));
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return DispatchMsg(message, UIMSG_KEYUP, wparam, LPARAM(GetKeyModifies()));
    case WM_CHAR:
        if (wparam >= 128)
            return OnCharUnit(wparam);
        return DispatchMsg(message, UIMSG_CHAR, wparam, LPARAM(GetKeyModifies()));
    case WM_IME_COMPOSITION:
        return DispatchMsg(message, UIMSG_IME_COMPOSITION, wparam, lparam);
    case WM_MOUSEMOVE:
        // The window hears when the pointer leaves it, or when it goes from under the pointer.
        if (!m_trackingLeave && !UtilsWindow::OutsideRect(m_client, UIUnpackPoint(lparam))) {
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hwnd, 0};
            m_trackingLeave = TrackMouseEvent(&track) != 0;
        }
        // Every button is up, yet no release came: it went to another program.
        if (m_pressCapture && !(wparam & kAnyButton))
            GiveBackPressCapture();
        return DispatchMsg(message, UIMSG_MOUSEMOVE, UIMouseWParam(ButtonsOf(wparam), ModifiersOf(wparam)), lparam);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        return OnMouseButton(message, wparam, lparam);
    case WM_CAPTURECHANGED:
        // The manager ends a press still held (UIManager::EndLostPress).
        m_pressCapture = false;
        return DispatchMsg(message, message, wparam, lparam);
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
        UIMouseWheelData wheel;
        int delta = short(HIWORD(wparam));
        (message == WM_MOUSEHWHEEL ? wheel.deltaH : wheel.deltaV) = delta;
        POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        ::ScreenToClient(m_hwnd, &point);
        return DispatchMsg(message, UIMSG_MOUSEWHEEL, reinterpret_cast<WPARAM>(&wheel),
                           UIPackPoint(point.x, point.y));
    }
    case WM_MOUSELEAVE: {
        m_trackingLeave = false;
        POINT point{};
        ::GetCursorPos(&point);
        ::ScreenToClient(m_hwnd, &point);
        // Inside the client area the window went from under the pointer (hidden, or covered):
        // the pointer is over none of its controls all the same.
        const LPARAM at = UtilsWindow::OutsideRect(m_client, point) ? UIPackPoint(point.x, point.y) : UIPointNowhere();
        return DispatchMsg(message, UIMSG_MOUSELEAVE, UIMouseWParam(ButtonsOf(wparam), ModifiersOf(wparam)), at);
    }
    case WM_IME_CHAR:
        return OnImeChar(wparam);
    case WM_DPICHANGED:
        OnDpiChanged();
        return DispatchMsg(message, UIMSG_DPI_CHANGED, wparam, lparam);
    default:
        return DispatchMsg(message, message, wparam, lparam);
    }
}

// A press takes the mouse for the window, unless a window holds it already (a pop-up's), so
// that its release comes back here wherever the pointer is by then, as it does to Windows
// programs; the release of the last button held gives it back. The press of a control thus
// always ends: with its release, or, when another window takes the mouse or the release goes
// elsewhere, with the window's WM_CAPTURECHANGED.
int AdapterPlatformWin::OnMouseButton(UINT message, WPARAM wparam, LPARAM lparam)
{
    const UINT toolkitMessage = ToolkitButtonMessage(message);
    if (toolkitMessage != UIMSG_BUTTONUP) {
        // A press while no other button is held: an earlier press still here lost its release.
        if (m_pressCapture && !(wparam & kAnyButton & ~ButtonKeyOf(message)))
            GiveBackPressCapture();
        if (m_hwnd && !::GetCapture()) {
            ::SetCapture(m_hwnd);
            m_pressCapture = true;
        }
    }
    const int result =
        DispatchMsg(message, toolkitMessage, UIMouseWParam(ButtonOfMessage(message), ModifiersOf(wparam)), lparam);
    if (toolkitMessage == UIMSG_BUTTONUP && !(wparam & kAnyButton))
        GiveBackPressCapture();
    return result;
}

void AdapterPlatformWin::GiveBackPressCapture()
{
    if (!m_pressCapture)
        return;
    m_pressCapture = false;
    if (m_hwnd && ::GetCapture() == m_hwnd)
        ::ReleaseCapture();
}

// The manager sees every message first; then keyboard messages go to the focus chain, toolkit
// numbers that came through the window (sent or posted) to the focus chain and, unanswered, to
// the hot chain, and everything else to the capture or hot control.
int AdapterPlatformWin::DispatchMsg(UINT win32Message, UINT toolkitMessage, WPARAM wparam, LPARAM lparam)
{
    if (!m_manageHandler)
        return 0;
    m_manageHandler->OnMessageHandler(toolkitMessage, wparam, lparam);
    if (!m_manageHandler)  // the manager went away while handling it
        return 0;
    if (win32Message > WM_USER) {
        if (int result = m_manageHandler->ToFocusHandler(toolkitMessage, wparam, lparam))
            return result;
        return m_manageHandler ? m_manageHandler->ToHotHandler(toolkitMessage, wparam, lparam) : 0;
    }
    if (win32Message >= WM_KEYFIRST && win32Message <= WM_KEYLAST)
        return m_manageHandler->ToFocusHandler(toolkitMessage, wparam, lparam);
    return m_manageHandler->ToHotHandler(toolkitMessage, wparam, lparam);
}

// The layer's input method sends UTF-16 units one by one; a character outside the basic plane
// arrives as two, so the first is kept until its second half comes.
int AdapterPlatformWin::OnImeChar(WPARAM wparam)
{
    const char16_t unit = char16_t(wparam);
    if (unit >= 0xD800 && unit < 0xDC00) {
        m_highSurrogate = unit;
        return 1;
    }
    char16_t units[2];
    int count = 0;
    if (unit >= 0xDC00 && unit < 0xE000 && m_highSurrogate)
        units[count++] = m_highSurrogate;
    units[count++] = unit;
    m_highSurrogate = 0;
    char text[16] = {};
    int length = WideCharToMultiByte(CP_UTF8, 0, units, count, text, sizeof(text) - 1, nullptr, nullptr);
    text[length > 0 ? length : 0] = '\0';
    DispatchMsg(WM_IME_CHAR, UIMSG_IME_COMMIT, reinterpret_cast<WPARAM>(text), length > 0 ? length : 0);
    return 1;
}

// Typed characters of 128 and up arrive as UTF-16 units; they go on once, as code points, the
// two halves of a pair combined. A half without its partner is dropped.
int AdapterPlatformWin::OnCharUnit(WPARAM wparam)
{
    const char16_t unit = char16_t(wparam);
    if (unit >= 0xD800 && unit < 0xDC00) {
        m_charHighSurrogate = unit;
        return 1;
    }
    uint32_t codePoint = unit;
    if (unit >= 0xDC00 && unit < 0xE000) {
        if (!m_charHighSurrogate)
            return 1;
        codePoint = 0x10000 + ((uint32_t(m_charHighSurrogate) - 0xD800) << 10) + (unit - 0xDC00);
    }
    m_charHighSurrogate = 0;
    return DispatchMsg(WM_CHAR, UIMSG_CHAR_CODEPOINT, WPARAM(codePoint), LPARAM(GetKeyModifies()));
}

// The keys as they were when the message being handled was made (GetKeyState), not as they
// are now: a shortcut queued behind slower work keeps its Ctrl when Ctrl is already up.
unsigned AdapterPlatformWin::GetKeyModifies()
{
    unsigned modifiers = (GetKeyState(VK_SHIFT) < 0 ? UI_KEY_SHIFT : 0) |
                         (GetKeyState(VK_CONTROL) < 0 ? UI_KEY_CTRL : 0) |
                         (GetKeyState(VK_MENU) < 0 ? UI_KEY_ALT : 0);
    return modifiers << 16;
}

void AdapterPlatformWin::UpdateScaleScreen()
{
    RECT work = UtilsWindow::WorkAreaOf(MonitorFromWindow(m_hwnd, MONITOR_DEFAULTTONEAREST));
    double workWidth = work.right - work.left, workHeight = work.bottom - work.top;
    if (workWidth <= 0 || workHeight <= 0)
        return;
    m_workFraction.x = float((m_client.right - m_client.left) / workWidth);
    m_workFraction.y = float((m_client.bottom - m_client.top) / workHeight);
    if (m_workFraction.x > 1.0f || m_workFraction.y > 1.0f)
        m_workFraction = VecFloat2(0, 0);
}

// Keeps the window's share of the work area and rescales the fonts to the new monitor.
void AdapterPlatformWin::OnDpiChanged()
{
    if (m_workFraction.x == 0) {
        UpdateScaleScreen();
        return;
    }
    HWND window = m_hwnd;
    HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    RECT work = UtilsWindow::WorkAreaOf(monitor);
    int width = int(float(work.right - work.left) * m_workFraction.x);
    int height = int(float(work.bottom - work.top) * m_workFraction.y);
    SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    float scale = UtilsFileSystem::GetMonitorDpiScale(monitor);
    set_system_point_dpi_scale(scale);
    if (CResourceFont* fonts = ResourceFont())
        fonts->ChangeFontSizeWithDPI(scale);
    ::InvalidateRect(window, nullptr, FALSE);
    ::GetClientRect(window, &m_client);
    UpdateScaleScreen();
}

// [SECTION] Window services

unsigned AdapterPlatformWin::MessageLoop() { return RunMessageLoop(nullptr); }

// Ends with the window's WM_CLOSE (its code) or a quit (posted again for the enclosing loops), and
// with 2 once the window is gone (its object deleted inside the loop) or the control the loop runs
// for waits to be deleted (it goes when its DoModal returns, the window takes input again).
unsigned AdapterPlatformWin::RunMessageLoop(const void* runsFor)
{
    HWND window = m_hwnd;
    HWND owner = UtilsWindow::BeginModal(window);
    // Deletions asked for by a message of this loop happen when it returns, not when the loop ends.
    UIModalLevel level;
    MSG msg{};
    bool quit = true;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        bool close = msg.message == WM_CLOSE && msg.hwnd == window;
        if (close)
            UtilsWindow::EnableAndFocusOwner(owner);
        ::TranslateMessage(&msg);
        DispatchMessageA(&msg);
        if (close) {
            quit = false;
            break;
        }
        if (!IsWindow(window) || (runsFor && IsDeletePending(runsFor))) {
            UtilsWindow::EnableAndFocusOwner(owner);
            return 2;
        }
    }
    UtilsWindow::EnableAndFocusOwner(owner);
    if (quit)
        PostQuitMessage(int(msg.wParam));
    return unsigned(msg.wParam);
}

int AdapterPlatformWin::IsZoomed() { return ::IsZoomed(m_hwnd) || m_lastShowCommand == SW_UI_FULLSCREEN ? 1 : 0; }

int AdapterPlatformWin::IsWindowVisible() { return ::IsWindowVisible(m_hwnd); }

int AdapterPlatformWin::SendMessageA(UINT message, WPARAM wparam, LPARAM lparam)
{
    return int(::SendMessageA(m_hwnd, message, wparam, lparam));
}

int AdapterPlatformWin::PostMessageA(UINT message, WPARAM wparam, LPARAM lparam)
{
    return ::PostMessageA(m_hwnd, message, wparam, lparam);
}

void AdapterPlatformWin::GetClientRect(RECT* rect)
{
    if (rect)
        *rect = m_client;
}

void AdapterPlatformWin::GetWindowRect(RECT* rect) { ::GetWindowRect(m_hwnd, rect); }

void AdapterPlatformWin::SetActiveWindow() { ::SetActiveWindow(m_hwnd); }

void AdapterPlatformWin::EnableWindow(int enable) { ::EnableWindow(m_hwnd, enable); }

// Windows with a sizing frame show without it (the frameless size calculation puts it back);
// full screen covers the work area of the monitor under the cursor and restores afterwards.
void AdapterPlatformWin::ShowWindow(unsigned command)
{
    HWND window = m_hwnd;
    const unsigned previous = m_lastShowCommand;
    m_lastShowCommand = command;
    if (!(m_attachStyle & WS_THICKFRAME)) {
        ::ShowWindow(window, int(command));
        return;
    }
    LONG style = GetWindowLongA(window, GWL_STYLE);
    switch (command) {
    case SW_SHOWNA:
        SetWindowLongA(window, GWL_STYLE, style & ~LONG(WS_THICKFRAME));
        ::ShowWindow(window, SW_SHOWNA);
        break;
    case SW_RESTORE:
        SetWindowLongA(window, GWL_STYLE, style | WS_THICKFRAME);
        if (previous == SW_UI_FULLSCREEN) {
            SetWindowFullScreen(window, FALSE);
            const RECT& r = m_restoreRect;
            ::MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
            ::ShowWindow(window, SW_SHOWNA);
            ::InvalidateRect(window, nullptr, FALSE);
        } else {
            ::ShowWindow(window, SW_RESTORE);
        }
        break;
    case SW_UI_FULLSCREEN: {
        ::GetWindowRect(window, &m_restoreRect);
        SetWindowLongA(window, GWL_STYLE, style & ~LONG(WS_THICKFRAME));
        RECT work = UtilsWindow::WorkAreaUnderCursor();
        ::MoveWindow(window, work.left, work.top, work.right - work.left, work.bottom - work.top, TRUE);
        SetWindowFullScreen(window, TRUE);  // the desktop may cover the whole monitor
        ::ShowWindow(window, SW_SHOWNA);
        ::InvalidateRect(window, nullptr, FALSE);
        break;
    }
    default:
        ::ShowWindow(window, int(command));
        break;
    }
}

void AdapterPlatformWin::MoveWindow(int x, int y, int width, int height, int repaint)
{
    ::MoveWindow(m_hwnd, x, y, width, height, repaint);
}

void AdapterPlatformWin::InvalidateRect(RECT* rect, int)
{
    HWND window = m_hwnd;
    if (!GetRealRenderMode()) {
        ::InvalidateRect(window, rect, FALSE);
        return;
    }
    RECT area{};
    if (rect)
        area = *rect;
    else
        ::GetClientRect(window, &area);
    if (m_manageHandler)
        m_manageHandler->OnMessageHandler(UIMSG_INVALIDATE_REALTIME, reinterpret_cast<WPARAM>(&area), 0);
}

void AdapterPlatformWin::ClientPointToScreen(POINT* point) { ::ClientToScreen(m_hwnd, point); }

void AdapterPlatformWin::ScreenPointToClient(POINT* point) { ::ScreenToClient(m_hwnd, point); }

void AdapterPlatformWin::GetCursorGloablPos(POINT* point)
{
    if (point)
        ::GetCursorPos(point);
}

int AdapterPlatformWin::AnimateWindow(DWORD time, DWORD flags) { return ::AnimateWindow(m_hwnd, time, flags); }

void AdapterPlatformWin::OnRender(RECT& dirty) { OnPaintWin(m_windowDC, dirty); }

}  // namespace TNC
