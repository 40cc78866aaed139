// A fixture for the X11 back end: the layer's windows on a real X display (Xvfb in the test
// run), watched and driven through a second connection of the test's own (screenshots,
// XTest input, requests to the server).
#pragma once

#include "win32/WindowRecorder.h"

#include "win32/WinBackendTest.h"
#include "win32/WinDesktopTest.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The CMake runs set TNC_REQUIRE_X11: they start Xvfb and have openbox, so a display that does
// not open or a window manager that does not start is a fault of the run. By hand, without
// them, the tests that need them skip.
inline bool X11Required()
{
    const char* required = std::getenv("TNC_REQUIRE_X11");
    return required != nullptr && *required != '\0' && std::string(required) != "0";
}

// Skips the test, or fails it where the run requires the display and the window manager.
#define X11_SKIP_UNLESS_REQUIRED(what)                        \
    if (X11Required())                                        \
        GTEST_FAIL() << (what) << " (TNC_REQUIRE_X11 is set)"; \
    else                                                      \
        GTEST_SKIP() << (what)

// Why the back end is not the X11 one.
inline std::string WhyNoX11()
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        return "no X display: DISPLAY is not set";
    return std::string("the X display \"") + display + "\" did not open: the back end runs headless";
}

// Another program running beside the test; its standard output is read as it comes.
class HelperProgram {
public:
    explicit HelperProgram(const std::string& command)
    {
        thread_ = std::thread([this, command = command + " 2>&1"] {
            if (FILE* pipe = popen(command.c_str(), "r")) {
                char buffer[256];
                ssize_t n = 0;
                while ((n = read(fileno(pipe), buffer, sizeof(buffer))) > 0) {  // lines as they come
                    std::lock_guard<std::mutex> lock(mutex_);
                    output_.append(buffer, static_cast<size_t>(n));
                }
                pclose(pipe);
            }
            finished_ = true;
        });
    }
    ~HelperProgram() { thread_.join(); }
    std::string Output()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return output_;
    }
    bool Said(const std::string& text) { return Output().find(text) != std::string::npos; }
    bool Finished() const { return finished_; }

private:
    std::thread thread_;
    std::mutex mutex_;
    std::string output_;
    std::atomic<bool> finished_{false};
};

// Pumps the thread's messages until the condition holds or the time passes.
inline bool PumpMessagesUntil(const std::function<bool()>& condition, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        Win32Test::PumpMessages();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// A window manager (openbox) running beside the test while the object lives. Started() is
// false where none can be started; otherwise it manages windows, and the back end knows of it,
// once the constructor returns; the back end knows it gone once the destructor has.
class WindowManager {
public:
    explicit WindowManager(Display* probe)
    {
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        char name[] = "openbox", option[] = "--sm-disable";
        char* arguments[] = {name, option, nullptr};
        if (posix_spawnp(&pid_, name, &quiet, nullptr, arguments, environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&quiet);
        started_ = pid_ > 0 && Wait(true) && CaughtUp(probe);
    }
    ~WindowManager()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        Wait(false);
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    bool Started() const { return started_; }

    // Waits until the window manager has handled everything it was sent before (it answers a
    // frame-extents request in order); then the thread takes what the display sent meanwhile.
    // One that is still starting drops requests: the request is repeated until answered.
    static bool CaughtUp(Display* probe)
    {
        Window asker = XCreateSimpleWindow(probe, DefaultRootWindow(probe), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(probe, asker, PropertyChangeMask);
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = asker;
        request.xclient.message_type = XInternAtom(probe, "_NET_REQUEST_FRAME_EXTENTS", False);
        request.xclient.format = 32;
        auto asked = std::chrono::steady_clock::time_point();
        XEvent answer{};
        auto answered = [&] {
            if (std::chrono::steady_clock::now() - asked > std::chrono::milliseconds(250)) {
                XSendEvent(probe, DefaultRootWindow(probe), False, SubstructureRedirectMask | SubstructureNotifyMask,
                           &request);
                XFlush(probe);
                asked = std::chrono::steady_clock::now();
            }
            return XCheckTypedWindowEvent(probe, asker, PropertyNotify, &answer) != False;
        };
        const bool caughtUp = PumpMessagesUntil(answered, kPatience);
        XDestroyWindow(probe, asker);
        XSync(probe, False);
        Win32Test::PumpMessages();
        return caughtUp;
    }

private:
    // A window manager starting on a loaded machine may be slow.
    static constexpr std::chrono::seconds kPatience{10};

    // Until the back end has seen the window manager come (or go); false when it ended first.
    bool Wait(bool running)
    {
        bool ended = false;
        auto settled = [&] {
            int status = 0;
            ended = running && waitpid(pid_, &status, WNOHANG) == pid_;
            return ended || Win32Test::DisplayHasWindowManager() == running;
        };
        const bool seen = PumpMessagesUntil(settled, kPatience);
        if (ended)
            pid_ = 0;  // it could not start
        return seen && !ended;
    }

    pid_t pid_ = -1;
    bool started_ = false;
};

class X11Desktop : public WindowRecorder {
public:
    // Paints its client area in the colour kept in GWLP_USERDATA, its right half in the inverse.
    static LRESULT Painter(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message != WM_PAINT)
            return Record(window, message, wParam, lParam);
        Log().push_back(RecordedMessage{window, message, wParam, lParam});
        RECT client{};
        GetClientRect(window, &client);
        COLORREF colour = static_cast<COLORREF>(GetWindowLongPtrA(window, GWLP_USERDATA));
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT left{0, 0, client.right / 2, client.bottom}, right{client.right / 2, 0, client.right, client.bottom};
        SetBkColor(dc, colour);
        ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &left, "", 0, nullptr);
        SetBkColor(dc, colour ^ 0xFFFFFF);
        ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &right, "", 0, nullptr);
        EndPaint(window, &paint);
        return 0;
    }

protected:
    void SetUp() override
    {
        WindowRecorder::SetUp();
        Win32Test::UseRealClock();  // the display's input is timed by the real clock
        if (std::string(Win32Test::DisplayBackendName()) != "x11") {
            X11_SKIP_UNLESS_REQUIRED(WhyNoX11());
        }
        probe_ = XOpenDisplay(nullptr);
        ASSERT_NE(probe_, nullptr);
        RegisterClass("X11Painter", &X11Desktop::Painter);
    }

    void TearDown() override
    {
        WindowRecorder::TearDown();
        if (probe_ != nullptr)
            XCloseDisplay(probe_);
    }

    // Pumps the thread's messages until the condition holds or three seconds pass.
    static bool PumpUntil(const std::function<bool()>& condition)
    {
        return PumpMessagesUntil(condition, std::chrono::seconds(3));
    }

    HWND MakePainter(int x, int y, int w, int h, COLORREF colour, DWORD style = WS_POPUP | WS_THICKFRAME,
                     DWORD exStyle = 0)
    {
        HWND window = Make(x, y, w, h, style, nullptr, exStyle, "X11Painter");
        SetWindowLongPtrA(window, GWLP_USERDATA, colour);
        return window;
    }

    Window XidOf(HWND window) { return static_cast<Window>(Win32Test::DisplayWindowOf(window)); }

    bool Viewable(HWND window)
    {
        XWindowAttributes attributes{};
        return XidOf(window) != 0 && XGetWindowAttributes(probe_, XidOf(window), &attributes) &&
               attributes.map_state == IsViewable;
    }

    // The display's keyboard focus is on the window's X window.
    bool HasDisplayFocus(HWND window)
    {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(probe_, &focus, &revert);
        return focus == XidOf(window);
    }

    // Whether the pointer is grabbed by a client other than the probe.
    bool PointerHeldElsewhere()
    {
        const int status = XGrabPointer(probe_, DefaultRootWindow(probe_), False, ButtonPressMask, GrabModeAsync,
                                        GrabModeAsync, None, None, CurrentTime);
        if (status == GrabSuccess)
            XUngrabPointer(probe_, CurrentTime);
        XSync(probe_, False);
        return status == AlreadyGrabbed;
    }

    // A window manager for the "managed" half of a test; null for the other half, and where
    // none started (the test then skips, or fails where the run requires one).
    std::unique_ptr<WindowManager> ManagerFor(bool managed)
    {
        if (!managed)
            return nullptr;
        auto manager = std::make_unique<WindowManager>(probe_);
        return manager->Started() ? std::move(manager) : nullptr;
    }

    // Returns once the window manager has handled everything it was sent before, and this
    // thread has taken what the display sent meanwhile.
    bool WindowManagerCaughtUp() { return WindowManager::CaughtUp(probe_); }

    // Shows the window and waits until the server maps it.
    void ShowAndWait(HWND window, int command = SW_SHOW)
    {
        ShowWindow(window, command);
        ASSERT_TRUE(PumpUntil([&] { return Viewable(window); }));
    }

    // The screen's pixel as 0xRRGGBB.
    DWORD ScreenPixel(int x, int y)
    {
        XImage* image = XGetImage(probe_, DefaultRootWindow(probe_), x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr)
            return 0xDEADBEEF;
        DWORD pixel = static_cast<DWORD>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

    // Pumps until the screen shows the colour at the point (another client's requests may
    // reach the server later than ours).
    bool ScreenShows(int x, int y, DWORD rgb)
    {
        return PumpUntil([&] { return ScreenPixel(x, y) == rgb; });
    }

    Display* probe_ = nullptr;
};
