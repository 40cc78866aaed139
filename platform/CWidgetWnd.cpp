/*
 * Binds a CWidgetWnd to its native window and drives that window's life. Create registers the
 * class with InitialWndProc and, holding a process-wide lock, parks the object in g_creating so
 * the window's first message can claim it. That message swaps the window's procedure for a closure
 * around WidgetThunkProc, then forwards itself through it. From then on each message passes
 * through WidgetThunkProc to DefWndProc and the virtual handlers, and a non-zero result skips
 * DefWindowProcA. WM_NCDESTROY or the destructor puts back m_restoreProc before the closure is
 * freed. DoModal and DoModalRealTime pump messages until this window's WM_CLOSE, a quit or a
 * pending deletion.
 */
#include "platform/CWidgetWnd.h"

#include "framework/IdleDeletion.h"
#include "framework/UIMessage.h"
#include "platform/MemDC.h"
#include "platform/UtilsWindow.h"

#include <atomic>
#include <mutex>

UI_IMPLEMENT_RUNTIME_CLASS(CWidgetWnd)

namespace {

// The hand-over of a window object to its new window: the creating thread holds the lock from
// before CreateWindowExA until the window's first message (or the call's return).
std::mutex g_creationMutex;
// Set by Create just before CreateWindowExA and taken, then cleared, by InitialWndProc on the
// window's first message; while it is null, InitialWndProc falls back to DefWindowProcA.
CWidgetWnd* g_creating = nullptr;
// Points at Create's local lock so InitialWndProc can release it from inside the CreateWindowExA
// call; Create checks owns_lock afterwards to learn whether that happened.
std::unique_lock<std::mutex>* g_creationLock = nullptr;

// Read with load() at each use, so a hook installed later also serves windows created earlier;
// null means drag-and-drop requests do nothing.
std::atomic<DragDropHook> g_dragDropHook{nullptr};

// CS_DBLCLKS lets the window receive double-click messages; CS_HREDRAW and CS_VREDRAW invalidate
// the whole client area on any resize, so OnPaint redraws everything rather than only the newly
// exposed strip.
constexpr UINT kClassStyle = CS_SAVEBITS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;

// Returns true when the class already exists in this module without comparing its procedure or
// style, so the first registration of a name decides how its windows behave.
bool RegisterWindowClass(const char* name, WNDPROC procedure)
{
    HINSTANCE module = GetModuleHandleA(nullptr);
    WNDCLASSEXA found{};
    found.cbSize = sizeof(found);
    if (GetClassInfoExA(module, name, &found))
        return true;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = kClassStyle;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = module;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // System colour brushes are given as the colour index plus one, so that index zero is not read
    // as a null brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(intptr_t(COLOR_MENU + 1));
    windowClass.lpszClassName = name;
    // ERROR_CLASS_ALREADY_EXISTS counts as success, covering a registration made between the
    // lookup above and this call.
    return RegisterClassExA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Maps an EdgeHitCode result to the stock resize cursor; HTCLIENT and any other code give the
// arrow.
LPCSTR CursorOfHit(int code)
{
    switch (code) {
    case HTLEFT: case HTRIGHT: return IDC_SIZEWE;
    case HTTOP: case HTBOTTOM: return IDC_SIZENS;
    case HTTOPLEFT: case HTBOTTOMRIGHT: return IDC_SIZENWSE;
    case HTTOPRIGHT: case HTBOTTOMLEFT: return IDC_SIZENESW;
    default: return IDC_ARROW;
    }
}

// True only while the window has an owner that still exists; both modal loops use it to decide
// whether a WM_CLOSE for a destroyed window ends them.
bool HasLivingOwner(HWND window)
{
    HWND owner = GetWindow(window, GW_OWNER);
    return owner && IsWindow(owner);
}

}  // namespace

// Thin wrappers pairing creation and release of a closure; FreeWndProcThunk ignores null, which
// lets OnFinalMessage and the destructor both call it.
WNDPROC BuildWndProcThunk(WNDPROC procedure, void* object) { return CreateWindowProcClosure(procedure, object); }

void FreeWndProcThunk(WNDPROC thunk)
{
    if (thunk)
        DestroyWindowProcClosure(thunk);
}

void InstallDragDropHook(DragDropHook hook) { g_dragDropHook = hook; }

CWidgetWnd::CWidgetWnd() = default;

CWidgetWnd::~CWidgetWnd()
{
    // The drop-target registration is removed first, before the window is destroyed.
    TurnDropTargetOff();
    // The plain procedure is put back before DestroyWindow, so the destruction messages go to
    // DefWindowProcA and not through the closure into this object; the handle is copied so
    // DestroyWindow uses it whatever OnFinalMessage does.
    if (m_hwnd && IsWindow(m_hwnd)) {
        PutBackProcedure();
        HWND window = m_hwnd;
        OnFinalMessage();
        DestroyWindow(window);
    }
    FreeWndProcThunk(m_thunk);  // an adapter that detached kept the window's last messages from us
    m_hwnd = nullptr;
}

// [SECTION] Creation

HWND CWidgetWnd::Create(HWND parent, const char* title, DWORD style, DWORD exStyle, int x, int y, int width,
                        int height, HMENU menu)
{
    // A second call returns the existing handle and ignores every argument.
    if (m_hwnd)
        return m_hwnd;
    // Sizes are clamped to at least one pixel: a width of 0 or -5 becomes 1.
    width = width < 1 ? 1 : width;
    height = height < 1 ? 1 : height;
    HINSTANCE module = GetModuleHandleA(nullptr);
    const char* className = GetWndClassName();
    // A null class name gives an unbound window: DefWindowProcA is its procedure and no message
    // reaches this object's handlers, though m_hwnd is still set.
    if (!className) {
        if (!RegisterWindowClass("WNDBASE", DefWindowProcA))
            return nullptr;
        m_hwnd = CreateWindowExA(exStyle, "WNDBASE", title, style, x, y, width, height, parent, menu, module, this);
        return m_hwnd;
    }
    if (!RegisterWindowClass(className, &CWidgetWnd::InitialWndProc))
        return nullptr;
    // The lock serialises creation across threads because g_creating and g_creationLock are single
    // globals; InitialWndProc releases it on the first message, which CreateWindowExA delivers on
    // this thread before returning.
    std::unique_lock<std::mutex> lock(g_creationMutex);
    g_creating = this;
    g_creationLock = &lock;
    HWND created = CreateWindowExA(exStyle, className, title, style, x, y, width, height, parent, menu, module, this);
    // If InitialWndProc never ran, the globals are cleared here so that a later window of this
    // class is not bound to this object.
    if (lock.owns_lock()) {  // no message arrived
        g_creating = nullptr;
        g_creationLock = nullptr;
        lock.unlock();
    }
    // Overwrites whatever InitialWndProc stored, so a failed creation leaves m_hwnd null.
    m_hwnd = created;
    return m_hwnd;
}

// Converts the rectangle to origin and size: {10,20,310,220} gives x 10, y 20, width 300, height
// 200.
HWND CWidgetWnd::Create(HWND parent, const char* title, DWORD style, DWORD exStyle, const RECT& rect, HMENU menu)
{
    return Create(parent, title, style, exStyle, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                  menu);
}

// A top-level popup without caption or border that is visible at once; the clip styles stop it
// from painting over its siblings and children.
HWND CWidgetWnd::CreateFrame(const char* title, DWORD exStyle, int x, int y, int width, int height, HMENU menu)
{
    return Create(nullptr, title, WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, exStyle, x, y, width,
                  height, menu);
}

HWND CWidgetWnd::CreateFrame(const char* title, DWORD exStyle, const RECT& rect, HMENU menu)
{
    return CreateFrame(title, exStyle, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, menu);
}

// Runs for the first message of a window of a registered class: it claims the pending object,
// unlocks the creating thread's lock and subclasses the window, so it does not run again for that
// window.
LRESULT CWidgetWnd::InitialWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    CWidgetWnd* object = g_creating;
    if (!object)
        return DefWindowProcA(window, message, wparam, lparam);
    g_creating = nullptr;
    std::unique_lock<std::mutex>* lock = g_creationLock;
    g_creationLock = nullptr;
    // Unlocking here, inside CreateWindowExA, makes Create see owns_lock() false and skip its own
    // cleanup; another thread's Create can then proceed while this window finishes creating.
    lock->unlock();
    object->m_hwnd = window;
    // Any closure left from an earlier window of this object is released before a new one is built
    // around it.
    FreeWndProcThunk(object->m_thunk);
    object->m_thunk = BuildWndProcThunk(&CWidgetWnd::WidgetThunkProc, object);
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(object->m_thunk));
    // The message that triggered the binding is forwarded through the new closure, so it is
    // handled like every later one.
    return CallWindowProcA(object->m_thunk, window, message, wparam, lparam);
}

// The closure passes the object where the window handle would be, so the real handle is read from
// m_hwnd; it is kept in a local because WM_NCDESTROY clears m_hwnd before the default call.
LRESULT CWidgetWnd::WidgetThunkProc(HWND objectHandle, UINT message, WPARAM wparam, LPARAM lparam)
{
    CWidgetWnd* object = reinterpret_cast<CWidgetWnd*>(objectHandle);
    HWND window = object->m_hwnd;
    switch (message) {
    case WM_CREATE:
        object->OnInitWindows();
        return DefWindowProcA(window, message, wparam, lparam);
    case WM_NCCREATE:
        return DefWindowProcA(window, message, wparam, lparam);
    case WM_NCDESTROY:
        // The registration names the window: it goes with it. The object may delete itself in
        // OnFinalMessage: nothing of it is used afterwards.
        object->TurnDropTargetOff();
        object->PutBackProcedure();
        object->m_hwnd = nullptr;
        object->OnFinalMessage();
        return DefWindowProcA(window, message, wparam, lparam);
    default:
        // A non-zero result from DefWndProc becomes the message's result and the default procedure
        // is skipped; zero always falls through to DefWindowProcA, so a handler cannot return zero
        // as a handled result.
        if (LRESULT result = object->DefWndProc(message, wparam, lparam))
            return result;
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

void CWidgetWnd::PutBackProcedure()
{
    // The procedure is only written when it differs from m_restoreProc, and nothing happens once
    // m_hwnd is null, so a second call from WM_NCDESTROY or the destructor changes nothing.
    if (m_hwnd && reinterpret_cast<WNDPROC>(GetWindowLongPtrA(m_hwnd, GWLP_WNDPROC)) != m_restoreProc)
        SetWindowLongPtrA(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_restoreProc));
}

// The base version frees the closure; it runs after the procedure has been put back, so no later
// message enters the freed closure.
void CWidgetWnd::OnFinalMessage()
{
    FreeWndProcThunk(m_thunk);
    m_thunk = nullptr;
}

// [SECTION] Messages

int CWidgetWnd::DefWndProc(UINT message, WPARAM wparam, LPARAM lparam)
{
    // The result decides whether WidgetThunkProc also calls DefWindowProcA: handlers returning 1
    // suppress it, and unlisted messages return 0 so the default procedure handles them.
    switch (message) {
    case WM_SIZE:
        return int(OnSize(wparam, lparam));
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(m_hwnd, &paint);
        // Only what the window DC can show is painted, as the adapter paints: a window far larger
        // than the screen, or than what the display keeps, costs what its shown part does.
        RECT area;
        if (UtilsWindow::ShownPart(dc, paint.rcPaint, &area)) {
            // The back buffer is 24-bit and first filled from the screen (copySource 1), so parts
            // that OnPaint leaves untouched keep what was shown.
            MemDC buffer(dc, area, 24, 255, 1, 1);
            // If the DIB could not be made, nothing is drawn, but EndPaint still validates the
            // region, so the paint is not retried.
            if (buffer.Bits()) {
                OnPaint(buffer, &area);
                BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, buffer, area.left,
                       area.top, SRCCOPY);
            }
        }
        EndPaint(m_hwnd, &paint);
        return 1;
    }
    case WM_ERASEBKGND:
        // Claims the erase so the class brush never paints before the buffered paint, which would
        // show as flicker.
        return 1;
    case WM_GETMINMAXINFO: {
        MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lparam);
        // The member defaults of 100 apply until SetMinSize changes them.
        if (m_minWidth > 0)
            info->ptMinTrackSize.x = m_minWidth;
        if (m_minHeight > 0)
            info->ptMinTrackSize.y = m_minHeight;
        RECT work = UtilsWindow::WorkAreaOf(MonitorFromWindow(m_hwnd, MONITOR_DEFAULTTONEAREST));
        // The maximised size is the work area of the nearest monitor: a work area of
        // {0,0,1920,1040} gives 1920 by 1040. Returning 0 still lets DefWindowProcA see the
        // message.
        info->ptMaxSize = POINT{work.right - work.left, work.bottom - work.top};
        return 0;
    }
    case WM_NCHITTEST:
        return int(OnNcHitTest(wparam, lparam));
    case WM_KEYDOWN:
        return int(OnKeyDown(wparam, lparam));
    case WM_KEYUP:
        return int(OnKeyUp(wparam, lparam));
    case WM_MOUSEMOVE:
        // Tracking is requested once per entry: the flag stays set until WM_MOUSEHOVER or
        // WM_MOUSELEAVE clears it, and the next move requests it again, with a hover time of 10
        // milliseconds.
        if (!m_mouseTracking) {
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, m_hwnd, 10};
            m_mouseTracking = TrackMouseEvent(&track) != 0;
        }
        return int(OnMouseMove(wparam, lparam));
    case WM_LBUTTONDOWN:
        return int(OnLButtonDown(wparam, lparam));
    case WM_LBUTTONUP:
        return int(OnLButtonUp(wparam, lparam));
    case WM_RBUTTONDOWN:
        return int(OnRButtonDown(wparam, lparam));
    case WM_RBUTTONUP:
        return int(OnRButtonUp(wparam, lparam));
    case WM_MOUSEHOVER:
        m_mouseTracking = false;
        return 0;
    case WM_MOUSELEAVE:
        m_mouseTracking = false;
        return int(OnMouseLeave(wparam, lparam));
    // Toolkit messages carry the new value in wparam: the colour for the background fill, or
    // non-zero to allow drag-move.
    case TNC::UIMSG_SET_BKCOLOR:
        m_bkColour = COLORREF(wparam);
        return 0;
    case TNC::UIMSG_SET_CANMOVE:
        m_dragMove = wparam != 0;
        return 0;
    default:
        return 0;
    }
}

int64_t CWidgetWnd::OnLButtonDown(WPARAM, LPARAM)
{
    // Sending WM_NCLBUTTONDOWN with HTCAPTION makes the default procedure run its move loop as if
    // the caption were pressed; the call returns when the drag ends, and a button-up is then sent
    // because that loop takes the real one.
    if (m_dragMove) {
        ::SendMessageA(m_hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
        ::SendMessageA(m_hwnd, WM_LBUTTONUP, 0, 0);
    }
    return 1;
}

void CWidgetWnd::OnPaint(HDC dc, RECT* rect)
{
    // Fills only the painted rectangle with m_bkColour; a null rectangle draws nothing.
    if (rect)
        UtilsWindow::FillSolid(dc, *rect, m_bkColour);
}

// Corner bands (10 pixels) are tested before edge bands (8 pixels), so a point near two edges gets
// the corner: for client {0,0,400,300}, (5,295) gives HTBOTTOMLEFT, (395,150) gives HTRIGHT and
// (200,150) gives HTCLIENT.
int CWidgetWnd::EdgeHitCode(const RECT& c, POINT p)
{
    if (p.x <= c.left + 10 && p.y <= c.top + 10)
        return HTTOPLEFT;
    if (p.x >= c.right - 10 && p.y <= c.top + 10)
        return HTTOPRIGHT;
    if (p.x <= c.left + 10 && p.y >= c.bottom - 10)
        return HTBOTTOMLEFT;
    if (p.x >= c.right - 10 && p.y >= c.bottom - 10)
        return HTBOTTOMRIGHT;
    if (p.x <= c.left + 8)
        return HTLEFT;
    if (p.x >= c.right - 8)
        return HTRIGHT;
    if (p.y <= c.top + 8)
        return HTTOP;
    if (p.y >= c.bottom - 8)
        return HTBOTTOM;
    return HTCLIENT;
}

int64_t CWidgetWnd::OnNcHitTest(WPARAM, LPARAM lparam)
{
    // With edge resizing off, the hit test is left entirely to the default procedure.
    if (!m_adjust)
        return 0;
    POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    // lparam carries screen coordinates; they are made client-relative to compare with
    // GetClientRect's rectangle, whose origin is 0,0.
    ScreenToClient(m_hwnd, &point);
    RECT client{};
    GetClientRect(m_hwnd, &client);
    int code = EdgeHitCode(client, point);
    // The cursor is loaded only when the zone differs from the last test, kept in m_lastHit.
    if (code != m_lastHit)
        SetCursor(LoadCursorA(nullptr, CursorOfHit(code)));
    // The high byte of GetKeyState is set while the left button is down, so sizing starts from a
    // press inside an edge band.
    if (GetKeyState(VK_LBUTTON) & 0xFF00) {
        BOOL full = FALSE;
        // Full-window dragging is switched off for the sizing loop and back on afterwards, so the
        // window resizes once at the end instead of repainting at each step; the setting is
        // touched only when it was on.
        SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &full, 0);
        if (full)
            SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, FALSE, nullptr, 0);
        // SendMessageA returns only after the system sizing loop ends; HTTOP (12) gives SC_SIZE +
        // 3.
        if (code >= HTLEFT && code <= HTBOTTOMRIGHT)  // SC_SIZE + 1 (left) .. + 8 (bottom right)
            ::SendMessageA(m_hwnd, WM_SYSCOMMAND, SC_SIZE + WPARAM(code - HTLEFT + 1), lparam);
        if (full)
            SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, 0);
    }
    m_lastHit = code;
    return 0;
}

// Accepts only plain text; the medium and the effect are not read.
bool CWidgetWnd::OnDrop(FORMATETC* format, STGMEDIUM&, DWORD*) { return format && format->cfFormat == CF_TEXT; }

// [SECTION] Loops

// The window object runs while its loop does: deleted inside it (DeleteWhenIdle), it ends the loop
// after that message and goes when the loop has ended.
unsigned CWidgetWnd::DoModal()
{
    // BeginModal hands back the owner that EnableAndFocusOwner is given on every way out.
    HWND owner = UtilsWindow::BeginModal(m_hwnd);
    TNC::UIRun run(this);
    TNC::UIModalLevel level;  // deletions asked for by a message happen when it returns
    MSG msg{};
    // Stays true only when GetMessageA returned for WM_QUIT; the quit is then posted again with
    // the same exit code so the outer loop also ends.
    bool quit = true;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_CLOSE) {
            if (msg.hwnd == m_hwnd) {
                // The close code becomes the result, and EnableAndFocusOwner runs before the close
                // is dispatched, while this window still exists.
                m_result = unsigned(msg.wParam);
                UtilsWindow::EnableAndFocusOwner(owner);
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
                quit = false;
                break;
            }
            // A WM_CLOSE posted to another live window hides it instead and is never dispatched,
            // so that window stays open during the modal run.
            if (IsWindow(msg.hwnd)) {
                ::ShowWindow(msg.hwnd, SW_HIDE);
                continue;
            }
            // A close for a window that no longer exists ends the loop only when this window's
            // owner is gone too; otherwise it is dispatched like any other message.
            if (!HasLivingOwner(m_hwnd)) {
                quit = false;
                break;
            }
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        // Checked after every dispatch: a deletion requested by a handler ends the loop without
        // reposting a quit.
        if (TNC::IsDeletePending(this)) {
            quit = false;
            break;
        }
    }
    UtilsWindow::EnableAndFocusOwner(owner);
    if (quit)
        PostQuitMessage(int(msg.wParam));
    return m_result;
}

unsigned CWidgetWnd::DoModalRealTime(void (*idle)())
{
    HWND owner = UtilsWindow::BeginModal(m_hwnd);
    TNC::UIRun run(this);
    TNC::UIModalLevel level;
    MSG msg{};
    // This loop never blocks: with an empty queue it calls idle at once and polls again, so idle
    // runs as often as the loop can turn.
    while (!TNC::IsDeletePending(this)) {  // asked by a message or by the idle function
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (idle)
                idle();
            continue;
        }
        // PeekMessageA hands WM_QUIT back as an ordinary message; it is reposted for the outer
        // loop and the function returns at once.
        if (msg.message == WM_QUIT) {
            m_result = unsigned(msg.wParam);
            UtilsWindow::EnableAndFocusOwner(owner);
            PostQuitMessage(int(msg.wParam));
            return m_result;
        }
        bool end = false;
        // A close for another live window hides it and is still dispatched; a close for a
        // destroyed window is dispatched and ends the loop only when this window's owner is gone.
        if (msg.message == WM_CLOSE) {
            if (msg.hwnd == m_hwnd) {
                m_result = unsigned(msg.wParam);
                UtilsWindow::EnableAndFocusOwner(owner);
                end = true;
            } else if (IsWindow(msg.hwnd) || HasLivingOwner(m_hwnd)) {
                if (IsWindow(msg.hwnd))
                    ::ShowWindow(msg.hwnd, SW_HIDE);
            } else {
                end = true;
            }
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        // The ending close is dispatched before the loop stops, so this window's own WM_CLOSE
        // handling runs.
        if (end)
            break;
    }
    UtilsWindow::EnableAndFocusOwner(owner);
    return m_result;
}

void CWidgetWnd::CenterWindow()
{
    if (!m_hwnd)
        return;
    RECT own{};
    GetWindowRect(m_hwnd, &own);
    const LONG w = own.right - own.left, h = own.bottom - own.top;
    RECT work = UtilsWindow::WorkAreaUnderCursor();
    RECT reference = work;
    // The reference is the work area under the cursor, replaced by the parent's client rectangle
    // for a child window and then by the owner's window rectangle, so an owner wins over both.
    HWND parent = (GetWindowLongA(m_hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(m_hwnd) : nullptr;
    if (parent)
        GetClientRect(parent, &reference);
    if (HWND owner = GetWindow(m_hwnd, GW_OWNER))
        GetWindowRect(owner, &reference);
    // Centred in the reference, then pushed back into the work area: a 400-wide window over an
    // owner spanning 100 to 900 gets x 300, and a computed x of -50 in a work area starting at 0
    // becomes 0.
    LONG x = (reference.left + reference.right - w) / 2, y = (reference.top + reference.bottom - h) / 2;
    if (x < work.left)
        x = work.left;
    else if (x + w > work.right)
        x = work.right - w;
    if (y < work.top)
        y = work.top;
    else if (y + h > work.bottom)
        y = work.bottom - h;
    // Moves only: size, z-order and activation are left as they are.
    SetWindowPos(m_hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// [SECTION] Window services

void CWidgetWnd::Close(unsigned code)
{
    // Posted, not sent, so the close passes through a running DoModal loop, which takes the code
    // from wParam.
    if (m_hwnd)
        ::PostMessageA(m_hwnd, WM_CLOSE, code, 0);
}

void CWidgetWnd::EndDialog(unsigned code)
{
    // Stored before sending, because a sent WM_CLOSE goes straight to the window procedure and
    // never through the modal loops that read wParam.
    m_result = code;
    ::SendMessageA(m_hwnd, WM_CLOSE, code, 0);
}

// SW_SHOWNA shows the window without activating it.
void CWidgetWnd::ShowWindow(bool show) { ::ShowWindow(m_hwnd, show ? SW_SHOWNA : SW_HIDE); }

void CWidgetWnd::EnableWindow(int enable) { ::EnableWindow(m_hwnd, enable); }

LRESULT CWidgetWnd::PostMessageA(UINT message, WPARAM wparam, LPARAM lparam)
{
    return ::PostMessageA(m_hwnd, message, wparam, lparam);
}

LRESULT CWidgetWnd::SendMessageA(UINT message, WPARAM wparam, LPARAM lparam)
{
    return ::SendMessageA(m_hwnd, message, wparam, lparam);
}

void CWidgetWnd::SetTitle(const char* title) { SetWindowTextA(m_hwnd, title ? title : ""); }

void CWidgetWnd::SetIcon(unsigned resourceId)
{
    if (!m_hwnd)
        return;
    // The same icon is given for both the large and the small size.
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(resourceId));
    ::SendMessageA(m_hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    ::SendMessageA(m_hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

void CWidgetWnd::SetOpacity(BYTE alpha)
{
    if (!m_hwnd)
        return;
    LONG exStyle = GetWindowLongA(m_hwnd, GWL_EXSTYLE);
    // WS_EX_LAYERED is added on first use; after that only the alpha changes, where 0 is fully
    // transparent and 255 opaque.
    if (!(exStyle & WS_EX_LAYERED))
        SetWindowLongA(m_hwnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    SetLayeredWindowAttributes(m_hwnd, 0, alpha, LWA_ALPHA);
}

void CWidgetWnd::ShowTaskbarIcon(bool show)
{
    LONG exStyle = GetWindowLongA(m_hwnd, GWL_EXSTYLE);
    // Showing clears WS_EX_TOOLWINDOW and sets WS_EX_APPWINDOW, keeping the other extended bits;
    // hiding replaces the whole extended style with WS_EX_TOOLWINDOW, so bits such as the
    // WS_EX_LAYERED set by SetOpacity go.
    exStyle = show ? ((exStyle & ~(WS_EX_TOOLWINDOW | WS_EX_APPWINDOW)) | WS_EX_APPWINDOW) : LONG(WS_EX_TOOLWINDOW);
    SetWindowLongA(m_hwnd, GWL_EXSTYLE, exStyle);
    // SWP_FRAMECHANGED makes the changed extended style take effect without moving or resizing the
    // window.
    SetWindowPos(m_hwnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE);
    UpdateWindow(m_hwnd);
}

void CWidgetWnd::EnableDragDrop(bool enable)
{
    // Without an installed hook the request is ignored.
    if (DragDropHook hook = g_dragDropHook.load())
        hook(this, enable);
}

void CWidgetWnd::TurnDropTargetOff()
{
    // Only a window that has a drop target calls the hook, and then always with false.
    if (m_dropTarget)
        if (DragDropHook hook = g_dragDropHook.load())
            hook(this, false);
}
