/*
 * Provides OLE drag and drop on top of the window state: drop targets are registered per window in
 * a map guarded by the window state's mutex, each held with a reference. DoDragDrop runs a modal
 * loop on the calling thread, taking queued mouse input, finding the registered window under the
 * cursor and calling DragEnter, DragOver, DragLeave and Drop as the target changes, while the
 * backend handles the cursor when it is over no window of the process. Drags from other programs
 * go through ExternalDragOver, ExternalDragLeave and ExternalDrop, which keep their own current
 * target between calls. Each step records the drag state that ReadDragState returns to tests;
 * CoCreateInstance creates nothing, and the medium helpers free or copy data.
 */
#include "win32/WinOle.h"

#include "win32/WinBackend.h"
#include "win32/WinClipboard.h"
#include "win32/WinDC.h"
#include "win32/WinDesktopTest.h"
#include "win32/WinGlobalMemory.h"
#include "win32/WinInput.h"
#include "win32/WinWindowState.h"

#include <cstring>
#include <map>

using namespace WinState;

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDataObject = {0x0000010E, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDropSource = {0x00000121, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDropTarget = {0x00000122, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IEnumFORMATETC = {0x00000103, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDropTargetHelper = {0x4657278B, 0x411B, 0x11D2, {0x83, 0x9A, 0x00, 0xC0, 0x4F, 0xD9, 0x18, 0xD0}};
const IID IID_IDragSourceHelper = {0xDE5BF786, 0x477A, 0x11D2, {0x83, 0x9D, 0x00, 0xC0, 0x4F, 0xD9, 0x18, 0xD0}};
const CLSID CLSID_DragDropHelper = {0x4657278A, 0x411B, 0x11D2, {0x83, 0x9A, 0x00, 0xC0, 0x4F, 0xD9, 0x18, 0xD0}};

namespace {

// Registered drop targets by window, and the drag under way; guarded by the window state's
// mutex. Drop targets are called with it released.
std::map<HWND, IDropTarget*>& Targets()
{
    // Allocated and never deleted, so the map is never destroyed during static destruction.
    static auto* targets = new std::map<HWND, IDropTarget*>();
    return *targets;
}

Win32Test::DragState& TheDrag()
{
    // Same pattern; the record is replaced by RecordDrag and copied by ReadDragState, both under
    // the mutex.
    static auto* drag = new Win32Test::DragState();
    return *drag;
}

// The registered window under the point: the window there or its nearest registered ancestor.
HWND TargetWindowAt(POINT point, IDropTarget** target)
{
    std::lock_guard<std::mutex> lock(Mutex());
    // Walks from the window under the point up its parents; the first registered one wins. The
    // AddRef happens under the lock so a concurrent RevokeDragDrop cannot release the target
    // first, and the caller owns that reference.
    for (Window* w = Find(WindowAtLocked(point)); w != nullptr; w = Find(w->parent)) {
        auto it = Targets().find(w->handle);
        if (it != Targets().end()) {
            *target = it->second;
            (*target)->AddRef();
            return w->handle;
        }
    }
    *target = nullptr;
    return nullptr;
}

bool OverOwnWindow(POINT point)
{
    std::lock_guard<std::mutex> lock(Mutex());
    // True over any window of the process, registered or not; this tells an unregistered own
    // window apart from a point outside the process.
    return WindowAtLocked(point) != nullptr;
}

// The target of another program's drag, held between its moves.
struct ExternalDrag {
    HWND window = nullptr;
    // Holds the reference TargetWindowAt added, released by LeaveExternalTarget or ExternalDrop.
    IDropTarget* target = nullptr;
};

ExternalDrag& TheExternalDrag()
{
    static auto* drag = new ExternalDrag();
    return *drag;
}

// With no target only the fields are cleared; otherwise the target gets DragLeave and loses its
// reference first.
void LeaveExternalTarget()
{
    ExternalDrag& drag = TheExternalDrag();
    if (drag.target != nullptr) {
        drag.target->DragLeave();
        drag.target->Release();
    }
    drag = ExternalDrag{};
}

// GetKeyState is negative while a key is down.
DWORD KeyStateNow()
{
    const struct {
        int key;
        DWORD flag;
    } kKeys[] = {{VK_LBUTTON, MK_LBUTTON}, {VK_RBUTTON, MK_RBUTTON}, {VK_MBUTTON, MK_MBUTTON},
                 {VK_SHIFT, MK_SHIFT},     {VK_CONTROL, MK_CONTROL}};
    DWORD flags = 0;
    for (const auto& k : kKeys)
        if (GetKeyState(k.key) < 0)
            flags |= k.flag;
    return flags;
}

void RecordDrag(bool active, HWND target, DWORD effect)
{
    std::lock_guard<std::mutex> lock(Mutex());
    // Replaced whole under the mutex so ReadDragState always reads a complete record.
    TheDrag() = Win32Test::DragState{active, target, effect};
}

}  // namespace

HRESULT OleInitialize(LPVOID) { return S_OK; }
void OleUninitialize() {}

HRESULT CoCreateInstance(REFCLSID, IUnknown*, DWORD, REFIID, LPVOID* out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    // No class is ever registered, so every request fails and leaves *out null.
    return REGDB_E_CLASSNOTREG;
}

HRESULT RegisterDragDrop(HWND window, IDropTarget* target)
{
    if (target == nullptr)
        return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(Mutex());
    if (Find(window) == nullptr)
        return DRAGDROP_E_INVALIDHWND;
    // A window holds one target at most; the map's own reference is released by RevokeDragDrop.
    if (Targets().count(window))
        return DRAGDROP_E_ALREADYREGISTERED;
    target->AddRef();
    Targets()[window] = target;
    return S_OK;
}

HRESULT RevokeDragDrop(HWND window)
{
    IDropTarget* target = nullptr;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        auto it = Targets().find(window);
        if (it == Targets().end())
            return DRAGDROP_E_NOTREGISTERED;
        target = it->second;
        // Erased under the lock but released after it, so the target's Release runs without the
        // mutex held.
        Targets().erase(it);
    }
    target->Release();
    return S_OK;
}

// The loop, as a table: the source's answer to QueryContinueDrag decides at every input.
//   S_OK               -> take the next queued mouse input (none left: cancel); a move
//                         enters, goes over or leaves the registered targets
//   DRAGDROP_S_DROP    -> Drop on the target under the mouse (none: effect NONE)
//   DRAGDROP_S_CANCEL  -> DragLeave on the target under the mouse
//   anything else      -> DragLeave, and that answer is the result
HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD okEffects, DWORD* effect)
{
    if (data == nullptr || source == nullptr || effect == nullptr)
        return E_INVALIDARG;
    *effect = DROPEFFECT_NONE;
    // The drag starts where the last taken message was, with the keys held now.
    POINT cursor = LastMessagePos();
    DWORD keys = KeyStateNow();
    IDropTarget* target = nullptr;
    HWND targetWindow = nullptr;
    bool outside = false;  // over no window of the process: another program's may take it
    // Finds the target for the current cursor and keys and passes the answer to the source's
    // GiveFeedback; runs once at the start and on each WM_MOUSEMOVE.
    auto follow = [&]() {
        IDropTarget* under = nullptr;
        HWND underWindow = TargetWindowAt(cursor, &under);
        const POINTL point{cursor.x, cursor.y};
        DWORD answer = okEffects;
        // Outside only when no own window at all is under the cursor; coming back in tells the
        // backend the outside drag left.
        const bool nowOutside = underWindow == nullptr && !OverOwnWindow(cursor);
        if (outside && !nowOutside)
            CurrentWinBackend().DragLeaveOutside();
        outside = nowOutside;
        // A new window: the old target gets DragLeave and loses its reference, and the new
        // reference is kept. The same window: the extra reference is dropped and the kept target
        // gets DragOver.
        if (underWindow != targetWindow) {
            if (target != nullptr) {
                target->DragLeave();
                target->Release();
            }
            target = under;
            targetWindow = underWindow;
            if (target != nullptr)
                target->DragEnter(data, keys, point, &answer);
        } else {
            if (under != nullptr)
                under->Release();
            if (target != nullptr)
                target->DragOver(keys, point, &answer);
        }
        // With no target the backend answers when outside, otherwise nothing is accepted.
        if (target == nullptr)
            answer = outside ? CurrentWinBackend().DragOverOutside(data, cursor, keys, okEffects) : DROPEFFECT_NONE;
        RecordDrag(true, targetWindow, answer);
        source->GiveFeedback(answer);
    };
    follow();
    HRESULT result = S_OK;
    for (;;) {
        // Escape is read directly because the loop takes only mouse input from the queue.
        result = source->QueryContinueDrag(GetAsyncKeyState(VK_ESCAPE) < 0, keys);
        if (result != S_OK)
            break;
        MSG msg;
        // With nothing queued the backend may wait for live mouse input; if it reports none the
        // drag is cancelled.
        if (!TakeQueuedMouseInput(&msg)) {
            if (CurrentWinBackend().WaitForMouseInput())
                continue;  // a live mouse: its input came
            result = DRAGDROP_S_CANCEL;
            break;
        }
        cursor = msg.pt;
        // Keys follow each message's flags, so a released button shows in the next
        // QueryContinueDrag.
        keys = static_cast<DWORD>(msg.wParam) & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL);
        // Button messages only update the cursor and keys; only moves look for a new target.
        if (msg.message == WM_MOUSEMOVE)
            follow();
    }
    if (target != nullptr) {
        if (result == DRAGDROP_S_DROP) {
            *effect = okEffects;
            target->Drop(data, keys, POINTL{cursor.x, cursor.y}, effect);
        } else {
            target->DragLeave();
        }
        target->Release();
    } else if (outside) {
        if (result == DRAGDROP_S_DROP)
            *effect = CurrentWinBackend().DropOutside(data, cursor, keys, okEffects);
        else
            CurrentWinBackend().DragLeaveOutside();
    }
    RecordDrag(false, targetWindow, *effect);
    return result;
}

void ReleaseStgMedium(STGMEDIUM* medium)
{
    if (medium == nullptr)
        return;
    // A release object owns the medium, so only it is released and the data itself is not freed
    // here.
    if (medium->pUnkForRelease != nullptr) {
        medium->pUnkForRelease->Release();
    } else {
        switch (medium->tymed) {
        case TYMED_HGLOBAL: GlobalFree(medium->hGlobal); break;
        case TYMED_GDI: DeleteObject(medium->hBitmap); break;
        case TYMED_ISTREAM:
            if (medium->pstm != nullptr)
                medium->pstm->Release();
            break;
        case TYMED_ISTORAGE:
            if (medium->pstg != nullptr)
                medium->pstg->Release();
            break;
        default: break;  // file names and metafiles are never made here
        }
    }
    *medium = STGMEDIUM{};
}

HANDLE OleDuplicateData(HANDLE source, CLIPFORMAT format, UINT)
{
    if (source == nullptr)
        return nullptr;
    // Bitmaps are copied into a new 32-bit top-down DIB section of the same size through two
    // memory contexts.
    if (format == CF_BITMAP) {
        BITMAP info{};
        if (GetObjectA(source, sizeof(info), &info) != sizeof(info))
            return nullptr;
        BITMAPINFO header{};
        header.bmiHeader = {sizeof(BITMAPINFOHEADER), info.bmWidth, -info.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        HDC from = CreateCompatibleDC(nullptr), to = CreateCompatibleDC(nullptr);
        HBITMAP copy = CreateDIBSection(to, &header, DIB_RGB_COLORS, nullptr, nullptr, 0);
        HGDIOBJ oldFrom = SelectObject(from, source), oldTo = SelectObject(to, copy);
        // Pixels are copied only when the new bitmap exists and the source could be selected.
        if (copy != nullptr && oldFrom != nullptr)
            BitBlt(to, 0, 0, info.bmWidth, info.bmHeight, from, 0, 0, SRCCOPY);
        // Original selections are restored before the contexts are deleted, so neither bitmap
        // stays selected in a deleted context.
        SelectObject(from, oldFrom);
        SelectObject(to, oldTo);
        DeleteDC(from);
        DeleteDC(to);
        return copy;
    }
    // Any other format is treated as global memory and copied byte for byte into a new moveable
    // block; a size of 0 gives an empty block.
    const SIZE_T size = GlobalSize(source);
    const void* bytes = GlobalLock(source);
    if (bytes == nullptr)
        return nullptr;
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    if (copy != nullptr && size != 0)
        std::memcpy(GlobalLock(copy), bytes, size);
    return copy;
}

Win32Test::DragState Win32Test::ReadDragState()
{
    std::lock_guard<std::mutex> lock(Mutex());
    return TheDrag();
}

// A drop from outside the process: enter, over and drop at the point.
HRESULT Win32Test::InjectDrop(IDataObject* data, POINT screen, DWORD keys, DWORD okEffects, DWORD* effect)
{
    if (data == nullptr || effect == nullptr)
        return E_INVALIDARG;
    IDropTarget* target = nullptr;
    // With no registered window at the point nothing is entered and the drop counts as cancelled.
    if (TargetWindowAt(screen, &target) == nullptr) {
        *effect = DROPEFFECT_NONE;
        return DRAGDROP_S_CANCEL;
    }
    const POINTL point{screen.x, screen.y};
    DWORD answer = okEffects;
    target->DragEnter(data, keys, point, &answer);
    // Each call starts from the allowed effects, so the DragEnter answer does not limit DragOver
    // or Drop.
    answer = okEffects;
    target->DragOver(keys, point, &answer);
    *effect = okEffects;
    target->Drop(data, keys, point, effect);
    // Drops the reference TargetWindowAt added.
    target->Release();
    return DRAGDROP_S_DROP;
}

// Another program's drag is followed on the thread that reads the display, one at a time.
DWORD Win32Internal::ExternalDragOver(IDataObject* data, POINT screen, DWORD keys, DWORD okEffects)
{
    ExternalDrag& drag = TheExternalDrag();
    IDropTarget* under = nullptr;
    HWND window = TargetWindowAt(screen, &under);
    const POINTL point{screen.x, screen.y};
    DWORD answer = okEffects;
    // Example: moves over window A twice give DragEnter then DragOver; a move to window B then
    // gives A DragLeave and B DragEnter.
    if (window != drag.window) {
        LeaveExternalTarget();
        drag.window = window;
        drag.target = under;
        if (under != nullptr)
            under->DragEnter(data, keys, point, &answer);
    } else {
        if (under != nullptr)
            under->Release();
        if (drag.target != nullptr)
            drag.target->DragOver(keys, point, &answer);
    }
    if (drag.target == nullptr)
        answer = DROPEFFECT_NONE;
    RecordDrag(true, drag.window, answer);
    // The target's answer is limited to the allowed effects.
    return answer & okEffects;
}

void Win32Internal::ExternalDragLeave()
{
    LeaveExternalTarget();
    RecordDrag(false, nullptr, DROPEFFECT_NONE);
}

DWORD Win32Internal::ExternalDrop(IDataObject* data, POINT screen, DWORD keys, DWORD okEffects)
{
    // A last over-step makes the target under the drop point current; with none there the drop
    // yields nothing.
    if (ExternalDragOver(data, screen, keys, okEffects) == DROPEFFECT_NONE && TheExternalDrag().target == nullptr) {
        RecordDrag(false, nullptr, DROPEFFECT_NONE);
        return DROPEFFECT_NONE;
    }
    ExternalDrag& drag = TheExternalDrag();
    DWORD effect = okEffects;
    // Drop uses the held reference and the state is cleared, so the next external drag starts with
    // no target.
    drag.target->Drop(data, keys, POINTL{screen.x, screen.y}, &effect);
    drag.target->Release();
    const HWND window = drag.window;
    drag = ExternalDrag{};
    RecordDrag(false, window, effect);
    return effect & okEffects;
}
