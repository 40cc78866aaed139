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
#include "win32/WinDC.h"
#include "win32/WinDesktopTest.h"
#include "win32/WinFont.h"
#include "win32/WinGlobalMemory.h"
#include "win32/WinIme.h"
#include "win32/WinInput.h"
#include "win32/WinLayered.h"
#include "win32/WinMessage.h"
#include "win32/WinMonitor.h"
#include "win32/WinMonitorTest.h"
#include "win32/WinOle.h"
#include "win32/WinRuntime.h"
#include "win32/WinShellTest.h"
#include "win32/WinText.h"
#include "win32/WinWindow.h"
#include "win32/WinWindowState.h"
#include "win32/WinX11Keys.h"
#include "win32/WinX11Protocol.h"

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
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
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

// A window's input context, handed to the input method's pre-edit callbacks: the pre-edit as
// the input method drew it. Touched only inside those callbacks.
struct ImeLink {
    struct X11Display* x = nullptr;
    HWND top = nullptr;
    WinX11Protocol::Preedit preedit;
    bool composing = false;
};

// What the pre-edit callbacks tell the layer, passed on once Xlib has returned (a callback may
// run inside a request made under the back end's lock).
struct ImeNote {
    enum class Kind { Start, Compose, End } kind;
    HWND top;
    std::u16string text;
    size_t cursor;
    bool textChanged;
};

struct XWin {
    HWND hwnd = nullptr;
    ::Window xid = 0;
    GC gc = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
    bool argb = false;  // 32-bit visual: the alpha reaches a compositing manager
    bool overrideRedirect = false;
    bool popup = false;  // an unmanaged tool window (menu, drop-down): never takes the focus
    bool mapRequested = false;
    bool viewable = false;
    bool reparented = false;  // a window manager framed it: events come in the frame's coordinates
    bool maximized = false;             // as the window manager was last asked, or showed it
    unsigned long stateSerial = 0;      // the last request that asked the window manager for a state
    bool statePending = false;          // no state change seen since that request
    bool fullScreen = false;
    bool iconified = false;             // the window manager was asked to minimise it
    RECT geometry{};                    // what the X server has, or was last asked for
    unsigned long configureSerial = 0;  // ConfigureNotify before this answers an older request
    std::vector<DWORD> shown;           // the last presented image, top-down premultiplied BGRA
    LONG shownWidth = 0;
    LONG shownHeight = 0;
    std::vector<XRectangle> shape;  // bounding shape from the alpha; empty: none
    bool clickThrough = false;
    XIC xic = nullptr;
    std::unique_ptr<ImeLink> imeLink;  // with an on-the-spot input context
    long eventMask = 0;                // what the window selects besides the input method's events
    XImage* shmImage = nullptr;
    XShmSegmentInfo shmInfo{};
    bool shmPending = false;  // the server may still read the segment
};

struct Atoms {
    Atom wmProtocols, wmDeleteWindow, wmState, netWmPing, netWmName, utf8String, netWmState, netWmStateMaximizedH,
        netWmStateMaximizedV, netWmStateAbove, netWmStateSkipTaskbar, netWmWindowType, typeNormal, typeDialog,
        typeUtility, typePopupMenu, motifHints, netWmPid, netSupported, netSupportingWmCheck, netWmMoveResize,
        netWorkarea, clipboard, targets, text, textPlain, clipProperty, incr, resourceManager, netWmCmS0,
        netWmStateFullscreen, netWmIcon, imagePng, uriList, textPlainAny, xdndAware, xdndEnter, xdndPosition,
        xdndStatus, xdndLeave, xdndDrop, xdndFinished, xdndSelection, xdndTypeList, xdndActionCopy, xdndActionMove,
        xdndActionLink, xdndProperty, trayS0, trayOpcode, manager, xembed, xembedInfo;
};

// A selection answer too large for one request, sent in chunks as the requestor deletes the
// property (INCR). A requestor that vanishes or stops reading ends it.
struct Outgoing {
    ::Window requestor = 0;
    Atom property = 0;
    Atom type = 0;
    std::string data;
    size_t sent = 0;
    bool finished = false;  // the empty chunk went
    std::chrono::steady_clock::time_point touched;
};

// A tray icon embedded in the system tray (XEmbed): its window, and the record it shows.
struct TrayWindow {
    HWND window = nullptr;
    UINT id = 0;
    UINT callback = 0;
    HICON icon = nullptr;
    std::string tip;
    ::Window xid = 0;
    bool docked = false;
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
    RECT caretBox{};                  // where the caret was last asked to show in it
    HWND grabbed = nullptr;           // the capture window the pointer grab serves
    ::Window grabbedXid = 0;          // the X window that holds the grab
    HWND grabWaits = nullptr;         // a capture window whose grab waits for a map
    UINT dpi = 96;
    bool clipboardImage = false;        // the layer's clipboard holds a bitmap, offered as PNG
    std::vector<Outgoing> outgoing;  // incremental answers under way
    bool caretOn = true;                // the blink's phase
    std::chrono::steady_clock::time_point caretToggle;
    XIMStyle imStyle = 0;
    std::mutex imeNotesMutex;  // guards imeNotes only
    std::vector<ImeNote> imeNotes;
    std::atomic<bool> imGone{false};      // the input method went away: its contexts are dead
    std::atomic<bool> imAppeared{false};  // an input method may be there to open
    bool imWaits = false;                 // waiting for an input method to appear
    Atom imServer = None;                 // the selection its server owns (none for Xlib's own)
    XFontSet imFontSet = nullptr;         // what an input method drawing over the spot draws with
    ::Window imServerOwner = 0;
    std::vector<TrayWindow> trays;
    ::Window trayManager = 0;
    ::Window tipWindow = 0;
    std::string tipShown;
    std::string dragText;  // what a drag of this process offers other programs
    std::string dragUris;

    std::atomic<bool> uiThreadSet{false};
    std::thread::id uiThread;
    std::shared_ptr<WinState::Queue> uiQueue;
    std::atomic<bool> lost{false};
    std::atomic<bool> windowManager{false};
    std::atomic<bool> wmMoveResize{false};
    std::atomic<bool> wmMaximizes{false};
    ::Window wmCheck = 0;      // the running window manager's check window
    ::Window wmCheckGone = 0;  // the last one that went (the root may still name it)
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
    char name[40];
    std::snprintf(name, sizeof(name), "_NET_WM_CM_S%d", x.screen);
    a.netWmCmS0 = Intern(d, name);
    a.netWmStateFullscreen = Intern(d, "_NET_WM_STATE_FULLSCREEN");
    a.netWmIcon = Intern(d, "_NET_WM_ICON");
    a.imagePng = Intern(d, "image/png");
    a.uriList = Intern(d, "text/uri-list");
    a.textPlainAny = Intern(d, "text/plain");
    a.xdndAware = Intern(d, "XdndAware");
    a.xdndEnter = Intern(d, "XdndEnter");
    a.xdndPosition = Intern(d, "XdndPosition");
    a.xdndStatus = Intern(d, "XdndStatus");
    a.xdndLeave = Intern(d, "XdndLeave");
    a.xdndDrop = Intern(d, "XdndDrop");
    a.xdndFinished = Intern(d, "XdndFinished");
    a.xdndSelection = Intern(d, "XdndSelection");
    a.xdndTypeList = Intern(d, "XdndTypeList");
    a.xdndActionCopy = Intern(d, "XdndActionCopy");
    a.xdndActionMove = Intern(d, "XdndActionMove");
    a.xdndActionLink = Intern(d, "XdndActionLink");
    a.xdndProperty = Intern(d, "TARNIC_DROP");
    std::snprintf(name, sizeof(name), "_NET_SYSTEM_TRAY_S%d", x.screen);
    a.trayS0 = Intern(d, name);
    a.trayOpcode = Intern(d, "_NET_SYSTEM_TRAY_OPCODE");
    a.manager = Intern(d, "MANAGER");
    a.xembed = Intern(d, "_XEMBED");
    a.xembedInfo = Intern(d, "_XEMBED_INFO");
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
// sizes windows for their clients; read at start and when the root's properties change. One
// that ends may leave the root's property behind: its check window, which names itself, is
// watched, and its end is the window manager's (ForgetWindowManager).
void RefreshWindowManager(X11Display& x)
{
    const std::vector<long> check = ReadLongs(x, x.root, x.atoms.netSupportingWmCheck, XA_WINDOW);
    const ::Window checkWindow = check.empty() ? 0 : static_cast<::Window>(check[0]);
    const bool running = checkWindow != 0 && checkWindow != x.wmCheckGone &&
                         ReadLongs(x, checkWindow, x.atoms.netSupportingWmCheck, XA_WINDOW) == check;
    if (running && checkWindow != x.wmCheck)
        XSelectInput(x.display, checkWindow, StructureNotifyMask);
    x.wmCheck = running ? checkWindow : 0;
    std::vector<long> supported = running ? ReadLongs(x, x.root, x.atoms.netSupported, XA_ATOM) : std::vector<long>();
    x.windowManager = running;
    auto offers = [&](Atom atom) {
        return std::find(supported.begin(), supported.end(), static_cast<long>(atom)) != supported.end();
    };
    x.wmMoveResize = offers(x.atoms.netWmMoveResize);
    x.wmMaximizes = offers(x.atoms.netWmStateMaximizedH) && offers(x.atoms.netWmStateMaximizedV);
}

void ForgetWindowManager(X11Display& x)
{
    x.wmCheckGone = x.wmCheck;
    x.wmCheck = 0;
    x.windowManager = false;
    x.wmMoveResize = false;
    x.wmMaximizes = false;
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
    RECT normal{};  // the restored rectangle while minimised or maximised
    bool visible = false;
    bool fullScreen = false;
    std::string title;
    HICON icons[4] = {};  // WM_SETICON big and small, then the class's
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
    out.normal = w->normal;
    out.visible = WinState::IsVisibleLocked(*w);
    out.fullScreen = w->fullScreen;
    out.title = w->text;
    out.icons[0] = w->icons[ICON_BIG];
    out.icons[1] = w->icons[ICON_SMALL];
    if (w->windowClass != nullptr) {
        out.icons[2] = w->windowClass->info.hIcon;
        out.icons[3] = w->windowClass->info.hIconSm;
    }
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
    if (layer.fullScreen)
        states.push_back(a.netWmStateFullscreen);
    XChangeProperty(d, w.xid, a.netWmState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(states.data()), static_cast<int>(states.size()));
    XWin* owner = FindLocked(x, layer.owner);
    if (owner != nullptr)
        XSetTransientForHint(d, w.xid, owner->xid);
    else
        XDeleteProperty(d, w.xid, XA_WM_TRANSIENT_FOR);
}

// The window's icons with pictures (its own, then its class's) become _NET_WM_ICON; icons
// without one (the system icons) leave the window manager's default.
void SetIconLocked(X11Display& x, XWin& w, const LayerWindow& layer)
{
    std::vector<unsigned long> items;
    std::vector<HICON> seen;
    for (HICON icon : layer.icons) {
        int width = 0, height = 0;
        std::vector<uint32_t> argb;
        if (icon == nullptr || std::find(seen.begin(), seen.end(), icon) != seen.end() ||
            !Win32Cursor::IconPicture(icon, &width, &height, &argb))
            continue;
        seen.push_back(icon);
        std::vector<unsigned long> one = WinX11Protocol::NetWmIcon(argb.data(), width, height);
        items.insert(items.end(), one.begin(), one.end());
    }
    if (items.empty())
        XDeleteProperty(x.display, w.xid, x.atoms.netWmIcon);
    else
        XChangeProperty(x.display, w.xid, x.atoms.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(items.data()), static_cast<int>(items.size()));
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

//-----------------------------------------------------------------------------
// The input method (XIM)
//-----------------------------------------------------------------------------

constexpr size_t kMaxCommit = 16 * 1024;  // bytes of one commit of the input method

void NoteIme(X11Display& x, ImeNote note)
{
    std::lock_guard<std::mutex> lock(x.imeNotesMutex);
    x.imeNotes.push_back(std::move(note));
}

// The layer hears what the pre-edit callbacks noted, in order. Without the back end's lock.
void PassImeNotes(X11Display& x)
{
    std::vector<ImeNote> notes;
    {
        std::lock_guard<std::mutex> lock(x.imeNotesMutex);
        notes.swap(x.imeNotes);
    }
    for (ImeNote& note : notes) {
        if (note.kind == ImeNote::Kind::Start)
            WinState::ImeStartComposition(note.top);
        else if (note.kind == ImeNote::Kind::Compose)
            WinState::ImeCompose(note.top, note.text, note.cursor, note.textChanged);
        else
            WinState::ImeEndComposition(note.top);
    }
}

ImeLink* LinkOf(XPointer client) { return reinterpret_cast<ImeLink*>(client); }

void NoteComposition(ImeLink& link, bool textChanged)
{
    if (!link.composing) {
        link.composing = true;
        NoteIme(*link.x, ImeNote{ImeNote::Kind::Start, link.top, {}, 0, false});
    }
    NoteIme(*link.x, ImeNote{ImeNote::Kind::Compose, link.top, link.preedit.Utf16(), link.preedit.CaretUtf16(),
                             textChanged});
}

// The pre-edit's longest length, in characters.
int OnPreeditStart(XIC, XPointer client, XPointer)
{
    ImeLink& link = *LinkOf(client);
    link.preedit.Clear();
    if (!link.composing) {
        link.composing = true;
        NoteIme(*link.x, ImeNote{ImeNote::Kind::Start, link.top, {}, 0, false});
    }
    return static_cast<int>(WinX11Protocol::kMaxPreedit);
}

void OnPreeditDone(XIC, XPointer client, XPointer)
{
    ImeLink& link = *LinkOf(client);
    link.preedit.Clear();
    if (link.composing)
        NoteIme(*link.x, ImeNote{ImeNote::Kind::End, link.top, {}, 0, false});
    link.composing = false;
}

// Xlib hands the text in the multibyte encoding of the locale the input method was opened in
// (UTF-8, see OpenInputMethod), or as wide characters (code points here).
void OnPreeditDraw(XIC, XPointer client, XPointer data)
{
    ImeLink& link = *LinkOf(client);
    const auto* draw = reinterpret_cast<XIMPreeditDrawCallbackStruct*>(data);
    if (draw == nullptr)
        return;
    const XIMText* text = draw->text;
    std::string utf8;
    const char* bytes = nullptr;
    size_t declared = 0;
    bool ok = true;
    if (text != nullptr && text->length > WinX11Protocol::kMaxPreedit) {
        ok = false;
    } else if (text != nullptr && text->encoding_is_wchar && text->string.wide_char != nullptr) {
        for (size_t i = 0; ok && i < text->length; ++i) {
            const uint32_t c = static_cast<uint32_t>(text->string.wide_char[i]);
            ok = c != 0 && c <= 0x10FFFF;
            if (!ok) {
                break;
            } else if (c < 0x80) {
                utf8.push_back(static_cast<char>(c));
            } else if (c < 0x800) {
                utf8 += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
            } else if (c < 0x10000) {
                utf8 += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
                         static_cast<char>(0x80 | (c & 0x3F))};
            } else {
                utf8 += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
                         static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
            }
        }
        bytes = utf8.c_str();
        declared = text->length;
    } else if (text != nullptr && !text->encoding_is_wchar && text->string.multi_byte != nullptr) {
        const size_t limit = 4 * WinX11Protocol::kMaxPreedit + 1;
        const size_t size = strnlen(text->string.multi_byte, limit);
        ok = size < limit;
        utf8.assign(text->string.multi_byte, ok ? size : 0);
        bytes = utf8.c_str();
        declared = text->length;
    } else if (text != nullptr) {
        // No string: only the feedback of the changed characters changed.
        ok = draw->chg_first >= 0 && draw->chg_length >= 0 &&
             static_cast<size_t>(draw->chg_first) + static_cast<size_t>(draw->chg_length) <=
                 link.preedit.Text().size();
        if (ok) {
            link.preedit.MoveCaret(WinX11Protocol::Preedit::CaretMove::Absolute, draw->caret);
            NoteComposition(link, false);
        }
        return;
    }
    if (ok)
        ok = link.preedit.Draw(draw->caret, draw->chg_first, draw->chg_length, bytes, bytes != nullptr ? utf8.size() : 0,
                               declared);
    if (!ok) {
        Log("X11: the input method's pre-edit is refused (%d characters from %d, %u new; at most %zu)\n",
            draw->chg_length, draw->chg_first, text != nullptr ? text->length : 0u, WinX11Protocol::kMaxPreedit);
        return;
    }
    NoteComposition(link, true);
}

void OnPreeditCaret(XIC, XPointer client, XPointer data)
{
    ImeLink& link = *LinkOf(client);
    auto* caret = reinterpret_cast<XIMPreeditCaretCallbackStruct*>(data);
    if (caret == nullptr)
        return;
    using Move = WinX11Protocol::Preedit::CaretMove;
    Move move = Move::Keep;
    switch (caret->direction) {
    case XIMForwardChar: move = Move::Forward; break;
    case XIMBackwardChar: move = Move::Backward; break;
    case XIMLineStart: move = Move::LineStart; break;
    case XIMLineEnd: move = Move::LineEnd; break;
    case XIMAbsolutePosition: move = Move::Absolute; break;
    default: break;  // words and lines: a one-line pre-edit has none to move by
    }
    caret->position = static_cast<int>(link.preedit.MoveCaret(move, caret->position));
    if (link.composing)
        NoteComposition(link, false);
}

// The input method went away (its server ended): its contexts are dead; the event loop drops
// them and waits for another input method.
void OnInputMethodGone(XIM im, XPointer client, XPointer)
{
    auto& x = *reinterpret_cast<X11Display*>(client);
    if (im != x.im)
        return;  // one already found gone and dropped
    x.imGone = true;
    x.imAppeared = false;
}

void OnInputMethodAppears(Display*, XPointer client, XPointer) { reinterpret_cast<X11Display*>(client)->imAppeared = true; }

// Whether the input method's server is still there. A request to a server that has gone
// waits for an answer forever (Xlib has no time-out), and the server's end may not have been
// read yet: its selection is asked for first.
bool InputMethodAliveLocked(X11Display& x)
{
    if (x.im == nullptr || x.imGone)
        return false;
    if (x.imServer != None && XGetSelectionOwner(x.display, x.imServer) != x.imServerOwner)
        x.imGone = true;  // the event loop drops the contexts
    return !x.imGone;
}

// The window's input context, in the best style the input method offers: the pre-edit on the
// spot (through the callbacks, as composition messages), else over the spot (the input method
// draws it at the spot), else none shown.
void CreateInputContextLocked(X11Display& x, XWin& w)
{
    if (!InputMethodAliveLocked(x))
        return;
    XPoint spot{0, 0};
    if (x.imStyle & XIMPreeditCallbacks) {
        w.imeLink = std::make_unique<ImeLink>();
        w.imeLink->x = &x;
        w.imeLink->top = w.hwnd;
        XPointer link = reinterpret_cast<XPointer>(w.imeLink.get());
        // Xlib calls the start callback as returning the pre-edit's longest length.
        XIMCallback start{link, reinterpret_cast<XIMProc>(reinterpret_cast<void (*)()>(&OnPreeditStart))};
        XIMCallback done{link, reinterpret_cast<XIMProc>(&OnPreeditDone)};
        XIMCallback draw{link, reinterpret_cast<XIMProc>(&OnPreeditDraw)};
        XIMCallback caret{link, reinterpret_cast<XIMProc>(&OnPreeditCaret)};
        XVaNestedList preedit =
            XVaCreateNestedList(0, XNPreeditStartCallback, &start, XNPreeditDoneCallback, &done, XNPreeditDrawCallback,
                                &draw, XNPreeditCaretCallback, &caret, nullptr);
        w.xic = XCreateIC(x.im, XNInputStyle, x.imStyle, XNClientWindow, w.xid, XNFocusWindow, w.xid,
                          XNPreeditAttributes, preedit, nullptr);
        XFree(preedit);
        if (w.xic == nullptr)
            w.imeLink.reset();
    } else if (x.imStyle & XIMPreeditPosition) {
        XVaNestedList preedit = XVaCreateNestedList(0, XNSpotLocation, &spot, XNFontSet, x.imFontSet, nullptr);
        w.xic = XCreateIC(x.im, XNInputStyle, x.imStyle, XNClientWindow, w.xid, XNFocusWindow, w.xid,
                          XNPreeditAttributes, preedit, nullptr);
        XFree(preedit);
    }
    if (w.xic == nullptr)
        w.xic = XCreateIC(x.im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, w.xid,
                          XNFocusWindow, w.xid, nullptr);
    long filtered = 0;
    if (w.xic != nullptr && XGetICValues(w.xic, XNFilterEvents, &filtered, nullptr) == nullptr)
        XSelectInput(x.display, w.xid, w.eventMask | filtered);
}

// Opens the input method XMODIFIERS names (else the default) and takes the best style it
// offers; without one, waits for one to appear. The input method is opened in a UTF-8 locale
// (C.UTF-8 when the program's own is not UTF-8), so that its pre-edit text comes as UTF-8.
void OpenInputMethodLocked(X11Display& x)
{
    const char* current = setlocale(LC_CTYPE, nullptr);
    const std::string saved = current != nullptr ? current : "C";
    const bool utf8 = strcasestr(saved.c_str(), "UTF-8") != nullptr || strcasestr(saved.c_str(), "utf8") != nullptr;
    const bool switched = !utf8 && setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    // The server XMODIFIERS names ("@im=NAME") owns the selection "@server=NAME".
    const char* modifiers = XSetLocaleModifiers("");
    const char* named = modifiers != nullptr ? strstr(modifiers, "@im=") : nullptr;
    std::string name = named != nullptr ? std::string(named + 4, strcspn(named + 4, "@")) : std::string();
    x.imServer = name.empty() || name == "none" || name == "local"
                     ? None
                     : XInternAtom(x.display, ("@server=" + name).c_str(), False);
    x.im = XOpenIM(x.display, nullptr, nullptr, nullptr);
    x.imStyle = 0;
    x.imGone = false;
    x.imServerOwner = x.im != nullptr && x.imServer != None ? XGetSelectionOwner(x.display, x.imServer) : 0;
    if (x.im != nullptr) {
        XIMCallback gone{reinterpret_cast<XPointer>(&x), reinterpret_cast<XIMProc>(&OnInputMethodGone)};
        XSetIMValues(x.im, XNDestroyCallback, &gone, nullptr);
        XIMStyles* styles = nullptr;
        if (XGetIMValues(x.im, XNQueryInputStyle, &styles, nullptr) == nullptr && styles != nullptr) {
            for (unsigned short i = 0; i < styles->count_styles; ++i) {
                const XIMStyle style = styles->supported_styles[i];
                if (style == (XIMPreeditCallbacks | XIMStatusNothing))
                    x.imStyle = style;  // on the spot, best
                else if (style == (XIMPreeditPosition | XIMStatusNothing) && !(x.imStyle & XIMPreeditCallbacks))
                    x.imStyle = style;  // over the spot
            }
            XFree(styles);
        }
        if ((x.imStyle & XIMPreeditPosition) && x.imFontSet == nullptr) {
            // Over the spot needs a font set; any of the server's fonts will do.
            char** missing = nullptr;
            int missingCount = 0;
            char* fallback = nullptr;
            x.imFontSet = XCreateFontSet(x.display, "-*-*-medium-r-normal--*-120-*-*-*-*-*-*,*", &missing,
                                         &missingCount, &fallback);
            if (missing != nullptr)
                XFreeStringList(missing);
        }
        if (x.imWaits)
            XUnregisterIMInstantiateCallback(x.display, nullptr, nullptr, nullptr,
                                             reinterpret_cast<XIDProc>(&OnInputMethodAppears),
                                             reinterpret_cast<XPointer>(&x));
        x.imWaits = false;
    } else if (!x.imWaits) {
        x.imWaits = XRegisterIMInstantiateCallback(x.display, nullptr, nullptr, nullptr,
                                                   reinterpret_cast<XIDProc>(&OnInputMethodAppears),
                                                   reinterpret_cast<XPointer>(&x));
    }
    if (switched)
        setlocale(LC_CTYPE, saved.c_str());
}

// On the event loop: an input method that went away leaves the windows without contexts (and
// ends their compositions); one that appeared gives every window a context.
void FollowInputMethodLocked(X11Display& x)
{
    if (x.imGone) {
        for (auto& entry : x.windows) {
            XWin& w = entry.second;
            w.xic = nullptr;
            if (w.imeLink != nullptr && w.imeLink->composing)
                NoteIme(x, ImeNote{ImeNote::Kind::End, w.hwnd, {}, 0, false});
            w.imeLink.reset();
            XSelectInput(x.display, w.xid, w.eventMask);
        }
        x.im = nullptr;  // not closed: Xlib cleans up after a gone server itself
        x.imGone = false;
        Log("X11: the input method went away\n");
        OpenInputMethodLocked(x);
    } else if (x.imAppeared) {
        x.imAppeared = false;
        if (x.im != nullptr)
            return;
        OpenInputMethodLocked(x);
        if (x.im == nullptr)
            return;
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(x.display, &focus, &revert);
        for (auto& entry : x.windows) {
            CreateInputContextLocked(x, entry.second);
            if (entry.second.xic != nullptr && entry.second.xid == focus)
                XSetICFocus(entry.second.xic);
        }
    }
    XFlush(x.display);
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
    SetIconLocked(x, w, layer);
    long xdndVersion = 5;  // drops from other programs
    XChangeProperty(d, w.xid, x.atoms.xdndAware, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&xdndVersion), 1);
    w.eventMask = attributes.event_mask;
    CreateInputContextLocked(x, w);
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
    if (w.xic != nullptr && InputMethodAliveLocked(x))
        XDestroyIC(w.xic);
    if (w.imeLink != nullptr && w.imeLink->composing)
        NoteIme(x, ImeNote{ImeNote::Kind::End, w.hwnd, {}, 0, false});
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

// The monitor under the window's centre, whole.
RECT FullScreenRect(const RECT& window)
{
    POINT centre{(window.left + window.right) / 2, (window.top + window.bottom) / 2};
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoA(MonitorFromPoint(centre, MONITOR_DEFAULTTONEAREST), &info))
        return window;
    return info.rcMonitor;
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
    w.popup = w.overrideRedirect && (layer.exStyle & WS_EX_TOOLWINDOW);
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
    // States go before any rectangle: the window manager sizes a maximised window itself, and
    // on restoring returns it to the rectangle it kept from before (a rectangle sent first
    // would become that rectangle).
    RECT r = layer.screen;
    const bool maximized = (layer.style & WS_MAXIMIZE) != 0;
    if (layer.fullScreen != w.fullScreen && w.mapRequested && windowManager)
        SendNetStateLocked(x, w, layer.fullScreen, x.atoms.netWmStateFullscreen, 0);
    w.fullScreen = layer.fullScreen;
    if (w.mapRequested && maximized != w.maximized && windowManager) {
        w.stateSerial = NextRequest(d);
        w.statePending = true;
        SendNetStateLocked(x, w, maximized, x.atoms.netWmStateMaximizedH, x.atoms.netWmStateMaximizedV);
    }
    w.maximized = maximized;
    const bool wmMaximizes = windowManager && x.wmMaximizes && !w.overrideRedirect;
    const bool hasNormal = layer.normal.right > layer.normal.left && layer.normal.bottom > layer.normal.top;
    if (layer.fullScreen && windowManager && w.mapRequested)
        r = w.geometry;  // the window manager places it
    else if (layer.fullScreen && !windowManager)
        r = FullScreenRect(layer.screen);  // without one, the monitor is covered here
    else if (maximized && wmMaximizes && w.mapRequested)
        r = w.geometry;  // the window manager sizes it
    else if (maximized && wmMaximizes && hasNormal)
        r = layer.normal;  // mapped at its restored rectangle, which the window manager keeps
    if (r.left != w.geometry.left || r.top != w.geometry.top || r.right != w.geometry.right ||
        r.bottom != w.geometry.bottom) {
        w.configureSerial = NextRequest(d);
        XMoveResizeWindow(d, w.xid, r.left, r.top, r.right - r.left, r.bottom - r.top);
        w.geometry = r;
    }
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

// Copies a part of what the window shows into the presented image and puts that part alone on
// the screen. The shape is looked at only when clear pixels may show.
void PresentLocked(X11Display& x, XWin& w, const Win32Internal::ShownArea& part)
{
    if (part.width != w.shownWidth || part.height != w.shownHeight) {
        w.shown.assign(static_cast<size_t>(part.width) * static_cast<size_t>(part.height), 0);
        w.shownWidth = part.width;
        w.shownHeight = part.height;
    }
    const LONG boxWidth = part.box.right - part.box.left;
    for (LONG y = part.box.top; y < part.box.bottom; ++y)
        std::memcpy(&w.shown[static_cast<size_t>(y) * w.shownWidth + part.box.left],
                    &part.pixels[static_cast<size_t>(y - part.box.top) * boxWidth], static_cast<size_t>(boxWidth) * 4);
    if (x.shape && !w.argb && (part.clearPixels || !w.shape.empty())) {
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
    PutAreaLocked(x, w, part.box);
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

// Waits, up to the timeout, for an event the predicate picks; other events stay queued.
bool WaitForEvent(X11Display& x, Bool (*pick)(Display*, XEvent*, XPointer), XPointer argument, int timeoutMs,
                  XEvent* out)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (XCheckIfEvent(x.display, out, pick, argument))
            return true;
        const long long left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0 || x.lost)
            return false;
        pollfd fd{ConnectionNumber(x.display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(std::min<long long>(left, 50)));
    }
}

// How long another client may keep a transfer waiting before it ends.
constexpr int kTransferStepMs = 3000;
// Chunks of incremental answers, and the largest answer sent whole.
constexpr size_t kChunk = 256 * 1024;

// A property of another client's answer, whole and deleted; its type and format. False when
// absent or larger than a transfer may be.
bool TakeProperty(X11Display& x, ::Window window, Atom property, std::string* bytes, Atom* type, int* format)
{
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x.display, window, property, 0, 0, False, AnyPropertyType, type, format, &count, &after,
                           &data) != Success)
        return false;
    if (data != nullptr)
        XFree(data);
    data = nullptr;
    if (*type == None)
        return false;
    if (after > WinX11Protocol::kMaxTransfer) {
        Log("X11: a selection answer of %lu bytes is refused\n", after);
        XDeleteProperty(x.display, window, property);
        return false;
    }
    if (XGetWindowProperty(x.display, window, property, 0, static_cast<long>((after + 3) / 4), True, AnyPropertyType,
                           type, format, &count, &after, &data) != Success)
        return false;
    const size_t unit = *format == 32 ? sizeof(long) : *format == 16 ? sizeof(short) : 1;
    bytes->assign(reinterpret_cast<const char*>(data), data != nullptr ? count * unit : 0);
    if (data != nullptr)
        XFree(data);
    return true;
}

struct PropertyWanted {
    ::Window window;
    Atom property;
};

Bool PickNewProperty(Display*, XEvent* event, XPointer argument)
{
    const auto* wanted = reinterpret_cast<const PropertyWanted*>(argument);
    return event->type == PropertyNotify && event->xproperty.window == wanted->window &&
           event->xproperty.atom == wanted->property && event->xproperty.state == PropertyNewValue;
}

// The answer in the helper's property, following an incremental transfer to its end. A
// sender that stops (or vanishes) for kTransferStepMs ends it unfinished.
bool ReadAnswer(X11Display& x, Atom property, std::string* out, Atom* type)
{
    int format = 0;
    std::string bytes;
    if (!TakeProperty(x, x.helper, property, &bytes, type, &format))
        return false;
    if (*type != x.atoms.incr) {
        *out = std::move(bytes);
        return true;
    }
    WinX11Protocol::IncrementalReader reader;
    uint64_t announced = 0;
    if (bytes.size() >= sizeof(long))
        announced = static_cast<unsigned long>(*reinterpret_cast<const long*>(bytes.data()));
    if (!reader.Begin(announced)) {
        Log("X11: an incremental transfer of %llu bytes is refused\n", static_cast<unsigned long long>(announced));
        return false;
    }
    PropertyWanted wanted{x.helper, property};
    for (;;) {
        XEvent event;
        if (!WaitForEvent(x, &PickNewProperty, reinterpret_cast<XPointer>(&wanted), kTransferStepMs, &event)) {
            Log("X11: an incremental transfer stopped; it is dropped\n");
            return false;
        }
        int chunkFormat = 0;
        std::string chunk;
        if (!TakeProperty(x, x.helper, property, &chunk, type, &chunkFormat))
            continue;
        switch (reader.Add(reinterpret_cast<const unsigned char*>(chunk.data()), chunk.size())) {
        case WinX11Protocol::IncrementalReader::Step::More: break;
        case WinX11Protocol::IncrementalReader::Step::Done: *out = reader.Take(); return true;
        case WinX11Protocol::IncrementalReader::Step::Refused:
            Log("X11: an incremental transfer passed %zu bytes; it is dropped\n", WinX11Protocol::kMaxTransfer);
            return false;
        }
    }
}

struct SelectionWanted {
    ::Window requestor;
    Atom selection;
};

Bool PickSelectionNotify(Display*, XEvent* event, XPointer argument)
{
    const auto* wanted = reinterpret_cast<const SelectionWanted*>(argument);
    return event->type == SelectionNotify && event->xselection.requestor == wanted->requestor &&
           event->xselection.selection == wanted->selection;
}

// Another client's selection converted to the target, waited for; false when refused, or
// when the owner does not answer in time.
bool ReceiveSelection(X11Display& x, Atom selection, Atom target, Atom property, Time time, std::string* out,
                      Atom* type)
{
    XDeleteProperty(x.display, x.helper, property);
    XConvertSelection(x.display, selection, target, property, x.helper, time);
    SelectionWanted wanted{x.helper, selection};
    XEvent event;
    if (!WaitForEvent(x, &PickSelectionNotify, reinterpret_cast<XPointer>(&wanted), kTransferStepMs, &event) ||
        event.xselection.property == None)
        return false;
    return ReadAnswer(x, event.xselection.property, out, type);
}

// An answer goes whole when it fits one request, else incrementally (INCR): announced, then
// sent chunk by chunk as the requestor deletes the property.
void SendAnswer(X11Display& x, ::Window requestor, Atom property, Atom type, std::string data)
{
    Display* d = x.display;
    if (data.size() <= kChunk && data.size() < static_cast<size_t>(XMaxRequestSize(d)) * 4 - 256) {
        XChangeProperty(d, requestor, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
        return;
    }
    XSelectInput(d, requestor, PropertyChangeMask | StructureNotifyMask);
    long size = static_cast<long>(data.size());
    XChangeProperty(d, requestor, property, x.atoms.incr, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&size),
                    1);
    Outgoing transfer;
    transfer.requestor = requestor;
    transfer.property = property;
    transfer.type = type;
    transfer.data = std::move(data);
    transfer.touched = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> lock(x.mutex);
    x.outgoing.push_back(std::move(transfer));
}

// The requestor deleted the property: the next chunk, or the empty one that ends it.
void ContinueAnswers(X11Display& x, const XPropertyEvent& e)
{
    std::lock_guard<std::mutex> lock(x.mutex);
    for (auto it = x.outgoing.begin(); it != x.outgoing.end(); ++it) {
        if (it->requestor != e.window || it->property != e.atom)
            continue;
        if (e.state != PropertyDelete)
            return;
        const size_t size = std::min(kChunk, it->data.size() - it->sent);
        XChangeProperty(x.display, it->requestor, it->property, it->type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(it->data.data() + it->sent), static_cast<int>(size));
        it->sent += size;
        it->touched = std::chrono::steady_clock::now();
        if (size == 0) {
            XSelectInput(x.display, it->requestor, NoEventMask);
            x.outgoing.erase(it);
        }
        XFlush(x.display);
        return;
    }
}

// Requestors that vanished or stopped reading end their transfers.
void DropAnswers(X11Display& x, ::Window gone)
{
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> lock(x.mutex);
    for (auto it = x.outgoing.begin(); it != x.outgoing.end();) {
        if (it->requestor == gone || now - it->touched > std::chrono::seconds(10)) {
            if (it->requestor != gone)
                XSelectInput(x.display, it->requestor, NoEventMask);
            Log("X11: an incremental answer to 0x%lx ends unfinished\n", it->requestor);
            it = x.outgoing.erase(it);
        } else {
            ++it;
        }
    }
}

std::string Latin1Of(const std::string& text)
{
    std::u16string wide(text.size() + 1, u'\0');
    int units = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &wide[0],
                                    static_cast<int>(wide.size()));
    std::string latin;
    for (int i = 0; i < units; ++i)
        latin.push_back(wide[i] < 0x100 ? static_cast<char>(wide[i]) : '?');
    return latin;
}

std::string Utf8OfLatin1(const std::string& latin)
{
    std::string utf8;
    for (unsigned char c : latin) {
        if (c >= 0x80)
            utf8.push_back(static_cast<char>(0xC0 | (c >> 6)));
        utf8.push_back(static_cast<char>(c < 0x80 ? c : 0x80 | (c & 0x3F)));
    }
    return utf8;
}

// Another client asks for the CLIPBOARD (text, a PNG picture) or for a drag's data (text,
// files) of this process.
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
    std::string text, uris;
    bool hasText = false, image = false;
    {
        std::lock_guard<std::mutex> lock(x.mutex);
        if (request.selection == a.clipboard) {
            text = x.clipboardText;
            hasText = x.ownsClipboard && !text.empty();
            image = x.clipboardImage;
        } else if (request.selection == a.xdndSelection) {
            text = x.dragText;
            uris = x.dragUris;
            hasText = !text.empty();
        }
    }
    const bool textTarget = request.target == a.utf8String || request.target == a.textPlain ||
                            request.target == a.text || request.target == a.textPlainAny;
    if (request.target == a.targets) {
        std::vector<Atom> targets{a.targets};
        if (hasText)
            targets.insert(targets.end(), {a.utf8String, a.textPlain, a.textPlainAny, a.text, XA_STRING});
        if (image)
            targets.push_back(a.imagePng);
        if (!uris.empty())
            targets.push_back(a.uriList);
        XChangeProperty(d, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(targets.data()), static_cast<int>(targets.size()));
        reply.property = property;
    } else if (hasText && textTarget) {
        SendAnswer(x, request.requestor, property, a.utf8String, text);
        reply.property = property;
    } else if (hasText && request.target == XA_STRING) {
        SendAnswer(x, request.requestor, property, XA_STRING, Latin1Of(text));  // Latin-1: others become '?'
        reply.property = property;
    } else if (!uris.empty() && request.target == a.uriList) {
        SendAnswer(x, request.requestor, property, a.uriList, uris);
        reply.property = property;
    } else if (image && request.target == a.imagePng) {
        std::string dib, png;
        if (Win32Internal::ReadClipboardImage(&dib) &&
            WinX11Protocol::DibToPng(reinterpret_cast<const unsigned char*>(dib.data()), dib.size(), &png)) {
            SendAnswer(x, request.requestor, property, a.imagePng, std::move(png));
            reply.property = property;
        }
    }
    XSendEvent(d, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
    XFlush(d);
}

// Another client's clipboard becomes the layer's: its targets are asked for when that client
// takes the CLIPBOARD selection, then its text (or else its PNG picture) when they come
// (the back end's ImportClipboard).
void RequestClipboard(X11Display& x, Time time)
{
    XDeleteProperty(x.display, x.helper, x.atoms.clipProperty);
    XConvertSelection(x.display, x.atoms.clipboard, x.atoms.targets, x.atoms.clipProperty, x.helper, time);
}

// A drag's data offered by another program (XDND), fetched from the source when a format is
// asked for: files (text/uri-list) as CF_HDROP and as their paths in text, texts as CF_TEXT
// and CF_UNICODETEXT.
class X11DropData final : public IDataObject {
public:
    using Fetch = std::function<bool(Atom target, std::string* bytes)>;
    X11DropData(const Atoms& atoms, const std::vector<unsigned long>& types, Fetch fetch)
        : atoms_(atoms), fetch_(std::move(fetch))
    {
        for (unsigned long type : types) {
            if (type == atoms.uriList)
                files_ = true;
            else if (TextRank(type) < TextRank(textType_))
                textType_ = type;
        }
    }
    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        if (std::memcmp(&iid, &IID_IUnknown, sizeof(IID)) != 0 && std::memcmp(&iid, &IID_IDataObject, sizeof(IID)) != 0)
            return E_NOINTERFACE;
        *out = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override
    {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        if (format == nullptr || medium == nullptr)
            return E_INVALIDARG;
        *medium = STGMEDIUM{};
        if (QueryGetData(format) != S_OK)
            return DV_E_FORMATETC;
        std::string bytes;
        if (format->cfFormat == CF_HDROP) {
            std::vector<std::string> paths;
            if (!Paths(&paths))
                return E_FAIL;
            std::u16string list;
            for (const std::string& path : paths)
                list += Wide(path) + u'\0';
            list += u'\0';
            DROPFILES header{sizeof(DROPFILES), {0, 0}, FALSE, TRUE};
            bytes.assign(reinterpret_cast<const char*>(&header), sizeof(header));
            bytes.append(reinterpret_cast<const char*>(list.data()), list.size() * sizeof(char16_t));
        } else {
            std::string text;
            if (!Text(&text))
                return E_FAIL;
            if (format->cfFormat == CF_UNICODETEXT) {
                std::u16string wide = Wide(text);
                bytes.assign(reinterpret_cast<const char*>(wide.c_str()), (wide.size() + 1) * sizeof(char16_t));
            } else {
                bytes = text + '\0';
            }
        }
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        if (block == nullptr)
            return E_OUTOFMEMORY;
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block;
        return S_OK;
    }
    HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT QueryGetData(FORMATETC* format) override
    {
        if (format == nullptr)
            return E_INVALIDARG;
        if (!(format->tymed & TYMED_HGLOBAL))
            return DV_E_TYMED;
        const bool text = format->cfFormat == CF_TEXT || format->cfFormat == CF_UNICODETEXT;
        if ((format->cfFormat == CF_HDROP && files_) || (text && (files_ || textType_ != None)))
            return S_OK;
        return DV_E_FORMATETC;
    }
    HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override
    {
        return out == nullptr ? E_INVALIDARG : DATA_S_SAMEFORMATETC;
    }
    HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC** out) override
    {
        if (out != nullptr)
            *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    int TextRank(Atom type) const
    {
        const Atom order[] = {atoms_.utf8String, atoms_.textPlain, atoms_.textPlainAny, XA_STRING};
        for (int i = 0; i < 4; ++i)
            if (type != None && type == order[i])
                return i;
        return 4;
    }
    static std::u16string Wide(const std::string& text)
    {
        std::u16string wide(text.size() + 1, u'\0');
        const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0],
                                              static_cast<int>(wide.size()));
        wide.resize(static_cast<size_t>(std::max(units, 0)));
        return wide;
    }
    bool Paths(std::vector<std::string>* paths)
    {
        if (!uris_.fetched) {
            uris_.fetched = true;
            uris_.ok = fetch_(atoms_.uriList, &uris_.bytes);
        }
        if (uris_.ok && WinX11Protocol::ParseUriList(uris_.bytes.data(), uris_.bytes.size(), paths))
            return true;
        if (uris_.ok)
            Log("X11: a dropped file list is malformed or too long; it is refused\n");
        return false;
    }
    bool Text(std::string* text)
    {
        if (textType_ == None) {  // files only: their paths, a line each
            std::vector<std::string> paths;
            if (!Paths(&paths))
                return false;
            text->clear();
            for (const std::string& path : paths)
                *text += (text->empty() ? "" : "\n") + path;
            return true;
        }
        if (!text_.fetched) {
            text_.fetched = true;
            text_.ok = fetch_(textType_, &text_.bytes);
            if (text_.ok && textType_ == XA_STRING)
                text_.bytes = Utf8OfLatin1(text_.bytes);
            text_.bytes.resize(strnlen(text_.bytes.data(), text_.bytes.size()));
        }
        *text = text_.bytes;
        return text_.ok;
    }

    struct Fetched {
        bool fetched = false;
        bool ok = false;
        std::string bytes;
    };
    ULONG references_ = 1;
    Atoms atoms_;
    Fetch fetch_;
    bool files_ = false;
    Atom textType_ = None;
    Fetched uris_, text_;
};

// The drag's data as this process offers it to other programs: its text (CF_UNICODETEXT, else
// CF_TEXT) and its files (CF_HDROP) as a uri list.
void ReadOffer(IDataObject* data, std::string* text, std::string* uris)
{
    text->clear();
    uris->clear();
    auto block = [&](CLIPFORMAT format, std::string* bytes) {
        FORMATETC asked{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium{};
        if (data->QueryGetData(&asked) != S_OK || data->GetData(&asked, &medium) != S_OK)
            return false;
        const char* p = medium.tymed == TYMED_HGLOBAL ? static_cast<const char*>(GlobalLock(medium.hGlobal)) : nullptr;
        if (p != nullptr)
            bytes->assign(p, GlobalSize(medium.hGlobal));
        ReleaseStgMedium(&medium);
        return p != nullptr;
    };
    auto utf8 = [](const char16_t* wide, size_t units) {
        std::string out(units * 3 + 1, '\0');
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(units), &out[0],
                                              static_cast<int>(out.size()), nullptr, nullptr);
        out.resize(static_cast<size_t>(std::max(bytes, 0)));
        return out;
    };
    std::string bytes;
    if (block(CF_UNICODETEXT, &bytes)) {
        const char16_t* wide = reinterpret_cast<const char16_t*>(bytes.data());
        size_t units = 0;
        while (units < bytes.size() / 2 && wide[units] != 0)
            ++units;
        *text = utf8(wide, units);
    } else if (block(CF_TEXT, &bytes)) {
        *text = std::string(bytes.c_str());
    }
    DROPFILES header{};
    if (block(CF_HDROP, &bytes) && bytes.size() >= sizeof(header)) {
        std::memcpy(&header, bytes.data(), sizeof(header));
        std::vector<std::string> paths;
        for (size_t at = header.pFiles; at < bytes.size() && paths.size() < WinX11Protocol::kMaxPaths;) {
            std::string path;
            if (header.fWide) {
                size_t end = at;
                while (end + 1 < bytes.size() && (bytes[end] != 0 || bytes[end + 1] != 0))
                    end += 2;
                std::u16string wide((end - at) / 2, u'\0');
                std::memcpy(&wide[0], bytes.data() + at, wide.size() * 2);
                path = utf8(wide.data(), wide.size());
                at = end + 2;
            } else {
                path = std::string(bytes.c_str() + at, strnlen(bytes.c_str() + at, bytes.size() - at));
                at += path.size() + 1;
            }
            if (path.empty())
                break;
            paths.push_back(path);
        }
        *uris = WinX11Protocol::MakeUriList(paths);
        if (text->empty())
            for (const std::string& path : paths)
                *text += (text->empty() ? "" : "\n") + path;
    }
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

    void WindowIconChanged(HWND window) override
    {
        if (x_->lost)
            return;
        LayerWindow layer = ReadLayerWindow(window);
        std::lock_guard<std::mutex> lock(x_->mutex);
        if (XWin* w = FindLocked(*x_, window)) {
            SetIconLocked(*x_, *w, layer);
            XFlush(x_->display);
        }
    }

    void WindowPainted(HWND top, const RECT& area) override
    {
        if (x_->lost)
            return;
        LONG width = 0, height = 0;
        bool caretOn = false;
        {
            std::lock_guard<std::mutex> lock(x_->mutex);
            XWin* w = FindLocked(*x_, top);
            if (w == nullptr)
                return;
            width = w->shownWidth;
            height = w->shownHeight;
            caretOn = x_->caretOn;
        }
        Win32Internal::ShownArea part;
        if (!Win32Internal::ReadShownArea(top, area, width, height, &part) || part.box.right <= part.box.left)
            return;
        if (caretOn)
            InvertCaret(top, &part);
        std::lock_guard<std::mutex> lock(x_->mutex);
        if (XWin* w = FindLocked(*x_, top)) {
            PresentLocked(*x_, *w, part);
            XFlush(x_->display);
        }
    }

    void ReadEvents() override
    {
        if (!OnUiThread(*x_))
            return;
        SyncWithLayer();
        FollowInputMethod();
        while (!x_->lost && XPending(x_->display) > 0) {
            XEvent event;
            XNextEvent(x_->display, &event);
            if (Filter(event))
                continue;
            Handle(event);
        }
        if (!x_->lost) {
            FollowInputMethod();
            BlinkCaret();
            if (!x_->outgoing.empty())
                DropAnswers(*x_, 0);
        }
    }

    // The input method's filter: keys it takes for its pre-edit; what its callbacks noted
    // reaches the layer before the next event (a commit comes as a key press after them).
    bool Filter(XEvent& event)
    {
        const bool taken = XFilterEvent(&event, None);
        PassImeNotes(*x_);
        return taken;
    }

    void FollowInputMethod()
    {
        if (x_->imGone || x_->imAppeared) {
            std::lock_guard<std::mutex> lock(x_->mutex);
            FollowInputMethodLocked(*x_);
        }
        PassImeNotes(*x_);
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
        const long long blink = BlinkCaret();
        if (blink >= 0)
            timeoutMs = timeoutMs < 0 ? blink : std::min(timeoutMs, blink);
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

    // The layer's clipboard text and picture are offered as the CLIPBOARD selection; a
    // clipboard with neither gives the selection up.
    void ClipboardChanged() override
    {
        if (x_->lost)
            return;
        std::string text, dib;
        const bool hasText = Win32Test::ReadClipboardText(&text);
        const bool hasImage = Win32Internal::ReadClipboardImage(&dib);
        std::lock_guard<std::mutex> lock(x_->mutex);
        if (x_->importingClipboard)
            return;
        x_->clipboardText = text;
        x_->clipboardImage = hasImage;
        const bool offer = hasText || hasImage;
        if (offer || x_->ownsClipboard)
            XSetSelectionOwner(x_->display, x_->atoms.clipboard, offer ? x_->helper : None, CurrentTime);
        x_->ownsClipboard = offer;
        XFlush(x_->display);
    }

    // The caret is drawn inverted into the top-level window that holds it, and blinks while
    // that window has the focus; a change shows it at once. The input method's pre-edit
    // follows it (or the composition window's point).
    void CaretChanged() override
    {
        if (x_->lost)
            return;
        Win32Test::CaretState caret = Win32Test::ReadCaret();
        HWND top = nullptr;
        POINT spot{};
        {
            std::lock_guard<std::mutex> lock(WinState::Mutex());
            top = WinState::TopLevelOf(caret.window);
            WinState::Window* owner = WinState::Find(caret.window);
            WinState::Window* shown = WinState::Find(top);
            if (owner != nullptr && shown != nullptr) {
                const RECT client = WinState::ScreenClientLocked(*owner), window = WinState::ScreenRectLocked(*shown);
                spot = POINT{client.left - window.left, client.top - window.top};
            }
        }
        COMPOSITIONFORM form{};
        if (caret.window != nullptr && Win32Test::ReadImeWindow(caret.window, &form) &&
            (form.dwStyle & (CFS_POINT | CFS_FORCE_POSITION)))
            spot = POINT{spot.x + form.ptCurrentPos.x, spot.y + form.ptCurrentPos.y + caret.size.cy};
        else
            spot = POINT{spot.x + caret.position.x, spot.y + caret.position.y + caret.size.cy};
        HWND previous = nullptr;
        {
            std::lock_guard<std::mutex> lock(x_->mutex);
            previous = x_->caretTop;
            x_->caretTop = top;
            x_->caretOn = true;
            x_->caretToggle = std::chrono::steady_clock::now() + kBlinkTime;
            XWin* w = FindLocked(*x_, top);
            // On the spot, the input method places its candidates there.
            if (w != nullptr && w->xic != nullptr && (x_->imStyle & (XIMPreeditPosition | XIMPreeditCallbacks)) &&
                InputMethodAliveLocked(*x_)) {
                XPoint at{static_cast<short>(spot.x), static_cast<short>(spot.y)};
                XVaNestedList preedit = XVaCreateNestedList(0, XNSpotLocation, &at, nullptr);
                XSetICValues(w->xic, XNPreeditAttributes, preedit, nullptr);
                XFree(preedit);
            }
        }
        // The old box shows again without the caret, the new one with it.
        const RECT box = CaretBoxOf(top);
        RECT before{};
        {
            std::lock_guard<std::mutex> lock(x_->mutex);
            before = x_->caretBox;
            x_->caretBox = box;
        }
        if (previous != nullptr)
            WindowPainted(previous, before);
        if (top != nullptr)
            WindowPainted(top, box);
    }

    bool WindowManagerRuns() override { return x_->windowManager; }

    unsigned long NativeWindow(HWND window) override
    {
        std::lock_guard<std::mutex> lock(x_->mutex);
        XWin* w = FindLocked(*x_, window);
        return w != nullptr ? w->xid : 0;
    }

    void SyncDisplay() override
    {
        std::lock_guard<std::mutex> lock(x_->mutex);
        RoundTrip(*x_);
    }

private:
    static constexpr std::chrono::milliseconds kBlinkTime{500};
    static constexpr int kTrayIconSize = 24;

    // The blink while the caret's window has the display's focus: the phase turns every
    // kBlinkTime. The milliseconds to the next turn; -1 when the caret does not blink.
    long long BlinkCaret()
    {
        Win32Test::CaretState caret = Win32Test::ReadCaret();
        HWND top = nullptr;
        {
            std::lock_guard<std::mutex> lock(WinState::Mutex());
            top = WinState::TopLevelOf(caret.window);
        }
        const auto now = std::chrono::steady_clock::now();
        bool repaint = false;
        long long wait = -1;
        {
            std::lock_guard<std::mutex> lock(x_->mutex);
            XWin* w = FindLocked(*x_, top);
            const bool blinking = caret.visible && w != nullptr && w->viewable && x_->focusAsked == top;
            if (!blinking) {
                repaint = !x_->caretOn;
                x_->caretOn = true;
                x_->caretToggle = now + kBlinkTime;
            } else {
                if (now >= x_->caretToggle) {
                    x_->caretOn = !x_->caretOn;
                    x_->caretToggle = now + kBlinkTime;
                    repaint = true;
                }
                wait = std::chrono::duration_cast<std::chrono::milliseconds>(x_->caretToggle - now).count() + 1;
            }
        }
        if (repaint && top != nullptr)
            WindowPainted(top, CaretBoxOf(top));
        return wait;
    }

    // Where the caret shows in the top-level window (its rectangle's coordinates); empty when
    // it is hidden or elsewhere.
    static RECT CaretBoxOf(HWND top)
    {
        Win32Test::CaretState caret = Win32Test::ReadCaret();
        if (top == nullptr || caret.window == nullptr || !caret.visible)
            return RECT{};
        std::lock_guard<std::mutex> lock(WinState::Mutex());
        WinState::Window* owner = WinState::Find(caret.window);
        WinState::Window* shown = WinState::Find(top);
        if (owner == nullptr || shown == nullptr || WinState::TopLevelOf(caret.window) != top)
            return RECT{};
        const RECT client = WinState::ScreenClientLocked(*owner), window = WinState::ScreenRectLocked(*shown);
        RECT box{};
        box.left = client.left - window.left + caret.position.x;
        box.top = client.top - window.top + caret.position.y;
        box.right = std::min(box.left + caret.size.cx, client.right - window.left);
        box.bottom = std::min(box.top + caret.size.cy, client.bottom - window.top);
        return box;
    }

    // The caret inverts what it covers of the part.
    static void InvertCaret(HWND top, Win32Internal::ShownArea* part)
    {
        const RECT caret = CaretBoxOf(top);
        const RECT& box = part->box;
        const LONG width = box.right - box.left;
        for (LONG y = std::max(caret.top, box.top); y < std::min(caret.bottom, box.bottom); ++y)
            for (LONG x = std::max(caret.left, box.left); x < std::min(caret.right, box.right); ++x)
                part->pixels[static_cast<size_t>(y - box.top) * width + (x - box.left)] ^= 0x00FFFFFF;
    }

    // The answer to the TARGETS of another client's new CLIPBOARD: its text (or else its PNG
    // picture) is fetched and set into the layer's clipboard.
    void ImportClipboard(const XSelectionEvent& answer)
    {
        const Atoms& a = x_->atoms;
        if (answer.target != a.targets)
            return;
        std::string bytes;
        Atom type = None;
        std::vector<unsigned long> offered;
        if (answer.property != None && ReadAnswer(*x_, answer.property, &bytes, &type) && type == XA_ATOM &&
            !WinX11Protocol::ReadTypeList(reinterpret_cast<const unsigned long*>(bytes.data()),
                                          bytes.size() / sizeof(long), &offered)) {
            Log("X11: a clipboard owner offers too many formats; its data is not taken\n");
            return;
        }
        auto has = [&](Atom target) { return std::find(offered.begin(), offered.end(), target) != offered.end(); };
        Atom wanted = a.utf8String;  // an owner that lists nothing may still have text
        for (Atom target : {a.utf8String, a.textPlain, a.textPlainAny, Atom(XA_STRING), a.imagePng})
            if (has(target)) {
                wanted = target;
                break;
            }
        std::string data;
        if (!ReceiveSelection(*x_, a.clipboard, wanted, a.clipProperty, answer.time, &data, &type))
            return;
        std::string dib;
        if (wanted == a.imagePng &&
            !WinX11Protocol::PngToDib(reinterpret_cast<const unsigned char*>(data.data()), data.size(), &dib)) {
            Log("X11: the clipboard's picture does not decode within the limits; it is not taken\n");
            return;
        }
        if (wanted == XA_STRING)
            data = Utf8OfLatin1(data);
        {
            std::lock_guard<std::mutex> lock(x_->mutex);
            x_->importingClipboard = true;
        }
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            const std::string& stored = wanted == a.imagePng ? dib : data;
            const size_t size = stored.size() + (wanted == a.imagePng ? 0 : 1);  // text ends with a zero
            HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
            if (block != nullptr) {
                std::memcpy(GlobalLock(block), stored.c_str(), size);
                GlobalUnlock(block);
                if (SetClipboardData(wanted == a.imagePng ? CF_DIB : CF_TEXT, block) == nullptr)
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
        // Pop-ups (menus, drop-downs) never take the display's focus: it stays with the window
        // that has it, whose keys the layer routes to the pop-up. So the program moving among
        // its pop-ups, or hiding one, never moves the focus where a window manager would see it
        // and answer.
        if (active != x_->focusAsked) {
            XWin* w = FindLocked(*x_, active);
            if (w != nullptr && w->popup)
                return;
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

    // The buttons the display reports with a pointer event. A pop-up's grab ends with the press
    // that closes it, so that press's release goes to whatever client is under the pointer; the
    // layer, which saw the press, takes the button as released, or every later move would carry
    // it as a drag.
    static void FollowButtons(unsigned state)
    {
        const struct {
            unsigned mask;
            int key;
        } buttons[] = {{Button1Mask, VK_LBUTTON}, {Button2Mask, VK_MBUTTON}, {Button3Mask, VK_RBUTTON}};
        for (const auto& b : buttons)
            if (!(state & b.mask) && (GetAsyncKeyState(b.key) & 0x8000))
                WinState::InputMouseButtonReleasedElsewhere(b.key);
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
                x_->clipboardImage = false;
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
        case DestroyNotify:
            if (WindowOf(event.xdestroywindow.window) == nullptr) {
                ClientGone(event.xdestroywindow.window);
                return;
            }
            break;
        case ClientMessage:
            if (ServiceMessage(event.xclient))
                return;
            break;
        case PropertyNotify:
            if (event.xproperty.window != x_->root) {
                if (!x_->outgoing.empty())
                    ContinueAnswers(*x_, event.xproperty);
                break;
            }
            if (event.xproperty.atom == x_->atoms.resourceManager || event.xproperty.atom == x_->atoms.netWorkarea)
                MonitorsChanged();
            else if (event.xproperty.atom == x_->atoms.netSupportingWmCheck ||
                     event.xproperty.atom == x_->atoms.netSupported)
                RefreshWindowManager(*x_);
            return;
        default:
            break;
        }
        if (TrayEvent(event))
            return;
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
                if (event.type == MapNotify) {
                    x_->grabWaits = nullptr;  // try again
                } else {
                    if (x_->grabbedXid == w->xid)
                        ForgetGrabLocked(*x_);  // the server ended it; a new map grabs again
                    if (x_->focusAsked == window)
                        x_->focusAsked = nullptr;  // the server took the focus away with it
                }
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
            else if (event.xproperty.atom == x_->atoms.netWmState)
                FollowMaximizedState(window, event.xproperty.serial, true);
            break;
        case ButtonPress:
        case ButtonRelease: {
            const XButtonEvent& e = event.xbutton;
            FollowButtons(e.state);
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
            FollowButtons(event.xmotion.state);
            MovePointer(event.xmotion.x_root, event.xmotion.y_root);
            break;
        }
        case EnterNotify:
            FollowButtons(event.xcrossing.state);
            // The pointer may come over a window without moving: a window above it unmapped, or
            // the grab of a pop-up that went ended (NotifyUngrab). The window it is now over
            // hears of it all the same, so a press there reaches what is under the pointer.
            WinState::InputMouseMove(event.xcrossing.x_root, event.xcrossing.y_root);
            break;
        case LeaveNotify:
            FollowButtons(event.xcrossing.state);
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
        // A window manager that maximised or restored the window set its state with this size:
        // the layer takes the state first, so its restored rectangle stays the one from before.
        FollowMaximizedState(window, e.serial, false);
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

    // The window manager maximised or restored the window (its button, a keyboard shortcut): the
    // layer's window follows, so WM_SIZE says SIZE_MAXIMIZED and IsZoomed is true. A state this
    // process asked for is waited for (stateChanged: _NET_WM_STATE changed), and nothing older
    // than that request is taken.
    void FollowMaximizedState(HWND window, unsigned long serial, bool stateChanged)
    {
        ::Window xid = 0;
        {
            std::lock_guard<std::mutex> lock(x_->mutex);
            XWin* w = FindLocked(*x_, window);
            if (w == nullptr || w->overrideRedirect || !w->mapRequested || !x_->wmMaximizes ||
                serial < w->stateSerial || (w->statePending && !stateChanged))
                return;
            w->statePending = false;
            xid = w->xid;
        }
        std::vector<long> states = ReadLongs(*x_, xid, x_->atoms.netWmState, XA_ATOM);
        auto has = [&](Atom atom) {
            return std::find(states.begin(), states.end(), static_cast<long>(atom)) != states.end();
        };
        const bool maximized = has(x_->atoms.netWmStateMaximizedH) && has(x_->atoms.netWmStateMaximizedV);
        LayerWindow layer = ReadLayerWindow(window);
        if (!layer.exists || !layer.visible || layer.fullScreen || (layer.style & WS_MINIMIZE) ||
            ((layer.style & WS_MAXIMIZE) != 0) == maximized)
            return;
        {
            std::lock_guard<std::mutex> lock(x_->mutex);
            if (XWin* w = FindLocked(*x_, window))
                w->maximized = maximized;  // nothing to ask for: the window manager did it
        }
        ShowWindow(window, maximized ? SW_SHOWMAXIMIZED : SW_RESTORE);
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
        std::vector<char> buffer(64);
        char* text = buffer.data();
        int length = 0;
        KeySym keysym = NoSymbol;
        XIC xic = nullptr;
        {
            std::lock_guard<std::mutex> lock(x_->mutex);
            if (XWin* w = FindLocked(*x_, window); w != nullptr && !x_->imGone)
                xic = w->xic;
        }
        Status status = XLookupNone;
        if (xic != nullptr) {
            length = Xutf8LookupString(xic, &e, text, static_cast<int>(buffer.size()) - 1, &keysym, &status);
            if (status == XBufferOverflow && length > 0 && static_cast<size_t>(length) <= kMaxCommit) {
                // An input method's commit longer than a key's text: it is asked again.
                buffer.resize(static_cast<size_t>(length) + 1);
                text = buffer.data();
                length = Xutf8LookupString(xic, &e, text, length, &keysym, &status);
            } else if (status == XBufferOverflow) {
                Log("X11: the input method's commit of %d bytes is refused (at most %zu)\n", length, kMaxCommit);
            }
            if (status != XLookupChars && status != XLookupBoth)
                length = 0;
        } else {
            length = XLookupString(&e, text, static_cast<int>(buffer.size()) - 1, &keysym, nullptr);  // Latin-1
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
            if (XWin* w = FindLocked(*x_, window); w != nullptr && !x_->imGone)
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
        HWND active = nullptr;
        {
            std::lock_guard<std::mutex> layerLock(WinState::Mutex());
            active = WinState::Reg().active;
        }
        {
            // The focus left the process: its active window goes, or the pop-up that was
            // active while this window kept the display's focus for it.
            std::lock_guard<std::mutex> lock(x_->mutex);
            XWin* shown = FindLocked(*x_, active);
            if (active == nullptr || (active != window && (shown == nullptr || !shown->popup)))
                return;
            x_->focusAsked = nullptr;
        }
        WinState::ActivateWindow(nullptr, 0);
    }


    //-------------------------------------------------------------------------
    // Drag and drop with other programs (XDND), the system tray (XEmbed)
    //-------------------------------------------------------------------------

    // Handles the event until the condition holds or the time passes; the events that come
    // meanwhile are handled as usual (input is queued for the layer).
    bool HandleUntil(const std::function<bool()>& condition, int timeoutMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        XFlush(x_->display);
        for (;;) {
            while (!x_->lost && XPending(x_->display) > 0) {
                XEvent event;
                XNextEvent(x_->display, &event);
                if (!Filter(event))
                    Handle(event);
                if (condition())
                    return true;
            }
            if (condition())
                return true;
            const long long left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                       deadline - std::chrono::steady_clock::now())
                                       .count();
            if (left <= 0 || x_->lost)
                return false;
            pollfd fd{ConnectionNumber(x_->display), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(std::min<long long>(left, 50)));
        }
    }

    void SendClient(::Window to, Atom type, long l0, long l1, long l2, long l3, long l4)
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = to;
        e.xclient.message_type = type;
        e.xclient.format = 32;
        e.xclient.data.l[0] = l0;
        e.xclient.data.l[1] = l1;
        e.xclient.data.l[2] = l2;
        e.xclient.data.l[3] = l3;
        e.xclient.data.l[4] = l4;
        XSendEvent(x_->display, to, False, NoEventMask, &e);
    }

    DWORD EffectOfAction(Atom action) const
    {
        const Atoms& a = x_->atoms;
        return action == a.xdndActionMove ? DROPEFFECT_MOVE : action == a.xdndActionLink ? DROPEFFECT_LINK : DROPEFFECT_COPY;
    }

    Atom ActionOfEffect(DWORD effect) const
    {
        const Atoms& a = x_->atoms;
        return (effect & DROPEFFECT_COPY)   ? a.xdndActionCopy
               : (effect & DROPEFFECT_MOVE) ? a.xdndActionMove
               : (effect & DROPEFFECT_LINK) ? a.xdndActionLink
                                            : None;
    }

    // The keys of the pointer's modifier state, with the button a drag holds.
    DWORD PointerKeys()
    {
        ::Window rootReturn = 0, child = 0;
        int rx = 0, ry = 0, wx = 0, wy = 0;
        unsigned mask = 0;
        XQueryPointer(x_->display, x_->root, &rootReturn, &child, &rx, &ry, &wx, &wy, &mask);
        return MK_LBUTTON | ((mask & ShiftMask) ? MK_SHIFT : 0) | ((mask & ControlMask) ? MK_CONTROL : 0);
    }

    // Messages of the desktop's services; false for others.
    bool ServiceMessage(const XClientMessageEvent& e)
    {
        const Atoms& a = x_->atoms;
        const Atom type = e.message_type;
        if (type == a.xdndEnter)
            DropEnter(e);
        else if (type == a.xdndPosition)
            DropPosition(e);
        else if (type == a.xdndLeave) {
            if (static_cast<::Window>(e.data.l[0]) == drop_.source)
                EndDropIn(true);
        } else if (type == a.xdndDrop)
            DropDrop(e);
        else if (type == a.xdndStatus) {
            if (static_cast<::Window>(e.data.l[0]) == drag_.target) {
                drag_.statusSeen = true;
                drag_.accepted = (e.data.l[1] & 1) != 0;
                drag_.action = static_cast<Atom>(e.data.l[4]);
            }
        } else if (type == a.xdndFinished) {
            if (static_cast<::Window>(e.data.l[0]) == drag_.target) {
                drag_.finished = true;
                drag_.finishedAccepted = drag_.version < 5 || (e.data.l[1] & 1) != 0;
                drag_.finishedAction = drag_.version < 5 ? drag_.action : static_cast<Atom>(e.data.l[2]);
            }
        } else if (type == a.manager && static_cast<Atom>(e.data.l[1]) == a.trayS0) {
            std::lock_guard<std::mutex> lock(x_->mutex);
            JoinTrayLocked();  // a tray manager came
        } else if (type != a.xembed) {  // the embedder's focus and activation need nothing
            return false;
        }
        return true;
    }

    // Another client's window went: transfers, drags and the tray it served end; the window
    // manager whose check window it was has ended.
    void ClientGone(::Window gone)
    {
        if (gone == x_->wmCheck && gone != 0)
            ForgetWindowManager(*x_);
        if (gone == drop_.source && drop_.data != nullptr) {
            Log("X11: a drag's source went away; the drag ends\n");
            EndDropIn(true);
        }
        if (gone == drag_.target && gone != 0) {
            Log("X11: a drop target went away; the drag goes on without it\n");
            drag_.target = 0;
            drag_.accepted = false;
        }
        DropAnswers(*x_, gone);
        std::lock_guard<std::mutex> lock(x_->mutex);
        if (gone == x_->trayManager && gone != 0) {
            x_->trayManager = 0;
            for (TrayWindow& tray : x_->trays) {  // back on the root through the save-set: hidden
                tray.docked = false;
                XUnmapWindow(x_->display, tray.xid);
                XReparentWindow(x_->display, tray.xid, x_->root, 0, 0);
            }
            XFlush(x_->display);
        }
    }

    // A drag of another program enters one of the windows: its types, and a data object that
    // fetches them from the source when asked.
    void DropEnter(const XClientMessageEvent& e)
    {
        EndDropIn(true);
        const Atoms& a = x_->atoms;
        drop_.source = static_cast<::Window>(e.data.l[0]);
        drop_.version = static_cast<int>((static_cast<unsigned long>(e.data.l[1]) >> 24) & 0xFF);
        std::vector<unsigned long> types;
        bool ok = true;
        if (e.data.l[1] & 1) {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            ok = XGetWindowProperty(x_->display, drop_.source, a.xdndTypeList, 0, WinX11Protocol::kMaxTypes + 1, False,
                                    XA_ATOM, &type, &format, &count, &after, &data) == Success &&
                 format == 32 && after == 0 &&
                 WinX11Protocol::ReadTypeList(reinterpret_cast<unsigned long*>(data), count, &types);
            if (data != nullptr)
                XFree(data);
            if (!ok)
                Log("X11: a drag's type list is missing or too long; its drop is refused\n");
        } else {
            const unsigned long listed[3] = {static_cast<unsigned long>(e.data.l[2]),
                                             static_cast<unsigned long>(e.data.l[3]),
                                             static_cast<unsigned long>(e.data.l[4])};
            WinX11Protocol::ReadTypeList(listed, 3, &types);
        }
        drop_.refused = !ok;
        XSelectInput(x_->display, drop_.source, StructureNotifyMask);  // its end ends the drag
        drop_.data = new X11DropData(a, types, [this](Atom target, std::string* bytes) {
            Atom type = None;
            return ReceiveSelection(*x_, x_->atoms.xdndSelection, target, x_->atoms.xdndProperty, drop_.time, bytes,
                                    &type);
        });
    }

    void DropPosition(const XClientMessageEvent& e)
    {
        if (drop_.data == nullptr || static_cast<::Window>(e.data.l[0]) != drop_.source)
            return;
        drop_.point = POINT{static_cast<short>((e.data.l[2] >> 16) & 0xFFFF), static_cast<short>(e.data.l[2] & 0xFFFF)};
        drop_.time = static_cast<Time>(e.data.l[3]);
        // What the source proposes, and a copy, which takes nothing from it.
        drop_.ok = drop_.version >= 2 ? EffectOfAction(static_cast<Atom>(e.data.l[4])) | DROPEFFECT_COPY : DROPEFFECT_COPY;
        drop_.keys = PointerKeys();
        const DWORD effect =
            drop_.refused ? DROPEFFECT_NONE
                          : Win32Internal::ExternalDragOver(drop_.data, drop_.point, drop_.keys, drop_.ok);
        SendClient(drop_.source, x_->atoms.xdndStatus, static_cast<long>(e.window), (effect != 0 ? 1 : 0) | 2, 0, 0,
                   static_cast<long>(ActionOfEffect(effect)));
        XFlush(x_->display);
    }

    void DropDrop(const XClientMessageEvent& e)
    {
        if (drop_.data == nullptr || static_cast<::Window>(e.data.l[0]) != drop_.source)
            return;
        drop_.time = static_cast<Time>(e.data.l[2]);
        const DWORD effect =
            drop_.refused ? DROPEFFECT_NONE : Win32Internal::ExternalDrop(drop_.data, drop_.point, drop_.keys, drop_.ok);
        SendClient(drop_.source, x_->atoms.xdndFinished, static_cast<long>(e.window), effect != 0 ? 1 : 0,
                   static_cast<long>(ActionOfEffect(effect)), 0, 0);
        EndDropIn(false);
        XFlush(x_->display);
    }

    void EndDropIn(bool leave)
    {
        if (drop_.data == nullptr)
            return;
        if (leave)
            Win32Internal::ExternalDragLeave();
        drop_.data->Release();
        XSelectInput(x_->display, drop_.source, NoEventMask);
        drop_ = DropIn{};
    }

    // The window of another program under the point that takes drops (XdndAware), and its
    // protocol version; 0 over none or over this process's windows.
    ::Window XdndWindowAt(POINT at, int* version)
    {
        ::Window current = x_->root;
        for (int depth = 0; depth < 16; ++depth) {
            int cx = 0, cy = 0;
            ::Window child = None;
            if (!XTranslateCoordinates(x_->display, x_->root, current, at.x, at.y, &cx, &cy, &child))
                return 0;
            if (current != x_->root) {
                if (WindowOf(current) != nullptr)
                    return 0;
                std::vector<long> aware = ReadLongs(*x_, current, x_->atoms.xdndAware, XA_ATOM);
                if (!aware.empty()) {
                    *version = static_cast<int>(std::min<long>(aware[0], 5));
                    return aware[0] >= 3 ? current : 0;
                }
            }
            if (child == None)
                return 0;
            current = child;
        }
        return 0;
    }

    DWORD DragOverOutside(IDataObject* data, POINT at, DWORD keys, DWORD okEffects) override
    {
        if (!OnUiThread(*x_))
            return DROPEFFECT_NONE;
        const Atoms& a = x_->atoms;
        if (!drag_.offering) {
            std::string text, uris;
            ReadOffer(data, &text, &uris);
            drag_.types.clear();
            if (!uris.empty())
                drag_.types.push_back(a.uriList);
            if (!text.empty())
                drag_.types.insert(drag_.types.end(), {a.utf8String, a.textPlain, a.textPlainAny});
            {
                std::lock_guard<std::mutex> lock(x_->mutex);
                x_->dragText = text;
                x_->dragUris = uris;
            }
            XChangeProperty(x_->display, x_->helper, a.xdndTypeList, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(drag_.types.data()), static_cast<int>(drag_.types.size()));
            XSetSelectionOwner(x_->display, a.xdndSelection, x_->helper, CurrentTime);
            drag_.offering = true;
        }
        int version = 5;
        const ::Window target = XdndWindowAt(at, &version);
        if (target != drag_.target) {
            if (drag_.target != 0) {
                SendClient(drag_.target, a.xdndLeave, static_cast<long>(x_->helper), 0, 0, 0, 0);
                XSelectInput(x_->display, drag_.target, NoEventMask);
            }
            drag_.target = target;
            drag_.version = version;
            drag_.accepted = false;
            if (target != 0) {
                XSelectInput(x_->display, target, StructureNotifyMask);  // its end ends our part
                auto type = [&](size_t i) { return i < drag_.types.size() ? static_cast<long>(drag_.types[i]) : 0L; };
                SendClient(target, a.xdndEnter, static_cast<long>(x_->helper),
                           (static_cast<long>(version) << 24) | (drag_.types.size() > 3 ? 1 : 0), type(0), type(1),
                           type(2));
            }
        }
        if (target == 0 || drag_.types.empty())
            return DROPEFFECT_NONE;
        const DWORD wanted = (keys & MK_CONTROL) && (keys & MK_SHIFT) ? DROPEFFECT_LINK
                             : (keys & MK_SHIFT)                      ? DROPEFFECT_MOVE
                             : (keys & MK_CONTROL)                    ? DROPEFFECT_COPY
                                                                      : okEffects;
        drag_.statusSeen = false;
        SendClient(target, a.xdndPosition, static_cast<long>(x_->helper), 0,
                   (static_cast<long>(at.x & 0xFFFF) << 16) | (at.y & 0xFFFF), CurrentTime,
                   static_cast<long>(ActionOfEffect(wanted & okEffects)));
        HandleUntil([&] { return drag_.statusSeen || drag_.target == 0; }, 500);
        return drag_.accepted ? EffectOfAction(drag_.action) & okEffects : DROPEFFECT_NONE;
    }

    void DragLeaveOutside() override
    {
        if (!OnUiThread(*x_))
            return;
        if (drag_.target != 0)
            SendClient(drag_.target, x_->atoms.xdndLeave, static_cast<long>(x_->helper), 0, 0, 0, 0);
        EndOffer();
    }

    // The drop: the target fetches the data (answered meanwhile) and says when it is done; a
    // target that takes longer than five seconds, or goes, ends the drag without an effect.
    DWORD DropOutside(IDataObject*, POINT, DWORD, DWORD okEffects) override
    {
        if (!OnUiThread(*x_))
            return DROPEFFECT_NONE;
        DWORD effect = DROPEFFECT_NONE;
        if (drag_.target != 0 && drag_.accepted) {
            drag_.finished = false;
            SendClient(drag_.target, x_->atoms.xdndDrop, static_cast<long>(x_->helper), 0, CurrentTime, 0, 0);
            if (HandleUntil([&] { return drag_.finished || drag_.target == 0; }, 5000) && drag_.finished &&
                drag_.finishedAccepted)
                effect = EffectOfAction(drag_.finishedAction) & okEffects;
            else if (!drag_.finished)
                Log("X11: the drop target did not finish the drop; the drag ends\n");
        } else if (drag_.target != 0) {
            SendClient(drag_.target, x_->atoms.xdndLeave, static_cast<long>(x_->helper), 0, 0, 0, 0);
        }
        EndOffer();
        return effect;
    }

    void EndOffer()
    {
        if (drag_.target != 0)
            XSelectInput(x_->display, drag_.target, NoEventMask);
        if (drag_.offering)
            XSetSelectionOwner(x_->display, x_->atoms.xdndSelection, None, CurrentTime);
        {
            std::lock_guard<std::mutex> lock(x_->mutex);
            x_->dragText.clear();
            x_->dragUris.clear();
        }
        drag_ = DragOut{};
        XFlush(x_->display);
    }

    // The tray's records are shown as icon windows that the tray manager embeds; without a
    // manager they wait, and a manager that comes later (MANAGER on the root) takes them.
    void TrayChanged() override
    {
        if (x_->lost)
            return;
        std::vector<Win32Test::TrayIcon> icons = Win32Test::ReadTrayIcons();
        std::lock_guard<std::mutex> lock(x_->mutex);
        Display* d = x_->display;
        auto& trays = x_->trays;
        for (auto it = trays.begin(); it != trays.end();) {
            const bool kept = std::any_of(icons.begin(), icons.end(), [&](const Win32Test::TrayIcon& icon) {
                return icon.window == it->window && icon.id == it->id;
            });
            if (kept) {
                ++it;
                continue;
            }
            XDestroyWindow(d, it->xid);
            it = trays.erase(it);
        }
        for (const Win32Test::TrayIcon& icon : icons) {
            auto found = std::find_if(trays.begin(), trays.end(),
                                      [&](const TrayWindow& t) { return t.window == icon.window && t.id == icon.id; });
            if (found == trays.end()) {
                TrayWindow tray;
                tray.window = icon.window;
                tray.id = icon.id;
                XSetWindowAttributes attributes{};
                attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                                        EnterWindowMask | LeaveWindowMask | StructureNotifyMask;
                attributes.background_pixel = 0xD4D0C8;
                attributes.override_redirect = True;  // never framed, wherever it ends up
                tray.xid = XCreateWindow(d, x_->root, 0, 0, kTrayIconSize, kTrayIconSize, 0, x_->depth, InputOutput,
                                         x_->visual, CWEventMask | CWBackPixel | CWOverrideRedirect, &attributes);
                long info[2] = {0, 1};  // XEmbed version 0, mapped
                XChangeProperty(d, tray.xid, x_->atoms.xembedInfo, x_->atoms.xembedInfo, 32, PropModeReplace,
                                reinterpret_cast<unsigned char*>(info), 2);
                // Trays size what they embed by its hints; without them an icon may get one pixel.
                XSizeHints hints{};
                hints.flags = PMinSize | PBaseSize;
                hints.min_width = hints.base_width = kTrayIconSize;
                hints.min_height = hints.base_height = kTrayIconSize;
                XSetWMNormalHints(d, tray.xid, &hints);
                XStoreName(d, tray.xid, icon.tip.c_str());
                trays.push_back(tray);
                found = trays.end() - 1;
            }
            if (found->icon != icon.icon)
                XClearArea(d, found->xid, 0, 0, 0, 0, True);
            if (found->tip != icon.tip)
                XStoreName(d, found->xid, icon.tip.c_str());
            found->callback = icon.callbackMessage;
            found->icon = icon.icon;
            found->tip = icon.tip;
        }
        JoinTrayLocked();
        XFlush(d);
    }

    // Docks the icons that wait with the tray manager, if one owns the tray's selection.
    void JoinTrayLocked()
    {
        Display* d = x_->display;
        const ::Window manager = XGetSelectionOwner(d, x_->atoms.trayS0);
        if (manager != x_->trayManager) {
            x_->trayManager = manager;
            for (TrayWindow& tray : x_->trays)
                tray.docked = false;
            if (manager != None)
                XSelectInput(d, manager, StructureNotifyMask);  // its end returns the icons
        }
        if (manager == None)
            return;
        for (TrayWindow& tray : x_->trays) {
            if (tray.docked)
                continue;
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = manager;
            e.xclient.message_type = x_->atoms.trayOpcode;
            e.xclient.format = 32;
            e.xclient.data.l[0] = CurrentTime;
            e.xclient.data.l[1] = 0;  // SYSTEM_TRAY_REQUEST_DOCK
            e.xclient.data.l[2] = static_cast<long>(tray.xid);
            XSendEvent(d, manager, False, NoEventMask, &e);
            tray.docked = true;
        }
        XFlush(d);
    }

    // Events of the tray's icon windows: pictures, the callback message for the mouse as
    // Windows sends it (wParam the id, lParam the mouse message), the tip while hovered.
    bool TrayEvent(const XEvent& event)
    {
        TrayWindow tray;
        {
            std::lock_guard<std::mutex> lock(x_->mutex);
            auto found = std::find_if(x_->trays.begin(), x_->trays.end(),
                                      [&](const TrayWindow& t) { return t.xid == event.xany.window; });
            if (found == x_->trays.end())
                return false;
            tray = *found;
        }
        UINT mouse = 0;
        switch (event.type) {
        case Expose:
            if (event.xexpose.count == 0)
                DrawTrayIcon(tray);
            return true;
        case ButtonPress:
        case ButtonRelease: {
            const bool down = event.type == ButtonPress;
            const unsigned button = event.xbutton.button;
            mouse = button == Button1   ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP)
                    : button == Button3 ? (down ? WM_RBUTTONDOWN : WM_RBUTTONUP)
                    : button == Button2 ? (down ? WM_MBUTTONDOWN : WM_MBUTTONUP)
                                        : 0;
            MovePointer(event.xbutton.x_root, event.xbutton.y_root);
            ShowTip(tray, false, 0, 0);
            break;
        }
        case MotionNotify:
            mouse = WM_MOUSEMOVE;
            break;
        case EnterNotify:
            ShowTip(tray, true, event.xcrossing.x_root, event.xcrossing.y_root);
            return true;
        case LeaveNotify:
            ShowTip(tray, false, 0, 0);
            return true;
        default:
            return true;
        }
        if (mouse != 0 && tray.callback != 0)
            PostMessageA(tray.window, tray.callback, tray.id, static_cast<LPARAM>(mouse));
        return true;
    }

    // The icon's picture fills the window (scaled to the tray's size) over the face colour;
    // an icon without a picture shows a plain mark.
    void DrawTrayIcon(const TrayWindow& tray)
    {
        ::Window rootReturn = 0;
        int gx = 0, gy = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        if (!XGetGeometry(x_->display, tray.xid, &rootReturn, &gx, &gy, &width, &height, &border, &depth) ||
            width == 0 || height == 0 || width > 512 || height > 512)
            return;
        int iconWidth = 0, iconHeight = 0;
        std::vector<uint32_t> argb;
        const bool picture = Win32Cursor::IconPicture(tray.icon, &iconWidth, &iconHeight, &argb);
        std::vector<uint32_t> pixels(size_t(width) * height, 0xD4D0C8);
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = 0; x < width; ++x) {
                uint32_t& out = pixels[size_t(y) * width + x];
                if (!picture) {
                    if (x >= width / 4 && x < width * 3 / 4 && y >= height / 4 && y < height * 3 / 4)
                        out = 0x2060C0;
                    continue;
                }
                const uint32_t p = argb[size_t(y * iconHeight / height) * iconWidth + x * iconWidth / width];
                const uint32_t alpha = p >> 24;
                uint32_t blended = 0;
                for (int shift = 0; shift < 24; shift += 8) {
                    const uint32_t over = (p >> shift) & 0xFF, under = (out >> shift) & 0xFF;
                    blended |= ((over * alpha + under * (255 - alpha)) / 255) << shift;
                }
                out = blended;
            }
        std::lock_guard<std::mutex> lock(x_->mutex);
        GC gc = XCreateGC(x_->display, tray.xid, 0, nullptr);
        XImage* image = XCreateImage(x_->display, x_->visual, x_->depth, ZPixmap, 0,
                                     reinterpret_cast<char*>(pixels.data()), width, height, 32, int(width) * 4);
        if (image != nullptr) {
            image->byte_order = LSBFirst;
            XPutImage(x_->display, tray.xid, gc, image, 0, 0, 0, 0, width, height);
            image->data = nullptr;
            XDestroyImage(image);
        }
        XFreeGC(x_->display, gc);
        XFlush(x_->display);
    }

    // The tip: a small unmanaged window beside the pointer, its text drawn by the layer.
    void ShowTip(const TrayWindow& tray, bool show, int atX, int atY)
    {
        Display* d = x_->display;
        if (!show || tray.tip.empty()) {
            std::lock_guard<std::mutex> lock(x_->mutex);
            if (x_->tipWindow != 0)
                XUnmapWindow(d, x_->tipWindow);
            x_->tipShown.clear();
            XFlush(d);
            return;
        }
        HDC measure = CreateCompatibleDC(nullptr);
        LOGFONTA face{};
        face.lfHeight = -12;
        std::strcpy(face.lfFaceName, "Sans");
        HFONT font = CreateFontIndirectA(&face);
        HGDIOBJ oldFont = SelectObject(measure, font);
        SIZE extent{};
        GetTextExtentPoint32A(measure, tray.tip.c_str(), static_cast<int>(tray.tip.size()), &extent);
        const int width = std::min<int>(extent.cx + 8, 800), height = std::min<int>(extent.cy + 6, 100);
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(measure, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ oldBitmap = SelectObject(measure, bitmap);
        RECT box{0, 0, width, height};
        SetBkColor(measure, 0xE1FFFF);
        ExtTextOutA(measure, 0, 0, ETO_OPAQUE, &box, "", 0, nullptr);
        SetBkMode(measure, TRANSPARENT);
        SetTextColor(measure, 0);
        TextOutA(measure, 4, 3, tray.tip.c_str(), static_cast<int>(tray.tip.size()));
        std::vector<uint32_t> pixels(size_t(width) * height);
        if (bits != nullptr)
            std::memcpy(pixels.data(), bits, pixels.size() * 4);
        SelectObject(measure, oldBitmap);
        SelectObject(measure, oldFont);
        DeleteObject(bitmap);
        DeleteObject(font);
        DeleteDC(measure);
        // Beside the pointer, above it where there is no room below, inside the work area.
        int x = atX + 12, y = atY + 16;
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        if (GetMonitorInfoA(MonitorFromPoint(POINT{atX, atY}, MONITOR_DEFAULTTONEAREST), &monitor)) {
            const RECT& work = monitor.rcWork;
            if (y + height > work.bottom)
                y = atY - 4 - height;
            x = std::max<int>(work.left, std::min<int>(x, work.right - width));
            y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
        }
        std::lock_guard<std::mutex> lock(x_->mutex);
        if (x_->tipWindow == 0) {
            XSetWindowAttributes attributes{};
            attributes.override_redirect = True;
            attributes.background_pixel = 0xFFFFE1;
            x_->tipWindow = XCreateWindow(d, x_->root, 0, 0, 1, 1, 0, x_->depth, InputOutput, x_->visual,
                                          CWOverrideRedirect | CWBackPixel, &attributes);
        }
        XMoveResizeWindow(d, x_->tipWindow, x, y, width, height);
        XMapRaised(d, x_->tipWindow);
        x_->tipShown = tray.tip;
        GC gc = XCreateGC(d, x_->tipWindow, 0, nullptr);
        XImage* image = XCreateImage(d, x_->visual, x_->depth, ZPixmap, 0, reinterpret_cast<char*>(pixels.data()),
                                     width, height, 32, width * 4);
        if (image != nullptr) {
            image->byte_order = LSBFirst;
            XPutImage(d, x_->tipWindow, gc, image, 0, 0, 0, 0, width, height);
            image->data = nullptr;
            XDestroyImage(image);
        }
        XFreeGC(d, gc);
        XFlush(d);
    }

    // Another program's drag over this process's windows.
    struct DropIn {
        ::Window source = 0;
        int version = 0;
        X11DropData* data = nullptr;
        bool refused = false;  // its type list was malformed: nothing is taken
        POINT point{};
        Time time = CurrentTime;
        DWORD ok = DROPEFFECT_COPY;
        DWORD keys = MK_LBUTTON;
    };
    // This process's drag over another program's window.
    struct DragOut {
        bool offering = false;
        std::vector<Atom> types;
        ::Window target = 0;
        int version = 5;
        bool statusSeen = false;
        bool accepted = false;
        Atom action = None;
        bool finished = false;
        bool finishedAccepted = false;
        Atom finishedAction = None;
    };
    DropIn drop_;
    DragOut drag_;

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
    XSelectInput(d, x->root, PropertyChangeMask | StructureNotifyMask);  // MANAGER of a new tray
    x->wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    OpenInputMethodLocked(*x);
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
