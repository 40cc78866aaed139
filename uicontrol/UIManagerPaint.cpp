// The manager's painting: repaint requests (window-paint and real-time modes, and requests of
// other threads), the paint of the roots, captures, snapshots and frames.
#include "framework/UIManager.h"

#include "foundation/UtilsRect.h"
#include "framework/IdleDeletion.h"
#include "framework/UIMessage.h"
#include "framework/UISwitches.h"
#include "surface/GSurface.h"
#include "uicontrol/CControlUI.h"

#include <algorithm>
#include <thread>

namespace TNC {

namespace {

bool HasArea(const RECT& r) { return r.right > r.left && r.bottom > r.top; }

// Every edge of inner strictly inside outer.
bool StrictlyContains(const RECT& outer, const RECT& inner)
{
    return outer.left < inner.left && outer.top < inner.top && outer.right > inner.right && outer.bottom > inner.bottom;
}

void Unite(RECT& into, const RECT& rect)
{
    if (!HasArea(into))
        into = rect;
    else
        UtilsRect::UnionRectangle(&into, &into, &rect);
}

class SpinLock {
public:
    explicit SpinLock(std::atomic<int>& word) : m_word(word)
    {
        while (m_word.exchange(1, std::memory_order_acquire))
            std::this_thread::yield();
    }
    ~SpinLock() { m_word.store(0, std::memory_order_release); }
    SpinLock(const SpinLock&) = delete;
    SpinLock& operator=(const SpinLock&) = delete;

private:
    std::atomic<int>& m_word;
};

}  // namespace

void UIManager::NeedUpdate(RECT* rect, int erase)
{
    if ((rect && !HasArea(*rect)) || !m_adapter)
        return;
    if (GetRealRenderMode()) {
        RECT add{};
        if (m_blurRadius || !rect)
            m_adapter->GetClientRect(&add);
        else
            add = *rect;
        SpinLock lock(m_dirtyLock);
        Unite(m_realTimeRects[m_realTimeIndex], add);
        return;
    }
    m_adapter->InvalidateRect(m_blurRadius ? nullptr : rect, erase);
}

void UIManager::OnRender()
{
    if (!m_adapter || !m_adapter->IsWindowVisible())
        return;
    RECT taken;
    {
        SpinLock lock(m_dirtyLock);
        m_realTimeIndex = (m_realTimeIndex + 1) % 2;
        taken = m_realTimeRects[m_realTimeIndex];
        m_realTimeRects[m_realTimeIndex] = RECT{};
    }
    if (HasArea(taken))
        m_adapter->OnRender(taken);
}

void UIManager::DoRealTimeRender()
{
    UIManager* head = s_ringHead;
    if (!head)
        return;
    head->OnRender();
    for (UIManager* m = head->m_nextManager; m != head; m = m->m_nextManager)
        m->OnRender();
}

void UIManager::OnRefreshAsync(RECT* rect)
{
    if (!m_adapter)
        return;
    if (GetRealRenderMode()) {
        NeedUpdate(rect, 0);
        return;
    }
    RECT client{};
    if (!rect)
        m_adapter->GetClientRect(&client);
    bool post = false;
    {
        // The rectangles and flags change only under the lock, so a request that meets the UI
        // thread's swap of the indices lands whole in one rectangle or the other.
        std::lock_guard<std::mutex> lock(m_asyncLock);
        const int target = m_posted.load() ? m_fillIndex.load() : m_serveIndex.load();
        Unite(m_asyncRects[target], rect ? *rect : client);
        m_asyncPending[target] = 1;
        post = m_posted.exchange(1) == 0;
    }
    if (post)
        PostMsg(UIMSG_ASYNC_PAINT, 0, 0);
}

void UIManager::OnAsyncPaintHandler()
{
    if (!m_adapter)
        return;
    RECT serve;
    bool again = false;
    {
        std::lock_guard<std::mutex> lock(m_asyncLock);
        const int index = m_serveIndex.load();
        serve = m_asyncRects[index];
        m_asyncRects[index] = RECT{};
        m_asyncPending[index] = 0;
        if (m_asyncPending[m_fillIndex.load()]) {
            m_serveIndex.store((m_serveIndex.load() + 1) % 2);
            m_fillIndex.store((m_fillIndex.load() + 1) % 2);
            m_posted.store(1);
            again = true;
        } else {
            m_posted.store(0);
        }
    }
    if (HasArea(serve))
        m_adapter->InvalidateRect(&serve, 0);
    if (again)
        PostMsg(UIMSG_ASYNC_PAINT, 0, 0);
}

int UIManager::OnDrawControls(ISurface* surface, RECT* dirty)
{
    if (!surface || !dirty)
        return 1;
    UIRun run;  // a root deleted while painting goes after the loop
    // A visible root strictly inside the next visible root of the chain is covered and not
    // painted at all. One walk of the chain from its end finds them; they are few, so the roots
    // look them up in a small sorted list.
    std::vector<CControlUI*> covered;  // allocates only when a root is covered
    CControlUI* next = nullptr;
    RECT nextRect{};
    for (auto it = m_rootChain.rbegin(); it != m_rootChain.rend(); ++it) {
        CControlUI* root = *it;
        if (!root->IsVisible())
            continue;
        const RECT rect = root->GetControlRect();
        if (next && StrictlyContains(nextRect, rect))
            covered.push_back(root);
        next = root;
        nextRect = rect;
    }
    std::sort(covered.begin(), covered.end());
    for (CControlUI* root : m_roots) {
        if (!root->IsVisible())
            continue;
        // Outer shadows reach past the root: a repaint beside it still shows them.
        const RECT rect = root->GetShadowContain()->GetShadowRect(root->GetControlRect());
        if (!UtilsRect::IsRectIntersect(&rect, dirty))
            continue;
        if (!covered.empty() && std::binary_search(covered.begin(), covered.end(), root))
            continue;
        root->OnPaintControl(surface, dirty, nullptr);
    }
    const int w = dirty->right - dirty->left, h = dirty->bottom - dirty->top;
    if (GetGlobalGrayscaleMode() > 0)
        surface->Gray(dirty->left, dirty->top, w, h, GetGlobalGrayscaleMode());
    if (m_blurRadius)
        surface->Blur(dirty->left, dirty->top, w, h, m_blurRadius);
    return 1;
}

int UIManager::DrawBgControls(ISurface* surface, RECT* dirty, CControlUI* control)
{
    UIRun run;
    for (CControlUI* root : m_roots) {
        if (root == control)
            break;
        const RECT rect = root->GetControlRect();
        if (root->IsVisible() && (!dirty || UtilsRect::IsRectIntersect(&rect, dirty)))
            root->OnPaintControl(surface, dirty, nullptr);
    }
    return 1;
}

void UIManager::SetCanvasBuffer(GImage* image, RECT* rect)
{
    m_canvasImage = image;
    m_canvasRect = rect ? *rect : RECT{};
    if (image)
        OnMessageHandler(UIMSG_INVALIDATE_ALL, 0, 2);
}

int UIManager::OnPaintMessage(ISurface* surface, RECT* dirty)
{
    if (!surface)
        return 0;
    if (m_frameImage && m_frameMode == 2) {
        // The frame covers the presented area only: it goes to that area's place.
        surface->CopyFrom(*m_frameImage, nullptr, m_frameArea.left, m_frameArea.top);
        return 1;
    }
    OnDrawControls(surface, dirty);
    if (!m_canvasImage || !dirty)
        return 1;
    const RECT capture = HasArea(m_canvasRect) ? m_canvasRect : *dirty;
    m_canvasImage->AllocImage(capture.right - capture.left, capture.bottom - capture.top, surface->GetPixelFormat(), 1);
    ImageDrawInfo info;
    m_canvasImage->GetImageDrawInfo(&info);
    RECT source{0, 0, capture.right, capture.bottom};
    surface->CopyTo(info, &source, -capture.left, -capture.top);
    SetCanvasBuffer(nullptr, nullptr);
    return 1;
}

void UIManager::OnSnapshot(CControlUI* control, LPARAM request, int mode)
{
    if (request)
        PaintSnapshot(control, reinterpret_cast<const UISnapshotData*>(request), mode);
}

void UIManager::PaintSnapshot(CControlUI* control, const UISnapshotData* request, int mode)
{
    // Painted here and now into the request's image (a 24-bit bottom-up buffer of the area), so
    // that the caller gets its picture whatever the render mode.
    if (!request->image || !request->image->pixels || !request->rect || !HasArea(*request->rect))
        return;
    ImageDrawInfo* image = request->image;
    RECT area = *request->rect;
    GSurface surface(image->pixels, image->pixelWidth, image->pixelHeight, -image->stride, image->bitsPerPixel,
                     nullptr);
    surface.SetViewportOrg(-area.left, -area.top);
    m_snapshotControl = control;
    m_frameMode = mode;
    DrawBgControls(&surface, &area, control);
    if (control && mode == 1)
        control->OnPaintControl(&surface, &area, nullptr);
    else if (control && control->IsBkShowTiming())
        control->DoPaintBackGround(&surface, &area);
    m_snapshotControl = nullptr;
    m_frameMode = 0;
}

void UIManager::PresentFrame(ImageDrawInfo* frame, RECT* area)
{
    if (!frame || !area || !m_adapter)
        return;
    // The adapter paints the area at once; the paint message then copies the frame.
    m_frameImage = frame;
    m_frameArea = *area;
    m_frameMode = 2;
    frame->stride = -frame->stride;
    RECT rect = *area;
    m_adapter->OnRender(rect);
    frame->stride = -frame->stride;
    m_frameImage = nullptr;
    m_frameMode = 0;
}

}  // namespace TNC
