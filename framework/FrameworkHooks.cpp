#include "framework/FrameworkHooks.h"

#include "framework/CLayoutControl.h"

#include <atomic>

namespace TNC {

namespace {

std::atomic<ApplyThemeHook> g_applyTheme{nullptr};
std::atomic<ParseControlHook> g_parseControl{nullptr};
std::atomic<LoadLayoutFileHook> g_loadLayoutFile{nullptr};
std::atomic<LoadLayoutTextHook> g_loadLayoutText{nullptr};
std::atomic<ReadDataFileHook> g_readDataFile{nullptr};
std::atomic<TipEditorSetupHook> g_tipEditorSetup{nullptr};
std::atomic<ControlLayoutItemHook> g_controlLayoutItem{nullptr};
std::atomic<const ScriptHooks*> g_script{nullptr};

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

void InstallLoadLayoutFileHook(LoadLayoutFileHook hook) { g_loadLayoutFile.store(hook); }

int LoadLayoutFileWithBuilder(const char* path, IManageHandler* manager, CControlUI* parent, ILayout* layout)
{
    LoadLayoutFileHook hook = g_loadLayoutFile.load();
    return hook && path ? hook(path, manager, parent, layout) : 0;
}

void InstallLoadLayoutTextHook(LoadLayoutTextHook hook) { g_loadLayoutText.store(hook); }

int LoadLayoutTextWithBuilder(const char* text, IManageHandler* manager, CControlUI* parent, ILayout* layout)
{
    LoadLayoutTextHook hook = g_loadLayoutText.load();
    return hook && text ? hook(text, manager, parent, layout) : 0;
}

void InstallReadDataFileHook(ReadDataFileHook hook) { g_readDataFile.store(hook); }

bool ReadDataFileWithBuilder(const char* path, std::vector<char>& bytes)
{
    ReadDataFileHook hook = g_readDataFile.load();
    return hook && path && *path && hook(path, bytes);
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

const ScriptHooks* InstallScriptHooks(const ScriptHooks* hooks) { return g_script.exchange(hooks); }

bool HasScriptHooks() { return g_script.load() != nullptr; }

ControlScript CompileControlScript(const char* text)
{
    const ScriptHooks* hooks = g_script.load();
    if (!hooks || !text)
        return ControlScript(nullptr, nullptr);
    return ControlScript(hooks->compile(text), hooks->destroy);
}

void RunControlScript(syntax_info* script)
{
    const ScriptHooks* hooks = g_script.load();
    if (hooks && script)
        hooks->run(script);
}

}  // namespace TNC
