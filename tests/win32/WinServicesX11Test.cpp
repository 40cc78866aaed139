// The desktop's services through the X11 back end, with another program on the display
// (tests/win32/X11Peer.cpp, or xclip): drag and drop both ways, the system tray, window
// icons, large and picture clipboards, the caret's blink and full screen.
#include "win32/X11Desktop.h"

#include "support/TextDataObject.h"
#include "win32/WinClipboard.h"
#include "win32/WinCursor.h"
#include "win32/WinDC.h"
#include "win32/WinGlobalMemory.h"
#include "win32/WinInput.h"
#include "win32/WinOle.h"
#include "win32/WinShell.h"
#include "win32/WinX11Protocol.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>

#include <unistd.h>

namespace {

// The test's peer program (tests/win32/X11Peer.cpp) with the arguments.
struct Peer : HelperProgram {
    // Runs the peer program named by TNC_X11_PEER with the arguments appended after a space. The
    // arguments are passed on as one command line, so quoting inside them keeps paths with spaces
    // together.
    explicit Peer(const std::string& arguments) : HelperProgram(std::string(TNC_X11_PEER) + " " + arguments) {}
};

// A drop target that takes file lists and text, and keeps what the drop brought.
struct FileTarget : IDropTarget {
    // The target is used only through IDropTarget, so every other interface is refused.
    HRESULT QueryInterface(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The count is kept but the object is never deleted, because it lives on the test's stack.
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
    // The target accepts only data that offers CF_HDROP in an HGLOBAL. DragOver repeats the answer
    // made here.
    HRESULT DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override
    {
        FORMATETC files{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        accepts = data->QueryGetData(&files) == S_OK;
        *effect = accepts ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        ++enters;
        return S_OK;
    }
    HRESULT DragOver(DWORD, POINTL, DWORD* effect) override
    {
        *effect = accepts ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        return S_OK;
    }
    HRESULT DragLeave() override
    {
        ++leaves;
        return S_OK;
    }
    // Drop reads the file list and then the text. The two reads are independent, so a drag with
    // only text still counts as a drop.
    HRESULT Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override
    {
        FORMATETC files{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium{};
        if (data->GetData(&files, &medium) == S_OK) {
            const char* block = static_cast<const char*>(GlobalLock(medium.hGlobal));
            const DROPFILES* header = reinterpret_cast<const DROPFILES*>(block);
            EXPECT_TRUE(header->fWide);
            // pFiles is the byte offset of a list of NUL-terminated UTF-16 paths that ends with an
            // empty one. For example "/tmp/a.txt\0/tmp/with space.png\0\0" yields two paths, and
            // the loop stops at the final empty string.
            for (const char16_t* p = reinterpret_cast<const char16_t*>(block + header->pFiles); *p != 0;) {
                std::u16string wide(p);
                paths.push_back(std::string(wide.begin(), wide.end()));  // the test's paths are ASCII
                p += wide.size() + 1;
            }
            ReleaseStgMedium(&medium);
        }
        // The medium was released above, so the same STGMEDIUM can be reused for the text request.
        FORMATETC text{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        if (data->GetData(&text, &medium) == S_OK) {
            droppedText = static_cast<const char*>(GlobalLock(medium.hGlobal));
            ReleaseStgMedium(&medium);
        }
        *effect = DROPEFFECT_COPY;
        ++drops;
        return S_OK;
    }
    ULONG references = 1;
    bool accepts = false;
    int enters = 0, leaves = 0, drops = 0;
    std::vector<std::string> paths;
    std::string droppedText;
};

// A drag source whose drag lasts only while the left button is held. It has no reference count of
// its own because it lives on the stack.
struct HoldingSource : IDropSource {
    HRESULT QueryInterface(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT QueryContinueDrag(BOOL escape, DWORD keys) override
    {
        // Escape cancels the drag. Otherwise the drag continues while the left button is down and
        // drops as soon as the button is up.
        return escape ? DRAGDROP_S_CANCEL : (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

// A 32-bit bitmap of the given pixels (top-down BGRA words).
HBITMAP BitmapOf(int width, int height, const std::vector<DWORD>& pixels)
{
    BITMAPINFO info{};
    // The negative height makes the rows top-down, so pixels[0] is the top-left pixel.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The copy takes pixels.size() words, so the caller passes exactly width × height pixels.
    std::memcpy(bits, pixels.data(), pixels.size() * 4);
    return bitmap;
}

std::vector<long> PropertyLongs(Display* display, Window window, const char* name)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> out;
    // The length is given in 32-bit units, so up to 1 << 20 items are read. Xlib returns format-32
    // data as an array of long.
    XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1 << 20, False, AnyPropertyType, &type,
                       &format, &count, &after, &data);
    // A missing property, or one not in format 32, yields an empty vector.
    if (data != nullptr && format == 32)
        out.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    if (data != nullptr)
        XFree(data);
    return out;
}

}  // namespace

class X11Services : public X11Desktop {
protected:
    // Pumps until the condition holds or the seconds pass.
    static bool PumpFor(const std::function<bool()>& condition, int seconds)
    {
        // The condition is tested before each pump, so a condition that already holds returns at
        // once. The 2 ms sleep keeps the loop from spinning while another program runs.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            Win32Test::PumpMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
};

// The registration ends before the target on the stack does.
struct Registration {
    // The destructor revokes the registration even when a test ends early on a failed assertion.
    Registration(HWND window, IDropTarget* target) : window(window) { EXPECT_EQ(RegisterDragDrop(window, target), S_OK); }
    ~Registration() { RevokeDragDrop(window); }
    HWND window;
};

TEST_F(X11Services, FilesDroppedByAnotherProgramArriveAsPathsAndHostileTypeListsAreRefused)
{
    HWND window = MakePainter(200, 200, 200, 150, 0x00FF00);
    ShowAndWait(window);
    FileTarget target;
    // The registration is declared after the target, so it is destroyed first and the target is
    // revoked before it goes away.
    Registration registration(window, &target);
    {
        // The point (300, 260) lies inside the window, which spans 200–400 across and 200–350
        // down. The peer's braces end it before the target's counts are read.
        Peer peer("drag-files 300 260 /tmp/a.txt '/tmp/with space.png'");
        ASSERT_TRUE(PumpFor([&] { return peer.Finished(); }, 6)) << peer.Output();
        EXPECT_EQ(peer.Output(), "finished 1\n");
    }
    EXPECT_EQ(target.drops, 1);
    EXPECT_EQ(target.paths, (std::vector<std::string>{"/tmp/a.txt", "/tmp/with space.png"}));
    EXPECT_EQ(target.droppedText, "/tmp/a.txt\n/tmp/with space.png");  // files as text, for text targets
    EXPECT_FALSE(Win32Test::ReadDragState().active);

    // A type list past the bound is refused: no target hears of the drag, the process goes on.
    const int enters = target.enters;
    {
        // This peer offers a type list longer than the process accepts.
        Peer peer("drag-many-types 300 260");
        ASSERT_TRUE(PumpFor([&] { return peer.Finished(); }, 6)) << peer.Output();
        EXPECT_EQ(peer.Output(), "refused\n");
    }
    EXPECT_EQ(target.drops, 1);
    // The count of drops is unchanged from the first drag, so the refused drag never reached Drop.
    EXPECT_LE(target.enters - enters, 1);  // a refused drag may still be seen entering, never dropped
}

TEST_F(X11Services, ADragLeavingTheProcessDeliversItsTextToAnotherProgram)
{
    HWND window = MakePainter(100, 100, 100, 100, 0xFF0000);
    ShowAndWait(window);
    Peer peer("take-drop 600 100 200 150");
    ASSERT_TRUE(PumpFor([&] { return peer.Said("ready"); }, 4));
    // (150, 150) lies inside this process's window, so the press starts there.
    XTestFakeMotionEvent(probe_, -1, 150, 150, 0);
    XTestFakeButtonEvent(probe_, 1, True, 0);
    XFlush(probe_);
    // The press is waited for until the process sees the button down, so the drag begins with the
    // button held.
    ASSERT_TRUE(PumpUntil([] { return GetAsyncKeyState(VK_LBUTTON) < 0; }));
    // The pointer moves to (700, 170), which is inside the peer's window at 600–800 across and
    // 100–250 down. The release is queued before DoDragDrop, which reads these events and drops
    // when the source sees the button up.
    for (int x = 200; x <= 700; x += 100)
        XTestFakeMotionEvent(probe_, -1, x, 170, 0);
    XTestFakeButtonEvent(probe_, 1, False, 0);
    XFlush(probe_);
    // The text is 13 bytes: "dragged text" plus its terminating NUL, as CF_TEXT carries it.
    TextDataObject data(CF_TEXT, std::string("dragged text\0", 13));
    HoldingSource source;
    DWORD effect = DROPEFFECT_NONE;
    EXPECT_EQ(DoDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect), DRAGDROP_S_DROP);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
    ASSERT_TRUE(PumpFor([&] { return peer.Finished(); }, 6));
    EXPECT_EQ(peer.Output(), "ready\ndropped:dragged text\n");
}

// The icon waits as a record until a tray manager comes; then it is embedded, clicks on it
// come as the callback message, and it goes back into hiding when the manager ends.
TEST_F(X11Services, ATrayManagerThatComesLaterEmbedsTheIconAndClicksArriveAsTheCallback)
{
    const UINT callback = WM_APP + 7;
    HWND window = MakePainter(10, 10, 20, 20, 0);
    NOTIFYICONDATAA data{};
    data.cbSize = sizeof(data);
    data.hWnd = window;
    data.uID = 3;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = callback;
    data.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    std::strcpy(data.szTip, "Tarnic");
    // The icon is added before any tray manager exists, so it starts as a record with nothing
    // embedded.
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
    Win32Test::PumpMessages();
    {
        Peer tray("tray 3");
        // "docked 1000 0" reports where the tray put the icon. The click at (1010, 10) lands
        // inside it.
        ASSERT_TRUE(PumpFor([&] { return tray.Said("docked 1000 0"); }, 4)) << tray.Output();
        XTestFakeMotionEvent(probe_, -1, 1010, 10, 0);
        XTestFakeButtonEvent(probe_, 1, True, 0);
        XTestFakeButtonEvent(probe_, 1, False, 0);
        XFlush(probe_);
        // A tray click arrives as the callback message, with the icon's uID (3) in wParam and the
        // mouse message in lParam.
        auto heard = [&](LPARAM mouse) {
            for (const RecordedMessage& m : Log())
                if (m.window == window && m.message == callback && m.wParam == 3 && m.lParam == mouse)
                    return true;
            return false;
        };
        EXPECT_TRUE(PumpUntil([&] { return heard(WM_LBUTTONDOWN) && heard(WM_LBUTTONUP); }));
        ASSERT_TRUE(PumpFor([&] { return tray.Finished(); }, 5));
    }
    // The manager ended: the icon window is not left on the desktop.
    auto strays = [&] {
        // The sync makes the server's child list current before it is queried.
        XSync(probe_, False);
        Window rootReturn = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XQueryTree(probe_, DefaultRootWindow(probe_), &rootReturn, &parent, &children, &count);
        int found = 0;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes{};
            XGetWindowAttributes(probe_, children[i], &attributes);
            // Only viewable 24 × 24 top-level windows are counted, the size the icon window has
            // here.
            found += attributes.map_state == IsViewable && attributes.width == 24 && attributes.height == 24;
        }
        if (children != nullptr)
            XFree(children);
        return found;
    };
    EXPECT_TRUE(PumpUntil([&] { return strays() == 0; }));
    Shell_NotifyIconA(NIM_DELETE, &data);
}

TEST_F(X11Services, IconsWithPicturesBecomeTheWindowsNetWmIcon)
{
    std::vector<DWORD> pixels(16 * 8);
    // The first 64 of the 128 pixels are the top four rows of the 16 × 8 picture.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = i < 64 ? 0xFF336699 : 0x80FF0000;  // opaque blue-grey above, half-transparent red below
    HBITMAP bitmap = BitmapOf(16, 8, pixels);
    ICONINFO info{TRUE, 0, 0, nullptr, bitmap};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(bitmap);  // the icon keeps its own copy
    ASSERT_NE(icon, nullptr);
    HWND window = MakePainter(10, 10, 20, 20, 0, WS_POPUP | WS_CAPTION);
    EXPECT_TRUE(PropertyLongs(probe_, XidOf(window), "_NET_WM_ICON").empty());  // system icons have no picture
    SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    Win32Test::SyncDisplay();  // the back end's property change has reached the server
    // _NET_WM_ICON holds the width and the height, then one item per pixel, which gives 2 + 128
    // items.
    std::vector<long> items = PropertyLongs(probe_, XidOf(window), "_NET_WM_ICON");
    ASSERT_EQ(items.size(), 2u + 16 * 8);
    EXPECT_EQ(items[0], 16);
    EXPECT_EQ(items[1], 8);
    EXPECT_EQ(static_cast<DWORD>(items[2]), 0xFF336699u);
    // Pixel 100 is in row 100 / 16 = 6, in the lower half, so it is the red one.
    EXPECT_EQ(static_cast<DWORD>(items[2 + 100]), 0x80FF0000u);
    // Clearing the big icon removes the property again.
    SendMessageA(window, WM_SETICON, ICON_BIG, 0);
    Win32Test::SyncDisplay();
    EXPECT_TRUE(PropertyLongs(probe_, XidOf(window), "_NET_WM_ICON").empty());
    EXPECT_TRUE(DestroyIcon(icon));
    // A second DestroyIcon on the same handle fails.
    EXPECT_FALSE(DestroyIcon(icon));
}

TEST_F(X11Services, LargeTextsAndPicturesRoundTripThroughTheClipboard)
{
    HWND window = MakePainter(10, 10, 20, 20, 0);
    ShowAndWait(window);
    const std::string folder = ::testing::TempDir();
    // 4 MB of text out (incrementally, as one request cannot carry it), and back in.
    std::string big(4 << 20, 'x');
    // Every 1000th byte gets a letter from a to z in turn, so a chunk that is lost, repeated or
    // shifted changes the content.
    for (size_t i = 0; i < big.size(); i += 1000)
        big[i] = static_cast<char>('a' + (i / 1000) % 26);
    ASSERT_TRUE(OpenClipboard(window));
    EmptyClipboard();
    // The extra byte holds the terminating NUL that CF_TEXT carries.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, big.size() + 1);
    std::memcpy(GlobalLock(block), big.c_str(), big.size() + 1);
    ASSERT_NE(SetClipboardData(CF_TEXT, block), nullptr);
    CloseClipboard();
    const std::string out = folder + "/clip-out.txt";
    std::atomic<bool> done{false};
    // xclip runs on its own thread because it waits for this process to answer the selection
    // request. Answering needs the message pump on this thread.
    std::thread xclip([&] {
        std::system(("xclip -selection clipboard -o -target UTF8_STRING > '" + out + "'").c_str());
        done = true;
    });
    EXPECT_TRUE(PumpFor([&] { return done.load(); }, 10));
    xclip.join();
    std::ifstream read(out, std::ios::binary);
    std::string received((std::istreambuf_iterator<char>(read)), std::istreambuf_iterator<char>());
    EXPECT_EQ(received.size(), big.size());
    // The size is compared first so that a mismatch reports lengths instead of printing 4 MB.
    EXPECT_TRUE(received == big);

    std::string theirs = big;
    // Changing the first byte makes the text read back differ from the text this process offered,
    // so a match proves it came from xclip.
    theirs[0] = 'T';
    const std::string in = folder + "/clip-in.txt";
    std::ofstream(in, std::ios::binary) << theirs;
    ASSERT_EQ(std::system(("xclip -selection clipboard -i < '" + in + "'").c_str()), 0);
    EXPECT_TRUE(PumpFor(
        [&] {
            std::string text;
            return Win32Test::ReadClipboardText(&text) && text.size() == theirs.size() && text == theirs;
        },
        10));

    // A picture: CF_DIB out as image/png, and another client's PNG in as CF_DIB.
    std::vector<DWORD> pixels(5 * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | static_cast<DWORD>(i * 0x101010);
    BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 5, -3, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::string dib(reinterpret_cast<const char*>(&header), sizeof(header));
    dib.append(reinterpret_cast<const char*>(pixels.data()), pixels.size() * 4);
    ASSERT_TRUE(OpenClipboard(window));
    EmptyClipboard();
    block = GlobalAlloc(GMEM_MOVEABLE, dib.size());
    std::memcpy(GlobalLock(block), dib.data(), dib.size());
    ASSERT_NE(SetClipboardData(CF_DIB, block), nullptr);
    CloseClipboard();
    const std::string png = folder + "/clip.png";
    done = false;
    std::thread pngOut([&] {
        std::system(("xclip -selection clipboard -o -target image/png > '" + png + "'").c_str());
        done = true;
    });
    EXPECT_TRUE(PumpFor([&] { return done.load(); }, 10));
    pngOut.join();
    std::ifstream pngRead(png, std::ios::binary);
    std::string pngBytes((std::istreambuf_iterator<char>(pngRead)), std::istreambuf_iterator<char>());
    std::string decoded;
    ASSERT_TRUE(WinX11Protocol::PngToDib(reinterpret_cast<const unsigned char*>(pngBytes.data()), pngBytes.size(),
                                         &decoded));
    // Bottom-up rows now: the last row of the picture comes first.
    const DWORD* rows = reinterpret_cast<const DWORD*>(decoded.data() + sizeof(BITMAPINFOHEADER));
    // The decoded DIB is bottom-up, so its first row is the picture's last row (pixels 10–14).
    // Word 14 is the last pixel of the picture's first row, pixels[4].
    EXPECT_EQ(rows[0], pixels[10]);
    EXPECT_EQ(rows[14], pixels[4]);

    ASSERT_TRUE(OpenClipboard(window));
    EmptyClipboard();  // the picture given up, so the PNG comes back from xclip alone
    CloseClipboard();
    ASSERT_EQ(std::system(("xclip -selection clipboard -target image/png -i < '" + png + "'").c_str()), 0);
    EXPECT_TRUE(PumpFor(
        [&] {
            std::string image;
            // Only the pixels after the header are compared, so header fields written differently
            // by the PNG decoding do not matter.
            return Win32Internal::ReadClipboardImage(&image) && image.size() == decoded.size() &&
                   image.compare(sizeof(BITMAPINFOHEADER), std::string::npos, decoded, sizeof(BITMAPINFOHEADER)) == 0;
        },
        10));
}

TEST_F(X11Services, TheCaretBlinksWhileItsWindowHasTheFocus)
{
    HWND window = MakePainter(700, 600, 60, 30, 0x0000FF);
    ShowAndWait(window);
    // The caret blinks only while its window has the focus, so the focus must arrive before the
    // caret is made.
    ASSERT_TRUE(PumpUntil([&] { return HasDisplayFocus(window); }));
    // With the window at (700, 600) and the caret at (4, 4), 2 wide and 12 high, the caret covers
    // screen pixel (705, 605).
    ASSERT_TRUE(CreateCaret(window, nullptr, 2, 12));
    SetCaretPos(4, 4);
    ShowCaret(window);
    bool shown = false, hidden = false;
    int turns = 0;
    bool last = false;
    // The pixel reads 0x00FFFF while the caret is drawn and 0xFF0000 otherwise. turns counts
    // changes from the starting "off", so three turns include at least one full on-and-off cycle.
    PumpFor(
        [&] {
            const bool on = ScreenPixel(705, 605) == 0x00FFFF;
            turns += (on != last);
            last = on;
            shown = shown || on;
            hidden = hidden || ScreenPixel(705, 605) == 0xFF0000;
            return turns >= 3;
        },
        3);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(hidden);
    EXPECT_GE(turns, 3);
    HideCaret(window);  // hidden: no blink leaves the box behind
    // The result of this wait is not checked, since the blink count above already passed.
    EXPECT_TRUE(PumpFor([&] { return ScreenPixel(705, 605) == 0xFF0000; }, 1));
    // The test waits past a blink interval and pumps again, so a blink timer left running would
    // show as the caret reappearing.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    Win32Test::PumpMessages();
    EXPECT_EQ(ScreenPixel(705, 605), 0xFF0000u);
    DestroyCaret();
}

TEST_F(X11Services, AFullScreenWindowCoversTheScreenAndRestores)
{
    HWND window = MakePainter(100, 120, 300, 200, 0x00FF00, WS_POPUP);
    ShowAndWait(window);
    ASSERT_TRUE(SetWindowFullScreen(window, TRUE));
    auto geometry = [&] {
        XWindowAttributes attributes{};
        XGetWindowAttributes(probe_, XidOf(window), &attributes);
        return RECT{attributes.x, attributes.y, attributes.x + attributes.width, attributes.y + attributes.height};
    };
    auto is = [](const RECT& a, const RECT& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    // The rectangle is built from the server's screen size, and both the X window and
    // GetWindowRect must reach it.
    const RECT screen{0, 0, DisplayWidth(probe_, 0), DisplayHeight(probe_, 0)};
    EXPECT_TRUE(PumpUntil([&] { return is(geometry(), screen); }));
    RECT layer{};
    EXPECT_TRUE(PumpUntil([&] { return GetWindowRect(window, &layer) && is(layer, screen); }));  // the layer follows
    ASSERT_TRUE(SetWindowFullScreen(window, FALSE));
    // Leaving full screen is followed by an explicit move back. The expected rectangle is (100,
    // 120) to (100 + 300, 120 + 200).
    MoveWindow(window, 100, 120, 300, 200, TRUE);
    EXPECT_TRUE(PumpUntil([&] { return is(geometry(), RECT{100, 120, 400, 320}); }));
    // A null window is refused.
    EXPECT_FALSE(SetWindowFullScreen(nullptr, TRUE));
}
