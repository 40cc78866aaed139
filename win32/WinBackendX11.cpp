// The X11 back end: the layer's top-level windows shown as X windows, and the display's input
// fed back through the input system. Child windows are drawn into their top-level window's
// image by the layer, so only top-level windows get X windows.
//
// Threads: the first thread that creates a top-level window is the UI thread; only it reads
// the connection (ReadEvents, WaitForMessages). Other threads may present, place and title
// windows (Xlib is initialised for threads). The back end's mutex guards its records and is
// never held while the layer's mutex is taken or a window procedure runs.
//
// [SECTION] Connection, errors and the back end's records
// [SECTION] Windows: creation, placement, titles, show states
// [SECTION] Presentation: MIT-SHM or XPutImage, shapes
// [SECTION] Events: input, focus, expose, configure, protocols
// [SECTION] Cursors, monitors and the clipboard
// [SECTION] The back end

#include "win32/WinBackend.h"

#include "win32/WinCaret.h"
#include "win32/WinClipboard.h"
#include "win32/WinCodePage.h"
#include "win32/WinCursor.h"
#include "win32/WinDesktopTest.h"
#include "win32/WinGlobalMemory.h"
#include "win32/WinInput.h"
#include "win32/WinLayered.h"
#include "win32/WinMessage.h"
#include "win32/WinMonitorTest.h"
#include "win32/WinRuntime.h"
#include "win32/WinWindow.h"
#include "win32/WinWindowState.h"
#include "win32/WinX11Keys.h"

#include <X11/Xatom.h>
#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

//-----------------------------------------------------------------------------
// [SECTION] Connection, errors and the back end's records
//-----------------------------------------------------------------------------

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    OutputDebugStringA(line);
}

std::atomic<unsigned> g_errorCount{0};

// A window gone, a visual missing: logged, never fatal.
int OnXError(Display* display, XErrorEvent* error)
{
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof(text));
    Log("X11: error %d (%s) in request %d.%d on resource 0x%lx\n", error->error_code, text, error->request_code,
        error->minor_code, error->resourceid);
    g_errorCount.fetch_add(1);
    return 0;
}

int OnXIOError(Display*) { return 0; }  // the exit handler below decides

struct XWin {
    HWND hwnd = nullptr;
    ::Window xid = 0;
    GC gc = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
    bool argb = false;  // 32-bit visual: the alpha reaches a compositing manager
    bool overrideRedirect = false;
    bool mapRequested = false;
    bool viewable = false;
    bool reparented = false;  // a window manager framed it: events come in the frame's coordinates
    bool maximized = false;
    bool iconified = false;             // the window manager was asked to minimise it
    RECT geometry{};                    // what the X server has, or was last asked for
    unsigned long configureSerial = 0;  // ConfigureNotify before this answers an older request
    std::vector<DWORD> shown;           // the last presented image, top-down premultiplied BGRA
    LONG shownWidth = 0;
    LONG shownHeight = 0;
    std::vector<XRectangle> shape;  // bounding shape from the alpha; empty: none
    bool clickThrough = false;
    XIC xic = nullptr;
    XImage* shmImage = nullptr;
    XShmSegmentInfo shmInfo{};
    bool shmPending = false;  // the server may still read the segment
};

struct Atoms {
    Atom wmProtocols, wmDeleteWindow, wmState, netWmPing, netWmName, utf8String, netWmState, netWmStateMaximizedH,
        netWmStateMaximizedV, netWmStateAbove, netWmStateSkipTaskbar, netWmWindowType, typeNormal, typeDialog,
        typeUtility, typePopupMenu, motifHints, netWmPid, netSupported, netSupportingWmCheck, netWmMoveResize,
        netWorkarea, clipboard, targets, text, textPlain, clipProperty, incr, resourceManager, netWmCmS0;
};

struct X11Display {
    Display* display = nullptr;
    int screen = 0;
    ::Window root = 0;
    Visual* visual = nullptr;
    int depth = 0;
    Visual* argbVisual = nullptr;
    Colormap argbColormap = 0;
    bool shm = false;
    bool shape = false;
    bool randr = false;
    int randrEvent = 0;
    bool fixes = false;  // selection owner changes are reported
    int fixesEvent = 0;
    int wakeFd = -1;
    XIM im = nullptr;
    ::Window helper = 0;  // unmapped: owns the clipboard, receives conversions
    Atoms atoms{};
    Cursor blankCursor = 0;

    std::mutex mutex;  // guards everything below
    std::unordered_map<HWND, XWin> windows;
    std::unordered_map<::Window, HWND> byXid;
    std::map<WORD, Cursor> cursors;
    HCURSOR shownCursor = nullptr;
    bool cursorShown = false;
    HWND focusAsked = nullptr;      // the window the server was last asked to focus
    unsigned long focusSerial = 0;  // the request that asked
    std::string clipboardText;      // what this process offers while it owns CLIPBOARD
    bool ownsClipboard = false;
    bool importingClipboard = false;  // the layer's clipboard takes another client's text
    HWND caretTop = nullptr;          // the top-level window last shown with the caret
    HWND grabbed = nullptr;           // the capture window the pointer grab serves
    ::Window grabbedXid = 0;          // the X window that holds the grab
    HWND grabWaits = nullptr;         // a capture window whose grab waits for a map
    UINT dpi = 96;

    std::atomic<bool> uiThreadSet{false};
    std::thread::id uiThread;
    std::shared_ptr<WinState::Queue> uiQueue;
    std::atomic<bool> lost{false};
    std::atomic<bool> windowManager{false};
    std::atomic<bool> wmMoveResize{false};
};

bool OnUiThread(const X11Display& x)
{
    return x.uiThreadSet.load() && x.uiThread == std::this_thread::get_id() && !x.lost.load();
}

// A round trip on another thread may pull events into Xlib's queue, where the UI thread's
// poll on the connection would not see them: wake it.
void WakeUiIfQueued(X11Display& x)
{
    if (!OnUiThread(x) && XEventsQueued(x.display, QueuedAlready) > 0 && x.wakeFd >= 0) {
        const uint64_t one = 1;
        ssize_t written = write(x.wakeFd, &one, sizeof(one));
        (void)written;
    }
}

void RoundTrip(X11Display& x)
{
    XSync(x.display, False);
    WakeUiIfQueued(x);
}

// Losing the display ends the UI thread's message loop; the process goes on headless.
void OnConnectionLost(Display*, void* data)
{
    X11Display& x = *static_cast<X11Display*>(data);
    if (x.lost.exchange(true))
        return;
    Log("X11: the display connection is lost; the message loop ends\n");
    std::lock_guard<std::mutex> lock(WinState::Mutex());
    if (x.uiQueue) {
        x.uiQueue->quitPending = true;
        x.uiQueue->quitCode = 0;
        x.uiQueue->wake.notify_all();
    }
}

Atom Intern(Display* d, const char* name) { return XInternAtom(d, name, False); }

void InternAtoms(X11Display& x)
{
    Display* d = x.display;
    Atoms& a = x.atoms;
    a.wmProtocols = Intern(d, "WM_PROTOCOLS");
    a.wmDeleteWindow = Intern(d, "WM_DELETE_WINDOW");
    a.wmState = Intern(d, "WM_STATE");
    a.netWmPing = Intern(d, "_NET_WM_PING");
    a.netWmName = Intern(d, "_NET_WM_NAME");
    a.utf8String = Intern(d, "UTF8_STRING");
    a.netWmState = Intern(d, "_NET_WM_STATE");
    a.netWmStateMaximizedH = Intern(d, "_NET_WM_STATE_MAXIMIZED_HORZ");
    a.netWmStateMaximizedV = Intern(d, "_NET_WM_STATE_MAXIMIZED_VERT");
    a.netWmStateAbove = Intern(d, "_NET_WM_STATE_ABOVE");
    a.netWmStateSkipTaskbar = Intern(d, "_NET_WM_STATE_SKIP_TASKBAR");
    a.netWmWindowType = Intern(d, "_NET_WM_WINDOW_TYPE");
    a.typeNormal = Intern(d, "_NET_WM_WINDOW_TYPE_NORMAL");
    a.typeDialog = Intern(d, "_NET_WM_WINDOW_TYPE_DIALOG");
    a.typeUtility = Intern(d, "_NET_WM_WINDOW_TYPE_UTILITY");
    a.typePopupMenu = Intern(d, "_NET_WM_WINDOW_TYPE_POPUP_MENU");
    a.motifHints = Intern(d, "_MOTIF_WM_HINTS");
    a.netWmPid = Intern(d, "_NET_WM_PID");
    a.netSupported = Intern(d, "_NET_SUPPORTED");
    a.netSupportingWmCheck = Intern(d, "_NET_SUPPORTING_WM_CHECK");
    a.netWmMoveResize = Intern(d, "_NET_WM_MOVERESIZE");
    a.netWorkarea = Intern(d, "_NET_WORKAREA");
    a.clipboard = Intern(d, "CLIPBOARD");
    a.targets = Intern(d, "TARGETS");
    a.text = Intern(d, "TEXT");
    a.textPlain = Intern(d, "text/plain;charset=utf-8");
    a.clipProperty = Intern(d, "TARNIC_SELECTION");
    a.incr = Intern(d, "INCR");
    a.resourceManager = Intern(d, "RESOURCE_MANAGER");
    char name[32];
    std::snprintf(name, sizeof(name), "_NET_WM_CM_S%d", x.screen);
    a.netWmCmS0 = Intern(d, name);
}

// A property of 32-bit items (longs in Xlib's memory); empty when absent.
std::vector<long> ReadLongs(X11Display& x, ::Window window, Atom property, Atom type)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> out;
    if (XGetWindowProperty(x.display, window, property, 0, 1024, False, type, &actualType, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && format == 32)
        out.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    if (data != nullptr)
        XFree(data);
    return out;
}

// Whether a window manager that follows the extended hints runs, and whether it moves and
// sizes windows for their clients; read at start and when the root's properties change.
void RefreshWindowManager(X11Display& x)
{
    const bool running = !ReadLongs(x, x.root, x.atoms.netSupportingWmCheck, XA_WINDOW).empty();
    std::vector<long> supported = running ? ReadLongs(x, x.root, x.atoms.netSupported, XA_ATOM) : std::vector<long>();
    x.windowManager = running;
    x.wmMoveResize =
        std::find(supported.begin(), supported.end(), static_cast<long>(x.atoms.netWmMoveResize)) != supported.end();
}

Cursor CursorOfLocked(X11Display& x, HCURSOR cursor);

//-----------------------------------------------------------------------------
// [SECTION] Windows: creation, placement, titles, show states
//-----------------------------------------------------------------------------

struct LayerWindow {
    bool exists = false;
    bool topLevel = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND owner = nullptr;
    RECT screen{};
    bool visible = false;
    std::string title;
};

LayerWindow ReadLayerWindow(HWND window)
{
    LayerWindow out;
    std::lock_guard<std::mutex> lock(WinState::Mutex());
    WinState::Window* w = WinState::Find(window);
    if (w == nullptr)
        return out;
    out.exists = true;
    out.topLevel = WinState::Find(w->parent) == nullptr;
    out.style = w->style;
    out.exStyle = w->exStyle;
    out.owner = w->owner;
    out.screen = WinState::ScreenRectLocked(*w);
    out.visible = WinState::IsVisibleLocked(*w);
    out.title = w->text;
    return out;
}

// Pop-ups without a caption or a sizing frame (menus, tooltips, drop-downs, shadows) bypass
// the window manager.
bool WantsOverrideRedirect(DWORD style) { return (style & WS_POPUP) && !(style & (WS_CAPTION | WS_THICKFRAME)); }

XWin* FindLocked(X11Display& x, HWND window)
{
    auto it = x.windows.find(window);
    return it == x.windows.end() ? nullptr : &it->second;
}

void SetTitleLocked(X11Display& x, const XWin& w, const std::string& title)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(title.c_str());
    XChangeProperty(x.display, w.xid, x.atoms.netWmName, x.atoms.utf8String, 8, PropModeReplace, bytes,
                    static_cast<int>(title.size()));
    XChangeProperty(x.display, w.xid, XA_WM_NAME, x.atoms.utf8String, 8, PropModeReplace, bytes,
                    static_cast<int>(title.size()));
}

// Hints that depend on the style words: type, decorations, states, owner, click-through.
void SetHintsLocked(X11Display& x, XWin& w, const LayerWindow& layer)
{
    Display* d = x.display;
    const Atoms& a = x.atoms;
    Atom type = w.overrideRedirect                   ? a.typePopupMenu
                : (layer.exStyle & WS_EX_TOOLWINDOW) ? a.typeUtility
                : layer.owner != nullptr             ? a.typeDialog
                                                     : a.typeNormal;
    XChangeProperty(d, w.xid, a.netWmWindowType, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&type),
                    1);
    // The layer's windows draw their own frame unless they ask for a caption.
    long motif[5] = {2, 0, (layer.style & WS_CAPTION) == WS_CAPTION ? 1 : 0, 0, 0};
    XChangeProperty(d, w.xid, a.motifHints, a.motifHints, 32, PropModeReplace, reinterpret_cast<unsigned char*>(motif),
                    5);
    std::vector<Atom> states;
    if (layer.exStyle & WS_EX_TOPMOST)
        states.push_back(a.netWmStateAbove);
    if (layer.exStyle & WS_EX_TOOLWINDOW)
        states.push_back(a.netWmStateSkipTaskbar);
    if (layer.style & WS_MAXIMIZE) {
        states.push_back(a.netWmStateMaximizedH);
        states.push_back(a.netWmStateMaximizedV);
    }
    XChangeProperty(d, w.xid, a.netWmState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(states.data()), static_cast<int>(states.size()));
    XWin* owner = FindLocked(x, layer.owner);
    if (owner != nullptr)
        XSetTransientForHint(d, w.xid, owner->xid);
    else
        XDeleteProperty(d, w.xid, XA_WM_TRANSIENT_FOR);
}

// Click-through windows have an empty input shape: the server passes the pointer below.
void SetClickThroughLocked(X11Display& x, XWin& w, const LayerWindow& layer)
{
    bool clickThrough = (layer.exStyle & WS_EX_TRANSPARENT) != 0;
    if (!x.shape || clickThrough == w.clickThrough)
        return;
    if (clickThrough)
        XShapeCombineRectangles(x.display, w.xid, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    else
        XShapeCombineMask(x.display, w.xid, ShapeInput, 0, 0, None, ShapeSet);
    w.clickThrough = clickThrough;
}

void CreateXWindowLocked(X11Display& x, HWND window, const LayerWindow& layer)
{
    Display* d = x.display;
    XWin w;
    w.hwnd = window;
    w.overrideRedirect = WantsOverrideRedirect(layer.style);
    // Translucency needs a compositing manager; without one a layered window is shaped.
    w.argb =
        (layer.exStyle & WS_EX_LAYERED) && x.argbVisual != nullptr && XGetSelectionOwner(d, x.atoms.netWmCmS0) != None;
    w.visual = w.argb ? x.argbVisual : x.visual;
    w.depth = w.argb ? 32 : x.depth;
    XSetWindowAttributes attributes{};
    unsigned long mask = CWEventMask | CWBackPixmap | CWBitGravity | CWOverrideRedirect | CWColormap | CWBorderPixel;
    attributes.event_mask = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | EnterWindowMask | LeaveWindowMask | KeyPressMask | KeyReleaseMask |
                            FocusChangeMask | PropertyChangeMask;
    attributes.background_pixmap = None;  // the back end paints every pixel; no flash of a background
    attributes.bit_gravity = NorthWestGravity;
    attributes.override_redirect = w.overrideRedirect;
    attributes.colormap = w.argb ? x.argbColormap : DefaultColormap(d, x.screen);
    attributes.border_pixel = 0;
    w.geometry = layer.screen;
    const int width = std::max<LONG>(1, layer.screen.right - layer.screen.left);
    const int height = std::max<LONG>(1, layer.screen.bottom - layer.screen.top);
    w.xid = XCreateWindow(d, x.root, layer.screen.left, layer.screen.top, width, height, 0, w.depth, InputOutput,
                          w.visual, mask, &attributes);
    w.gc = XCreateGC(d, w.xid, 0, nullptr);
    Atom protocols[] = {x.atoms.wmDeleteWindow, x.atoms.netWmPing};
    XSetWMProtocols(d, w.xid, protocols, 2);
    long pid = getpid();
    XChangeProperty(d, w.xid, x.atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    XClassHint classHint{const_cast<char*>("tarnic"), const_cast<char*>("Tarnic")};
    XSetClassHint(d, w.xid, &classHint);
    XWMHints wmHints{};
    wmHints.flags = InputHint | StateHint;
    wmHints.input = True;
    wmHints.initial_state = NormalState;
    XSetWMHints(d, w.xid, &wmHints);
    XSizeHints sizeHints{};
    sizeHints.flags = USPosition | USSize;  // the layer placed it: window managers keep the place
    sizeHints.x = layer.screen.left;
    sizeHints.y = layer.screen.top;
    sizeHints.width = width;
    sizeHints.height = height;
    XSetWMNormalHints(d, w.xid, &sizeHints);
    SetHintsLocked(x, w, layer);
    SetClickThroughLocked(x, w, layer);
    SetTitleLocked(x, w, layer.title);
    if (x.im != nullptr) {
        w.xic = XCreateIC(x.im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, w.xid,
                          XNFocusWindow, w.xid, nullptr);
        long filtered = 0;
        if (w.xic != nullptr && XGetICValues(w.xic, XNFilterEvents, &filtered, nullptr) == nullptr)
            XSelectInput(d, w.xid, attributes.event_mask | filtered);
    }
    if (x.cursorShown)
        XDefineCursor(d, w.xid, CursorOfLocked(x, x.shownCursor));
    x.byXid[w.xid] = window;
    x.windows[window] = std::move(w);
}

void FreeShmLocked(X11Display& x, XWin& w)
{
    if (w.shmImage == nullptr)
        return;
    XShmDetach(x.display, &w.shmInfo);
    XDestroyImage(w.shmImage);
    shmdt(w.shmInfo.shmaddr);
    w.shmImage = nullptr;
    w.shmPending = false;
}

// The server ended the grab (its window went or was unmapped) or we released it.
void ForgetGrabLocked(X11Display& x)
{
    x.grabbed = nullptr;
    x.grabbedXid = 0;
}

void DestroyXWindowLocked(X11Display& x, XWin& w)
{
    FreeShmLocked(x, w);
    if (w.xic != nullptr)
        XDestroyIC(w.xic);
    XFreeGC(x.display, w.gc);
    XDestroyWindow(x.display, w.xid);
    x.byXid.erase(w.xid);
    if (x.focusAsked == w.hwnd)
        x.focusAsked = nullptr;
    if (x.grabbedXid == w.xid)
        ForgetGrabLocked(x);
    x.windows.erase(w.hwnd);
}

// The mouse capture is a pointer grab on the capture window's X window, with the events of
// the process's own windows reported as usual: a press on another client or on the root
// still reaches the capture window, as a press outside it does on Windows. A window that is
// not viewable yet is grabbed once the server maps it. False when another client holds the
// pointer, so the capture cannot be had.
bool GrabForCaptureLocked(X11Display& x, HWND capture, HWND top)
{
    if (capture == x.grabbed)
        return true;
    if (capture == nullptr) {
        XUngrabPointer(x.display, CurrentTime);
        ForgetGrabLocked(x);
        return true;
    }
    XWin* w = FindLocked(x, top);
    if (w == nullptr || !w->viewable || capture == x.grabWaits)
        return true;
    const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;
    const int status =
        XGrabPointer(x.display, w->xid, True, mask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    if (status == GrabSuccess) {
        x.grabbed = capture;
        x.grabbedXid = w->xid;
        return true;
    }
    if (status == GrabNotViewable) {  // a managed window's frame is not mapped yet
        x.grabWaits = capture;
        return true;
    }
    return false;
}

// The window manager's maximised state follows the layer's while the window is mapped.
void SendNetStateLocked(X11Display& x, XWin& w, bool on, Atom first, Atom second)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w.xid;
    e.xclient.message_type = x.atoms.netWmState;
    e.xclient.format = 32;
    e.xclient.data.l[0] = on ? 1 : 0;
    e.xclient.data.l[1] = static_cast<long>(first);
    e.xclient.data.l[2] = static_cast<long>(second);
    e.xclient.data.l[3] = 1;
    XSendEvent(x.display, x.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

void PlaceLocked(X11Display& x, XWin& w, const LayerWindow& layer, bool windowManager)
{
    Display* d = x.display;
    const bool minimized = (layer.style & WS_MINIMIZE) != 0;
    const bool sized = layer.screen.right > layer.screen.left && layer.screen.bottom > layer.screen.top;
    const bool overrideRedirect = WantsOverrideRedirect(layer.style);
    if (overrideRedirect != w.overrideRedirect && !w.mapRequested) {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = overrideRedirect;
        XChangeWindowAttributes(d, w.xid, CWOverrideRedirect, &attributes);
        w.overrideRedirect = overrideRedirect;
    }
    if (!w.mapRequested)
        SetHintsLocked(x, w, layer);
    SetClickThroughLocked(x, w, layer);
    if (layer.visible && minimized && windowManager) {
        if (w.mapRequested && !w.iconified)
            XIconifyWindow(d, w.xid, x.screen);
        w.iconified = w.mapRequested;
        return;
    }
    if (!layer.visible || minimized || !sized) {
        if (w.mapRequested) {
            XUnmapWindow(d, w.xid);
            w.mapRequested = false;
            w.iconified = false;
        }
        return;
    }
    const RECT& r = layer.screen;
    if (r.left != w.geometry.left || r.top != w.geometry.top || r.right != w.geometry.right ||
        r.bottom != w.geometry.bottom) {
        w.configureSerial = NextRequest(d);
        XMoveResizeWindow(d, w.xid, r.left, r.top, r.right - r.left, r.bottom - r.top);
        w.geometry = r;
    }
    const bool maximized = (layer.style & WS_MAXIMIZE) != 0;
    if (w.mapRequested && maximized != w.maximized && windowManager)
        SendNetStateLocked(x, w, maximized, x.atoms.netWmStateMaximizedH, x.atoms.netWmStateMaximizedV);
    w.maximized = maximized;
    if (!w.mapRequested || w.iconified) {
        SetTitleLocked(x, w, layer.title);
        XMapRaised(d, w.xid);
        w.mapRequested = true;
        w.iconified = false;
    }
}

//-----------------------------------------------------------------------------
// [SECTION] Presentation: MIT-SHM or XPutImage, shapes
//-----------------------------------------------------------------------------

// A segment as large as the window's image; false when the server cannot attach it.
bool EnsureShmLocked(X11Display& x, XWin& w)
{
    if (w.shmImage != nullptr && w.shmImage->width == w.shownWidth && w.shmImage->height == w.shownHeight)
        return true;
    FreeShmLocked(x, w);
    XImage* image =
        XShmCreateImage(x.display, w.visual, w.depth, ZPixmap, nullptr, &w.shmInfo, w.shownWidth, w.shownHeight);
    if (image == nullptr)
        return false;
    w.shmInfo.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * image->height, IPC_CREAT | 0600);
    if (w.shmInfo.shmid < 0) {
        XDestroyImage(image);
        return false;
    }
    w.shmInfo.shmaddr = image->data = static_cast<char*>(shmat(w.shmInfo.shmid, nullptr, 0));
    w.shmInfo.readOnly = True;
    const unsigned errors = g_errorCount.load();
    bool attached = image->data != reinterpret_cast<char*>(-1) && XShmAttach(x.display, &w.shmInfo);
    if (attached)
        RoundTrip(x);
    shmctl(w.shmInfo.shmid, IPC_RMID, nullptr);  // gone once both sides detach
    if (!attached || g_errorCount.load() != errors) {
        if (attached)
            XShmDetach(x.display, &w.shmInfo);
        if (image->data != reinterpret_cast<char*>(-1))
            shmdt(image->data);
        image->data = nullptr;
        XDestroyImage(image);
        x.shm = false;  // a remote server: plain requests from now on
        Log("X11: MIT-SHM does not attach; images go by XPutImage\n");
        return false;
    }
    w.shmImage = image;
    return true;
}

void PutAreaLocked(X11Display& x, XWin& w, RECT box)
{
    box.left = std::max<LONG>(box.left, 0);
    box.top = std::max<LONG>(box.top, 0);
    box.right = std::min(box.right, w.shownWidth);
    box.bottom = std::min(box.bottom, w.shownHeight);
    if (!w.viewable || box.right <= box.left || box.bottom <= box.top)
        return;
    const unsigned width = static_cast<unsigned>(box.right - box.left),
                   height = static_cast<unsigned>(box.bottom - box.top);
    if (x.shm && EnsureShmLocked(x, w)) {
        if (w.shmPending)
            RoundTrip(x);
        for (LONG y = box.top; y < box.bottom; ++y)
            std::memcpy(w.shmImage->data + static_cast<size_t>(y) * w.shmImage->bytes_per_line + box.left * 4,
                        &w.shown[static_cast<size_t>(y) * w.shownWidth + box.left], width * 4);
        XShmPutImage(x.display, w.xid, w.gc, w.shmImage, box.left, box.top, box.left, box.top, width, height, False);
        w.shmPending = true;
        return;
    }
    XImage* image = XCreateImage(x.display, w.visual, w.depth, ZPixmap, 0, reinterpret_cast<char*>(w.shown.data()),
                                 w.shownWidth, w.shownHeight, 32, w.shownWidth * 4);
    if (image == nullptr)
        return;
    image->byte_order = LSBFirst;  // the words are in this machine's order; Xlib swaps for the server
    XPutImage(x.display, w.xid, w.gc, image, box.left, box.top, box.left, box.top, width, height);
    image->data = nullptr;
    XDestroyImage(image);
}

// The box of pixels that differ between the images (of one size); empty when none does.
RECT ChangedBox(const std::vector<DWORD>& before, const std::vector<DWORD>& after, LONG width, LONG height)
{
    RECT box{width, height, 0, 0};
    for (LONG y = 0; y < height; ++y) {
        const DWORD* a = &before[static_cast<size_t>(y) * width];
        const DWORD* b = &after[static_cast<size_t>(y) * width];
        if (std::memcmp(a, b, static_cast<size_t>(width) * 4) == 0)
            continue;
        LONG left = 0, right = width;
        while (a[left] == b[left])
            ++left;
        while (a[right - 1] == b[right - 1])
            --right;
        box = RECT{std::min(box.left, left), std::min(box.top, y), std::max(box.right, right), y + 1};
    }
    return box;
}

// Without translucency, transparent pixels are cut out of the window (drawn nowhere, never hit).
std::vector<XRectangle> ShapeOf(const XWin& w)
{
    std::vector<XRectangle> rects;
    bool cut = false;
    for (LONG y = 0; y < w.shownHeight; ++y) {
        const DWORD* row = &w.shown[static_cast<size_t>(y) * w.shownWidth];
        for (LONG x = 0; x < w.shownWidth;) {
            while (x < w.shownWidth && (row[x] >> 24) == 0) {
                ++x;
                cut = true;
            }
            LONG start = x;
            while (x < w.shownWidth && (row[x] >> 24) != 0)
                ++x;
            if (x > start)
                rects.push_back(XRectangle{static_cast<short>(start), static_cast<short>(y),
                                           static_cast<unsigned short>(x - start), 1});
        }
    }
    if (!cut)
        rects.clear();
    else if (rects.empty())
        rects.push_back(XRectangle{0, 0, 0, 0});  // all transparent: an empty shape
    return rects;
}

bool SameRects(const std::vector<XRectangle>& a, const std::vector<XRectangle>& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const XRectangle& p, const XRectangle& q) {
               return p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height;
           });
}

void PresentLocked(X11Display& x, XWin& w, Win32Test::WindowImage& image)
{
    RECT box{0, 0, image.width, image.height};
    if (image.width == w.shownWidth && image.height == w.shownHeight)
        box = ChangedBox(w.shown, image.pixels, image.width, image.height);
    w.shown.swap(image.pixels);
    w.shownWidth = image.width;
    w.shownHeight = image.height;
    if (x.shape && !w.argb) {
        std::vector<XRectangle> shape = ShapeOf(w);
        if (!SameRects(shape, w.shape)) {
            if (shape.empty())
                XShapeCombineMask(x.display, w.xid, ShapeBounding, 0, 0, None, ShapeSet);
            else
                XShapeCombineRectangles(x.display, w.xid, ShapeBounding, 0, 0, shape.data(),
                                        static_cast<int>(shape.size()), ShapeSet, YXBanded);
            w.shape.swap(shape);
        }
    }
    PutAreaLocked(x, w, box);
}

//-----------------------------------------------------------------------------
// [SECTION] Cursors, monitors and the clipboard
//-----------------------------------------------------------------------------

struct CursorName {
    WORD id;
    const char* name;  // the theme's name
    unsigned shape;    // the core font's shape when the theme has none
};
const CursorName kCursorNames[] = {
    {32512, "left_ptr", XC_left_ptr},
    {32513, "xterm", XC_xterm},
    {32514, "watch", XC_watch},
    {32515, "crosshair", XC_crosshair},
    {32516, "sb_up_arrow", XC_sb_up_arrow},
    {32640, "fleur", XC_fleur},
    {32641, "icon", XC_icon},
    {32642, "bottom_right_corner", XC_bottom_right_corner},
    {32643, "bottom_left_corner", XC_bottom_left_corner},
    {32644, "sb_h_double_arrow", XC_sb_h_double_arrow},
    {32645, "sb_v_double_arrow", XC_sb_v_double_arrow},
    {32646, "fleur", XC_fleur},
    {32648, "not-allowed", XC_X_cursor},
    {32649, "hand2", XC_hand2},
    {32650, "left_ptr_watch", XC_watch},
    {32651, "question_arrow", XC_question_arrow},
};

Cursor CursorOfLocked(X11Display& x, HCURSOR cursor)
{
    if (cursor == nullptr)
        return x.blankCursor;  // SetCursor(NULL) hides the cursor, as on Windows
    WORD id = Win32Cursor::ShapeOf(cursor);
    auto found = x.cursors.find(id);
    if (found != x.cursors.end())
        return found->second;
    Cursor c = None;
    for (const CursorName& n : kCursorNames) {
        if (n.id != id)
            continue;
        c = XcursorLibraryLoadCursor(x.display, n.name);
        if (c == None)
            c = XCreateFontCursor(x.display, n.shape);
    }
    x.cursors[id] = c;
    return c;
}

// Xft.dpi of the X resources, as desktops set it; 96 when absent.
UINT ResourceDpi(X11Display& x)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    UINT dpi = 96;
    if (XGetWindowProperty(x.display, x.root, x.atoms.resourceManager, 0, 1 << 20, False, XA_STRING, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        XrmDatabase db = XrmGetStringDatabase(reinterpret_cast<char*>(data));
        char* kind = nullptr;
        XrmValue value{};
        if (db != nullptr && XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &kind, &value) && value.addr != nullptr) {
            double parsed = std::atof(value.addr);
            if (parsed >= 24 && parsed <= 960)
                dpi = static_cast<UINT>(parsed + 0.5);
        }
        if (db != nullptr)
            XrmDestroyDatabase(db);
    }
    if (data != nullptr)
        XFree(data);
    return dpi;
}

// The monitor family shows the display's monitors (XRandR; one for the screen without it),
// each with the desktop's work area inside it.
UINT RefreshMonitors(X11Display& x)
{
    const UINT dpi = ResourceDpi(x);
    std::vector<Win32Test::MonitorConfig> monitors;
    if (x.randr) {
        int count = 0;
        XRRMonitorInfo* info = XRRGetMonitors(x.display, x.root, True, &count);
        for (int i = 0; info != nullptr && i < count; ++i) {
            const XRRMonitorInfo& m = info[i];
            Win32Test::MonitorConfig config{{m.x, m.y, m.x + m.width, m.y + m.height}, {}, dpi, {m.mwidth, m.mheight}};
            monitors.insert(m.primary ? monitors.begin() : monitors.end(), config);
        }
        if (info != nullptr)
            XRRFreeMonitors(info);
    }
    if (monitors.empty()) {
        Display* d = x.display;
        monitors.push_back(Win32Test::MonitorConfig{{0, 0, DisplayWidth(d, x.screen), DisplayHeight(d, x.screen)},
                                                    {},
                                                    dpi,
                                                    {DisplayWidthMM(d, x.screen), DisplayHeightMM(d, x.screen)}});
    }
    std::vector<long> work = ReadLongs(x, x.root, x.atoms.netWorkarea, XA_CARDINAL);
    for (Win32Test::MonitorConfig& m : monitors) {
        m.work = m.rect;
        if (work.size() >= 4) {
            RECT area{m.rect.left, m.rect.top, m.rect.right, m.rect.bottom};
            area.left = std::max<LONG>(area.left, work[0]);
            area.top = std::max<LONG>(area.top, work[1]);
            area.right = std::min<LONG>(area.right, work[0] + work[2]);
            area.bottom = std::min<LONG>(area.bottom, work[1] + work[3]);
            if (area.right > area.left && area.bottom > area.top)
                m.work = area;
        }
    }
    Win32Test::SetMonitors(monitors.data(), static_cast<int>(monitors.size()));
    return dpi;
}

// Text for another client's request of the CLIPBOARD selection.
void AnswerSelectionRequest(X11Display& x, const XSelectionRequestEvent& request)
{
    Display* d = x.display;
    const Atoms& a = x.atoms;
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = d;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None;
    const Atom property = request.property != None ? request.property : request.target;  // old clients
    std::string text;
    {
        std::lock_guard<std::mutex> lock(x.mutex);
        text = x.clipboardText;
    }
    // Larger texts would need the incremental protocol, which is not offered.
    const bool fits = text.size() < static_cast<size_t>(XMaxRequestSize(d)) * 4 - 256;
    if (request.selection == a.clipboard && request.target == a.targets) {
        Atom targets[] = {a.targets, a.utf8String, a.textPlain, a.text, XA_STRING};
        XChangeProperty(d, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(targets), 5);
        reply.property = property;
    } else if (request.selection == a.clipboard && fits &&
               (request.target == a.utf8String || request.target == a.textPlain || request.target == a.text)) {
        XChangeProperty(d, request.requestor, property, a.utf8String, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        reply.property = property;
    } else if (request.selection == a.clipboard && fits && request.target == XA_STRING) {
        // STRING is Latin-1: other characters become '?'.
        std::u16string wide(text.size() + 1, u'\0');
        int units = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &wide[0],
                                        static_cast<int>(wide.size()));
        std::string latin;
        for (int i = 0; i < units; ++i)
            latin.push_back(wide[i] < 0x100 ? static_cast<char>(wide[i]) : '?');
        XChangeProperty(d, request.requestor, property, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(latin.data()), static_cast<int>(latin.size()));
        reply.property = property;
    }
    XSendEvent(d, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
    XFlush(d);
}

// Another client's clipboard text becomes the layer's: asked for when that client takes the
// CLIPBOARD selection, taken when the answer comes (the back end's ImportClipboard).
void RequestClipboard(X11Display& x, Time time)
{
    XDeleteProperty(x.display, x.helper, x.atoms.clipProperty);
    XConvertSelection(x.display, x.atoms.clipboard, x.atoms.utf8String, x.atoms.clipProperty, x.helper, time);
}

//-----------------------------------------------------------------------------
// [SECTION] The back end
//-----------------------------------------------------------------------------

class X11Backend final : public WinBackend {
public:
    explicit X11Backend(std::unique_ptr<X11Display> x) : x_(std::move(x)) {}

    const char* Name() const override { return "x11"; }

    void WindowCreated(HWND window) override
    {
        if (x_->lost)
            return;
        LayerWindow layer = ReadLayerWindow(window);
        if (!layer.exists || !layer.topLevel)
            return;
        if (!x_->uiThreadSet.load()) {
            std::lock_guard<std::mutex> lock(WinState::Mutex());
            x_->uiQueue = WinState::CurrentQueue();
            x_->uiThread = std::this_thread::get_id();
            x_->uiThreadSet = true;
        }
        std::lock_guard<std::mutex> lock(x_->mutex);
        CreateXWindowLocked(*x_, window, layer);
        XFlush(x_->display);
    }

    void WindowDestroyed(HWND window) override
    {
        if (x_->lost)
            return;
        std::lock_guard<std::mutex> lock(x_->mutex);
        if (XWin* w = FindLocked(*x_, window)) {
            DestroyXWindowLocked(*x_, *w);
            XFlush(x_->display);
        }
    }

    void WindowPlaced(HWND window, const RECT&, bool) override
    {
        if (x_->lost)
            return;
        LayerWindow layer = ReadLayerWindow(window);
        if (!layer.exists)
            return;
        std::lock_guard<std::mutex> lock(x_->mutex);
        if (XWin* w = FindLocked(*x_, window)) {
            PlaceLocked(*x_, *w, layer, x_->windowManager);
            XFlush(x_->display);
        }
    }

    void WindowTitleChanged(HWND window, const char* title) override
    {
        if (x_->lost)
            return;
        std::lock_guard<std::mutex> lock(x_->mutex);
        if (XWin* w = FindLocked(*x_, window)) {
            SetTitleLocked(*x_, *w, title);
            XFlush(x_->display);
        }
    }

    void WindowPainted(HWND window) override
    {
        if (x_->lost)
            return;
        HWND top = nullptr;
        {
            std::lock_guard<std::mutex> lock(WinState::Mutex());
            top = WinState::TopLevelOf(window);
        }
        Win32Test::WindowImage image;
        if (top == nullptr || !Win32Internal::ReadShownImage(top, &image))
            return;
        DrawCaret(top, &image);
        std::lock_guard<std::mutex> lock(x_->mutex);
        if (XWin* w = FindLocked(*x_, top)) {
            PresentLocked(*x_, *w, image);
            XFlush(x_->display);
        }
    }

    void ReadEvents() override
    {
        if (!OnUiThread(*x_))
            return;
        SyncWithLayer();
        while (!x_->lost && XPending(x_->display) > 0) {
            XEvent event;
            XNextEvent(x_->display, &event);
            if (XFilterEvent(&event, None))
                continue;
            Handle(event);
        }
    }

    void WaitForMessages(std::unique_lock<std::mutex>& lock, WinState::QueueWake& wake, long long timeoutMs) override
    {
        if (!OnUiThread(*x_)) {
            WinBackend::WaitForMessages(lock, wake, timeoutMs);
            return;
        }
        wake.descriptor = x_->wakeFd;
        lock.unlock();
        SyncWithLayer();
        XFlush(x_->display);
        if (!x_->lost && XEventsQueued(x_->display, QueuedAlready) == 0) {
            pollfd fds[2] = {{ConnectionNumber(x_->display), POLLIN, 0}, {x_->wakeFd, POLLIN, 0}};
            poll(fds, 2, timeoutMs < 0 ? -1 : static_cast<int>(std::min<long long>(timeoutMs, 1 << 30)));
            uint64_t count = 0;
            ssize_t drained = read(x_->wakeFd, &count, sizeof(count));
            (void)drained;
        }
        lock.lock();
        wake.descriptor = -1;
    }

    // Window managers that offer it run the move and size loop themselves.
    bool StartMoveSize(HWND window, int hit) override
    {
        static const struct {
            int hit;
            long direction;
        } kDirections[] = {{HTTOPLEFT, 0}, {HTTOP, 1},        {HTTOPRIGHT, 2}, {HTRIGHT, 3},  {HTBOTTOMRIGHT, 4},
                           {HTBOTTOM, 5},  {HTBOTTOMLEFT, 6}, {HTLEFT, 7},     {HTCAPTION, 8}};
        if (x_->lost || !x_->wmMoveResize)
            return false;
        auto found =
            std::find_if(std::begin(kDirections), std::end(kDirections), [hit](const auto& d) { return d.hit == hit; });
        POINT at{};
        GetCursorPos(&at);
        std::lock_guard<std::mutex> lock(x_->mutex);
        XWin* w = FindLocked(*x_, window);
        if (w == nullptr || found == std::end(kDirections))
            return false;
        XUngrabPointer(x_->display, CurrentTime);
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w->xid;
        e.xclient.message_type = x_->atoms.netWmMoveResize;
        e.xclient.format = 32;
        e.xclient.data.l[0] = at.x;
        e.xclient.data.l[1] = at.y;
        e.xclient.data.l[2] = found->direction;
        e.xclient.data.l[3] = Button1;
        e.xclient.data.l[4] = 1;
        XSendEvent(x_->display, x_->root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XFlush(x_->display);
        return true;
    }

    // The layer's loop follows a live mouse: it waits for the display while the button is down.
    bool WaitForMouseInput() override
    {
        if (!OnUiThread(*x_) || !(GetAsyncKeyState(VK_LBUTTON) & 0x8000))
            return false;
        if (XEventsQueued(x_->display, QueuedAfterFlush) == 0) {
            pollfd fd{ConnectionNumber(x_->display), POLLIN, 0};
            if (poll(&fd, 1, 2000) <= 0)
                return false;
        }
        ReadEvents();
        return true;
    }

    // The layer's clipboard text is offered as the CLIPBOARD selection; a clipboard without
    // text gives the selection up.
    void ClipboardChanged() override
    {
        if (x_->lost)
            return;
        std::string text;
        const bool hasText = Win32Test::ReadClipboardText(&text);
        std::lock_guard<std::mutex> lock(x_->mutex);
        if (x_->importingClipboard)
            return;
        x_->clipboardText = text;
        if (hasText || x_->ownsClipboard)
            XSetSelectionOwner(x_->display, x_->atoms.clipboard, hasText ? x_->helper : None, CurrentTime);
        x_->ownsClipboard = hasText;
        XFlush(x_->display);
    }

    // The caret is drawn inverted into the top-level window that holds it (it does not blink).
    void CaretChanged() override
    {
        if (x_->lost)
            return;
        Win32Test::CaretState caret = Win32Test::ReadCaret();
        HWND top = nullptr;
        {
            std::lock_guard<std::mutex> lock(WinState::Mutex());
            top = WinState::TopLevelOf(caret.window);
        }
        HWND previous = nullptr;
        {
            std::lock_guard<std::mutex> lock(x_->mutex);
            previous = x_->caretTop;
            x_->caretTop = top;
        }
        if (previous != nullptr && previous != top)
            WindowPainted(previous);
        if (top != nullptr)
            WindowPainted(top);
    }

    // Tray icons stay records of the layer: no system tray is joined.
    void TrayChanged() override {}

    unsigned long NativeWindow(HWND window) override
    {
        std::lock_guard<std::mutex> lock(x_->mutex);
        XWin* w = FindLocked(*x_, window);
        return w != nullptr ? w->xid : 0;
    }

private:
    static void DrawCaret(HWND top, Win32Test::WindowImage* image)
    {
        Win32Test::CaretState caret = Win32Test::ReadCaret();
        if (caret.window == nullptr || !caret.visible)
            return;
        RECT box{};
        {
            std::lock_guard<std::mutex> lock(WinState::Mutex());
            WinState::Window* owner = WinState::Find(caret.window);
            WinState::Window* shown = WinState::Find(top);
            if (owner == nullptr || shown == nullptr || WinState::TopLevelOf(caret.window) != top)
                return;
            const RECT client = WinState::ScreenClientLocked(*owner), window = WinState::ScreenRectLocked(*shown);
            box.left = client.left - window.left + caret.position.x;
            box.top = client.top - window.top + caret.position.y;
            box.right = std::min(box.left + caret.size.cx, client.right - window.left);
            box.bottom = std::min(box.top + caret.size.cy, client.bottom - window.top);
        }
        for (LONG y = std::max<LONG>(box.top, 0); y < std::min(box.bottom, image->height); ++y)
            for (LONG x = std::max<LONG>(box.left, 0); x < std::min(box.right, image->width); ++x)
                image->pixels[static_cast<size_t>(y) * image->width + x] ^= 0x00FFFFFF;
    }

    void ImportClipboard(const XSelectionEvent& answer)
    {
        if (answer.property == None)
            return;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const bool read = XGetWindowProperty(x_->display, x_->helper, x_->atoms.clipProperty, 0, 1 << 24, True,
                                             AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
                          data != nullptr && format == 8 && type != x_->atoms.incr;  // no incremental transfers
        std::string text = read ? std::string(reinterpret_cast<char*>(data), count) : std::string();
        if (data != nullptr)
            XFree(data);
        if (!read)
            return;
        {
            std::lock_guard<std::mutex> lock(x_->mutex);
            x_->importingClipboard = true;
        }
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
            if (block != nullptr) {
                std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
                GlobalUnlock(block);
                if (SetClipboardData(CF_TEXT, block) == nullptr)
                    GlobalFree(block);
            }
            CloseClipboard();
        }
        std::lock_guard<std::mutex> lock(x_->mutex);
        x_->importingClipboard = false;
    }

    // The cursor SetCursor chose and the window the layer activated reach the display; windows
    // of threads that ended (dropped without messages) go.
    void SyncWithLayer()
    {
        std::vector<HWND> known;
        {
            std::lock_guard<std::mutex> lock(x_->mutex);
            for (auto& entry : x_->windows)
                known.push_back(entry.first);
        }
        HCURSOR cursor = nullptr;
        HWND active = nullptr;
        HWND capture = nullptr;
        HWND captureTop = nullptr;
        std::vector<HWND> gone;
        {
            std::lock_guard<std::mutex> layerLock(WinState::Mutex());
            cursor = WinState::Reg().cursor;
            active = WinState::Reg().active;
            capture = WinState::Reg().capture;
            captureTop = WinState::TopLevelOf(capture);
            for (HWND window : known)
                if (WinState::Find(window) == nullptr)
                    gone.push_back(window);
        }
        bool captureRefused = false;
        {
            std::lock_guard<std::mutex> lock(x_->mutex);
            for (HWND window : gone)
                if (XWin* w = FindLocked(*x_, window))
                    DestroyXWindowLocked(*x_, *w);
            SyncCursorAndFocusLocked(cursor, active);
            captureRefused = !GrabForCaptureLocked(*x_, capture, captureTop);
        }
        // Another client holds the pointer: the capture is lost, as when another program takes it.
        if (captureRefused && LayerCapture() == capture)
            ReleaseCapture();
    }

    static HWND LayerCapture()
    {
        std::lock_guard<std::mutex> layerLock(WinState::Mutex());
        return WinState::Reg().capture;
    }

    void SyncCursorAndFocusLocked(HCURSOR cursor, HWND active)
    {
        if (!x_->cursorShown || cursor != x_->shownCursor) {
            Cursor c = CursorOfLocked(*x_, cursor);
            for (auto& entry : x_->windows)
                XDefineCursor(x_->display, entry.second.xid, c);
            x_->shownCursor = cursor;
            x_->cursorShown = true;
        }
        if (active != x_->focusAsked) {
            XWin* w = FindLocked(*x_, active);
            if (active == nullptr || (w != nullptr && w->viewable)) {
                x_->focusAsked = active;
                if (w != nullptr) {
                    x_->focusSerial = NextRequest(x_->display);
                    XRaiseWindow(x_->display, w->xid);
                    XSetInputFocus(x_->display, w->xid, RevertToParent, CurrentTime);
                }
            }
        }
    }

    HWND WindowOf(::Window xid)
    {
        std::lock_guard<std::mutex> lock(x_->mutex);
        auto it = x_->byXid.find(xid);
        return it == x_->byXid.end() ? nullptr : it->second;
    }

    void MovePointer(int x, int y)
    {
        POINT at{};
        GetCursorPos(&at);
        if (at.x != x || at.y != y)
            WinState::InputMouseMove(x, y);
    }

    void Handle(XEvent& event)
    {
        Display* d = x_->display;
        if (x_->randr && event.type == x_->randrEvent + RRScreenChangeNotify) {
            XRRUpdateConfiguration(&event);
            MonitorsChanged();
            return;
        }
        if (x_->fixes && event.type == x_->fixesEvent + XFixesSelectionNotify) {
            const XFixesSelectionNotifyEvent& e = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
            if (e.selection == x_->atoms.clipboard && e.owner != None && e.owner != x_->helper)
                RequestClipboard(*x_, e.selection_timestamp);
            return;
        }
        switch (event.type) {
        case SelectionRequest:
            AnswerSelectionRequest(*x_, event.xselectionrequest);
            return;
        case SelectionClear: {
            {
                std::lock_guard<std::mutex> lock(x_->mutex);
                x_->clipboardText.clear();
                x_->ownsClipboard = false;
            }
            if (!x_->fixes)
                RequestClipboard(*x_, event.xselectionclear.time);
            return;
        }
        case SelectionNotify:
            if (event.xselection.requestor == x_->helper && event.xselection.selection == x_->atoms.clipboard)
                ImportClipboard(event.xselection);
            return;
        case MappingNotify:
            XRefreshKeyboardMapping(&event.xmapping);
            return;
        case PropertyNotify:
            if (event.xproperty.window != x_->root)
                break;
            if (event.xproperty.atom == x_->atoms.resourceManager || event.xproperty.atom == x_->atoms.netWorkarea)
                MonitorsChanged();
            else if (event.xproperty.atom == x_->atoms.netSupportingWmCheck ||
                     event.xproperty.atom == x_->atoms.netSupported)
                RefreshWindowManager(*x_);
            return;
        default:
            break;
        }
        HWND window = WindowOf(event.xany.window);
        if (window == nullptr)
            return;
        switch (event.type) {
        case Expose: {
            std::lock_guard<std::mutex> lock(x_->mutex);
            if (XWin* w = FindLocked(*x_, window)) {
                const XExposeEvent& e = event.xexpose;
                PutAreaLocked(*x_, *w, RECT{e.x, e.y, e.x + e.width, e.y + e.height});
            }
            break;
        }
        case MapNotify:
        case UnmapNotify: {
            std::lock_guard<std::mutex> lock(x_->mutex);
            if (XWin* w = FindLocked(*x_, window)) {
                w->viewable = event.type == MapNotify;
                if (event.type == MapNotify)
                    x_->grabWaits = nullptr;  // try again
                else if (x_->grabbedXid == w->xid)
                    ForgetGrabLocked(*x_);  // the server ended it; a new map grabs again
            }
            break;
        }
        case ReparentNotify: {
            std::lock_guard<std::mutex> lock(x_->mutex);
            if (XWin* w = FindLocked(*x_, window))
                w->reparented = event.xreparent.parent != x_->root;
            break;
        }
        case ConfigureNotify:
            Configured(window, event.xconfigure);
            break;
        case PropertyNotify:
            if (event.xproperty.atom == x_->atoms.wmState)
                FollowIconicState(window);
            break;
        case ButtonPress:
        case ButtonRelease: {
            const XButtonEvent& e = event.xbutton;
            MovePointer(e.x_root, e.y_root);
            const bool down = event.type == ButtonPress;
            if (e.button == Button1 || e.button == Button2 || e.button == Button3)
                WinState::InputMouseButton(e.button == Button1   ? VK_LBUTTON
                                           : e.button == Button2 ? VK_MBUTTON
                                                                 : VK_RBUTTON,
                                           down);
            else if (down && e.button >= 4 && e.button <= 7)  // wheel: up, down, left, right
                WinState::InputMouseWheel(e.button == 4 || e.button == 7 ? 120 : -120, e.button >= 6);
            break;
        }
        case MotionNotify: {
            XEvent later;
            while (XCheckTypedWindowEvent(d, event.xany.window, MotionNotify, &later))
                event = later;
            MovePointer(event.xmotion.x_root, event.xmotion.y_root);
            break;
        }
        case EnterNotify:
        case LeaveNotify:
            if (event.xcrossing.mode == NotifyNormal)
                MovePointer(event.xcrossing.x_root, event.xcrossing.y_root);
            break;
        case KeyPress:
        case KeyRelease:
            Key(window, event);
            break;
        case FocusIn:
        case FocusOut:
            Focus(window, event);
            break;
        case ClientMessage: {
            const XClientMessageEvent& e = event.xclient;
            if (e.message_type != x_->atoms.wmProtocols)
                break;
            if (static_cast<Atom>(e.data.l[0]) == x_->atoms.wmDeleteWindow) {
                PostMessageA(window, WM_CLOSE, 0, 0);
            } else if (static_cast<Atom>(e.data.l[0]) == x_->atoms.netWmPing) {
                XEvent reply = event;
                reply.xclient.window = x_->root;
                XSendEvent(d, x_->root, False, SubstructureRedirectMask | SubstructureNotifyMask, &reply);
            }
            break;
        }
        default:
            break;
        }
    }

    // A move or size from the server (a window manager, another client) moves the layer's
    // window: WM_MOVE, WM_SIZE and a repaint as for SetWindowPos.
    void Configured(HWND window, const XConfigureEvent& e)
    {
        RECT r{e.x, e.y, e.x + e.width, e.y + e.height};
        {
            std::lock_guard<std::mutex> lock(x_->mutex);
            XWin* w = FindLocked(*x_, window);
            if (w == nullptr)
                return;
            if (w->reparented && !e.send_event) {
                int rootX = 0, rootY = 0;
                ::Window child = 0;
                XTranslateCoordinates(x_->display, w->xid, x_->root, 0, 0, &rootX, &rootY, &child);
                r = RECT{rootX, rootY, rootX + e.width, rootY + e.height};
            }
            if (e.serial < w->configureSerial)
                return;  // an answer to a request that a newer one replaced
            w->geometry = r;
        }
        LayerWindow layer = ReadLayerWindow(window);
        if (!layer.exists || (layer.style & WS_MINIMIZE) || !layer.visible)
            return;
        const RECT& now = layer.screen;
        if (now.left != r.left || now.top != r.top || now.right != r.right || now.bottom != r.bottom)
            SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // Windows hear WM_DPICHANGED when the desktop's DPI changes, suggested to stay in place.
    void MonitorsChanged()
    {
        const UINT dpi = RefreshMonitors(*x_);
        std::vector<HWND> windows;
        {
            std::lock_guard<std::mutex> lock(x_->mutex);
            if (dpi == x_->dpi)
                return;
            x_->dpi = dpi;
            for (auto& entry : x_->windows)
                windows.push_back(entry.first);
        }
        for (HWND window : windows) {
            RECT rect{};
            if (GetWindowRect(window, &rect))
                Win32Test::ChangeDpi(window, dpi, rect);
        }
    }

    // The window manager minimised or restored the window (a taskbar, a keyboard shortcut).
    void FollowIconicState(HWND window)
    {
        ::Window xid = 0;
        {
            std::lock_guard<std::mutex> lock(x_->mutex);
            XWin* w = FindLocked(*x_, window);
            if (w == nullptr)
                return;
            xid = w->xid;
        }
        std::vector<long> state = ReadLongs(*x_, xid, x_->atoms.wmState, x_->atoms.wmState);
        if (state.empty())
            return;
        const bool iconic = state[0] == IconicState;
        if (iconic != (IsIconic(window) != FALSE))
            ShowWindow(window, iconic ? SW_SHOWMINNOACTIVE : SW_RESTORE);
    }

    // Keys reach the layer's focus as virtual keys; their text comes from the input method,
    // so TranslateMessage adds none of its own. Auto-repeat gives presses without releases.
    void Key(HWND window, XEvent& event)
    {
        XKeyEvent& e = event.xkey;
        // The key's unshifted symbol names it, but the keypad's digits need the num lock state.
        KeySym modified = NoSymbol;
        XLookupString(&e, nullptr, 0, &modified, nullptr);
        const bool keypadDigit = (modified >= XK_KP_0 && modified <= XK_KP_9) || modified == XK_KP_Decimal;
        const int key = VirtualKeyOfKeysym(keypadDigit ? modified : XLookupKeysym(&e, 0));
        if (event.type == KeyRelease) {
            if (XEventsQueued(x_->display, QueuedAfterReading) > 0) {
                XEvent next;
                XPeekEvent(x_->display, &next);
                if (next.type == KeyPress && next.xkey.keycode == e.keycode && next.xkey.time == e.time)
                    return;  // auto-repeat
            }
            if (key != 0)
                WinState::InputKey(key, false);
            return;
        }
        char text[64] = "";
        int length = 0;
        KeySym keysym = NoSymbol;
        XIC xic = nullptr;
        {
            std::lock_guard<std::mutex> lock(x_->mutex);
            if (XWin* w = FindLocked(*x_, window))
                xic = w->xic;
        }
        Status status = XLookupNone;
        if (xic != nullptr) {
            length = Xutf8LookupString(xic, &e, text, sizeof(text) - 1, &keysym, &status);
            if (status != XLookupChars && status != XLookupBoth)
                length = 0;
        } else {
            length = XLookupString(&e, text, sizeof(text) - 1, &keysym, nullptr);  // Latin-1
        }
        std::u16string units;
        if (length > 0 && !(e.state & Mod1Mask) && key != 0x2E) {  // no characters with alt, nor for delete
            if (xic != nullptr) {
                units.resize(static_cast<size_t>(length) + 1);
                units.resize(static_cast<size_t>(std::max(
                    0, MultiByteToWideChar(CP_UTF8, 0, text, length, &units[0], static_cast<int>(units.size())))));
            } else {
                for (int i = 0; i < length; ++i)
                    units.push_back(static_cast<unsigned char>(text[i]));
            }
        }
        if (key != 0)
            WinState::InputKey(key, true, true);
        for (char16_t unit : units)
            WinState::InputCharacter(unit);
    }

    // The display's focus is the layer's activation: a window of another client taking it
    // deactivates the layer's window.
    void Focus(HWND window, XEvent& event)
    {
        const XFocusChangeEvent& e = event.xfocus;
        if (e.detail == NotifyInferior || e.detail == NotifyPointer || e.mode == NotifyGrab || e.mode == NotifyUngrab)
            return;
        XIC xic = nullptr;
        bool external = false;
        {
            std::lock_guard<std::mutex> lock(x_->mutex);
            if (XWin* w = FindLocked(*x_, window))
                xic = w->xic;
            // Changes that our own requests caused, or that a newer request of ours replaces,
            // are the layer's already.
            external = e.serial >= x_->focusSerial && (event.type == FocusOut || window != x_->focusAsked);
            if (external && event.type == FocusIn)
                x_->focusAsked = window;
        }
        if (xic != nullptr) {
            if (event.type == FocusIn)
                XSetICFocus(xic);
            else
                XUnsetICFocus(xic);
        }
        if (!external)
            return;
        if (event.type == FocusIn) {
            if (!IsIconic(window))
                WinState::ActivateWindow(window, WA_ACTIVE);
            return;
        }
        XEvent next;
        if (XCheckTypedEvent(x_->display, FocusIn, &next)) {  // focus moves to another window of ours
            XPutBackEvent(x_->display, &next);
            if (WindowOf(next.xany.window) != nullptr)
                return;
        }
        {
            std::lock_guard<std::mutex> layerLock(WinState::Mutex());
            if (WinState::Reg().active != window)
                return;
        }
        {
            std::lock_guard<std::mutex> lock(x_->mutex);
            x_->focusAsked = nullptr;
        }
        WinState::ActivateWindow(nullptr, 0);
    }

    std::unique_ptr<X11Display> x_;
};

}  // namespace

std::unique_ptr<WinBackend> CreateX11WinBackend()
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    XInitThreads();
    auto x = std::make_unique<X11Display>();
    Display* d = XOpenDisplay(name);
    if (d == nullptr) {
        Log("X11: the display \"%s\" does not open; windows stay headless\n", name);
        return nullptr;
    }
    x->display = d;
    x->screen = DefaultScreen(d);
    x->root = RootWindow(d, x->screen);
    // Images go out as 32-bit words: a true-colour visual of 24 bits in 32-bit pixels.
    XVisualInfo info{};
    int formats = 0;
    XPixmapFormatValues* pixmapFormats = XListPixmapFormats(d, &formats);
    bool words = false;
    for (int i = 0; pixmapFormats != nullptr && i < formats; ++i)
        words = words || (pixmapFormats[i].depth == 24 && pixmapFormats[i].bits_per_pixel == 32);
    if (pixmapFormats != nullptr)
        XFree(pixmapFormats);
    if (!words || !XMatchVisualInfo(d, x->screen, 24, TrueColor, &info) || info.red_mask != 0xFF0000 ||
        info.blue_mask != 0xFF) {
        Log("X11: the display has no 24-bit true-colour visual in 32-bit pixels; windows stay headless\n");
        XCloseDisplay(d);
        return nullptr;
    }
    x->visual = info.visual;
    x->depth = 24;
    if (XMatchVisualInfo(d, x->screen, 32, TrueColor, &info) && info.red_mask == 0xFF0000 && info.blue_mask == 0xFF) {
        x->argbVisual = info.visual;
        x->argbColormap = XCreateColormap(d, x->root, info.visual, AllocNone);
    }
    XSetErrorHandler(&OnXError);
    XSetIOErrorHandler(&OnXIOError);
    XSetIOErrorExitHandler(d, &OnConnectionLost, x.get());
    InternAtoms(*x);
    int major = 0, minor = 0, ignored = 0;
    Bool pixmaps = False;
    x->shm = XShmQueryVersion(d, &major, &minor, &pixmaps) && ImageByteOrder(d) == LSBFirst;
    x->shape = XShapeQueryExtension(d, &ignored, &ignored);
    x->randr = XRRQueryExtension(d, &x->randrEvent, &ignored) && XRRQueryVersion(d, &major, &minor) &&
               (major > 1 || minor >= 5);
    if (x->randr)
        XRRSelectInput(d, x->root, RRScreenChangeNotifyMask);
    x->fixes = XFixesQueryExtension(d, &x->fixesEvent, &ignored);
    XSelectInput(d, x->root, PropertyChangeMask);
    x->wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    XSetLocaleModifiers("");
    x->im = XOpenIM(d, nullptr, nullptr, nullptr);
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    x->helper = XCreateWindow(d, x->root, -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent, CWEventMask,
                              &attributes);
    Pixmap empty = XCreatePixmap(d, x->root, 1, 1, 1);
    XColor black{};
    x->blankCursor = XCreatePixmapCursor(d, empty, empty, &black, &black, 0, 0);
    XFreePixmap(d, empty);
    if (x->fixes)
        XFixesSelectSelectionInput(d, x->helper, x->atoms.clipboard, XFixesSetSelectionOwnerNotifyMask);
    if (XGetSelectionOwner(d, x->atoms.clipboard) != None)
        RequestClipboard(*x, CurrentTime);
    XrmInitialize();
    x->dpi = RefreshMonitors(*x);
    RefreshWindowManager(*x);
    XFlush(d);
    return std::make_unique<X11Backend>(std::move(x));
}
