/*
 * Keeps the two installed hooks in atomics, so installing on one thread and calling on another
 * need no lock; each caller loads the hook once and uses that value.
 */
#include "framework/PanelHooks.h"

#include <atomic>

namespace TNC {

namespace {

std::atomic<LoadLayoutTextHook> g_loadLayoutText{nullptr};
std::atomic<DropDownManagerHook> g_dropDownManager{nullptr};

}  // namespace

void InstallLoadLayoutTextHook(LoadLayoutTextHook hook) { g_loadLayoutText.store(hook); }

int LoadLayoutTextWithBuilder(const char* text, CControlUI* control, IEventHandler* handler)
{
    LoadLayoutTextHook hook = g_loadLayoutText.load();
    // A null text or control gives 0 without calling the hook; handler may be null.
    return hook && text && control ? hook(text, control, handler) : 0;
}

void InstallDropDownManagerHook(DropDownManagerHook hook) { g_dropDownManager.store(hook); }

std::shared_ptr<IManageHandler> CreateDropDownManager()
{
    DropDownManagerHook hook = g_dropDownManager.load();
    return hook ? hook() : nullptr;
}

}  // namespace TNC
