// The process-wide registry of live controls: every control joins it when constructed and
// leaves it when destroyed, so controls can be found by name or ID across windows, told about
// theme, language, skin and shut-down changes, and deleted at shut-down when nobody else did.
// Also the skin functions that apply a skin file's attribute lists to controls.
#pragma once

#include "win32/WinTypes.h"

#include <atomic>
#include <vector>

namespace TNC {

class CControlUI;
class CManagerSkin;
class CSkinStyle;
class IManageHandler;

// The controls form one intrusive ring through their registry links; the head is the newest,
// so walks from the head's next member visit the controls oldest first. Registration and
// removal swap the head atomically; the links themselves belong to the UI thread.
class CControlGC {
public:
    CControlGC() = default;
    CControlGC(const CControlGC&) = delete;
    CControlGC& operator=(const CControlGC&) = delete;
    // Deletes every control still registered, except those marked as owned elsewhere (they only
    // leave the ring), then saves the settings document. Uninstalls itself when installed.
    virtual ~CControlGC();

    void RegisterGCObj(CControlUI* control);
    void RemoveGCObj(CControlUI* control);

    // Only controls with a manager (the given one unless null); names ignore case. Null for a
    // null or empty name and for ID 0.
    CControlUI* FindControl(const char* name, IManageHandler* manager);
    CControlUI* FindControlByID(unsigned id, IManageHandler* manager);
    // Clear out, append every match in ring order and return the count; 0 with out untouched
    // for a null or empty name, ID 0 or an empty registry.
    int FindControlVector(std::vector<CControlUI*>& out, const char* name, IManageHandler* manager);
    int FindControlVectorByID(std::vector<CControlUI*>& out, unsigned id, IManageHandler* manager);
    // Whether the control is registered here, i.e. still alive: for callers that keep raw
    // pointers they do not own (the Python module). A walk of the ring.
    bool Contains(const CControlUI* control);

    // Broadcasts; the first three reach only controls that have a manager.
    void ApplyAllControlTheme(int theme);
    void ApplyAllControlSkinFile(CManagerSkin& skins);
    void LanguageTranslate();
    void SystemQuit();

private:
    template <class Visit>
    void ForEach(Visit visit);

    std::atomic<CControlUI*> m_head{nullptr};
};

}  // namespace TNC

extern "C" {

// The installed registry (borrowed), null before installation.
TNC::CControlGC* GCManager();
// Also lets theme changes reach every control. Null uninstalls.
void InstallGCManager(TNC::CControlGC* registry);
// Applies the skin of the control's skin module, if the skin manager has that file.
void UpdateSkin(TNC::CManagerSkin* skins, TNC::CControlUI* control);
// Applies the file's "skin" entry named like the control's skin style; with children non-zero
// the children's skins are applied first, recursively.
void UpdateSkinByStyleName(TNC::CSkinStyle* file, TNC::CControlUI* control, int children);
}
