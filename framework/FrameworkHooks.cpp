#include "framework/FrameworkHooks.h"

#include "framework/CLayoutControl.h"

#include <atomic>

namespace TNC {

namespace {

std::atomic<ApplyThemeHook> g_applyTheme{nullptr};
std::atomic<ParseControlHook> g_parseControl{nullptr};
std::atomic<TipEditorSetupHook> g_tipEditorSetup{nullptr};
std::atomic<ControlLayoutItemHook> g_controlLayoutItem{nullptr};

}  // namespace

void InstallApplyThemeHook(ApplyThemeHook hook) { g_applyTheme.store(hook); }

void ApplyThemeToAllControls(int theme)
{
    if (ApplyThemeHook hook = g_applyTheme.load())
        hook(theme);
}

void InstallParseControlHook(ParseControlHook hook) { g_parseControl.store(hook); }

CControlUI* ParseControlWithBuilder(XMLItemA* element, IManageHandler* manager, CControlUI* parent)
{
    ParseControlHook hook = g_parseControl.load();
    return hook && element ? hook(element, manager, parent) : nullptr;
}

void InstallTipEditorSetupHook(TipEditorSetupHook hook) { g_tipEditorSetup.store(hook); }

void SetupTipEditor(CControlUI* editor)
{
    TipEditorSetupHook hook = g_tipEditorSetup.load();
    if (hook && editor)
        hook(editor);
}

void InstallControlLayoutItemHook(ControlLayoutItemHook hook) { g_controlLayoutItem.store(hook); }

ILayout* CreateControlLayoutItem(IControlUI* control)
{
    if (!control)
        return nullptr;
    ControlLayoutItemHook hook = g_controlLayoutItem.load();
    return hook ? hook(control) : new CLayoutControl(control);
}

}  // namespace TNC
