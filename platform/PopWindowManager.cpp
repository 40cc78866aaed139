/*
 * Implements the pop-up pool. Registered managers are kept in m_entries, and windows are kept in
 * m_windows under the address of the manager they show, with a weak pointer to that manager's
 * adapter. Both show paths first call prepare, which clears windows whose adapter has expired and
 * creates or reuses the manager's window. They then set the move flag, title and flags, size and
 * position, relayout, show the window and request an update, in that order.
 */
#include "platform/PopWindowManager.h"

#include "framework/UIManager.h"
#include "framework/UIMessage.h"
#include "platform/WindowPlatform.h"

namespace TNC {

namespace {

// The manager's adapted size; a side below 1 takes the window's client size.
SIZE AdaptedSize(UIManager* manager, int availableWidth)
{
    ILayout* root = manager->LayoutBox();
    // Without a layout root the size stays 100 by 100.
    SIZE size{100, 100};
    if (root) {
        size.cx = root->GetAdaptWidth(availableWidth, 0);
        size.cy = root->GetAdaptHeight(availableWidth, 0);
    }
    // A side the layout gives as below 1 takes the client size; without an adapter it stays 0.
    if (size.cx < 1 || size.cy < 1) {
        RECT client{0, 0, 0, 0};
        if (std::shared_ptr<IAdapterPlatform> adapter = manager->GetAdapterPlatform())
            adapter->GetClientRect(&client);
        if (size.cx < 1)
            size.cx = client.right - client.left;
        if (size.cy < 1)
            size.cy = client.bottom - client.top;
    }
    return size;
}

// Width or x goes in the low word and height or y in the high word; (300, 200) packs to
// 0x00C8012C.
WPARAM Packed16(int low, int high) { return WPARAM((uint32_t(uint16_t(high)) << 16) | uint16_t(low)); }

}  // namespace

PopWindowManager::PopWindowManager() = default;

PopWindowManager::~PopWindowManager()
{
    // The windows go first, while the managers they show still exist.
    m_windows.clear();  // each window object destroys its native window
    for (PopManagerData& entry : m_entries)
        delete entry.manager;
    m_entries.clear();
}

int PopWindowManager::Add(PopManagerData& data)
{
    // Only the url decides duplicates, so two entries may share an id.
    for (const PopManagerData& entry : m_entries)
        if (entry.url == data.url)
            return 0;
    // The entry is copied, and with it the pool takes the manager.
    m_entries.push_back(data);
    return 1;
}

UIManager* PopWindowManager::GetPopManager(const TnStringA& name) const
{
    for (const PopManagerData& entry : m_entries)
        if (entry.id == name || entry.url == name)
            return entry.manager;
    return nullptr;
}

WindowPlatform* PopWindowManager::GetWindowPlatform(void* key, const char* title, unsigned flags)
{
    // operator[] inserts an empty record for a new key, and the window is made only then; on later
    // calls the title and flags given here are ignored.
    Shown& shown = m_windows[key];
    if (!shown.window) {
        shown.window = std::make_unique<WindowPlatform>();
        shown.window->CreatePlatform(nullptr, title, flags, RECT{0, 0, 0, 0});
    }
    return shown.window.get();
}

void PopWindowManager::dropWindowsOfGoneManagers()
{
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        // Once its adapter has expired, a window is destroyed and its entry erased; erase returns
        // the next iterator.
        if (it->second.window && it->second.adapter.expired())
            it = m_windows.erase(it);
        else
            ++it;
    }
}

WindowPlatform* PopWindowManager::prepare(UIManager* manager, const char* title, unsigned flags)
{
    // A manager destroyed since it was shown takes its window along: another manager made at
    // the same address must get a window of its own.
    dropWindowsOfGoneManagers();
    WindowPlatform* window = GetWindowPlatform(manager, title, flags);
    // An adapter is attached only when the manager has none, and the adapter it holds now is then
    // recorded, whoever made it.
    if (!manager->GetAdapterPlatform())
        manager->InitPlatformAdapter(window->CreateAapter(manager, 0));  // closing only hides
    m_windows[manager].adapter = manager->GetAdapterPlatform();
    return window;
}

void PopWindowManager::PopDropShow(UIManager* manager, int x, int y, unsigned align, const char* title, unsigned flags)
{
    if (!manager)
        return;
    prepare(manager, title, flags);
    std::shared_ptr<IAdapterPlatform> adapter = manager->GetAdapterPlatform();
    // A drop-down cannot be dragged.
    manager->OnMessageHandler(UIMSG_SET_CANMOVE, 0, 0);
    if (adapter) {
        adapter->OnPlatformHandler(UIMSG_SET_TITLE, reinterpret_cast<WPARAM>(title), 0);
        adapter->OnPlatformHandler(UIMSG_SET_WINDOWFLAGS, WPARAM(flags), 0);
    }
    const SIZE size = AdaptedSize(manager, -2);
    const int width = size.cx, height = size.cy;
    // With align 0 and width 200, x moves left by 200, so the anchor is the right edge; with
    // POP_ALIGN_HCENTER it moves by 100.
    if (!(align & POP_ALIGN_LEFT))
        x -= (align & POP_ALIGN_HCENTER) ? width >> 1 : width;
    if (!(align & POP_ALIGN_TOP))
        y -= (align & POP_ALIGN_VCENTER) ? height >> 1 : height;
    // The window is placed before the relayout and shown after it, so it appears laid out at its
    // final size.
    if (adapter)
        adapter->MoveWindow(x, y, width, height, 0);
    manager->OnMessageHandler(UIMSG_RELAYOUT, 0, 0);
    if (adapter)
        adapter->ShowWindow(SW_SHOW);
    manager->NeedUpdate(nullptr, 0);
}

void PopWindowManager::PopFrameShow(UIManager* manager, RECT* rect, const char* title, unsigned flags)
{
    if (!manager)
        return;
    WindowPlatform* window = prepare(manager, title, flags);
    std::shared_ptr<IAdapterPlatform> adapter = manager->GetAdapterPlatform();
    manager->OnMessageHandler(UIMSG_SET_CANMOVE, 1, 0);
    // A rectangle with no area matches neither branch, so the window keeps its last size and
    // position.
    if (rect && rect->right > rect->left && rect->bottom > rect->top) {
        manager->OnMessageHandler(UIMSG_WINDOW_RESIZE, 0,
                                  LPARAM(Packed16(rect->right - rect->left, rect->bottom - rect->top)));
        manager->OnMessageHandler(UIMSG_WINDOW_MOVE, 0, LPARAM(Packed16(rect->left, rect->top)));
    } else if (!rect) {
        if (ILayout* root = manager->LayoutBox()) {
            // A layout side of 0 skips the resize, but the window is still centred.
            const int width = root->GetAdaptWidth(0, 0), height = root->GetAdaptHeight(0, 0);
            if (width && height)
                manager->OnMessageHandler(UIMSG_WINDOW_RESIZE, 0, LPARAM(Packed16(width, height)));
        }
        window->CenterWindow();
    }
    if (adapter) {
        adapter->OnPlatformHandler(UIMSG_SET_TITLE, reinterpret_cast<WPARAM>(title), 0);
        // Only the low 8 bits of the flags reach the adapter here, unlike in PopDropShow.
        adapter->OnPlatformHandler(UIMSG_SET_WINDOWFLAGS, WPARAM(flags & 0xFF), 0);
    }
    manager->OnMessageHandler(UIMSG_RELAYOUT, 0, 0);
    if (adapter)
        adapter->ShowWindow(SW_SHOW);
    manager->NeedUpdate(nullptr, 1);
}

}  // namespace TNC
