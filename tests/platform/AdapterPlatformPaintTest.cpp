/*
 * Drives the Windows adapter's painting through real windows and reads back the pixels shown.
 * PaintManager stands in for the UI manager: it fills each rectangle it is asked to paint with one
 * colour, records those rectangles and the real-time requests, and answers as told. PaintWindow
 * opens a window in a fixed order (attach, erase colour, resize to 60x40, show, pump), so the
 * first paint has run before a test looks. Further tests cover MemDC strides, empty buffers and
 * brightness, RenderClip, and whole paints through control trees built in code or from XML.
 */
#include "platform/AdapterPlatformWin.h"

#include "platform/MemDC.h"
#include "platform/WindowHarness.h"
#include "support/RenderModeScope.h"
#include "support/StubManageHandler.h"
#include "win32/WinBackendTest.h"
#include "xmldesigner/XmlBuilder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace TNC;

namespace {

// Fills what it is asked to paint with one colour and answers as told.
struct PaintManager : StubManageHandler {
    // Returned by GetPaintOptions: 1 selects the back-buffer path and 0 the per-paint path, as the
    // case names in the tests show.
    unsigned options = 1;
    // Returned for each UIMSG_PAINT; the tests use 1 to let the picture reach the window and 0 to
    // hold it back.
    int answer = 1;
    GColor colour{0, 128, 255, 255};
    // Each rectangle passed with UIMSG_PAINT, in order; tests clear it before the step they check.
    std::vector<RECT> dirty;
    // Rectangles sent with UIMSG_INVALIDATE_REALTIME, which carries its rectangle in wparam rather
    // than lparam.
    std::vector<RECT> realTime;
    unsigned GetPaintOptions() override { return options; }
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message == UIMSG_PAINT) {
            // UIMSG_PAINT carries the area in lparam and the surface to draw on in wparam.
            RECT area = *reinterpret_cast<RECT*>(lparam);
            dirty.push_back(area);
            reinterpret_cast<GSurface*>(wparam)->FillRect(area, colour);
            return answer;
        }
        if (message == UIMSG_INVALIDATE_REALTIME)
            realTime.push_back(*reinterpret_cast<RECT*>(wparam));
        return 0;
    }
};

struct PaintWindow {
    UISystemStartUp record;
    PaintManager manager;
    WindowPlatform window;
    std::shared_ptr<IAdapterPlatform> adapter;
    void Open(unsigned options, int answer)
    {
        // The UI system is started before the window and adapter are made, and record keeps its
        // start-up state for the fixture's lifetime.
        InitializeUISystem(&record);
        manager.options = options, manager.answer = answer;
        window.CreatePlatform(nullptr, "paint", WIDGET_RESIZABLE, RECT{});
        adapter = window.CreateAapter(&manager, 1);
        adapter->OnPlatformHandler(UIMSG_ATTACH_WINDOW, 0, 0);
        // Erase colour as a COLORREF; PrintCopiesTheErasedBuffer reads it back out of the buffer.
        adapter->OnPlatformHandler(UIMSG_SET_BKCOLOR, 0x00336699, 0);
        adapter->OnPlatformHandler(UIMSG_WINDOW_RESIZE, 0, UIPackSize(60, 40));
        adapter->ShowWindow(SW_SHOWNA);
        Win32Test::PumpMessages();
    }
    // Empties the message queue so the next fixture starts with none left over.
    ~PaintWindow() { WindowHarness::DrainQueue(); }
};

struct AdapterPaint : ::testing::Test, PaintWindow {
};

}  // namespace

// In both paint paths the manager's picture reaches the window only when it answers non-zero.
TEST(WindowPainting, ManagerAnsweringZeroLeavesTheWindowAlone)
{
    struct Case {
        const char* name;
        unsigned options;
        int answer;
    };
    const Case cases[] = {{"back buffer", 1, 1}, {"back buffer, no answer", 1, 0},
                          {"per paint", 0, 1},   {"per paint, no answer", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintWindow fixture;
        fixture.Open(c.options, c.answer);
        HWND handle = fixture.window.GetHWND();
        ASSERT_FALSE(fixture.manager.dirty.empty());
        DWORD painted = ShownColour(0xFF8000);  // GColor(0, 128, 255) as COLORREF
        // (30, 20) is the middle and (59, 39) the last pixel of the 60x40 client, so the far
        // corner of the buffer is checked as well as the inside.
        EXPECT_EQ(Win32Test::ShownPixel(handle, 30, 20) == painted, c.answer == 1);
        EXPECT_EQ(Win32Test::ShownPixel(handle, 59, 39) == painted, c.answer == 1);
    }
}

TEST_F(AdapterPaint, ResizeRecreatesTheBackBuffer)
{
    Open(1, 1);
    HWND handle = window.GetHWND();
    EXPECT_EQ(Win32Test::ShownPixel(handle, 59, 39), ShownColour(0xFF8000));
    // A new colour makes the paint after the resize distinguishable from the first one.
    manager.colour = GColor(255, 0, 0, 255);
    adapter->OnPlatformHandler(UIMSG_WINDOW_RESIZE, 0, UIPackSize(120, 90));
    RECT client{};
    adapter->GetClientRect(&client);
    EXPECT_EQ(client.right, 120);
    EXPECT_EQ(client.bottom, 90);
    Win32Test::PumpMessages();
    // ShownColour takes a COLORREF, so 0x0000FF is the red of GColor(255, 0, 0).
    EXPECT_EQ(Win32Test::ShownPixel(handle, 119, 89), ShownColour(0x0000FF));
    // The last paint covered the new width, so the buffer was made again at 120 pixels and not
    // kept at 60.
    EXPECT_EQ(manager.dirty.back().right, 120);
}

// A window larger than the display keeps pixels for shows nothing: no buffer of its size is
// made and nothing is painted for it. Back at a size that shows, it paints again.
TEST(WindowPainting, OnlyWhatCanBeShownIsPainted)
{
    for (unsigned options : {1u, 0u}) {
        SCOPED_TRACE(options);
        PaintWindow fixture;
        fixture.Open(options, 1);
        // Cleared so that only paints caused by the resizes below are counted.
        fixture.manager.dirty.clear();
        fixture.adapter->OnPlatformHandler(UIMSG_WINDOW_RESIZE, 0, UIPackSize(9000, 8000));
        Win32Test::PumpMessages();
        EXPECT_TRUE(fixture.manager.dirty.empty());
        fixture.adapter->OnPlatformHandler(UIMSG_WINDOW_RESIZE, 0, UIPackSize(100, 50));
        Win32Test::PumpMessages();
        ASSERT_FALSE(fixture.manager.dirty.empty());
        EXPECT_EQ(fixture.manager.dirty.back().right, 100);
        EXPECT_EQ(Win32Test::ShownPixel(fixture.window.GetHWND(), 99, 49), ShownColour(0xFF8000));
    }
}

TEST_F(AdapterPaint, RealTimeModeTurnsInvalidationIntoTheToolkitsRequest)
{
    Open(1, 1);
    RenderModeScope mode(1);
    manager.dirty.clear();
    RECT some{5, 6, 20, 30};
    adapter->InvalidateRect(&some, 0);
    // A null rectangle asks for the whole client, which arrives as the 60x40 rectangle checked
    // below.
    adapter->InvalidateRect(nullptr, 0);
    ASSERT_EQ(manager.realTime.size(), 2u);
    EXPECT_EQ(manager.realTime[0].left, 5);
    EXPECT_EQ(manager.realTime[0].bottom, 30);
    EXPECT_EQ(manager.realTime[1].right, 60);
    EXPECT_EQ(manager.realTime[1].bottom, 40);
    // WM_PAINT no longer paints; the render hook does.
    InvalidateRect(window.GetHWND(), nullptr, FALSE);
    Win32Test::PumpMessages();
    EXPECT_TRUE(manager.dirty.empty());
    // Only OnRender produces the single paint that follows.
    adapter->OnRender(some);
    ASSERT_EQ(manager.dirty.size(), 1u);
}

// Real-time rendering draws through the window DC the adapter keeps: the display back end
// has the picture once the loop looks at its messages again, as DoModalRealTime does; and a
// paint the system asks for becomes the loop's request.
TEST_F(AdapterPaint, RealTimeRenderingReachesTheDisplay)
{
    // Presentations are recorded so the image the display back end received can be read; recording
    // is switched off at the end.
    Win32Test::RecordPresentations(true);
    Open(1, 1);
    RenderModeScope mode(1);
    HWND handle = window.GetHWND();
    manager.colour = GColor(255, 0, 0, 255);
    RECT some{5, 6, 20, 30};
    adapter->OnRender(some);
    MSG msg;
    // Looking at the queue without removing anything is enough for the rendered picture to be
    // presented.
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    Win32Test::WindowImage presented;
    ASSERT_TRUE(Win32Test::ReadPresentedImage(handle, &presented));
    // (10, 10) lies inside the rendered rectangle; (40, 30) lies outside it.
    EXPECT_EQ(presented.At(10, 10), ShownColour(0x0000FF));
    EXPECT_EQ(presented.At(40, 30), ShownColour(0xFF8000));  // the first paint's colour

    manager.realTime.clear();
    // In real-time mode a paint the system asks for reaches the manager as one whole-client
    // request and not as a paint.
    InvalidateRect(handle, nullptr, FALSE);
    Win32Test::PumpMessages();
    ASSERT_EQ(manager.realTime.size(), 1u);
    EXPECT_EQ(manager.realTime[0].right, 60);
    EXPECT_EQ(manager.realTime[0].bottom, 40);
    Win32Test::RecordPresentations(false);
}

// Printing copies the erased buffer whatever the manager answers.
TEST_F(AdapterPaint, PrintCopiesTheErasedBuffer)
{
    Open(1, 0);
    manager.colour = GColor(0, 0, 0, 0);  // draws nothing
    HDC target = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    // A 60x40 top-down DIB at 32 bits: the negative height puts row 0 first, so pixel (30, 20) is
    // word 20 * 60 + 30.
    info.bmiHeader = BITMAPINFOHEADER{40, 60, -40, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(target, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(target, bitmap);
    // The client area is printed into the memory DC even though the manager answers 0.
    SendMessageA(window.GetHWND(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(target), PRF_CLIENT);
    const uint32_t* shown = static_cast<const uint32_t*>(bits);
    EXPECT_EQ(shown[20 * 60 + 30] & 0xFFFFFF, 0x996633u);  // the erase colour 0x00336699 as a pixel word
    DeleteDC(target);
    DeleteObject(bitmap);
}

TEST(MemDC, StrideFollowsTheDepth)
{
    struct Case {
        int bits;
        int stride;
    };
    // Width 3: rounded to whole bytes, then to 4 for the packed depths.
    const Case cases[] = {{1, 4}, {24, 12}, {32, 12}, {16, 8}, {2, 0}, {64, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        // At width 3, 24 bits take 9 bytes, rounded up to 12; 16 bits take 6, rounded to 8; one
        // bit per pixel takes one byte, rounded to 4. A depth of 2 gives stride 0, and 64 bits
        // give 24.
        MemDC dc(nullptr, RECT{0, 0, 3, 2}, c.bits, 255, 0, 1);
        EXPECT_EQ(dc.Stride(), c.stride);
    }
}

TEST(MemDC, EmptyOrHugeRectanglesGiveNoPixels)
{
    MemDC empty(nullptr, RECT{5, 5, 5, 20}, 32, 255, 0, 1);
    // A zero-width rectangle allocates no pixels but still provides a device context.
    EXPECT_EQ(empty.Bits(), nullptr);
    EXPECT_NE(empty.GetSafeHdc(), nullptr);
    // A width of 0x1000000 also yields no pixels.
    MemDC huge(nullptr, RECT{0, 0, 0x1000000, 1}, 32, 255, 0, 1);
    EXPECT_EQ(huge.Bits(), nullptr);
    MemDC made(nullptr, RECT{10, 10, 14, 12}, 32, 255, 0, 1);
    ASSERT_NE(made.Bits(), nullptr);
    // Calling CreateMemDC again on a made buffer returns true but keeps the existing 4x2 buffer,
    // so the new size and depth have no effect.
    EXPECT_TRUE(made.CreateMemDC(nullptr, RECT{0, 0, 100, 100}, 24, 255, 0, 1));  // nothing changes
    EXPECT_EQ(made.Width(), 4);
}

TEST(MemDC, BrightnessBlendsTowardWhiteOrBlack)
{
    MemDC rgb(nullptr, RECT{0, 0, 2, 2}, 24, 255, 0, 1);
    MemDC rgba(nullptr, RECT{0, 0, 2, 2}, 32, 255, 0, 1);
    // The expectations follow the buffer through successive calls, so each one depends on the
    // calls before it.
    rgb.SetBrightness(255);
    rgb.SetBrightness(-1);
    EXPECT_EQ(rgb.Bits()[0], 0);
    rgb.SetBrightness(0);
    EXPECT_EQ(rgb.Bits()[0], 254);
    EXPECT_EQ(rgb.Bits()[5], 254);
    rgba.Bits()[0] = 200;
    rgba.SetBrightness(0);
    EXPECT_EQ(rgba.Bits()[0], 0);
    // In a 32-bit pixel the fourth byte is alpha; it ends at 255 while the colour byte goes to 0.
    EXPECT_EQ(rgba.Bits()[3], 255);
}

TEST(RenderClip, ReleaseRestoresTheClipBox)
{
    MemDC dc(nullptr, RECT{0, 0, 50, 40}, 32, 255, 0, 1);
    RECT before{};
    // The clip box before any clip is set, kept to compare with the box after clip is gone.
    GetClipBox(dc, &before);
    {
        RenderClip clip;
        clip.GenerateRoundClip(dc, RECT{10, 10, 30, 20}, 4, 4);
        RECT inside{};
        GetClipBox(dc, &inside);
        EXPECT_EQ(inside.left, 10);
        EXPECT_EQ(inside.right, 30);
    }
    // clip was destroyed at the closing brace, which must bring back the earlier clip box.
    RECT after{};
    GetClipBox(dc, &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);
}

// The whole way: a window, a UI manager and a control tree built in code.
TEST(WindowPainting, RootColourReachesTheShownPixels)
{
    WindowHarness harness;
    // The root fills the whole 80x60 client; the child covers (20, 20) to (40, 30) inside it.
    auto* root = harness.AddRoot(new ColourControl(0x00FF00), RECT{0, 0, 80, 60});
    auto* child = new ColourControl(0x40C0F0);
    child->Create(&harness.manager, "child", "", 0, RECT{20, 20, 40, 30}, root, 0);
    harness.Show(80, 60);
    EXPECT_EQ(Win32Test::ShownPixel(harness.Hwnd(), 5, 5), ShownColour(0x00FF00));
    EXPECT_EQ(Win32Test::ShownPixel(harness.Hwnd(), 79, 59), ShownColour(0x00FF00));
    EXPECT_EQ(Win32Test::ShownPixel(harness.Hwnd(), 25, 25), ShownColour(0x40C0F0));

    // A click changes the child; the repaint shows it.
    harness.ClickClient(30, 25);
    EXPECT_EQ(child->clicks, 1);
    EXPECT_EQ(Win32Test::ShownPixel(harness.Hwnd(), 25, 25), ShownColour(0x0000FF));
}

// Repainting one label after another shows what a full repaint shows: the clip an earlier paint
// left does not keep the erase from covering the whole repainted area.
TEST(WindowPainting, PartialRepaintsLeaveNoStalePixels)
{
    WindowHarness harness;
    XmlBuilder builder;
    builder.LoadBuffer("<UI><VLayout>"
                       "<Control Class='CLabelUI' Name='first' text='first' layout='fill,30'/>"
                       "<Control Class='CLabelUI' Name='second' text='1000 of 1000 rows shown' layout='fill,30'/>"
                       "</VLayout></UI>",
                       &harness.manager, nullptr, nullptr, nullptr, 1);
    harness.Show(300, 100);
    CControlUI* first = harness.manager.FindContrlByClassName("first");
    CControlUI* second = harness.manager.FindContrlByClassName("second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Each change repaints only its own label, and pumping between the two keeps the repaints
    // separate.
    first->SetControlText("first, changed", 1);
    Win32Test::PumpMessages();
    second->SetControlText("17 of 1000", 1);
    Win32Test::PumpMessages();

    Win32Test::WindowImage partial, full;
    ASSERT_TRUE(Win32Test::ReadShownImage(harness.Hwnd(), &partial));
    // A repaint of the whole client gives the reference image.
    InvalidateRect(harness.Hwnd(), nullptr, FALSE);
    Win32Test::PumpMessages();
    ASSERT_TRUE(Win32Test::ReadShownImage(harness.Hwnd(), &full));
    ASSERT_EQ(partial.pixels.size(), full.pixels.size());
    // Counts pixels that differ between the two images; any difference is stale output from the
    // partial repaints.
    size_t stale = 0;
    for (size_t i = 0; i < full.pixels.size(); ++i)
        stale += partial.pixels[i] != full.pixels[i];
    EXPECT_EQ(stale, 0u);
}
