/*
 * Checks OLE drag and drop and data media with test objects that live on the stack. A
 * RecordingTarget is registered on a window and input is queued with Win32Test's mouse and key
 * helpers. DoDragDrop then plays that input through a ButtonSource, so the target's calls string
 * records every enter, over, leave and drop with the effect it answered. Win32Test::InjectDrop
 * runs a drop without queued input, ReadDragState shows what the last drag ended with, and the
 * last test duplicates and releases memory and bitmap media by type.
 */
#include "win32/WindowRecorder.h"

#include "support/TextDataObject.h"
#include "win32/WinDesktopTest.h"

#include <cstring>
#include <string>

namespace {

// Reference counting shared by the test objects; they live on the stack, so the count only
// shows that every reference taken is given back.
template <class Interface>
struct Counted : Interface {
    // Answers no interface and clears the out pointer, so these objects are reached only through
    // the interface pointer they were passed as.
    HRESULT QueryInterface(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Release never frees the object; references starts at 1 for the owner on the stack, so a
    // count back at 1 means every AddRef was matched.
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
    ULONG references = 1;
};

// Drops at the left button's release, cancels on escape.
struct ButtonSource : Counted<IDropSource> {
    HRESULT QueryContinueDrag(BOOL escape, DWORD keys) override
    {
        if (escape)
            return DRAGDROP_S_CANCEL;
        // Holding the left button keeps the drag going; releasing it drops.
        return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

// Takes one clipboard format: shift asks for a move, otherwise a copy; records each call.
struct RecordingTarget : Counted<IDropTarget> {
    // Asks for content of the accepted format held in either global memory or a GDI object, with
    // -1 for all of it.
    explicit RecordingTarget(CLIPFORMAT accepted) : format{accepted, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL | TYMED_GDI} {}
    DWORD Answer(DWORD keys, DWORD* effect)
    {
        // The answer is the wanted effect only if the data has the format and the source allows
        // that effect, otherwise DROPEFFECT_NONE. The number is logged, so 1 is copy, 2 is move
        // and 0 is none.
        DWORD wanted = (keys & MK_SHIFT) ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
        *effect = accepts && (*effect & wanted) ? wanted : DROPEFFECT_NONE;
        return *effect;
    }
    HRESULT DragEnter(IDataObject* data, DWORD keys, POINTL, DWORD* effect) override
    {
        // Decided once on entry from the data object's answer and kept for the over and drop
        // calls.
        accepts = data->QueryGetData(&format) == S_OK;
        calls += "enter" + std::to_string(Answer(keys, effect)) + " ";
        return S_OK;
    }
    HRESULT DragOver(DWORD keys, POINTL, DWORD* effect) override
    {
        calls += "over" + std::to_string(Answer(keys, effect)) + " ";
        return S_OK;
    }
    HRESULT DragLeave() override
    {
        calls += "leave ";
        return S_OK;
    }
    HRESULT Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override
    {
        calls += "drop" + std::to_string(Answer(keys, effect)) + "@" + std::to_string(point.x) + " ";
        STGMEDIUM medium{};
        if (accepts && data->GetData(&format, &medium) == S_OK) {
            // Copies the text into the string before ReleaseStgMedium frees the medium.
            dropped = static_cast<const char*>(GlobalLock(medium.hGlobal));
            ReleaseStgMedium(&medium);
        }
        return S_OK;
    }
    FORMATETC format;
    bool accepts = false;
    std::string calls;
    std::string dropped;
};

}  // namespace

using WinOle = WindowRecorder;

TEST_F(WinOle, DragFromOneWindowToAnotherEntersGoesOverAndDrops)
{
    struct Case {
        const char* name;
        bool shift;
        const char* calls;
        DWORD effect;
    } cases[] = {
        {"no key: copy", false, "enter1 over1 drop1@125 ", DROPEFFECT_COPY},
        {"shift: move", true, "enter2 over2 drop2@125 ", DROPEFFECT_MOVE},
    };
    // The source window covers x 0 to 50 and the target x 100 to 150, so the mouse path crosses
    // the gap before entering the target.
    HWND from = Make(0, 0, 50, 50);
    HWND to = Make(100, 0, 50, 50);
    (void)from;
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingTarget target(CF_TEXT);
        ASSERT_EQ(RegisterDragDrop(to, &target), S_OK);
        // A second registration of the same window is refused.
        EXPECT_EQ(RegisterDragDrop(to, &target), DRAGDROP_E_ALREADYREGISTERED);
        if (c.shift)
            Win32Test::Key(VK_SHIFT, true);
        Win32Test::MouseMove(10, 10);
        Win32Test::MouseButton(VK_LBUTTON, true);
        // The press is consumed here so that DoDragDrop starts with the button held.
        Win32Test::PumpMessages();  // the press that starts the drag
        // At x 60 no target is under the mouse; at 110 the target gets DragEnter and at 125
        // DragOver, and the release then drops at x 125.
        for (POINT p : {POINT{60, 10}, POINT{110, 10}, POINT{125, 20}})
            Win32Test::MouseMove(p.x, p.y);
        Win32Test::MouseButton(VK_LBUTTON, false);
        // The length 5 takes the terminating zero into the data, so the dropped block reads as a C
        // string.
        TextDataObject data(CF_TEXT, std::string("text", 5));
        ButtonSource source;
        // Set to a value that neither expected effect equals, so the check below shows that
        // DoDragDrop wrote the result.
        DWORD effect = 0xFF;
        EXPECT_EQ(DoDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect), DRAGDROP_S_DROP);
        EXPECT_EQ(target.calls, c.calls);
        EXPECT_EQ(effect, c.effect);
        EXPECT_EQ(target.dropped, "text");
        EXPECT_FALSE(Win32Test::ReadDragState().active);
        EXPECT_EQ(Win32Test::ReadDragState().target, to);
        EXPECT_EQ(RevokeDragDrop(to), S_OK);
        // After revoking, no reference is left but the owner's.
        EXPECT_EQ(target.references, 1u);
        if (c.shift)
            Win32Test::Key(VK_SHIFT, false);
        // Drains the queue after the shift release so the next case starts from an empty queue.
        Win32Test::PumpMessages();
    }
    // The last case already revoked the window, so a further revoke fails.
    EXPECT_EQ(RevokeDragDrop(to), DRAGDROP_E_NOTREGISTERED);
    OleUninitialize();
}

TEST_F(WinOle, ATargetRefusesTextItDoesNotTakeAndARunDryDragIsCancelled)
{
    HWND to = Make(100, 0, 50, 50);
    RecordingTarget bitmapsOnly(CF_BITMAP);
    ASSERT_EQ(RegisterDragDrop(to, &bitmapsOnly), S_OK);
    TextDataObject data(CF_TEXT, std::string("text", 5));
    DWORD effect = 0xFF;
    // The target takes only bitmaps, so it refuses the text: every answer is 0 and nothing is
    // copied, though the drop call itself still comes at x 110.
    EXPECT_EQ(Win32Test::InjectDrop(&data, POINT{110, 10}, 0, DROPEFFECT_COPY, &effect), DRAGDROP_S_DROP);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(bitmapsOnly.calls, "enter0 over0 drop0@110 ");
    EXPECT_EQ(bitmapsOnly.dropped, "");

    // The button is still down when the queued input ends: nothing more can come.
    bitmapsOnly.calls.clear();
    Win32Test::MouseMove(110, 10);
    Win32Test::MouseButton(VK_LBUTTON, true);
    Win32Test::PumpMessages();
    ButtonSource source;
    // The queued input ends with the button held, so DoDragDrop cancels and the target sees only
    // enter and leave.
    EXPECT_EQ(DoDragDrop(&data, &source, DROPEFFECT_COPY, &effect), DRAGDROP_S_CANCEL);
    EXPECT_EQ(bitmapsOnly.calls, "enter0 leave ");
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    Win32Test::MouseButton(VK_LBUTTON, false);
    RevokeDragDrop(to);

    // Pointed at a local first, so the check below shows that the failed call cleared it.
    void* helper = &effect;
    EXPECT_EQ(CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER, IID_IDropTargetHelper, &helper),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(helper, nullptr);
}

TEST_F(WinOle, MediaAreDuplicatedAndReleasedByType)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 3);
    // Three bytes: the two letters and the terminating zero.
    std::memcpy(GlobalLock(block), "ab", 3);
    // The copy is a new block with the same contents, not the original handle.
    HGLOBAL copy = OleDuplicateData(block, CF_TEXT, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, block);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(copy)), "ab");
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = copy;
    ReleaseStgMedium(&medium);
    // GlobalSize of the freed handle is 0, and ReleaseStgMedium also cleared hGlobal.
    EXPECT_EQ(GlobalSize(copy), 0u);  // freed
    EXPECT_EQ(medium.hGlobal, nullptr);
    GlobalFree(block);

    BITMAPINFO info{};
    // A 3 by 2 bitmap with one plane and 32 bits per pixel.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 3, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    HBITMAP twin = static_cast<HBITMAP>(OleDuplicateData(bitmap, CF_BITMAP, 0));
    ASSERT_NE(twin, nullptr);
    BITMAP read{};
    ASSERT_EQ(GetObjectA(twin, sizeof(read), &read), static_cast<int>(sizeof(read)));
    EXPECT_EQ(read.bmWidth, 3);
    EXPECT_EQ(read.bmHeight, 2);
    medium = STGMEDIUM{};
    medium.tymed = TYMED_GDI;
    medium.hBitmap = twin;
    // Released as TYMED_GDI, the duplicate bitmap is deleted, so GetObjectA then reads nothing;
    // the original is deleted separately.
    ReleaseStgMedium(&medium);
    EXPECT_EQ(GetObjectA(twin, sizeof(read), &read), 0);
    DeleteObject(bitmap);
}
