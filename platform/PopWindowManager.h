// The pop-up window pool: keeps the pop-up managers layout files declare ("popwindow"), finds
// them by id or url, and shows any UI manager in a cached pop-up window of its own, as a
// drop-down anchored at a point or as a framed pop-up at a rectangle or centred. The start-up
// record owns the process-wide pool; the windows it makes only hide when closed.
#pragma once

#include "foundation/TnString.h"
#include "win32/WinTypes.h"

#include <map>
#include <memory>
#include <vector>

namespace TNC {

class IAdapterPlatform;
class UIManager;
class WindowPlatform;

struct PopManagerData {
    TnStringA id;
    TnStringA url;
    UIManager* manager = nullptr;  // owned by the pool once added
};

// Anchor bits of PopDropShow: x is the left edge (else 0x1 the centre, else the right edge);
// y is the top (else 0x4 the centre, else the bottom).
constexpr unsigned POP_ALIGN_HCENTER = 0x1;
constexpr unsigned POP_ALIGN_LEFT = 0x2;
constexpr unsigned POP_ALIGN_VCENTER = 0x4;
constexpr unsigned POP_ALIGN_TOP = 0x8;

class PopWindowManager {
public:
    PopWindowManager();
    // Destroys the windows, then deletes the registered managers.
    ~PopWindowManager();
    PopWindowManager(const PopWindowManager&) = delete;
    PopWindowManager& operator=(const PopWindowManager&) = delete;

    // 0 when an entry with an equal url exists (the caller keeps and deletes its manager);
    // else the entry is kept and 1.
    int Add(PopManagerData& data);
    // The manager of the first entry whose id or url equals name; null if none.
    UIManager* GetPopManager(const TnStringA& name) const;
    size_t GetPopCount() const { return m_entries.size(); }
    size_t GetWindowCount() const { return m_windows.size(); }

    // Shows the manager as a drop-down (it cannot be dragged) sized to its layout, with the
    // anchor (x, y) placed as align says. Nothing for a null manager.
    void PopDropShow(UIManager* manager, int x, int y, unsigned align, const char* title, unsigned flags);
    // Shows the manager as a framed pop-up (it can be dragged) at the rectangle, or centred at
    // its layout's size without one. Nothing for a null manager.
    void PopFrameShow(UIManager* manager, RECT* rect, const char* title, unsigned flags);

protected:
    // The window kept for the key, made on first use with the title and flags.
    WindowPlatform* GetWindowPlatform(void* key, const char* title, unsigned flags);

private:
    struct Shown {
        std::unique_ptr<WindowPlatform> window;
        // The adapter the pool attached: when it is gone, so is the manager it served.
        std::weak_ptr<IAdapterPlatform> adapter;
    };
    // The window and adapter of a manager, attached on first use (closing only hides it).
    WindowPlatform* prepare(UIManager* manager, const char* title, unsigned flags);
    // Destroys the windows of managers that were destroyed since they were shown.
    void dropWindowsOfGoneManagers();

    std::vector<PopManagerData> m_entries;
    std::map<void*, Shown> m_windows;
};

}  // namespace TNC
