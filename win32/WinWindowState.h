// State shared by the window, message and input families. Private to win32/.
//
// One process-wide mutex guards every window record and every message queue, so that
// posting, invalidating and handle checks are safe from any thread. Window procedures are
// always called with the mutex released.
#pragma once

#include "win32/WinUser.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace WinState {

struct Queue;

struct WindowClass {
    std::string name;
    WNDCLASSEXA info;  // lpszClassName points at name; menu name is dropped
};

struct Window {
    HWND handle = nullptr;
    const WindowClass* windowClass = nullptr;  // classes live as long as the process
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;  // set for child windows only, fixed at creation
    HWND owner = nullptr;
    HMENU menu = nullptr;
    HINSTANCE instance = nullptr;
    RECT rect{};      // window rectangle, in the parent's client coordinates (screen for top level)
    RECT client{};    // client rectangle, in the same coordinates
    RECT normal{};    // the restored rectangle while minimised or maximised
    bool restoreToMaximized = false;
    std::string text;
    LONG_PTR userData = 0;
    std::shared_ptr<Queue> queue;
    std::vector<HWND> children;  // z-order, top first
    bool updatePending = false;
    bool updateErase = false;
    RECT update{};  // union of invalidated client rectangles
    bool destroying = false;
    DWORD trackFlags = 0;  // outstanding TrackMouseEvent requests
    DWORD hoverTime = 0;
    HICON icons[2] = {};  // ICON_SMALL, ICON_BIG
    bool fullScreen = false;  // SetWindowFullScreen

    // What the window shows (WinWindowPaint.cpp).
    std::vector<DWORD> pixels;  // backing store over the window rectangle, top-down BGRA
    LONG pixelWidth = 0;
    LONG pixelHeight = 0;
    std::vector<HDC> dcs;  // client DCs handed out over the backing store
    bool ncPaintPending = false;
    bool hasRegion = false;
    std::vector<RECT> region;  // window region, window coordinates
    // A layered window shows its last UpdateLayeredWindow image (premultiplied BGRA), or its
    // backing store at a constant alpha after SetLayeredWindowAttributes.
    bool hasLayeredImage = false;
    std::vector<DWORD> layeredImage;
    LONG layeredWidth = 0;
    LONG layeredHeight = 0;
    BYTE layeredAlpha = 255;
    DWORD layeredFlags = 0;  // ULW_ flags of the image, or LWA_ flags of the attributes
    bool layeredAttributes = false;
};

// A message sent from another thread, waiting for the owner thread to run it.
struct SentMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
    bool done = false;
    std::shared_ptr<Queue> sender;
};

// Posted messages and injected input share one FIFO; input is finished by the owner thread
// when it takes the message (hit test, cursor, activation).
struct QueuedMessage {
    MSG msg;
    bool mouseInput = false;
    bool captured = false;  // routed to the capture window, so no hit test
    bool cooked = false;
    uint64_t id = 0;
};

// Wakes the thread that waits for the queue: on the condition, and also through the display
// back end's wake-up descriptor while that thread waits on the display connection beside it.
struct QueueWake {
    std::condition_variable condition;
    int descriptor = -1;  // an eventfd, set (under the mutex) while the owner polls
    void notify_all();
};

struct Queue {
    std::thread::id owner;
    QueueWake wake;
    std::deque<QueuedMessage> posted;
    std::deque<SentMessage*> sent;
    POINT lastMessagePos{};  // cursor position of the last message taken
    bool quitPending = false;
    WPARAM quitCode = 0;
    bool alive = true;
};

// The process's windows and input state. Everything here is read and written under Mutex().
struct Registry {
    std::unordered_map<HWND, std::shared_ptr<Window>> windows;
    std::unordered_map<std::string, std::unique_ptr<WindowClass>> classes;  // by lower-case name
    std::vector<HWND> topLevel;  // z-order, top first
    uintptr_t nextHandle = 0x10000;
    uint64_t nextMessageId = 1;
    std::unordered_map<HDC, HWND> windowDCs;  // DCs of GetDC and BeginPaint, until released
    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;
    HCURSOR cursor = nullptr;
    POINT cursorPos{};
    BYTE asyncKeys[256] = {};  // bit 0x80: down now
    BYTE keys[256] = {};       // as of the last input message taken: 0x80 down, 0x01 toggled
    bool fakeClock = false;
    DWORD clock = 0;
    // The last button press, for double clicks.
    HWND lastClickWindow = nullptr;
    UINT lastClickMessage = 0;
    DWORD lastClickTime = 0;
    POINT lastClickPos{};
    bool lastClickWasDouble = false;
    // Cursor rest, for WM_MOUSEHOVER.
    DWORD lastMoveTime = 0;
};

std::mutex& Mutex();
Registry& Reg();

// With the mutex held:
Window* Find(HWND window);
std::shared_ptr<Queue> CurrentQueue();
bool IsOwnedByCurrentThread(const Window& w);
RECT ScreenRectLocked(const Window& w);        // window rectangle on the screen
RECT ScreenClientLocked(const Window& w);      // client rectangle on the screen
bool IsVisibleLocked(const Window& w);         // the window and all its ancestors are visible
HWND TopLevelOf(HWND window);
DWORD NowLocked();
void PostLocked(Queue& queue, const MSG& msg, bool mouseInput = false, bool captured = false);
WPARAM MouseKeyFlagsLocked();  // MK_ flags of the buttons and keys down now
void InvalidateLocked(Window& w, const RECT* clientRect, bool erase);
void InvalidateTreeLocked(Window& w);  // the window and its visible descendants
// The part of a child's old rectangle that its new one (null: none) leaves uncovered, in the
// parent; nothing unless the child is visible.
void InvalidateUncoveredLocked(Window& child, const RECT& before, const RECT* after);
HWND WindowAtLocked(POINT screen);  // topmost visible window under the point, by geometry and shape
bool IsWithinLocked(HWND window, HWND ancestor);  // the window is the ancestor or one of its descendants
void ForgetLocked(HWND window);                   // drops the records of a window and its children
void BringToTopLocked(Window& w);                 // z-order: top of its band, owned windows above it
bool RegionContains(const std::vector<RECT>& region, POINT point);
// Pixels of a width by a height, or 0 when that is empty or above what a store may hold.
size_t StorePixelCount(int64_t width, int64_t height);

// DefWindowProcA's WM_IME_COMPOSITION and WM_IME_CHAR (WinIme.cpp).
LRESULT DefaultImeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// An input method's composition under a top-level window (the X11 back end's on-the-spot
// pre-edit): the focus window inside it (else the top-level window) keeps the text and cursor
// and is posted the composition messages. Without the mutex.
void ImeStartComposition(HWND top);
void ImeCompose(HWND top, const std::u16string& text, size_t cursor, bool textChanged);
void ImeEndComposition(HWND top);

// Painting (WinWindowPaint.cpp).
void RefitPixelsLocked(Window& w);  // the store follows the window rectangle; DCs follow the store
// Tells the back end that the window's pixels changed inside area (the window rectangle's
// coordinates; null: all of it). Without the mutex.
void NotifyPainted(HWND window, const RECT* area);
// Hands the back end what window DCs drew since it last heard (DCs still held included).
// Called by threads about to take messages; without the mutex.
void PresentDrawnDCs();
LRESULT EraseBackground(HWND window, HDC dc);                // DefWindowProcA's WM_ERASEBKGND
LRESULT PrintWindowParts(HWND window, HDC dc, LPARAM flags);  // DefWindowProcA's WM_PRINT

// Input state kept in step with windows; called without the mutex. The window family and
// the input functions share these, so neither calls the other.
void ActivateWindow(HWND topLevel, WORD how);  // WA_ACTIVE or WA_CLICKACTIVE; null deactivates
void ActivateAnotherThan(HWND window);         // when the active window hides, minimises or goes
void LoseInput(HWND window);                   // focus and capture leave the window and its children
void HandOverInput(HWND window);               // the window hides or goes: activation and focus move on
HWND FocusWindow(HWND window);                 // SetFocus: activates the window's top level first
void DropCapture();                           // ReleaseCapture
HCURSOR ExchangeCursor(HCURSOR cursor);        // the shape SetCursor records

// The input system (WinInput.cpp): back ends and the test API feed input through these, from
// any thread; they queue it where Windows would (see win32/WinTestInput.h).
void InputMouseMove(int x, int y);
// The window under the cursor changed without a move (the one above it hid or went): the
// window now under it, or the capture window, gets WM_MOUSEMOVE at the cursor, as on Windows.
void InputPointerUncovered();
void InputMouseButton(int button, bool down);
// The display says the button is up while the layer holds it down: its release went to another
// program. The state follows at once; no message carries it (none of ours received it).
void InputMouseButtonReleasedElsewhere(int button);
void InputMouseWheel(int delta, bool horizontal);
// With textFollows the back end delivers the key's characters itself (an input method's text):
// TranslateMessage then adds none for it.
void InputKey(int virtualKey, bool down, bool textFollows = false);
// The key message's mark of that: bit 25, which Windows leaves reserved.
const LPARAM kKeyTextFollows = LPARAM(1) << 25;
void InputCharacter(WCHAR character);

// Takes the calling thread's next queued mouse message as it was injected (screen point,
// no hit test), for the system's move and size loop (WinMessage.cpp). Never waits.
bool TakeQueuedMouseInput(MSG* out);
POINT LastMessagePos();

// Calls the window's procedure on the calling thread (0 when the window is gone).
LRESULT CallProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace WinState
