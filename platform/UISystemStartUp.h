// The start-up record: the process-wide services (translator, settings document, control
// registry, docking manager, pop-up pool, timer wheel, font cache, resource registry) and the
// display switches, owned together by the host. InitializeUISystem installs one record's members
// as the services every other part reaches through its getter.
#pragma once

#include "foundation/TimerWheel.h"
#include "foundation/TnString.h"
#include "framework/CControlGC.h"
#include "framework/UISwitches.h"
#include "function/CLanguageTranslator.h"
#include "function/CSettingInfo.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GFont.h"

#include <memory>

namespace TNC {

class CToastBox;
class PopWindowManager;
class WindowDockingManager;

// How the record makes, parks and deletes its docking manager and pop-up pool. Their classes
// install these makers from their own files; until then the record holds none (null) and the
// installed pointers stay null.
struct StartUpServiceMakers {
    WindowDockingManager* (*createDocking)();
    void (*destroyDocking)(WindowDockingManager* docking);
    // Main-window and container rectangles (0, 0, 100, 100), hidden.
    void (*parkDocking)(WindowDockingManager* docking);
    PopWindowManager* (*createPopPool)();
    void (*destroyPopPool)(PopWindowManager* pool);
};
// Borrowed (a static record); null removes them. Records built afterwards use them. Returns
// the makers installed before, so a caller that replaces them for a while can put them back.
const StartUpServiceMakers* InstallStartUpServiceMakers(const StartUpServiceMakers* makers);

class UISystemStartUp {
public:
    UISystemStartUp();
    // Stops the installed timer wheel, tells every control that the system quits, deletes the
    // pop-up pool, the docking manager and every control still alive (saving the settings
    // document), then the timer wheel, fonts, resources, settings and translator; each installed
    // pointer that names one of them is reset as it goes.
    ~UISystemStartUp();
    UISystemStartUp(const UISystemStartUp&) = delete;
    UISystemStartUp& operator=(const UISystemStartUp&) = delete;

    CLanguageTranslator& Translator() { return m_translator; }
    CSettingInfo& Settings() { return m_settings; }
    CControlGC* Registry() { return m_registry.get(); }
    WindowDockingManager* DockingManager() { return m_docking; }
    PopWindowManager* PopPool() { return m_popPool; }
    CTimerWheel& Timers() { return m_timers; }
    CResourceFont& Fonts() { return m_fonts; }
    CResourceGraphics& Resources() { return m_resources; }
    DisplaySwitches& Switches() { return m_switches; }
    const TnStringA& AppDir() const { return m_appDir; }
    CToastBox* Toast() const { return m_toast; }
    void SetToast(CToastBox* toast) { m_toast = toast; }

private:
    void DestroyPopPoolAndDocking();

    CLanguageTranslator m_translator;
    CSettingInfo m_settings;
    // Deleted first in the destructor's body: controls still alive use the timer wheel, fonts
    // and resources until they are gone.
    std::unique_ptr<CControlGC> m_registry;
    WindowDockingManager* m_docking = nullptr;  // owned, through the makers
    PopWindowManager* m_popPool = nullptr;      // owned, through the makers
    const StartUpServiceMakers* m_makers = nullptr;
    CTimerWheel m_timers;
    CResourceFont m_fonts;
    CResourceGraphics m_resources;
    TnStringA m_appDir;
    CToastBox* m_toast = nullptr;  // borrowed
    DisplaySwitches m_switches;
};

}  // namespace TNC

extern "C" {

// 1 for null, 2 when a record is already installed (the new one is ignored), else 0.
int InitializeUISystem(TNC::UISystemStartUp* record);
// The installed record, or null (also after it was destroyed).
TNC::UISystemStartUp* GetUISystem();
// The installed record's directory; without one, the directory current at the first call.
const char* AppCurrentDir();
// Stored in the installed record; nothing and null without one.
void InstallToastBox(TNC::CToastBox* toast);
TNC::CToastBox* ToastBox();
void InstallPopWindowManager(TNC::PopWindowManager* pool);
TNC::PopWindowManager* GetPopWindowManager();
void InstallWindowDockingManager(TNC::WindowDockingManager* docking);
TNC::WindowDockingManager* GetWindowDockingManager();
}
