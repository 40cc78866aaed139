/*
 * Holds the process-wide pointers to the installed start-up record, pop-up pool, docking manager
 * and service makers in atomics. A record makes its docking manager and pool with the makers
 * installed when it is built. InitializeUISystem installs one record's members once, and that
 * record's destructor tears them down. It resets only those installed pointers that still name its
 * own members.
 */
#include "platform/UISystemStartUp.h"

#include "win32/WinSystem.h"

#include <atomic>
#include <string>

namespace {

// Set only by InitializeUISystem while null, and cleared only by the destructor of the record it
// names.
std::atomic<TNC::UISystemStartUp*> g_record{nullptr};
std::atomic<TNC::PopWindowManager*> g_popPool{nullptr};
std::atomic<TNC::WindowDockingManager*> g_docking{nullptr};
std::atomic<const TNC::StartUpServiceMakers*> g_makers{nullptr};

TnStringA CurrentDirectory()
{
    // The first call returns the size needed, counting the terminating null, and the second
    // returns the length without it. A 6-character directory needs 7 and keeps 6; a failure, or a
    // directory grown between the calls, gives an empty string.
    DWORD size = GetCurrentDirectoryA(0, nullptr);
    std::string path(size ? size : 1, '\0');
    DWORD length = GetCurrentDirectoryA(DWORD(path.size()), &path[0]);
    path.resize(length < path.size() ? length : 0);
    return TnStringA(path.c_str());
}

// Clears the installed pointer only while it still names this member, so one installed since by
// another record is left alone.
template <class T>
void ResetIfInstalled(std::atomic<T*>& installed, T* member)
{
    T* expected = member;
    installed.compare_exchange_strong(expected, nullptr);
}

}  // namespace

namespace TNC {

const StartUpServiceMakers* InstallStartUpServiceMakers(const StartUpServiceMakers* makers)
{
    return g_makers.exchange(makers);
}

// The makers are read once here and kept, so the makers that made the pool and docking manager
// also delete them, whatever is installed later.
UISystemStartUp::UISystemStartUp()
    : m_registry(new CControlGC), m_makers(g_makers.load()), m_appDir(CurrentDirectory())
{
    if (m_makers) {
        m_docking = m_makers->createDocking ? m_makers->createDocking() : nullptr;
        m_popPool = m_makers->createPopPool ? m_makers->createPopPool() : nullptr;
    }
}

UISystemStartUp::~UISystemStartUp()
{
    if (CTimerWheel* wheel = TimerManager())
        wheel->Stop();
    m_registry->SystemQuit();
    DestroyPopPoolAndDocking();
    m_registry.reset();  // uninstalls itself

    if (TimerManager() == &m_timers)
        InstallTimerManager(nullptr);
    if (ResourceFont() == &m_fonts)
        InstallResourceFont(nullptr);
    if (ResourceGraphics() == &m_resources)
        InstallResourceGraphics(nullptr);
    UISystemStartUp* self = this;
    // Display switches are uninstalled only when this was the installed record, and that same
    // exchange clears the record pointer.
    if (g_record.compare_exchange_strong(self, nullptr))
        InstallDisplaySwitches(nullptr);
    // The translator and the settings document uninstall themselves as members go.
}

void UISystemStartUp::DestroyPopPoolAndDocking()
{
    if (m_popPool) {
        ResetIfInstalled(g_popPool, m_popPool);
        if (m_makers && m_makers->destroyPopPool)
            m_makers->destroyPopPool(m_popPool);
        m_popPool = nullptr;
    }
    if (m_docking) {
        ResetIfInstalled(g_docking, m_docking);
        if (m_makers && m_makers->destroyDocking)
            m_makers->destroyDocking(m_docking);
        m_docking = nullptr;
    }
}

}  // namespace TNC

using namespace TNC;

int InitializeUISystem(UISystemStartUp* record)
{
    if (!record)
        return 1;
    UISystemStartUp* none = nullptr;
    // Only the first record succeeds; any later one is refused before any service is touched.
    if (!g_record.compare_exchange_strong(none, record))
        return 2;
    InstallDisplaySwitches(&record->Switches());
    InstallLanguageTranslator(&record->Translator());
    InstallResourceFont(&record->Fonts());
    InstallGCManager(record->Registry());
    InstallResourceGraphics(&record->Resources());
    InstallTimerManager(&record->Timers());
    InstallPopWindowManager(record->PopPool());
    InstallSetingInfo(&record->Settings());
    InstallWindowDockingManager(record->DockingManager());
    // The makers installed now park the docking manager, not the ones the record was built with.
    const StartUpServiceMakers* makers = g_makers.load();
    if (record->DockingManager() && makers && makers->parkDocking)
        makers->parkDocking(record->DockingManager());
    return 0;
}

UISystemStartUp* GetUISystem() { return g_record.load(); }

const char* AppCurrentDir()
{
    if (UISystemStartUp* record = g_record.load())
        return record->AppDir().c_str();
    // Computed once, at the first call made without a record; a record's directory pointer lasts
    // only as long as that record.
    static const TnStringA current = CurrentDirectory();
    return current.c_str();
}

void InstallToastBox(CToastBox* toast)
{
    if (UISystemStartUp* record = g_record.load())
        record->SetToast(toast);
}

CToastBox* ToastBox()
{
    UISystemStartUp* record = g_record.load();
    return record ? record->Toast() : nullptr;
}

void InstallPopWindowManager(PopWindowManager* pool) { g_popPool = pool; }

PopWindowManager* GetPopWindowManager() { return g_popPool.load(); }

void InstallWindowDockingManager(WindowDockingManager* docking) { g_docking = docking; }

WindowDockingManager* GetWindowDockingManager() { return g_docking.load(); }
