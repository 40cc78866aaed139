/*
 * Keeps one input-method context per window, keyed by the window handle, which also serves as the
 * context handle. A second map holds, for each top-level window, the window receiving its current
 * composition. The back end's pre-edit calls (ImeStartComposition, ImeCompose, ImeEndComposition)
 * post composition messages to that target and update its composed text and cursor, all under the
 * window state's mutex. The Imm query functions read the same contexts back. Text committed
 * through the test API reaches the window as WM_IME_COMPOSITION with GCS_RESULTSTR, and
 * DefaultImeMessage turns it into WM_IME_CHAR and then WM_CHAR messages.
 */
#include "win32/WinIme.h"

#include "win32/WinBackend.h"
#include "win32/WinCodePage.h"
#include "win32/WinDesktopTest.h"
#include "win32/WinMessage.h"
#include "win32/WinWindowState.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

using namespace WinState;

namespace {

// result is written only by a test commit and stays until the next one, so GCS_RESULTSTR can be
// read again at any time after the commit message.
struct Context {
    COMPOSITIONFORM form{};
    std::u16string composition;  // being composed
    size_t cursor = 0;           // in composition, UTF-16 units
    std::u16string result;
};

// Contexts by window, guarded by the window state's mutex; a context handle is its window's.
std::map<HWND, Context>& Contexts()
{
    static auto* contexts = new std::map<HWND, Context>();
    return *contexts;
}

HWND WindowOf(HIMC context) { return reinterpret_cast<HWND>(context); }

// The window a top-level window's composition goes to, while it lasts.
std::map<HWND, HWND>& Composing()
{
    static auto* composing = new std::map<HWND, HWND>();
    return *composing;
}

// UTF-16 text as UTF-8.
std::string Narrow(const std::u16string& wide)
{
    // The first call passes no buffer and only measures the UTF-8 byte count; the second fills the
    // string. A failed or empty conversion yields an empty string.
    int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(std::max(size, 0)), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &text[0], size, nullptr, nullptr);
    return text;
}

// Posts the composition message to the window a top-level window's composition goes to
// (starting: the focus window inside it, else the top-level window); null when it is gone.
Context* PostCompositionLocked(HWND top, UINT message, WPARAM wParam, LPARAM lParam, bool starting)
{
    HWND target = nullptr;
    auto composing = Composing().find(top);
    if (composing != Composing().end()) {
        target = composing->second;
    } else if (starting) {
        // The target is fixed when the composition starts and kept in Composing until it ends, so
        // a focus change mid-composition does not split one composition across two windows.
        target = Reg().focus != nullptr && IsWithinLocked(Reg().focus, top) ? Reg().focus : top;
        Composing()[top] = target;
    }
    Window* w = Find(target);
    // If the target window has been destroyed, nothing is posted and null is returned, so callers
    // leave the context untouched.
    if (w == nullptr)
        return nullptr;
    PostLocked(*w->queue, MSG{target, message, wParam, lParam, NowLocked(), Reg().cursorPos});
    // operator[] creates an empty context the first time a window composes.
    return &Contexts()[target];
}

Context* FindLocked(HIMC context)
{
    // Handles of destroyed windows fail here; a live window with no context yet gets an empty one.
    if (Find(WindowOf(context)) == nullptr)
        return nullptr;
    return &Contexts()[WindowOf(context)];
}

LONG CopyOut(const void* data, size_t size, LPVOID buffer, DWORD bytes)
{
    // A null buffer or zero size is a size query and returns the full byte count. Otherwise at
    // most bytes are copied and the copied count is returned: 10 bytes of text into a 4-byte
    // buffer returns 4.
    if (buffer == nullptr || bytes == 0)
        return static_cast<LONG>(size);
    size_t copied = std::min<size_t>(size, bytes);
    std::memcpy(buffer, data, copied);
    return static_cast<LONG>(copied);
}

}  // namespace

HIMC ImmGetContext(HWND window)
{
    std::lock_guard<std::mutex> lock(Mutex());
    // No per-call state is allocated, so ImmReleaseContext only checks that the handle belongs to
    // the window.
    return Find(window) != nullptr ? reinterpret_cast<HIMC>(window) : nullptr;
}

BOOL ImmReleaseContext(HWND window, HIMC context) { return context != nullptr && WindowOf(context) == window; }

BOOL ImmSetCompositionWindow(HIMC context, LPCOMPOSITIONFORM form)
{
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Context* c = FindLocked(context);
        if (c == nullptr || form == nullptr)
            return FALSE;
        c->form = *form;
    }
    // The back end is notified after the mutex is released.
    CurrentWinBackend().CaretChanged();  // the input method's pre-edit follows it
    return TRUE;
}

BOOL ImmGetCompositionWindow(HIMC context, LPCOMPOSITIONFORM form)
{
    std::lock_guard<std::mutex> lock(Mutex());
    Context* c = FindLocked(context);
    if (c == nullptr || form == nullptr)
        return FALSE;
    *form = c->form;
    return TRUE;
}

LONG ImmGetCompositionStringW(HIMC context, DWORD index, LPVOID buffer, DWORD bytes)
{
    std::lock_guard<std::mutex> lock(Mutex());
    Context* c = FindLocked(context);
    if (c == nullptr)
        return 0;
    // The cursor comes straight back in UTF-16 units, and the buffer is ignored.
    if (index == GCS_CURSORPOS)
        return static_cast<LONG>(c->cursor);
    const std::u16string* text = index == GCS_RESULTSTR ? &c->result : index == GCS_COMPSTR ? &c->composition : nullptr;
    if (text == nullptr)
        return 0;
    return CopyOut(text->data(), text->size() * sizeof(char16_t), buffer, bytes);
}

LONG ImmGetCompositionStringA(HIMC context, DWORD index, LPVOID buffer, DWORD bytes)
{
    std::u16string wide;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Context* c = FindLocked(context);
        if (c == nullptr)
            return 0;
        if (index == GCS_CURSORPOS)
            return static_cast<LONG>(Narrow(c->composition.substr(0, c->cursor)).size());
        if (index != GCS_RESULTSTR && index != GCS_COMPSTR)
            return 0;
        // The text is copied so the UTF-8 conversion and copy run after the mutex is released.
        wide = index == GCS_RESULTSTR ? c->result : c->composition;
    }
    const std::string text = Narrow(wide);
    return CopyOut(text.data(), text.size(), buffer, bytes);
}

void WinState::ImeStartComposition(HWND top)
{
    std::lock_guard<std::mutex> lock(Mutex());
    // A start while a composition is already running posts nothing.
    if (Composing().count(top) != 0)
        return;
    if (Context* c = PostCompositionLocked(top, WM_IME_STARTCOMPOSITION, 0, 0, true)) {
        c->composition.clear();
        c->cursor = 0;
    }
}

void WinState::ImeCompose(HWND top, const std::u16string& text, size_t cursor, bool textChanged)
{
    std::lock_guard<std::mutex> lock(Mutex());
    // A back end may send an update with no start first; posting the start here keeps the window's
    // message order start, compose, end.
    if (Composing().count(top) == 0 && Find(top) != nullptr)  // a draw without a start
        PostCompositionLocked(top, WM_IME_STARTCOMPOSITION, 0, 0, true);
    // wParam carries the last UTF-16 unit of the composed text, or 0 when it is empty.
    const WPARAM last = text.empty() ? 0 : text.back();
    // A cursor-only update reports just GCS_CURSORPOS, so windows can skip rereading the text.
    const LPARAM changes = textChanged ? GCS_COMPSTR | GCS_CURSORPOS : GCS_CURSORPOS;
    if (Context* c = PostCompositionLocked(top, WM_IME_COMPOSITION, last, changes, false)) {
        c->composition = text;
        // The cursor is clamped to the text: a cursor of 5 on 3 units becomes 3.
        c->cursor = std::min(cursor, text.size());
    }
}

void WinState::ImeEndComposition(HWND top)
{
    std::lock_guard<std::mutex> lock(Mutex());
    if (Composing().count(top) == 0)
        return;
    // The end goes to the same target that the start chose. The mapping is erased even when that
    // target is gone, so the next start chooses afresh.
    if (Context* c = PostCompositionLocked(top, WM_IME_ENDCOMPOSITION, 0, 0, false)) {
        c->composition.clear();
        c->cursor = 0;
    }
    Composing().erase(top);
}

// DefWindowProcA's input-method messages: a commit becomes WM_IME_CHAR per unit, and each
// WM_IME_CHAR a WM_CHAR, posted in order.
LRESULT WinState::DefaultImeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_IME_CHAR) {
        // lParam 1 is a repeat count of one.
        PostMessageA(window, WM_CHAR, wParam, 1);
        return 0;
    }
    // Composition updates without a result have no default action.
    if (message != WM_IME_COMPOSITION || !(lParam & GCS_RESULTSTR))
        return 0;
    std::u16string text;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        if (Context* c = FindLocked(reinterpret_cast<HIMC>(window)))
            text = c->result;
    }
    // Each UTF-16 unit is posted separately, so a surrogate pair arrives as two WM_IME_CHAR
    // messages and then two WM_CHAR messages.
    for (char16_t unit : text)
        PostMessageA(window, WM_IME_CHAR, unit, 1);
    return 0;
}

void Win32Test::CommitImeText(const char16_t* text)
{
    std::lock_guard<std::mutex> lock(Mutex());
    // When nothing has focus, the commit goes to the active window.
    HWND target = Reg().focus != nullptr ? Reg().focus : Reg().active;
    Window* w = Find(target);
    if (w == nullptr || text == nullptr)
        return;
    Contexts()[target].result = text;
    // wParam is the first unit; an empty string posts 0, read from its terminator.
    PostLocked(*w->queue, MSG{target, WM_IME_COMPOSITION, text[0], GCS_RESULTSTR, NowLocked(), Reg().cursorPos});
}

bool Win32Test::ReadImeWindow(HWND window, COMPOSITIONFORM* out)
{
    // The window handle is used directly as the context handle, the same mapping ImmGetContext
    // uses.
    return ImmGetCompositionWindow(reinterpret_cast<HIMC>(window), out) != FALSE;
}
