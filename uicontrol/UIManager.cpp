// The UI manager: roots, lists, hit testing, input routing and window commands.
#include "framework/UIManager.h"

#include "framework/UIMessage.h"
#include "framework/IdleDeletion.h"
#include "framework/UISwitches.h"
#include "graphics/ThemeColor.h"
#include "uicontrol/CControlUI.h"
#include "uicontrol/ControlLinks.h"
#include "win32/WinUser.h"

#include <algorithm>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(UIManager)

UIManager* UIManager::s_ringHead = nullptr;

namespace {

template <class T>
void EraseFirst(std::vector<T>& list, const T& value)
{
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end())
        list.erase(it);
}

bool Contains(const std::vector<CControlUI*>& list, CControlUI* control)
{
    return std::find(list.begin(), list.end(), control) != list.end();
}

}  // namespace

// Managers form one circular doubly linked ring: a lone manager links to itself, and each later
// one goes in right after s_ringHead, so with A, B, C created in that order the ring runs A, C, B.
UIManager::UIManager() : m_prevManager(this), m_nextManager(this)
{
    MarkUIThread();
    m_roots.reserve(100);
    if (!s_ringHead) {
        s_ringHead = this;
        return;
    }
    m_prevManager = s_ringHead;
    m_nextManager = s_ringHead->m_nextManager;
    m_nextManager->m_prevManager = this;
    s_ringHead->m_nextManager = this;
}

UIManager::~UIManager()
{
    // The roots hear of the teardown while this manager is still on the ring; then it unlinks
    // itself, moving the head to the next manager, or to null when it was the last.
    DestoryManger();
    if (s_ringHead == this)
        s_ringHead = m_nextManager != this ? m_nextManager : nullptr;
    m_prevManager->m_nextManager = m_nextManager;
    m_nextManager->m_prevManager = m_prevManager;
    m_layoutBox.RemoveAllLayout();
    m_adapter.reset();
}

// [SECTION] Life and window

void UIManager::SendToRoots(UINT message)
{
    // Roots may log off while told: registrations and removals are ignored meanwhile.
    m_tearingDown = true;
    // Roots are told from a copy, so a change a handler makes to m_roots cannot disturb the loop;
    // the lists are cleared afterwards because removals during the pass were ignored.
    const std::vector<CControlUI*> roots = m_roots;
    for (CControlUI* root : roots)
        root->OnMessageHandler(message, 0, 0);
    m_tearingDown = false;
    m_roots.clear();
    m_rootChain.clear();
}

int UIManager::DestoryManger()
{
    // The order matters: the dock handler stops seeing input first, the adapter hears before the
    // controls go, and the tooltip pointer is cleared before the delete so the manager no longer
    // names it while it is destroyed.
    m_dockHandler = nullptr;
    if (m_adapter)
        m_adapter->OnPlatformHandler(UIMSG_MANAGER_DESTROYED, 0, 0);
    CControlUI* tooltip = m_tooltip;
    m_tooltip = nullptr;
    delete tooltip;
    m_hot = m_focus = m_capture = nullptr;
    m_shortcuts.clear();
    m_tabFocus.clear();
    SendToRoots(UIMSG_MANAGER_DESTROYED);
    // Every control's link to this manager is cleared: a refresh of a timer thread that still
    // holds it finishes now, later ones find no manager.
    WaitForLinkReaders();
    return 1;
}

void UIManager::RebuildControls()
{
    // Like DestoryManger, but the adapter, tooltip, shortcuts and tab order stay; only the input
    // pointers, the layout and the roots go.
    m_hot = m_focus = m_capture = nullptr;
    m_layoutBox.RemoveAllLayout();
    SendToRoots(UIMSG_MANAGER_DESTROYED);
}

unsigned UIManager::InitPlatformAdapter(std::shared_ptr<IAdapterPlatform> adapter)
{
    // Returns 1 when no adapter is given, 0 once one is attached.
    if (!adapter)
        return 1;
    m_adapter = std::move(adapter);
    m_adapter->OnPlatformHandler(UIMSG_ATTACH_WINDOW, 0, 0);
    // A size remembered from UIMSG_WINDOW_RESIZE is replayed only when both sides are nonzero and
    // both differ from the client: 800×600 remembered on an 800×500 client is not replayed. Width
    // goes in the low 16 bits and height in the high 16, so 800×600 gives 0x02580320.
    if (m_rememberedWidth && m_rememberedHeight) {
        RECT client{};
        m_adapter->GetClientRect(&client);
        if (m_rememberedWidth != client.right - client.left && m_rememberedHeight != client.bottom - client.top) {
            m_adapter->OnPlatformHandler(UIMSG_WINDOW_RESIZE, 0,
                                         LPARAM((m_rememberedWidth & 0xFFFF) | (m_rememberedHeight & 0xFFFF) << 16));
            UpdateLayout();
        }
    }
    if (m_backColourGiven)
        m_adapter->OnPlatformHandler(UIMSG_SET_BKCOLOR, WPARAM(m_backColour), 0);
    return 0;
}

COLORREF UIManager::GetWindowColor() const
{
    // A given colour loses its top byte; otherwise the theme's window colour is used.
    return m_backColourGiven ? COLORREF(m_backColour & 0x00FFFFFF) : GetThemeWindowColor(ThemeNo());
}

void UIManager::OnShowWindow(bool shown)
{
    if (!shown)
        m_hot = m_focus = m_capture = nullptr;
}

void UIManager::UpdateLayout()
{
    if (!m_adapter)
        return;
    RECT client{};
    m_adapter->GetClientRect(&client);
    // The layout box gets the whole client rectangle; a repaint is asked for only in real render
    // mode.
    m_layoutBox.Layout(client.left, client.top, client.right - client.left, client.bottom - client.top, 0);
    if (GetRealRenderMode())
        NeedUpdate(&client, 0);
}

SIZE UIManager::GetRootControlSize() const
{
    // The front root is the bottom of the z-order (top-most moves go to the back), so this is the
    // size of the first registered root unless the roots were reordered.
    if (m_roots.empty())
        return SIZE{0, 0};
    return SIZE{m_roots.front()->Width(), m_roots.front()->Height()};
}

// [SECTION] Roots

int UIManager::RegisterUIControl(CControlUI* control)
{
    // Only parentless controls become roots, and none while the roots are being told of a
    // teardown; the result is 1 either way. m_roots keeps the z-order with the top at the back,
    // while m_rootChain puts StaticState roots ahead of the others.
    if (!control || control->GetParent() || m_tearingDown)
        return 1;
    m_roots.push_back(control);
    if (control->IsHasControlFlags(StaticState))
        m_rootChain.insert(m_rootChain.begin(), control);
    else
        m_rootChain.push_back(control);
    return 1;
}

void UIManager::ForgetControl(CControlUI* control)
{
    // Capture goes too: a control logging off is going away, and capture must not outlive it.
    if (m_hot == control)
        m_hot = nullptr;
    if (m_focus == control)
        m_focus = nullptr;
    if (m_capture == control)
        m_capture = nullptr;
}

int UIManager::LogoffUIControl(CControlUI* control)
{
    if (m_tooltip == control)
        m_tooltip = nullptr;
    // Only a parentless control outside a teardown leaves the root lists, one entry from each;
    // hot, focus and capture are cleared for any control.
    if (control && !control->GetParent() && !m_tearingDown) {
        EraseFirst(m_roots, control);
        EraseFirst(m_rootChain, control);
    }
    ForgetControl(control);
    return 1;
}

int UIManager::BringTopMost(CControlUI* control)
{
    // Returns 0 for null or when nothing needs to move, and 1 otherwise, also for a parentless
    // control that is no root.
    if (!control)
        return 0;
    if (CControlUI* parent = control->GetParent()) {
        if (parent->LastChild() == control)
            return 0;
        // Trailing FixedOnView children are skipped, so the control is placed relative to the last
        // child without that flag; if that child is the control itself, nothing moves.
        CControlUI* after = parent->LastChild();
        while (after && after->IsHasControlFlags(FixedOnView))
            after = after->PrevSibling();
        if (after == control)
            return 0;
        parent->RemoveChild(control);
        parent->InsertChild(control, after);
        return 1;
    }
    // A root moves to the back of m_roots, the end that hit tests visit first.
    if (!m_roots.empty() && m_roots.back() == control)
        return 0;
    auto it = std::find(m_roots.begin(), m_roots.end(), control);
    if (it == m_roots.end())
        return 1;
    m_roots.erase(it);
    m_roots.push_back(control);
    return 1;
}

int UIManager::BringBottomMost(CControlUI* control)
{
    if (!control)
        return 0;
    // A child goes to the front of its parent's children (InsertChild with nullptr), and a root to
    // the front of m_roots, the last place hit tests look.
    if (CControlUI* parent = control->GetParent()) {
        if (parent->FirstChild() == control)
            return 0;
        parent->RemoveChild(control);
        parent->InsertChild(control, nullptr);
        return 1;
    }
    if (!m_roots.empty() && m_roots.front() == control)
        return 0;
    auto it = std::find(m_roots.begin(), m_roots.end(), control);
    if (it == m_roots.end())
        return 1;
    m_roots.erase(it);
    m_roots.insert(m_roots.begin(), control);
    return 1;
}

CControlUI* UIManager::FindContrlByClassName(const char* name)
{
    // Each root's GetVarName is compared with case ignored before its descendants are searched by
    // name; roots go front to back and the first match wins.
    if (!name)
        return nullptr;
    for (CControlUI* root : m_roots) {
        if (root->GetVarName().compare_no_case(name) == 0)
            return root;
        if (CControlUI* found = root->FindControlByName(name, 1))
            return found;
    }
    return nullptr;
}

CControlUI* UIManager::FindContrlByID(unsigned id)
{
    // Only roots are compared, not their descendants.
    for (CControlUI* root : m_roots)
        if (root->GetControlID() == id)
            return root;
    return nullptr;
}

CControlUI* UIManager::FindContrlByPoint(POINT point)
{
    // Roots are tried front to back, bottom of the z-order first, the reverse of HitTestControl.
    for (CControlUI* root : m_roots)
        if (CControlUI* hit = root->HitTestControl(point))
            return hit;
    return nullptr;
}

// [SECTION] Pop-ups, shortcuts, tab order

void UIManager::AddPopupUI(CControlUI* control)
{
    if (control && !Contains(m_popups, control))
        m_popups.push_back(control);
}

void UIManager::RemovePopupUI(CControlUI* control) { EraseFirst(m_popups, control); }

int UIManager::HitTestPopupUI(POINT point)
{
    // Visibility is not checked here, only each pop-up's HitTest.
    for (CControlUI* popup : m_popups)
        if (popup->HitTest(point))
            return 1;
    return 0;
}

int UIManager::RegisterShortCutControl(CControlUI* control)
{
    if (control && !Contains(m_shortcuts, control))
        m_shortcuts.push_back(control);
    return 1;
}

int UIManager::LogoffShortCutControl(CControlUI* control)
{
    EraseFirst(m_shortcuts, control);
    return 1;
}

void UIManager::RemoveTabFocusControl(CControlUI* control)
{
    auto it = std::find(m_tabFocus.begin(), m_tabFocus.end(), control);
    if (it != m_tabFocus.end())
        m_tabFocus.erase(it);
}

void UIManager::ChangeTabFocusControl(CControlUI* before, CControlUI* control)
{
    // Moves control to just before `before`; when before is null or not listed, control goes to
    // the front. With [A, B, C], ChangeTabFocusControl(C, A) gives [B, A, C].
    RemoveTabFocusControl(control);
    auto it = std::find(m_tabFocus.begin(), m_tabFocus.end(), before);
    m_tabFocus.insert(it == m_tabFocus.end() ? m_tabFocus.begin() : it, control);
}

CControlUI* UIManager::NextTabKeyFocus(CControlUI* control)
{
    if (m_tabFocus.empty())
        return nullptr;
    // With no current control the first entry is returned, usable or not.
    if (!control)
        return m_tabFocus.front();
    auto usable = [](CControlUI* c) { return c && c->IsVisible() && c->IsEnabled(); };
    auto at = std::find(m_tabFocus.begin(), m_tabFocus.end(), control);
    // An unlisted control gives the first visible, enabled entry.
    if (at == m_tabFocus.end()) {
        for (CControlUI* c : m_tabFocus)
            if (usable(c))
                return c;
        return nullptr;
    }
    // Scans from the entry after control, wrapping at the end, for the first visible, enabled one;
    // reaching control again means no other is usable. With [A, B, C], control B and C disabled,
    // the result is A.
    for (auto it = std::next(at);; ++it) {
        if (it == m_tabFocus.end())
            it = m_tabFocus.begin();
        if (it == at)
            return nullptr;
        if (usable(*it))
            return *it;
    }
}

// [SECTION] Hit testing and delivery

CControlUI* UIManager::PopModalControl()
{
    // Top of the z-order first; a root declares itself modal by setting the int whose address it
    // gets in wparam.
    for (auto it = m_roots.rbegin(); it != m_roots.rend(); ++it) {
        CControlUI* root = *it;
        // A root waiting to be deleted (inside its own modal loop, say) holds the input no more.
        if (!root->IsVisible() || !root->IsEnabled() || root->IsDeletePending())
            continue;
        int modal = 0;
        root->OnMessageHandler(UIMSG_QUERY_MODAL, reinterpret_cast<WPARAM>(&modal), 0);
        if (modal)
            return root;
    }
    return nullptr;
}

CControlUI* UIManager::HitTestControl(POINT point)
{
    // A modal root, and after it the capture, takes every point: a point on none of its children
    // goes to the root or capture itself.
    if (CControlUI* modal = PopModalControl()) {
        CControlUI* hit = modal->HitTestControl(point);
        return hit ? hit : modal;
    }
    if (m_capture) {
        CControlUI* hit = m_capture->HitTestControl(point);
        return hit ? hit : m_capture;
    }
    if (m_hot) {
        // Roots above the hot control's root first, then that root itself.
        CControlUI* top = m_hot->GetParentOnTopMost();
        // Roots above the hot control's root are tried top down; if neither they nor that root
        // hit, the full pass below tests every root again from the top.
        for (auto it = m_roots.rbegin(); it != m_roots.rend(); ++it) {
            if (*it == top) {
                if (CControlUI* hit = top->HitTestControl(point))
                    return hit;
                break;
            }
            if (CControlUI* hit = (*it)->HitTestControl(point))
                return hit;
        }
    }
    for (auto it = m_roots.rbegin(); it != m_roots.rend(); ++it)
        if (CControlUI* hit = (*it)->HitTestControl(point))
            return hit;
    return nullptr;
}

void UIManager::LeaveAncestors(CControlUI* control, UINT message, WPARAM wparam, LPARAM lparam, POINT point)
{
    // Starts at the parent and stops at the first ancestor that still contains the point, so only
    // ancestors the pointer really left are told.
    for (CControlUI* up = control->GetParent(); up; up = up->GetParent()) {
        if (up->HitTest(point))
            break;
        up->OnMessageHandler(message, wparam, lparam);
    }
}

int UIManager::OnMouseMove(UINT, WPARAM wparam, LPARAM lparam)
{
    // No hot tracking while the left button drags.
    if (UIMouseButtons(wparam) == UI_MOUSE_LEFT)
        return 0;
    // Returns 0 while the left button drags or when the hot control is unchanged, and 1 when it
    // changed.
    const POINT point = UIUnpackPoint(lparam);
    CControlUI* hot = HitTestControl(point);
    if (hot == m_hot)
        return 0;
    if (CControlUI* old = m_hot) {
        // The old control gets the point only when the new one is not its sibling; the new hot
        // control is not messaged here.
        const bool sibling = hot && hot->GetParent() == old->GetParent();
        old->OnMessageHandler(UIMSG_MOUSELEAVE, wparam, sibling ? 0 : lparam);
        LeaveAncestors(old, UIMSG_MOUSELEAVE, wparam, lparam, point);
    }
    m_hot = hot;
    return 1;
}

int UIManager::ToHotHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    UIRun run;
    // The capture control, when there is one, gets the message in place of the hot one.
    CControlUI* target = m_capture ? m_capture : m_hot;
    if (!target)
        return 0;
    const int result = target->OnMessageHandler(message, wparam, lparam);
    // Only a leave goes further: the ancestors the pointer left are told, and the result is 0.
    if (message != UIMSG_MOUSELEAVE)
        return result;
    LeaveAncestors(target, message, wparam, lparam, UIUnpackPoint(lparam));
    // The pointer left the window (or the window went from under it): nothing here is hot until
    // the pointer comes back, so a release that reaches the window meanwhile finds no control.
    if (target == m_hot)
        m_hot = nullptr;
    return 0;
}

int UIManager::ToFocusHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    UIRun run;
    // The focus control and then its ancestors are offered the key; the first to return nonzero
    // takes it.
    for (CControlUI* c = m_focus; c; c = c->GetParent())
        if (c->OnMessageHandler(message, wparam, lparam))
            return 1;
    // An untaken Tab (virtual-key 9) moves focus: backwards with Shift (NextFocusControl gets 1),
    // forwards without. The new control is then asked to select all (lparam 1).
    if (message == UIMSG_KEYDOWN && wparam == 9 && m_focus) {
        CControlUI* next = m_focus->NextFocusControl((UIKeyModifiers(lparam) & UI_KEY_SHIFT) ? 1 : 0);
        SetFocusUI(next);
        if (next)
            next->OnMessageHandler(UIMSG_SELECT_ALL, 0, 1);
    }
    return 0;
}

CControlUI* UIManager::SetFocusUI(CControlUI* control)
{
    // Setting the current focus again sends nothing.
    if (control == m_focus)
        return m_focus;
    if (CControlUI* old = m_focus) {
        old->OnMessageHandler(UIMSG_CTRL_KILLFOCUS, 0, 0);
        old->Refresh(1);
    }
    // A disabled control still becomes m_focus but is not told it has focus.
    m_focus = control;
    if (control && control->IsEnabled()) {
        control->OnMessageHandler(UIMSG_CTRL_SETFOCUS, 0, 0);
        control->Refresh(1);
    }
    return m_focus;
}

// [SECTION] Tooltips

void UIManager::TipTrack(int x, int y, const char* text)
{
    // Empty text shows nothing and leaves a visible tip as it is.
    if (!text || !*text)
        return;
    // The tip control is made on first use, 100×40 at the point, and kept for later tips.
    if (!m_tooltip) {
        m_tooltip = CreateRuntimeObject<CControlUI>("CTipBoxUI");
        if (!m_tooltip)
            return;
        m_tooltip->SetExternalOwner(true);  // the manager deletes it
        m_tooltip->Create(this, "", "", 0, x, y, 100, 40, nullptr, 0);
    }
    // The point is packed with y in the high 16 bits and x in the low 16.
    m_tooltip->OnMessageHandler(UIMSG_TIP_POPUP, reinterpret_cast<WPARAM>(text),
                                LPARAM((y & 0xFFFF) << 16 | (x & 0xFFFF)));
}

void UIManager::TipHide()
{
    if (m_tooltip && m_tooltip->IsVisible()) {
        m_tooltip->ShowControl(false, true);
        m_tooltip->Refresh(1);
    }
}

// [SECTION] IManageHandler

void UIManager::ClientPointToScreen(POINT* point)
{
    if (m_adapter && point)
        m_adapter->ClientPointToScreen(point);
}

void UIManager::ScreenPointToClient(POINT* point)
{
    if (m_adapter && point)
        m_adapter->ScreenPointToClient(point);
}

int UIManager::SendMsg(UINT message, WPARAM wparam, LPARAM lparam)
{
    return m_adapter ? m_adapter->SendMessageA(message, wparam, lparam) : 0;
}

int UIManager::PostMsg(UINT message, WPARAM wparam, LPARAM lparam)
{
    return m_adapter ? m_adapter->PostMessageA(message, wparam, lparam) : 0;
}

void UIManager::ModifyManagerFlags(unsigned bits, unsigned op)
{
    // op 0 sets the bits, op 1 clears them, and any other op does nothing.
    if (op == 0)
        m_managerFlags |= bits;
    else if (op == 1)
        m_managerFlags &= ~bits;
}

SIZE UIManager::GetManagerWndSize()
{
    if (!m_adapter)
        return SIZE{0, 0};
    RECT client{};
    m_adapter->GetClientRect(&client);
    return SIZE{client.right - client.left, client.bottom - client.top};
}

int UIManager::PostUITask(const void* owner, std::function<void()> task)
{
    return QueueUITask(UITask{owner, nullptr, std::move(task)});
}

int UIManager::PostUITick(const void* owner, const void* tick, std::function<void()> task)
{
    return QueueUITask(UITask{owner, tick, std::move(task)});
}

// A task with a tick is dropped, still returning 1, while an earlier task with that tick waits.
// Only the first task after a run posts the wake-up, and it posts outside the lock. If posting
// fails, the whole queue is dropped and 0 is returned.
int UIManager::QueueUITask(UITask task)
{
    if (!task.run)
        return 0;
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(m_taskLock);
        if (task.tick && !m_waitingTicks.insert(task.tick).second)
            return 1;  // the tick that still waits does the same
        m_tasks.push_back(std::move(task));
        post = !m_taskPosted;
        m_taskPosted = true;
    }
    if (post && !PostMsg(UIMSG_ASYNC_PAINT, UI_ASYNC_RUN_TASKS, 0)) {
        std::lock_guard<std::mutex> lock(m_taskLock);
        m_tasks.clear();
        m_waitingTicks.clear();
        m_taskPosted = false;
        return 0;
    }
    return 1;
}

// The owner's waiting ticks are released first, so later tasks with those ticks can queue again.
void UIManager::CancelUITasks(const void* owner)
{
    std::lock_guard<std::mutex> lock(m_taskLock);
    for (const UITask& task : m_tasks)
        if (task.owner == owner && task.tick)
            m_waitingTicks.erase(task.tick);
    m_tasks.erase(std::remove_if(m_tasks.begin(), m_tasks.end(), [owner](const UITask& t) { return t.owner == owner; }),
                  m_tasks.end());
}

// Runs only the tasks queued when it started: m_taskPosted is cleared first, so a task queued
// meanwhile posts a new wake-up and waits for it.
void UIManager::RunUITasks()
{
    UIRun run(this);
    const std::weak_ptr<int> alive = m_alive;
    size_t count = 0;
    {
        std::lock_guard<std::mutex> lock(m_taskLock);
        count = m_tasks.size();
        m_taskPosted = false;
    }
    // Each task is taken out under the lock and run without it, so a task may queue or cancel
    // tasks; a cancel that empties the queue mid-run ends the loop.
    for (size_t i = 0; i < count; ++i) {
        std::function<void()> task;
        {
            std::lock_guard<std::mutex> lock(m_taskLock);
            if (m_tasks.empty())
                return;
            UITask& front = m_tasks.front();
            task = std::move(front.run);
            // A tick that comes while this one runs is queued again.
            if (front.tick)
                m_waitingTicks.erase(front.tick);
            m_tasks.pop_front();
        }
        task();
        // A task may have destroyed this manager; the weak copy of m_alive shows it, and nothing
        // of the manager is touched afterwards.
        if (alive.expired())
            return;
    }
}

int UIManager::PassOn(UINT message, WPARAM wparam, LPARAM lparam)
{
    return m_adapter ? m_adapter->OnPlatformHandler(message, wparam, lparam) : 0;
}

void UIManager::OnButtonUp(WPARAM wparam, LPARAM lparam)
{
    const POINT point = UIUnpackPoint(lparam);
    if (UIMouseButtons(wparam) == UI_MOUSE_LEFT)
        SetMouseTracePoint(point);
    // Focus is dropped when the release is outside the focus control, unless that control holds
    // the capture.
    if (m_focus && m_focus != m_capture && !m_focus->HitTest(point))
        SetFocusUI(nullptr);
    // A release on a visible pop-up keeps every pop-up open; otherwise each visible one gets a
    // kill-focus, from a copy since it may remove itself from m_popups.
    for (CControlUI* popup : m_popups)
        if (popup->IsVisible() && popup->HitTest(point))
            return;
    const std::vector<CControlUI*> popups = m_popups;
    for (CControlUI* popup : popups)
        if (popup->IsVisible())
            popup->OnMessageHandler(UIMSG_CTRL_KILLFOCUS, 0, 0);
}

int UIManager::OnSysCommand(WPARAM wparam, LPARAM lparam)
{
    // Without an adapter, the known commands (1 to 7 except 4) report 1 and do nothing.
    if (!m_adapter)
        return lparam >= 1 && lparam <= 7 && lparam != 4 ? 1 : 0;
    switch (lparam) {
    case 1:
        m_adapter->ShowWindow(2);  // minimise
        return 1;
    // Win32 show codes: 3 maximises and 9 restores, so case 2 toggles between them. Case 3 toggles
    // between full screen and restored, 7 hides (0), and 5 posts a close with wparam 2.
    case 2:
        m_adapter->ShowWindow(m_adapter->IsZoomed() ? 9 : 3);
        return 1;
    case 3:
        m_adapter->ShowWindow(m_adapter->IsZoomed() ? 9 : SW_UI_FULLSCREEN);
        return 1;
    case 5:
        PostMsg(UIMSG_CLOSE, 2, 0);
        return 1;
    case 6:
        return 1;
    case 7:
        m_adapter->ShowWindow(0);
        return 1;
    // Command 4 and unknown ones go to the adapter.
    default:
        return PassOn(UIMSG_SYSCOMMAND, wparam, lparam);
    }
}

// [SECTION] Message handlers: each named after what it does; those that return nothing let
// the message go on to the adapter.

bool UIManager::OfferToDockHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    // Only mouse messages are offered; the handler takes one by returning nonzero, and then
    // nothing else sees it.
    switch (message) {
    case UIMSG_BUTTONDOWN:
    case UIMSG_BUTTONUP:
    case UIMSG_MOUSEENTER:
    case UIMSG_MOUSEMOVE:
    case UIMSG_MOUSELEAVE:
        return m_dockHandler && m_dockHandler->OnMessageHandler(message, wparam, lparam);
    default:
        return false;
    }
}

void UIManager::RehitHotOnPress(LPARAM lparam)
{
    // A hidden hot control, or one flagged RehitOnButtonDown, is replaced by a fresh hit test at
    // the press point.
    if (m_hot && (!m_hot->IsVisible() || m_hot->IsHasControlFlags(RehitOnButtonDown))) {
        m_hot->ModifyControlFlags(RehitOnButtonDown, 1);
        m_hot = HitTestControl(UIUnpackPoint(lparam));
    } else if (!m_hot || !m_hot->HitTest(UIUnpackPoint(lparam))) {
        // No move told where the pointer went (it left the window, or moved during a press whose
        // release was lost): the press goes to what is under it.
        OnMouseMove(UIMSG_MOUSEMOVE, 0, lparam);
    }
}

// The window lost the mouse while a left press was held: another window took it (a drop-down or
// menu the press opened, a modal window that disabled this one), the window was hidden, or the
// release went where this window never hears of it. The press ends as a release outside its
// control does: the pressed state and the capture go, drags and repeats stop, and nothing is
// clicked. The next press then reaches the control under the pointer.
void UIManager::EndLostPress()
{
    // Only a control still in PressedState gets the synthetic left-button release, at
    // UIPointNowhere().
    CControlUI* pressed = m_capture ? m_capture : m_hot;
    if (!pressed || !pressed->IsHasControlFlags(PressedState))
        return;
    pressed->OnMessageHandler(UIMSG_BUTTONUP, UIMouseWParam(UI_MOUSE_LEFT, 0), UIPointNowhere());
}

// The wheel goes up from the hot control until one takes it.
int UIManager::OnMouseWheel(UINT message, WPARAM wparam, LPARAM lparam)
{
    // Returns 1 even when no control took the wheel, so the wheel never reaches the adapter.
    for (CControlUI* c = m_hot; c; c = c->GetParent())
        if (c->OnMessageHandler(message, wparam, lparam))
            break;
    return 1;
}

void UIManager::SendShortcuts(WPARAM wparam, LPARAM lparam)
{
    if (m_shortcuts.empty())
        return;
    // Every registered shortcut control hears every key, from a copy so one can log off meanwhile;
    // lparam's modifiers become the shortcut code.
    const std::vector<CControlUI*> shortcuts = m_shortcuts;
    for (CControlUI* c : shortcuts)
        c->OnMessageHandler(UIMSG_SHORTCUT, wparam, UIShortcutCode(UIKeyModifiers(lparam)));
}

void UIManager::OnKillFocus()
{
    if (m_hideWhenKillFocus && m_adapter)
        m_adapter->ShowWindow(0);
}

void UIManager::RememberWindowSize(LPARAM lparam)
{
    // Signed low and high words of lparam; InitPlatformAdapter replays them once an adapter
    // arrives.
    m_rememberedWidth = GET_X_LPARAM(lparam);
    m_rememberedHeight = GET_Y_LPARAM(lparam);
}

void UIManager::BeginWindowDrag()
{
    if (!m_adapter)
        return;
    // The cursor and window rectangle at the start are the reference for every FollowWindowDrag.
    m_adapter->GetCursorGloablPos(&m_dragCursor);
    m_adapter->GetWindowRect(&m_dragWindow);
}

void UIManager::FollowWindowDrag()
{
    if (!m_adapter)
        return;
    POINT cursor{};
    m_adapter->GetCursorGloablPos(&cursor);
    // The window keeps its size and moves by the cursor's travel: begun at left 100 with the
    // cursor at x 500, a cursor now at 530 puts the left edge at 130.
    m_adapter->MoveWindow(m_dragWindow.left + cursor.x - m_dragCursor.x, m_dragWindow.top + cursor.y - m_dragCursor.y,
                          m_dragWindow.right - m_dragWindow.left, m_dragWindow.bottom - m_dragWindow.top, 0);
}

void UIManager::ShowManagerWindow(WPARAM show)
{
    // Win32 show codes: 5 shows, 0 hides.
    if (m_adapter)
        m_adapter->ShowWindow(show ? 5 : 0);
}

void UIManager::SetBackColour(WPARAM colour)
{
    // Kept whole; GetWindowColor drops the top byte, and InitPlatformAdapter passes the colour to
    // an adapter attached later.
    m_backColour = uint32_t(colour);
    m_backColourGiven = true;
}

// A window that can be moved asks whether the press under the mouse moves it: *wparam
// becomes 1 when a control is hot (which then answers), 2 when none is.
int UIManager::OnMouseMovePass(WPARAM wparam, LPARAM lparam)
{
    // Without moving enabled, or without a place for the answer, nothing is answered.
    if (!m_canMove || !wparam)
        return 1;
    int* answer = reinterpret_cast<int*>(wparam);
    *answer = 1;
    // A move at the point first makes m_hot the control under it, which then answers through the
    // same wparam.
    OnMouseMove(UIMSG_MOUSEMOVE, 0, lparam);
    if (m_hot)
        m_hot->OnMessageHandler(UIMSG_MOUSEMOVE_PASS, wparam, lparam);
    else
        *answer = 2;
    return 1;
}

void UIManager::AnswerClientSize(WPARAM wparam)
{
    // wparam is the address of a SIZE to fill.
    if (m_adapter && wparam)
        *reinterpret_cast<SIZE*>(wparam) = GetManagerWndSize();
}

int UIManager::OnAsyncWakeUp(WPARAM wparam)
{
    // One wake-up message serves both the task queue and asynchronous painting.
    if (wparam == UI_ASYNC_RUN_TASKS)
        RunUITasks();
    else
        OnAsyncPaintHandler();
    return 1;
}

void UIManager::MarkDpiPending()
{
    for (CControlUI* root : m_roots)
        root->ModifyControlFlags(DpiPending, 0);
}

void UIManager::InvalidateWindow(LPARAM erase)
{
    // nullptr invalidates the whole client area; lparam says whether to erase.
    if (m_adapter)
        m_adapter->InvalidateRect(nullptr, int(erase));
}

void UIManager::SetCaptureControl(CControlUI* control, LPARAM take)
{
    // A release clears the capture only when this control holds it, so releasing another control's
    // capture does nothing.
    if (take)
        m_capture = control;
    else if (m_capture == control)
        m_capture = nullptr;
}

void UIManager::SetPopupVisible(CControlUI* control, LPARAM visible)
{
    if (visible)
        AddPopupUI(control);
    else
        RemovePopupUI(control);
}

void UIManager::SetInTabFocusList(CControlUI* control, LPARAM remove)
{
    // Here a nonzero lparam removes, the reverse of SetPopupVisible.
    if (remove)
        RemoveTabFocusControl(control);
    else
        AppendTabFocusControl(control);
}

void UIManager::OnControlShown(CControlUI* control, LPARAM shown)
{
    // Hiding the focus control drops focus through SetFocusUI, so the control is told it lost it.
    if (!shown && control == m_focus)
        SetFocusUI(nullptr);
}

void UIManager::OnRegisterControl(CControlUI* control, LPARAM op)
{
    // op 1 registers and 0 logs off; other values are ignored, and shortcuts use the same codes.
    if (op == 1)
        RegisterUIControl(control);
    else if (op == 0)
        LogoffUIControl(control);
}

void UIManager::OnRegisterShortcut(CControlUI* control, LPARAM op)
{
    if (op == 1)
        RegisterShortCutControl(control);
    else if (op == 0)
        LogoffShortCutControl(control);
}

void UIManager::OnTooltip(WPARAM show, LPARAM lparam)
{
    // Any show value but 1 hides; lparam points to the UITooltipData, and a null one shows
    // nothing.
    if (show != 1) {
        TipHide();
        return;
    }
    if (const UITooltipData* tip = reinterpret_cast<const UITooltipData*>(lparam))
        TipTrack(tip->x, tip->y, tip->text);
}

void UIManager::OnTipPopup(WPARAM text, LPARAM lparam)
{
    // lparam is the packed client point, wparam the text.
    const POINT point = UIUnpackPoint(lparam);
    TipTrack(point.x, point.y, reinterpret_cast<const char*>(text));
}

// The hot control moved under the mouse: a move at the cursor finds what is under it now.
// False when the message is answered here.
bool UIManager::OnControlMoved(CControlUI* control)
{
    if (!control || control != m_hot)
        return false;
    // Posted rather than sent, so the new hit test runs after the current message is done.
    if (m_adapter) {
        POINT cursor{};
        m_adapter->GetCursorGloablPos(&cursor);
        m_adapter->ScreenPointToClient(&cursor);
        m_adapter->PostMessageA(UIMSG_MOUSEMOVE, 0, UIPackPoint(cursor.x, cursor.y));
    }
    return true;
}

int UIManager::OnSetCursor(UINT message, WPARAM shape, LPARAM lparam)
{
    // The adapter hears only of a change of shape; the result is 1 either way.
    if (shape != m_cursorShape) {
        m_cursorShape = shape;
        PassOn(message, shape, lparam);
    }
    return 1;
}

int UIManager::OnZOrder(WPARAM where, LPARAM control)
{
    CControlUI* c = reinterpret_cast<CControlUI*>(control);
    // where 0 brings the control to the top; any other value sends it to the bottom.
    return where == 0 ? BringTopMost(c) : BringBottomMost(c);
}

// Every control of every root hears that a pop-up closed.
int UIManager::BroadcastPopupClosed(UINT message, WPARAM wparam, LPARAM lparam)
{
    const std::vector<CControlUI*> roots = m_roots;
    for (CControlUI* root : roots) {
        // Each root and all its descendants are collected before any is told, and the roots come
        // from a copy.
        std::vector<CControlUI*> all{root};
        root->FindAllControl(all, 1);
        for (CControlUI* c : all)
            c->OnMessageHandler(message, wparam, lparam);
    }
    return 1;
}

int UIManager::OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam)
{
    // What a message runs may ask to delete controls (or this manager): that waits for the end.
    UIRun run;
    if (OfferToDockHandler(message, wparam, lparam))
        return 1;
    // A capture change ends a held press, and the message still goes on.
    if (message == WM_CAPTURECHANGED)
        EndLostPress();
    if (message < UIMSG_BUTTONDOWN || message > UIMSG_PAINT_IMAGE)
        return PassOn(message, wparam, lparam);

    // wparam read as the control a message concerns; only the control-reporting cases use it.
    CControlUI* subject = reinterpret_cast<CControlUI*>(wparam);
    // Cases that break are passed on to the adapter afterwards; those that return are not.
    switch (message) {
    // Input
    case UIMSG_BUTTONDOWN: RehitHotOnPress(lparam); break;
    case UIMSG_BUTTONUP: OnButtonUp(wparam, lparam); break;
    case UIMSG_MOUSEMOVE: OnMouseMove(message, wparam, lparam); break;
    case UIMSG_MOUSEWHEEL: return OnMouseWheel(message, wparam, lparam);
    case UIMSG_MOUSEMOVE_PASS: return OnMouseMovePass(wparam, lparam);
    case UIMSG_KEYDOWN: SendShortcuts(wparam, lparam); break;
    case UIMSG_KILLFOCUS: OnKillFocus(); break;
    case UIMSG_SET_CURSOR: return OnSetCursor(message, wparam, lparam);
    // The window
    case UIMSG_SIZE: UpdateLayout(); return 1;
    case UIMSG_WINDOW_RESIZE: RememberWindowSize(lparam); break;
    case UIMSG_WINDOW_DRAGBEGIN: BeginWindowDrag(); break;
    case UIMSG_WINDOW_DRAGMOVE: FollowWindowDrag(); break;
    case UIMSG_WINDOW_SHOW: ShowManagerWindow(wparam); break;
    case UIMSG_SET_BKCOLOR: SetBackColour(wparam); break;
    case UIMSG_SET_CANMOVE: m_canMove = int(wparam); break;
    case UIMSG_GET_CLIENTSIZE: AnswerClientSize(wparam); break;
    case UIMSG_DPI_CHANGED: MarkDpiPending(); break;
    case UIMSG_DETACH_ADAPTER: m_adapter.reset(); return 1;
    case UIMSG_SYSCOMMAND: return OnSysCommand(wparam, lparam);
    // Painting (UIManagerPaint.cpp)
    case UIMSG_ASYNC_PAINT: return OnAsyncWakeUp(wparam);
    case UIMSG_INVALIDATE_REALTIME: NeedUpdate(reinterpret_cast<RECT*>(wparam), 0); break;
    case UIMSG_INVALIDATE_ALL: InvalidateWindow(lparam); break;
    case UIMSG_REFRESH: NeedUpdate(reinterpret_cast<RECT*>(wparam), int(lparam)); return 1;
    case UIMSG_REFRESH_ASYNC: OnRefreshAsync(reinterpret_cast<RECT*>(lparam)); return 1;
    case UIMSG_PAINT: return OnPaintMessage(reinterpret_cast<ISurface*>(wparam), reinterpret_cast<RECT*>(lparam));
    case UIMSG_SET_CANVAS: SetCanvasBuffer(reinterpret_cast<GImage*>(wparam), reinterpret_cast<RECT*>(lparam)); break;
    case UIMSG_SET_BLUR: m_blurRadius = int(wparam); break;
    case UIMSG_SNAPSHOT: OnSnapshot(subject, lparam, 1); return 1;
    case UIMSG_SNAPSHOT_BACK: OnSnapshot(subject, lparam, 0); break;
    case UIMSG_PAINT_IMAGE: PresentFrame(reinterpret_cast<ImageDrawInfo*>(wparam), reinterpret_cast<RECT*>(lparam)); break;
    // Controls telling the manager about themselves
    case UIMSG_SET_FOCUS_CONTROL: SetFocusUI(subject); return 1;
    case UIMSG_SET_CAPTURE_CONTROL: SetCaptureControl(subject, lparam); return 1;
    case UIMSG_POPUP_VISIBLE: SetPopupVisible(subject, lparam); return 1;
    case UIMSG_TABFOCUS_LIST: SetInTabFocusList(subject, lparam); return 1;
    case UIMSG_CONTROL_SHOWN: OnControlShown(subject, lparam); return 1;
    case UIMSG_REGISTER_CONTROL: OnRegisterControl(subject, lparam); return 1;
    case UIMSG_REGISTER_SHORTCUT: OnRegisterShortcut(subject, lparam); return 1;
    // Only a move of the hot control is passed on; any other ends here.
    case UIMSG_CONTROL_MOVED: if (!OnControlMoved(subject)) return 1; break;
    case UIMSG_ZORDER: return OnZOrder(wparam, lparam);
    case UIMSG_POPUP_CLOSED: return BroadcastPopupClosed(message, wparam, lparam);
    case UIMSG_RELAYOUT: m_layoutBox.RebuildLayout(true); return 1;
    // Tips
    case UIMSG_TOOLTIP: OnTooltip(wparam, lparam); return 1;
    case UIMSG_TIP_POPUP: OnTipPopup(wparam, lparam); return 1;
    case UIMSG_TIP_HIDE: TipHide(); return 1;
    default: break;
    }
    return PassOn(message, wparam, lparam);
}

}  // namespace TNC
