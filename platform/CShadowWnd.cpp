/*
 * Keeps a layered, click-through shadow window next to a parent window that it subclasses.
 * Initialize looks up UpdateLayeredWindow once per process and registers the window class. Create
 * makes the shadow window, shows it and replaces the parent's window procedure with a closure
 * bound to this object. Each parent message goes first to the parent's previous procedure, then to
 * OnParentMessage. That handler only moves the shadow when the parent's size is unchanged,
 * re-renders it through Update when the size changed, and hides or shows it along with the parent.
 */
#include "platform/CShadowWnd.h"

#include "platform/LayeredImage.h"
#include "platform/ShadowImage.h"

#include <algorithm>

// The all-ones handle means "not initialised". s_instance is set only after UpdateLayeredWindow is
// found, so a failed Initialize leaves the class unregistered and a later call tries again.
HINSTANCE CShadowWnd::s_instance = reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(-1));
decltype(&UpdateLayeredWindow) CShadowWnd::s_updateLayeredWindow = nullptr;
bool CShadowWnd::s_hasDwm = false;
decltype(&DwmIsCompositionEnabled) CShadowWnd::s_dwmIsCompositionEnabled = nullptr;

namespace {

const char kShadowClass[] = "ShadowWnd";

bool IsNotInitialised(HINSTANCE instance) { return instance == reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(-1)); }

}  // namespace

CShadowWnd::~CShadowWnd()
{
    if (IsWindow(m_parent) && m_parentProc)
        Unhook();
    if (IsWindow(m_shadow))
        DestroyWindow(m_shadow);
    m_shadow = nullptr;
}

int CShadowWnd::Initialize(HINSTANCE instance)
{
    if (!IsNotInitialised(s_instance))
        return 1;
    // The function is looked up at run time, so a missing export makes Initialize return 0 instead
    // of failing to load.
    HMODULE user32 = GetModuleHandleA("USER32.DLL");
    s_updateLayeredWindow =
        reinterpret_cast<decltype(&UpdateLayeredWindow)>(GetProcAddress(user32, "UpdateLayeredWindow"));
    if (!s_updateLayeredWindow)
        return 0;
    // s_hasDwm is set whenever the library loads, even if the composition export is absent.
    if (HMODULE dwm = LoadLibraryA("dwmapi.dll")) {
        s_hasDwm = true;
        s_dwmIsCompositionEnabled =
            reinterpret_cast<decltype(&DwmIsCompositionEnabled)>(GetProcAddress(dwm, "DwmIsCompositionEnabled"));
    }
    s_instance = instance;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    // The shadow window has no behaviour of its own; its pixels come only from the layered image
    // presented in Update.
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = kShadowClass;
    RegisterClassExA(&wc);
    return 1;
}

void CShadowWnd::Create(HWND parent)
{
    if (!s_updateLayeredWindow)
        return;
    // A second Create lets go of the first parent, or the new hook would call the old one.
    if (IsWindow(m_parent) && m_parentProc)
        Unhook();
    if (IsWindow(m_shadow))
        DestroyWindow(m_shadow);
    // Resets to size 4, sharpness 5, darkness 100, no offsets and colour 0, so parameters set
    // before Create are overwritten.
    SetShowParm(4, 5, 100, 0, 0, 0);
    m_parent = parent;
    // Layered plus transparent lets clicks fall through to the window below. Because the parent
    // owns the shadow, the shadow is destroyed with it. It starts 0 by 0 and gets its real size
    // from Update.
    m_shadow = CreateWindowExA(WS_EX_LAYERED | WS_EX_TRANSPARENT, kShadowClass, nullptr, WS_POPUPWINDOW, CW_USEDEFAULT,
                               0, 0, 0, parent, nullptr, s_instance, nullptr);
    m_status = kEnabled;
    if (s_dwmIsCompositionEnabled) {
        BOOL composed = FALSE;
        s_dwmIsCompositionEnabled(&composed);
    }
    // The first render happens here, before the subclass is installed.
    Show(parent);
    m_parentProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(parent, GWLP_WNDPROC));
    // A closure from an earlier Create is released before the new one replaces it.
    if (m_thunk)
        DestroyWindowProcClosure(m_thunk);
    m_thunk = CreateWindowProcClosure(&CShadowWnd::ShadowParentProc, this);
    SetWindowLongPtrA(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_thunk));
}

// reach caps the offsets so they still fit the signed byte. For example, size 4 and sharpness 5
// give a reach of 9, so an xOffset of 20 is stored as 9; a size of 200 is stored as 127.
int CShadowWnd::SetShowParm(int size, int sharpness, int darkness, int xOffset, int yOffset, COLORREF colour)
{
    // The shadow image is (parent + 2 size) wide; an offset beyond what the kernel reaches would
    // put the cleared area outside it.
    size = std::min(std::max(size, 0), 127);
    sharpness = std::min(std::max(sharpness, 0), 255);
    const int reach = std::min(size + sharpness, 127);
    m_size = static_cast<signed char>(size);
    m_sharpness = static_cast<BYTE>(sharpness);
    m_darkness = static_cast<BYTE>(std::min(std::max(darkness, 0), 255));
    m_xOffset = static_cast<signed char>(std::min(std::max(xOffset, -reach), reach));
    m_yOffset = static_cast<signed char>(std::min(std::max(yOffset, -reach), reach));
    m_colour = colour;
    return 1;
}

void CShadowWnd::Show(HWND parent)
{
    if (!IsWindow(parent))
        return;
    // This clears every bit but kEnabled, including kDisabled, so the visibility bits are always
    // recomputed from the parent's current state.
    m_status &= kEnabled;
    if (m_status & kEnabled) {
        LONG style = GetWindowLongA(parent, GWL_STYLE);
        if (style & WS_VISIBLE) {
            m_status |= kParentVisible;
            // A minimised or maximised parent gets no shadow; WM_SIZE keeps the same rule.
            if (!IsIconic(parent) && !IsZoomed(parent))
                m_status |= kVisible;
        } else if (IsWindowVisible(parent)) {
            m_status |= kVisible;
        }
    }
    if (m_status & kVisible) {
        ShowWindow(m_shadow, SW_SHOWNA);
        Update(parent);
    }
}

void CShadowWnd::MoveShadowTo(const RECT& r)
{
    // The image is 2 size wider and taller than the parent and shifted by the offsets. For
    // example, a parent at (100, 50) with size 4 and offsets 3 puts the shadow at (99, 49).
    SetWindowPos(m_shadow, nullptr, r.left + m_xOffset - m_size, r.top + m_yOffset - m_size, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
}

void CShadowWnd::Update(HWND parent)
{
    RECT r{};
    if (!IsWindow(parent) || !GetWindowRect(parent, &r))
        return;
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    // If the size is the same as the last render, the existing picture is only moved. The rect
    // starts empty, so the first call with a real size always renders.
    if (w == m_parentRect.right - m_parentRect.left && h == m_parentRect.bottom - m_parentRect.top) {
        MoveShadowTo(r);
        m_parentRect = r;
        return;
    }
    m_shadowWidth = w;
    m_shadowHeight = h;
    // For example, a 200 by 100 parent with size 4 gives a 208 by 108 image.
    TNC::LayeredImage image(w + 2 * m_size, h + 2 * m_size);
    // m_parentRect is left unchanged here, so the next call tries to render again.
    if (!image.Bits())
        return;  // the previous picture stays
    MakeShadow(image.Bits(), parent, &r);
    if (m_fillAll) {
        // Premultiplied like the rest of the shadow, under the parent wherever the offsets put it.
        const DWORD under = static_cast<DWORD>(m_darkness) << 24 | PreMultiply(m_colour, m_darkness);
        // Inside the image, the parent occupies the rectangle starting at (size - xOffset, size -
        // yOffset). For example, size 4 and yOffset 3 fill rows 1 to h, clipped to the image.
        for (int y = std::max(m_size - m_yOffset, 0); y < std::min(m_size - m_yOffset + h, image.Height()); ++y)
            for (int x = std::max(m_size - m_xOffset, 0); x < std::min(m_size - m_xOffset + w, image.Width()); ++x)
                image.At(x, y) = under;
    }
    POINT place{r.left + m_xOffset - m_size, r.top + m_yOffset - m_size};
    MoveWindow(m_shadow, place.x, place.y, image.Width(), image.Height(), FALSE);
    // The constant alpha is 255 because the darkness is already carried in each pixel's alpha.
    image.Present(m_shadow, place, 255);
    m_parentRect = r;
}

void CShadowWnd::MakeShadow(DWORD* bits, HWND parent, const RECT* rect)
{
    if (!bits || !rect || !IsWindow(parent) || !IsWindow(m_shadow))
        return;
    const int w = rect->right - rect->left;
    const int h = rect->bottom - rect->top;
    TNC::DrawShadow(bits, TNC::WindowOutline(parent, w, h), w,
                    TNC::MakeShadowShape(m_size, m_sharpness, m_darkness, m_xOffset, m_yOffset, m_colour));
}

DWORD CShadowWnd::PreMultiply(COLORREF colour, BYTE alpha) { return TNC::PreMultiply(colour, alpha); }

// Releases the closure. Unhook restores the parent's procedure before calling this, so the parent
// never calls a freed closure.
void CShadowWnd::OnFinalMessage()
{
    if (m_thunk)
        DestroyWindowProcClosure(m_thunk);
    m_thunk = nullptr;
}

void CShadowWnd::Unhook()
{
    // Only our own procedure is taken out: one installed after it stays in place.
    if (IsWindow(m_parent) && reinterpret_cast<WNDPROC>(GetWindowLongPtrA(m_parent, GWLP_WNDPROC)) == m_thunk)
        SetWindowLongPtrA(m_parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_parentProc));
    OnFinalMessage();
    m_parentProc = nullptr;
}

LRESULT CShadowWnd::ShadowParentProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The closure passes this object in the window-handle slot, not a real window.
    CShadowWnd* shadow = reinterpret_cast<CShadowWnd*>(self);
    // The parent's own handling runs first, so the shadow reacts to the parent's state after the
    // message.
    LRESULT result = CallWindowProcA(shadow->m_parentProc, shadow->m_parent, message, wParam, lParam);
    shadow->OnParentMessage(message, wParam, lParam);
    return result;
}

void CShadowWnd::OnParentMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND parent = m_parent;
    switch (message) {
    case WM_DESTROY:
    case WM_NCDESTROY:
        // WM_CLOSE is the parent's to answer (it may only hide): the hook goes with the window.
        if (m_parentProc)
            Unhook();
        break;
    case WM_MOVE:
    // These messages also arrive while the user drags the parent. An unchanged rectangle costs
    // nothing, a pure move only repositions the shadow, and a size change re-renders it.
    case WM_NCHITTEST:
    case WM_NCLBUTTONDOWN: {
        RECT r{};
        GetWindowRect(parent, &r);
        if (r.left == m_parentRect.left && r.top == m_parentRect.top && r.right == m_parentRect.right &&
            r.bottom == m_parentRect.bottom)
            break;
        if (r.right - r.left == m_parentRect.right - m_parentRect.left &&
            r.bottom - r.top == m_parentRect.bottom - m_parentRect.top)
            MoveShadowTo(r);
        else
            Update(parent);
        m_parentRect = r;
        break;
    }
    case WM_SIZE:
        // This acts only when kEnabled is set and kDisabled is clear.
        if (!Acting())
            break;
        if (wParam == SIZE_MINIMIZED || wParam == SIZE_MAXIMIZED) {
            ShowWindow(m_shadow, SW_HIDE);
            m_status &= ~kVisible;
        } else if (GetWindowLongA(parent, GWL_STYLE) & WS_VISIBLE) {
            m_status |= kParentVisible;
            // These are the client width and height, compared with the last WM_SIZE to tell growth
            // from shrinking.
            const WORD width = LOWORD(lParam);
            const WORD height = HIWORD(lParam);
            // When the shadow returns from hidden, it is rendered and shown now and then rendered
            // again after the parent's next paint.
            if (!(m_status & kVisible)) {
                m_status |= kVisible;
                Update(parent);
                ShowWindow(m_shadow, SW_SHOWNA);
                m_updatePending = 1;
            } else if (width > m_lastWidth || height > m_lastHeight) {
                m_updatePending = 1;  // the parent paints its new area first; re-render then
            } else {
                // A shrink or same-size change is rendered at once, since no new area needs
                // painting first.
                Update(parent);
            }
            m_lastWidth = width;
            m_lastHeight = height;
        }
        break;
    case WM_PAINT:
        // This runs after the parent's own WM_PAINT handling, so the deferred render sees the
        // painted window.
        if (m_updatePending) {
            Update(parent);
            m_updatePending = 0;
        }
        break;
    case WM_SHOWWINDOW:
        if (!Acting())
            break;
        if (wParam) {
            m_status |= kVisible | kParentVisible;
            Update(parent);
            ShowWindow(m_shadow, SW_SHOWNA);
            m_updatePending = 1;
            // Show then recomputes the status bits from the parent's style.
            Show(parent);
        } else {
            ShowWindow(m_shadow, SW_HIDE);
            m_status &= ~(kVisible | kParentVisible);
        }
        break;
    case WM_EXITSIZEMOVE:
        // Renders again once the parent's modal move or size loop ends.
        if (m_status & kVisible)
            Update(parent);
        break;
    case WM_DWMCOMPOSITIONCHANGED:
        // Recomputes the status bits and renders again when composition changes.
        Show(parent);
        break;
    default:
        break;
    }
}
