/*
 * Drives the OLE drag-and-drop classes: a CIDataObject offered by a CIDropSource is dragged onto a
 * window whose CIDropTarget accepts only CF_BITMAP in TYMED_GDI, and that window's procedure
 * records each UIMSG drag message in a shared log. The fixture starts OLE, creates both windows,
 * registers the target, and in TearDown revokes and releases it, expecting its last reference to
 * go. Other tests call the target directly to check how keys pick the effect. They also check the
 * data object's formats, enumerator and drop string, the source's continue rules, and a
 * WindowPlatform's own registration through EnableDragDrop.
 */
#include "platform/OleDragDrop.h"

#include "framework/UIMessage.h"
#include "platform/WindowHarness.h"
#include "support/TextDataObject.h"
#include "win32/WinDesktopTest.h"
#include "win32/WindowRecorder.h"

#include <cstring>
#include <string>

namespace {

// What the drop window saw during one drag, read back by the tests after the drag has ended.
struct DropLog {
    std::string messages;
    bool gotText = false;
    std::string text;
    // Starts at a value no checked answer has, so a missing drop shows as a mismatch.
    DWORD lastAnswer = 0xFF;  // the effect the target answered before the drop
};

// A single static log is used because DropWindowProc is a plain window procedure with no test
// object to write into; SetUp and each looping case assign a fresh DropLog to clear it.
DropLog& Drops()
{
    static DropLog log;
    return log;
}

// A window that notes the drag messages and copies the dropped text while it is valid.
LRESULT DropWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TNC::UIMSG_DRAGENTER:
        Drops().messages += "enter ";
        return 0;
    case TNC::UIMSG_DRAGOVER:
        Drops().messages += "over ";
        return 0;
    case TNC::UIMSG_DRAGLEAVE:
        Drops().messages += "leave ";
        return 0;
    case TNC::UIMSG_DROP:
        Drops().messages += "drop ";
        // The drag state read while UIMSG_DROP is handled still holds the effect the target
        // answered to the last move, before the drop changes it.
        Drops().lastAnswer = Win32Test::ReadDragState().effect;
        // A null lParam means the window was given no text, which gotText keeps apart from a
        // dropped empty string.
        Drops().gotText = lParam != 0;
        Drops().text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Builds a FORMATETC with no target device, content aspect and lindex -1 (all of the data), so two
// formats differ only in clipboard format and medium.
FORMATETC Format(CLIPFORMAT format, DWORD tymed) { return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, tymed}; }

// A data object holding a small bitmap (and the caller's reference), as a drag source offers it.
CIDataObject* BitmapData(CIDropSource* source)
{
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    CIDataObject* data = new CIDataObject(source);
    // This reference belongs to the caller, whose final Release is expected to bring the count to
    // 0.
    data->AddRef();
    FORMATETC format = Format(CF_BITMAP, TYMED_GDI);
    STGMEDIUM medium{};
    medium.tymed = TYMED_GDI;
    medium.hBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    // fRelease TRUE hands the bitmap to the data object, so neither this helper nor the tests
    // delete it.
    EXPECT_EQ(data->SetData(&format, &medium, TRUE), S_OK);
    return data;
}

HGLOBAL TextBlock(const void* bytes, size_t size)
{
    // The block holds exactly size bytes, so callers pass the terminator in the size, as
    // TextBlock("abc", 4) does.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(block), bytes, size);
    return block;
}

// A window with drag and drop on, as the native window enables it: bitmaps in TYMED_GDI.
class OleDragDropTest : public WindowRecorder {
protected:
    void SetUp() override
    {
        WindowRecorder::SetUp();
        // The class must be registered before Make creates the second window with it.
        RegisterClass("DropWindow", &DropWindowProc);
        Drops() = DropLog{};
        // OLE must be running before RegisterDragDrop; TearDown undoes it only after the target is
        // revoked and released.
        ASSERT_EQ(OleInitialize(nullptr), S_OK);
        from = Make(0, 0, 50, 50);
        to = Make(100, 0, 50, 50, WS_POPUP | WS_VISIBLE, nullptr, 0, "DropWindow");
        target = new CIDropTarget(to);
        target->AddRef();
        FORMATETC bitmaps = Format(CF_BITMAP, TYMED_GDI);
        // Bitmaps in TYMED_GDI are the target's only accepted format, so every other drag is
        // answered DROPEFFECT_NONE.
        target->AddSuportedFormat(bitmaps);
        ASSERT_EQ(RegisterDragDrop(to, target), S_OK);
    }
    void TearDown() override
    {
        RevokeDragDrop(to);
        // RevokeDragDrop has dropped the system's references, so the fixture's own Release is
        // expected to be the last.
        EXPECT_EQ(target->Release(), 0u);
        OleUninitialize();
        WindowRecorder::TearDown();
    }

    // A drag with the left button from the first window to (125, 20) on the second.
    HRESULT DragAcross(IDataObject* data, IDropSource* source, DWORD okEffects, DWORD* effect)
    {
        // The button goes down inside the source window, which spans x 0 to 50.
        Win32Test::MouseMove(10, 10);
        Win32Test::MouseButton(VK_LBUTTON, true);
        Win32Test::PumpMessages();
        // x 60 lies between the two windows, and x 110 and 125 are inside the target, which spans
        // x 100 to 150.
        for (POINT p : {POINT{60, 10}, POINT{110, 10}, POINT{125, 20}})
            Win32Test::MouseMove(p.x, p.y);
        // The button is already up when DoDragDrop starts, so the source's first QueryContinueDrag
        // answers DRAGDROP_S_DROP at the pointer's last point, (125, 20).
        Win32Test::MouseButton(VK_LBUTTON, false);
        return DoDragDrop(data, source, okEffects, effect);
    }

    HWND from = nullptr;
    HWND to = nullptr;
    CIDropTarget* target = nullptr;
};

}  // namespace

TEST_F(OleDragDropTest, ABitmapDragsToAnotherWindowWithItsDropString)
{
    // A source is passed in so the test can read Dropped() after the drag.
    CIDropSource* source = new CIDropSource;
    source->AddRef();
    CIDataObject* data = BitmapData(source);
    // The drop string is what the drop window receives as lParam, even though the dragged data is
    // a bitmap.
    data->SetDropString("picture");

    DWORD effect = 0xFF;
    EXPECT_EQ(DragAcross(data, source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect), DRAGDROP_S_DROP);
    EXPECT_TRUE(source->Dropped());
    EXPECT_EQ(Drops().messages, "enter over drop ");                     // the layer merges the queued moves
    EXPECT_EQ(Drops().lastAnswer, static_cast<DWORD>(DROPEFFECT_COPY));  // accepted
    EXPECT_TRUE(Drops().gotText);
    EXPECT_EQ(Drops().text, "picture");
    EXPECT_EQ(data->Release(), 0u);
    EXPECT_EQ(source->Release(), 0u);
}

TEST_F(OleDragDropTest, KeysPickTheEffectAmongWhatTheSourceAllows)
{
    CIDataObject* data = BitmapData(nullptr);
    const DWORD copyMove = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    const struct {
        const char* name;
        DWORD keys;
        DWORD allowed;
        DWORD effect;
    } cases[] = {
        {"no key: the first allowed of copy, move, link", 0, copyMove, DROPEFFECT_COPY},
        {"no key, only links allowed", 0, DROPEFFECT_LINK, DROPEFFECT_LINK},
        {"shift: move", MK_SHIFT, copyMove, DROPEFFECT_MOVE},
        {"control: copy", MK_CONTROL, copyMove, DROPEFFECT_COPY},
        {"control and shift without links", MK_CONTROL | MK_SHIFT, copyMove, DROPEFFECT_NONE},
        {"control and shift with links", MK_CONTROL | MK_SHIFT, copyMove | DROPEFFECT_LINK, DROPEFFECT_LINK},
        {"shift, only copy allowed", MK_SHIFT, DROPEFFECT_COPY, DROPEFFECT_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The effect is in and out: the source's allowed effects go in, and the target's choice
        // comes back.
        DWORD effect = c.allowed;
        EXPECT_EQ(target->DragEnter(data, c.keys, POINTL{110, 10}, &effect), S_OK);
        EXPECT_EQ(effect, c.effect);
        effect = c.allowed;
        EXPECT_EQ(target->DragOver(c.keys, POINTL{111, 10}, &effect), S_OK);
        EXPECT_EQ(effect, c.effect);
        // Each case leaves the drag so the next DragEnter starts fresh.
        target->DragLeave();
    }
    DWORD effect = DROPEFFECT_COPY;
    // A null data object is refused before any effect is chosen.
    EXPECT_EQ(target->DragEnter(nullptr, 0, POINTL{0, 0}, &effect), E_INVALIDARG);
    EXPECT_EQ(target->Drop(nullptr, 0, POINTL{0, 0}, &effect), E_INVALIDARG);
    data->Release();
}

TEST_F(OleDragDropTest, TextIsRefusedButAForeignObjectsTextReachesTheWindowThroughGetData)
{
    const struct {
        const char* name;
        CLIPFORMAT format;
        std::string bytes;
        bool gotText;
        std::string text;
    } cases[] = {
        {"CF_TEXT", CF_TEXT, std::string("hello", 6), true, "hello"},
        {"CF_UNICODETEXT", CF_UNICODETEXT, std::string(reinterpret_cast<const char*>(u"h\u00e9"), 6), true,
         "h\xc3\xa9"},
        {"text without a terminator", CF_TEXT, std::string("abc"), true, "abc"},
        {"no text at all", CF_BITMAP, std::string("x"), false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drops() = DropLog{};
        // TextDataObject counts its GetData calls in reads, which shows whether the target fetched
        // the text.
        TextDataObject data(c.format, c.bytes);
        DWORD effect = 0xFF;
        EXPECT_EQ(Win32Test::InjectDrop(&data, POINT{120, 10}, 0, DROPEFFECT_COPY, &effect), DRAGDROP_S_DROP);
        // The target accepts no text format, yet still passes a foreign object's text on to the
        // window.
        EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));  // only bitmaps are taken
        EXPECT_EQ(Drops().messages, "enter over drop ");
        EXPECT_EQ(Drops().lastAnswer, static_cast<DWORD>(DROPEFFECT_NONE));
        EXPECT_EQ(Drops().gotText, c.gotText);
        EXPECT_EQ(Drops().text, c.text);
        EXPECT_EQ(data.reads, c.gotText ? 1 : 0);
    }

    // A long foreign text is cut at the limit, never inside a character.
    std::string longText = "a";
    // The single leading byte makes each two-byte character start at an odd offset, so where the
    // cut falls shows whether characters are kept whole.
    while (longText.size() < CIDropTarget::kDropTextLimit + 10)
        longText += "\xc3\xa9";
    TextDataObject data(CF_TEXT, longText + std::string(1, '\0'));
    DWORD effect = 0;
    Win32Test::InjectDrop(&data, POINT{120, 10}, 0, DROPEFFECT_COPY, &effect);
    EXPECT_EQ(Drops().text.size(), CIDropTarget::kDropTextLimit - 1);
    EXPECT_EQ(Drops().text, longText.substr(0, CIDropTarget::kDropTextLimit - 1));
}

// 150 two-byte characters make 300 bytes; 254 bytes, or 127 whole characters, are kept.
TEST(CIDataObject, DropStringIsBoundedAtACharacter)
{
    CIDataObject data(nullptr);
    std::string text;
    for (int i = 0; i < 150; ++i)
        text += "\xc3\xa9";  // 300 bytes
    data.SetDropString(text.c_str());
    EXPECT_EQ(std::strlen(data.GetDropString()), 254u);
    EXPECT_EQ(std::string(data.GetDropString()), text.substr(0, 254));
    data.SetDropString("short");
    EXPECT_STREQ(data.GetDropString(), "short");
    // A null string is stored as an empty one.
    data.SetDropString(nullptr);
    EXPECT_STREQ(data.GetDropString(), "");
}

TEST(CIDataObject, HeldFormatsAreCopiedOutQueriedAndEnumerated)
{
    CIDataObject data(nullptr);
    data.AddRef();
    FORMATETC text = Format(CF_TEXT, TYMED_HGLOBAL);
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = TextBlock("abc", 4);
    // With fRelease FALSE the object keeps its own copy, so the test's medium is released at once.
    ASSERT_EQ(data.SetData(&text, &medium, FALSE), S_OK);  // a copy is kept
    ReleaseStgMedium(&medium);

    STGMEDIUM out{};
    ASSERT_EQ(data.GetData(&text, &out), S_OK);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(out.hGlobal)), "abc");
    ReleaseStgMedium(&out);
    FORMATETC bitmap = Format(CF_BITMAP, TYMED_GDI);
    out.hGlobal = TextBlock("x", 1);
    HGLOBAL before = out.hGlobal;
    // On a format it lacks, GetData clears out.hGlobal and leaves the block untouched, so the test
    // frees it through before.
    EXPECT_EQ(data.GetData(&bitmap, &out), DV_E_FORMATETC);
    EXPECT_EQ(out.hGlobal, nullptr);
    GlobalFree(before);

    FORMATETC otherMedium = Format(CF_TEXT, TYMED_GDI);
    FORMATETC otherFormat = Format(CF_UNICODETEXT, TYMED_HGLOBAL);
    FORMATETC icon = text;
    icon.dwAspect = 4;
    // QueryGetData reports which field differs: the medium gives DV_E_TYMED, the clipboard format
    // DV_E_CLIPFORMAT, the aspect DV_E_DVASPECT.
    EXPECT_EQ(data.QueryGetData(&text), S_OK);
    EXPECT_EQ(data.QueryGetData(&otherMedium), DV_E_TYMED);
    EXPECT_EQ(data.QueryGetData(&otherFormat), DV_E_CLIPFORMAT);
    EXPECT_EQ(data.QueryGetData(&icon), DV_E_DVASPECT);

    IEnumFORMATETC* formats = nullptr;
    EXPECT_EQ(data.EnumFormatEtc(DATADIR_SET, &formats), E_NOTIMPL);
    ASSERT_EQ(data.EnumFormatEtc(DATADIR_GET, &formats), S_OK);
    FORMATETC got[2]{};
    ULONG fetched = 9;
    // Asking for two formats when one is held returns S_FALSE with fetched set to 1.
    EXPECT_EQ(formats->Next(2, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(got[0].cfFormat, CF_TEXT);
    EXPECT_EQ(formats->Next(1, got, nullptr), S_FALSE);  // at the end
    formats->Reset();
    IEnumFORMATETC* copy = nullptr;
    ASSERT_EQ(formats->Clone(&copy), S_OK);
    // After Reset, the clone starts again at the first format.
    EXPECT_EQ(copy->Next(1, got, nullptr), S_OK);
    EXPECT_EQ(copy->Release(), 0u);
    EXPECT_EQ(formats->Release(), 0u);

    void* own = nullptr;
    EXPECT_EQ(data.QueryInterface(IID_IDropTarget, &own), E_NOINTERFACE);
    EXPECT_EQ(own, nullptr);
    EXPECT_EQ(data.QueryInterface(IID_CIDataObject, &own), S_OK);
    EXPECT_EQ(own, static_cast<IDataObject*>(&data));
    // 1 from the AddRef above, plus 1 from the successful QueryInterface, minus this Release
    // leaves 1.
    EXPECT_EQ(data.Release(), 1u);
}

TEST(CIDropSource, EscapeCancelsEvenWithAButtonDown)
{
    CIDropSource source;
    // Escape cancels even while the left button is held down.
    EXPECT_EQ(source.QueryContinueDrag(TRUE, MK_LBUTTON), DRAGDROP_S_CANCEL);
    // With a button still down the drag goes on, and nothing is marked dropped.
    EXPECT_EQ(source.QueryContinueDrag(FALSE, MK_RBUTTON), S_OK);
    EXPECT_FALSE(source.Dropped());
    EXPECT_EQ(source.QueryContinueDrag(FALSE, 0), DRAGDROP_S_DROP);
    EXPECT_TRUE(source.Dropped());
    EXPECT_EQ(source.GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);

    CDragSourceHelper helper;  // no drag images here
    POINT p{0, 0};
    // Without a window or drag image, InitializeFromWindow fails with E_FAIL.
    EXPECT_EQ(helper.InitializeFromWindow(nullptr, p, nullptr), E_FAIL);
}

namespace {

// A manager that notes the drag messages its adapter hands it.
struct DragManager : TNC::UIManager {
    // Each drag message is logged before being passed on, so the base manager still handles it.
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        switch (message) {
        case TNC::UIMSG_DRAGENTER: log += "enter "; break;
        case TNC::UIMSG_DRAGOVER: log += "over "; break;
        case TNC::UIMSG_DRAGLEAVE: log += "leave "; break;
        case TNC::UIMSG_DROP:
            log += "drop ";
            text = lparam ? reinterpret_cast<const char*>(lparam) : "(null)";
            break;
        default: break;
        }
        return UIManager::OnMessageHandler(message, wparam, lparam);
    }
    std::string log;
    std::string text;
};

}  // namespace

// The native window's drag and drop: its own target, its manager told through the adapter, and
// the registration gone when it is turned off or the window goes.
TEST(WidgetDragDrop, TheManagerHearsADropOnAnEnabledWindow)
{
    // OLE outlives the inner scope, so the window, manager and data object are released while it
    // still runs.
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
    {
        Win32Test::ResetInput();
        TNC::UISystemStartUp record;
        InitializeUISystem(&record);
        DragManager manager;
        TNC::WindowPlatform window;
        window.CreatePlatform(nullptr, "drop", TNC::WIDGET_RESIZABLE, RECT{});
        manager.InitPlatformAdapter(window.CreateAapter(&manager, 1));
        // The window spans x 200 to 300 and y 200 to 280, so the injected point (240, 230) lies
        // inside it.
        SetWindowPos(window.GetHWND(), nullptr, 200, 200, 100, 80, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        Win32Test::PumpMessages();
        CWidgetWnd& widget = window.Window();

        CIDataObject* data = BitmapData(nullptr);
        data->SetDropString("picture");
        DWORD effect = 0;
        // Before EnableDragDrop no target is registered, and the drop is cancelled.
        EXPECT_EQ(Win32Test::InjectDrop(data, POINT{240, 230}, 0, DROPEFFECT_COPY, &effect), DRAGDROP_S_CANCEL);

        widget.EnableDragDrop(true);
        widget.EnableDragDrop(true);  // once registered, no second format or target
        ASSERT_NE(widget.DropTarget(), nullptr);
        EXPECT_EQ(Win32Test::InjectDrop(data, POINT{240, 230}, 0, DROPEFFECT_COPY, &effect), DRAGDROP_S_DROP);
        EXPECT_EQ(manager.log, "enter over drop ");
        EXPECT_EQ(manager.text, "picture");
        effect = DROPEFFECT_COPY;  // the target takes the bitmap
        // Called directly, the window's own target takes the bitmap and answers DROPEFFECT_COPY.
        EXPECT_EQ(widget.DropTarget()->DragEnter(data, 0, POINTL{240, 230}, &effect), S_OK);
        EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
        widget.DropTarget()->DragLeave();

        widget.EnableDragDrop(false);
        // Turning drag and drop off both clears the target and revokes it, as the cancelled drop
        // below shows.
        EXPECT_EQ(widget.DropTarget(), nullptr);
        EXPECT_EQ(Win32Test::InjectDrop(data, POINT{240, 230}, 0, DROPEFFECT_COPY, &effect), DRAGDROP_S_CANCEL);

        // A window destroyed under its object takes its registration along.
        widget.EnableDragDrop(true);
        // Destroying the window clears the target without an EnableDragDrop(false) call.
        DestroyWindow(widget.GetHWND());
        EXPECT_EQ(widget.DropTarget(), nullptr);
        EXPECT_EQ(Win32Test::InjectDrop(data, POINT{240, 230}, 0, DROPEFFECT_COPY, &effect), DRAGDROP_S_CANCEL);
        EXPECT_EQ(data->Release(), 0u);
        WindowHarness::DrainQueue();
    }
    OleUninitialize();
}
