/*
 * Keeps each installed hook in an atomic pointer and forwards calls through it. Every forwarding
 * function loads its pointer once and then both tests and calls that copy, so an install on
 * another thread cannot slip between the test and the call. Without a hook, the calls answer 0,
 * false or null. There are two exceptions: work spending always succeeds, and layout items fall
 * back to a new CLayoutControl.
 */
#include "framework/FrameworkHooks.h"

#include "framework/CLayoutControl.h"

#include <atomic>

namespace TNC {

namespace {

std::atomic<ApplyThemeHook> g_applyTheme{nullptr};
std::atomic<ParseControlHook> g_parseControl{nullptr};
std::atomic<LoadLayoutFileHook> g_loadLayoutFile{nullptr};
std::atomic<ReadLayoutDataHook> g_readLayoutData{nullptr};
std::atomic<LoadLayoutDocumentHook> g_loadLayoutDocument{nullptr};
std::atomic<LayoutWorkHook> g_layoutWork{nullptr};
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

// exchange hands back the previous hook in the same atomic step, so two installers never both
// receive the same old hook.
ParseControlHook InstallParseControlHook(ParseControlHook hook) { return g_parseControl.exchange(hook); }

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

void InstallReadLayoutDataHook(ReadLayoutDataHook hook) { g_readLayoutData.store(hook); }

bool ReadLayoutDataFile(const char* name, std::vector<char>& bytes)
{
    // Emptied before any check, so a missing hook or name never leaves an earlier read's bytes
    // behind.
    bytes.clear();
    ReadLayoutDataHook hook = g_readLayoutData.load();
    return hook && name && *name && hook(name, bytes);
}

void InstallLoadLayoutDocumentHook(LoadLayoutDocumentHook hook) { g_loadLayoutDocument.store(hook); }

int LoadLayoutDocumentWithBuilder(const char* text, IManageHandler* manager, CControlUI* parent, ILayout* layout)
{
    LoadLayoutDocumentHook hook = g_loadLayoutDocument.load();
    return hook && text ? hook(text, manager, parent, layout) : 0;
}

void InstallLayoutWorkHook(LayoutWorkHook hook) { g_layoutWork.store(hook); }

bool SpendLayoutWork(long long units)
{
    LayoutWorkHook hook = g_layoutWork.load();
    // With no hook there is no budget and work is always allowed; once a hook is installed, its
    // answer decides.
    return !hook || hook(units);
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
    // A null control gets null on either path; otherwise the installed maker decides, or the
    // default item is created for the control.
    return hook ? hook(control) : new CLayoutControl(control);
}

const ScriptHooks* InstallScriptHooks(const ScriptHooks* hooks) { return g_script.exchange(hooks); }

bool HasScriptHooks() { return g_script.load() != nullptr; }

ControlScript CompileControlScript(const char* text)
{
    const ScriptHooks* hooks = g_script.load();
    if (!hooks || !text)
        return ControlScript(nullptr, nullptr);
    // The deleter comes from the same record as the compiler, so a later install cannot free the
    // script with another plug-in's destroy. A null from compile leaves the pointer empty, and the
    // deleter is then never called.
    return ControlScript(hooks->compile(text), hooks->destroy);
}

void RunControlScript(syntax_info* script)
{
    const ScriptHooks* hooks = g_script.load();
    if (hooks && script)
        hooks->run(script);
}

}  // namespace TNC
