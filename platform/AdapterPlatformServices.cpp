// What the manager and the controls ask of the window and the desktop: caret and input-method
// placement, clipboard text, the common dialogs, cursor, capture, placement, title, styles,
// close, work area and background fills.
#include "platform/AdapterPlatformWin.h"

#include "foundation/UtilsCursor.h"
#include "framework/IManageHandler.h"
#include "framework/UIMessage.h"
#include "framework/UISwitches.h"
#include "graphics/ThemeColor.h"
#include "platform/UtilsWindow.h"
#include "platform/WindowPlatform.h"

#include <cstring>
#include <string>

namespace TNC {

namespace {

// The colour dialog's state across calls.
COLORREF g_lastColour = 0;
// Passed as lpCustColors, so the 16 custom colours a user defines persist for every later
// ColorDialog call in the process, whichever adapter opens it; g_lastColour seeds the initial
// choice through CC_RGBINIT.
COLORREF g_customColours[16] = {};

// Description NUL pattern NUL pairs, closed by one more NUL; patterns use ";" between them.
std::string BuildFilter(const std::map<TnStringA, TnStringA>& filters)
{
    std::string list;
    // An empty map still yields one catch-all entry, so the dialog always has a filter to offer.
    if (filters.empty())
        list.append("All Files(*.*)").append(1, '\0').append("*.*").append(1, '\0');
    for (const auto& entry : filters) {
        std::string pattern = entry.second.c_str();
        // Patterns may be given separated by spaces; the dialog wants ";", so "*.png *.jpg"
        // becomes "*.png;*.jpg". Entries follow the map's key order, sorted by description.
        for (char& c : pattern)
            if (c == ' ')
                c = ';';
        // Each NUL is appended as a character, because a NUL inside a C-string literal would end
        // the append there.
        list.append(entry.first.c_str()).append(1, '\0').append(pattern).append(1, '\0');
    }
    // This extra NUL follows the last pattern's own NUL, giving the double NUL that ends the list.
    list.append(1, '\0');
    return list;
}

// The cursor is read as it is now, not from a message, and converted into the window's client
// coordinates before packing.
LPARAM PackedCursorInClient(HWND window)
{
    POINT point{};
    GetCursorPos(&point);
    ScreenToClient(window, &point);
    return UIPackPoint(point.x, point.y);
}

}  // namespace

// Cases that return answer the request alone; those that break also pass it to
// IAdapterPlatform::OnPlatformHandler at the end.
int AdapterPlatformWin::OnPlatformHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    HWND window = m_hwnd;
    switch (message) {
    case UIMSG_GET_CURSORPOS:
        if (lparam)
            GetCursorPos(reinterpret_cast<POINT*>(lparam));
        break;
    case UIMSG_IME_SETPOS:
        // The composition window goes to m_caret, so UIMSG_CARET_SETPOS must come first; the input
        // context is released on the same path that obtained it.
        if (HIMC context = window ? ImmGetContext(window) : nullptr) {
            COMPOSITIONFORM form{CFS_POINT, m_caret, RECT{}};
            ImmSetCompositionWindow(context, &form);
            ImmReleaseContext(window, context);
        }
        break;
    case UIMSG_FILE_DIALOG:
        FileDialog(reinterpret_cast<FileDialogRequest*>(wparam));
        break;
    case UIMSG_FONT_DIALOG:
        FontDialog(reinterpret_cast<FontDialogAnswer*>(wparam));
        break;
    case UIMSG_COLOR_DIALOG:
        ColorDialog(reinterpret_cast<ColorDialogAnswer*>(wparam));
        break;
    case UIMSG_CLIPBOARD_SET:
        // This OpenClipboard is paired with the CloseClipboard inside SetClipboardText; lparam is
        // the byte count, and a negative count sends empty text. It returns 1 only when the
        // clipboard could be opened.
        if (window && wparam && OpenClipboard(window)) {
            SetClipboardText(reinterpret_cast<const char*>(wparam), size_t(lparam > 0 ? lparam : 0));
            return 1;
        }
        break;
    case UIMSG_CLIPBOARD_GET:
        return GetClipboardText(reinterpret_cast<TnStringA*>(lparam));
    case UIMSG_CARET_CREATE:
        if (wparam)
            CreateCaret(window, nullptr, 0, int(lparam));
        else
            DestroyCaret();
        break;
    case UIMSG_CARET_SHOW:
        if (wparam)
            ShowCaret(window);
        else
            HideCaret(window);
        break;
    case UIMSG_CARET_SETPOS:
        // Only stored, and the caret is not moved here; this is the point that UIMSG_IME_SETPOS
        // later uses.
        m_caret = UIUnpackPoint(lparam);
        break;
    case UIMSG_WINDOW_MOVE: {
        POINT to = UIUnpackPoint(lparam);
        SetWindowPos(window, nullptr, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    }
    case UIMSG_WINDOW_RESIZE: {
        POINT size = UIUnpackPoint(lparam);
        SetWindowPos(window, nullptr, 0, 0, size.x, size.y, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // This runs after SetWindowPos so the back buffer is checked against the client size that
        // the resize left in m_client.
        CheckSizeOfBufferDC();
        break;
    }
    case UIMSG_CLOSE:
        if (m_closable) {
            // Handling WM_CLOSE detaches the adapter, so the quit goes to the thread's queue.
            if (window)
                ::SendMessageA(window, WM_CLOSE, wparam, lparam);
            ::PostMessageA(m_hwnd, WM_QUIT, wparam, lparam);
        }
        break;
    case UIMSG_IS_ZOOMED:
        return ::IsZoomed(window);
    case UIMSG_IS_VISIBLE:
        return ::IsWindowVisible(window);
    case UIMSG_GET_CLIENTRECT:
        if (lparam)
            *reinterpret_cast<RECT*>(lparam) = m_client;
        break;
    case UIMSG_GET_WINDOWRECT:
        if (lparam)
            ::GetWindowRect(window, reinterpret_cast<RECT*>(lparam));
        break;
    case UIMSG_SETCAPTURE:
        SetCapture(window);
        break;
    case UIMSG_RELEASECAPTURE:
        ReleaseCapture();
        break;
    case UIMSG_SET_BKCOLOR:
        // From now on EraseBackground fills with this colour instead of the theme's window colour.
        m_eraseColour = COLORREF(wparam);
        m_eraseColourGiven = true;
        break;
    case UIMSG_SET_CANMOVE:
        // Forwarded with its toolkit number to the procedure that the adapter replaced; without
        // one, only the base handler sees it.
        if (m_savedProc)
            CallWindowProcA(m_savedProc, window, message, wparam, lparam);
        break;
    case UIMSG_WINDOW_DRAGBEGIN:
        ::SendMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
        break;
    case UIMSG_SET_TITLE:
        SetWindowTextA(window, wparam ? reinterpret_cast<const char*>(wparam) : "");
        break;
    case UIMSG_SET_WINDOWFLAGS:
        SetWindowFlags(unsigned(wparam));
        break;
    case UIMSG_GET_WORKAREA:
        if (wparam) {
            *reinterpret_cast<RECT*>(wparam) = UtilsWindow::WorkAreaUnderCursor();
        }
        break;
    case UIMSG_COMPARE_TITLE: {
        if (!lparam)
            return 0;
        if (!wparam)
            return 1;
        // Answers like strcmp, 0 for equal and 1 for different: no text to compare with counts as
        // equal, and no window counts as different. Only the first 127 characters of the title are
        // read, so a longer title is compared cut short.
        char title[128] = {};
        GetWindowTextA(reinterpret_cast<HWND>(wparam), title, sizeof(title));
        return std::strcmp(title, reinterpret_cast<const char*>(lparam)) == 0 ? 0 : 1;
    }
    case UIMSG_MODAL_LOOP:
        if (lparam)
            *reinterpret_cast<int*>(lparam) = int(RunMessageLoop(reinterpret_cast<const void*>(wparam)));
        break;
    case UIMSG_ATTACH_WINDOW:
        // Subclasses the adapter's own window; returning 1 skips the base handler.
        AttachHwnd(window);
        return 1;
    case UIMSG_ERASE_BKGND:
        EraseBackground(reinterpret_cast<HDC>(wparam), reinterpret_cast<const RECT*>(lparam));
        break;
    case UIMSG_CONTROL_MOVED:
        if (m_manageHandler && window)
            m_manageHandler->OnMessageHandler(UIMSG_MOUSEMOVE, 0, PackedCursorInClient(window));
        return 1;
    case UIMSG_SET_CURSOR:
        UtilsCursor::SetMouseCursor(CursorMouse(wparam));
        return 1;
    case UIMSG_CLIENT_TO_SCREEN:
        if (lparam && window) {
            RECT outer{};
            ::GetWindowRect(window, &outer);
            POINT* point = reinterpret_cast<POINT*>(lparam);
            // m_client comes from GetClientRect, whose left and top are zero, so this adds the
            // window's screen top-left. The result is the screen point wherever the client area
            // starts at the window's corner, as OnNcCalcSize arranges for sizing-frame windows.
            point->x += outer.left - m_client.left;
            point->y += outer.top - m_client.top;
        }
        break;
    case UIMSG_MANAGER_DESTROYED:
        // A window that only hides on close is kept by someone else (the pop-up pool) beyond its
        // manager: with nothing left to show, it hides now. The manager is dropped first, so the
        // hiding reaches it no more.
        IAdapterPlatform::OnPlatformHandler(message, wparam, lparam);
        if (!m_closable && window && IsWindow(window))
            ::ShowWindow(window, SW_HIDE);
        return 1;
    default:
        break;
    }
    return IAdapterPlatform::OnPlatformHandler(message, wparam, lparam);
}

// The clipboard is open; the text goes as it is (UTF-8) in CF_TEXT.
void AdapterPlatformWin::SetClipboardText(const char* text, size_t count)
{
    // EmptyClipboard also makes this window the clipboard owner. The block has count+1 bytes, so
    // the text is terminated even when the source has no NUL within count.
    EmptyClipboard();
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, count + 1)) {
        char* bytes = static_cast<char*>(GlobalLock(block));
        std::memcpy(bytes, text, count);
        bytes[count] = '\0';
        GlobalUnlock(block);
        // On success the system owns the block; only when SetClipboardData fails must it be freed
        // here.
        if (!SetClipboardData(CF_TEXT, block))
            GlobalFree(block);
    }
    CloseClipboard();
}

int AdapterPlatformWin::GetClipboardText(TnStringA* out)
{
    if (!m_hwnd || !OpenClipboard(m_hwnd))
        return 0;
    int result = 0;
    // CF_OEMTEXT is accepted because the system converts it to CF_TEXT on request. A lock that
    // fails stores an empty string yet still returns 1.
    if (out && (IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(CF_OEMTEXT))) {
        if (HANDLE block = GetClipboardData(CF_TEXT)) {
            const char* text = static_cast<const char*>(GlobalLock(block));
            *out = text ? text : "";
            GlobalUnlock(block);
            result = 1;
        }
    }
    CloseClipboard();
    return result;
}

// Paths are built in growing strings: a long directory or name is never cut.
void AdapterPlatformWin::FileDialog(FileDialogRequest* request)
{
    HWND window = m_hwnd;
    if (!window || !request)
        return;
    const int mode = request->mode;
    // Mode 8 browses for a folder. Modes 1, 2 and 4 open the file dialog, 2 asking before
    // overwriting and 4 allowing several files, and any other mode does nothing.
    if (mode == 8) {
        char name[MAX_PATH] = {};
        BROWSEINFOA info{};
        info.hwndOwner = window;
        info.pszDisplayName = name;
        info.lpszTitle = request->title.c_str();
        info.ulFlags = 8;  // return file-system ancestors
        if (LPITEMIDLIST item = SHBrowseForFolderA(&info)) {
            std::string path(MAX_PATH, '\0');
            // The path is taken up to its first NUL, and the item list is freed whether or not a
            // path came back.
            if (SHGetPathFromIDListA(item, &path[0]))
                request->results.push_back(TnStringA(path.c_str()));
            CoTaskMemFree(item);
        }
        return;
    }
    if (mode != 1 && mode != 2 && mode != 4)
        return;
    const std::string filter = BuildFilter(request->filters);
    // The multi-select buffer is larger because it must hold the directory and every selected name
    // at once.
    std::string buffer(mode == 4 ? 20800 : MAX_PATH, '\0');
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = window;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = &buffer[0];
    dialog.nMaxFile = DWORD(buffer.size());
    dialog.lpstrTitle = request->title.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    if (mode == 2)
        dialog.Flags |= OFN_OVERWRITEPROMPT;
    if (mode == 4)
        dialog.Flags |= OFN_ALLOWMULTISELECT;
    // A cancelled or failed dialog leaves results as they were.
    if (!GetOpenFileNameA(&dialog))
        return;
    if (mode != 4) {
        request->results.push_back(TnStringA(buffer.c_str()));
        return;
    }
    // The directory, then NUL-separated names from the file offset on.
    const size_t offset = dialog.nFileOffset;
    // The character before nFileOffset is dropped: with several files it is the NUL after the
    // directory, and with one file it is the last separator inside the full path, so both cases
    // keep the directory alone.
    const std::string directory = buffer.substr(0, offset ? offset - 1 : 0) + "//";
    // With one file, its name ends at a NUL after the offset, so a single path is pushed; with
    // several, the loop stops at the empty name of the closing double NUL.
    for (size_t at = offset; at < buffer.size() && buffer[at];) {
        std::string name = buffer.c_str() + at;
        request->results.push_back(TnStringA((directory + name).c_str()));
        at += name.size() + 1;
    }
}

void AdapterPlatformWin::FontDialog(FontDialogAnswer* answer)
{
    HWND window = m_hwnd;
    if (!window || !answer)
        return;
    // ok is cleared first, so a cancelled or failed dialog reports no choice.
    answer->ok = 0;
    LOGFONTA font{};
    CHOOSEFONTA dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = window;
    dialog.lpLogFont = &font;
    dialog.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    if (!ChooseFontA(&dialog))
        return;
    // The face name is copied whole and then terminated at its last byte, so the answer always
    // holds a C string.
    std::memcpy(answer->faceName, font.lfFaceName, sizeof(answer->faceName));
    answer->faceName[sizeof(answer->faceName) - 1] = '\0';
    answer->height = font.lfHeight;
    answer->weight = font.lfWeight;
    answer->italic = font.lfItalic ? 1 : 0;
    answer->ok = 1;
}

void AdapterPlatformWin::ColorDialog(ColorDialogAnswer* answer)
{
    HWND window = m_hwnd;
    if (!window || !answer)
        return;
    answer->ok = 0;
    CHOOSECOLORA dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = window;
    dialog.rgbResult = g_lastColour;
    dialog.lpCustColors = g_customColours;
    dialog.Flags = CC_RGBINIT;
    if (!ChooseColorA(&dialog))
        return;
    // The colour is remembered only when the user confirms, so a cancel keeps the previous
    // starting colour.
    g_lastColour = dialog.rgbResult;
    answer->colour = dialog.rgbResult;
    answer->ok = 1;
}

// The style words are replaced whole (the visible bit included).
void AdapterPlatformWin::SetWindowFlags(unsigned flags)
{
    HWND window = m_hwnd;
    if (!flags || !window)
        return;
    // For example, WIDGET_TOOL alone gives WS_THICKFRAME | WS_POPUP with WS_EX_TOOLWINDOW, while
    // WIDGET_FRAME_POP gives a bare WS_POPUP. Zero flags leave the window as it is.
    DWORD style = (flags & WIDGET_FRAME_POP) ? 0 : WS_THICKFRAME;
    if (flags & (WIDGET_FRAME_POP | WIDGET_TOOL))
        style |= WS_POPUP;
    DWORD exStyle = ((flags & WIDGET_TOOL) ? WS_EX_TOOLWINDOW : 0) | ((flags & WIDGET_TOPMOST) ? WS_EX_TOPMOST : 0);
    SetWindowLongA(window, GWL_STYLE, LONG(style));
    SetWindowLongA(window, GWL_EXSTYLE, LONG(exStyle));
}

void AdapterPlatformWin::EraseBackground(HDC dc, const RECT* rect)
{
    // Without a colour from UIMSG_SET_BKCOLOR, the fill uses the window colour of the adapter's
    // current theme.
    if (dc && rect)
        UtilsWindow::FillSolid(dc, *rect, m_eraseColourGiven ? m_eraseColour : GetThemeWindowColor(ThemeNo()));
}

}  // namespace TNC
