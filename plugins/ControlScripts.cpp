// Connects controls and the script plug-in when the library loads: "cmd" scripts compile and
// run through the plug-in, and running scripts find controls by name in the control registry.
#include "framework/CControlGC.h"
#include "framework/FrameworkHooks.h"
#include "plugins/CScriptPlugin.h"
#include "plugins/ScriptControlHost.h"
#include "uicontrol/CControlUI.h"

namespace TNC {

namespace {

syntax_info* CompileForControl(const char* text) { return CompileScript(text).release(); }
void DeleteScript(syntax_info* script) { delete script; }
const ScriptHooks kControlScriptHooks{CompileForControl, run_syntax_common, DeleteScript};

CControlUI* FindAnyControl(const char* name)
{
    CControlGC* registry = GCManager();
    return registry ? registry->FindControl(name, nullptr) : nullptr;
}
ScriptControlHostOf<CControlUI> g_controlHost(FindAnyControl);

const bool kInstalled = [] {
    InstallScriptHooks(&kControlScriptHooks);
    InstallScriptControlHost(&g_controlHost);
    return true;
}();

}  // namespace

}  // namespace TNC
