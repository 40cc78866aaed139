// Seams to subsystems built after the control framework. Each hook is installed once by the
// subsystem that provides it; until then the calling function is safe and does nothing (or
// answers null). Classes of later subsystems that the framework only creates (the tip box's
// editor "CEditRichUI", for instance) are reached by name through the class registry instead.
#pragma once

#include "function/XMLItem.h"

#include <memory>
#include <vector>

namespace TNC {

struct syntax_info;

class CControlUI;
class IControlUI;
class ILayout;
class IManageHandler;

// Re-themes every live control (the control registry installs it). Called by ChangeThemeNo.
using ApplyThemeHook = void (*)(int theme);
void InstallApplyThemeHook(ApplyThemeHook hook);
void ApplyThemeToAllControls(int theme);

// Builds the control an element describes, with its children, under the manager and parent
// (the XML UI builder installs it). Null until installed.
using ParseControlHook = CControlUI* (*)(XMLItemA* element, IManageHandler* manager, CControlUI* parent);
// Gives the hook it replaces, so a caller can put it back.
ParseControlHook InstallParseControlHook(ParseControlHook hook);
CControlUI* ParseControlWithBuilder(XMLItemA* element, IManageHandler* manager, CControlUI* parent);

// Loads a layout file into the manager under parent, its controls placed by layout (the XML UI
// builder installs it). 1 when the file's first element was built; 0 until installed.
using LoadLayoutFileHook = int (*)(const char* path, IManageHandler* manager, CControlUI* parent, ILayout* layout);
void InstallLoadLayoutFileHook(LoadLayoutFileHook hook);
int LoadLayoutFileWithBuilder(const char* path, IManageHandler* manager, CControlUI* parent, ILayout* layout);

// Reads a data file a layout item names (a chart's GeoJSON file) whole, with a terminating zero
// not counted in the size: the XML UI builder installs the reader that looks beside the file
// being built first and refuses oversized files (logging the path). false until installed.
using ReadLayoutDataHook = bool (*)(const char* name, std::vector<char>& bytes);
void InstallReadLayoutDataHook(ReadLayoutDataHook hook);
bool ReadLayoutDataFile(const char* name, std::vector<char>& bytes);

// Builds a layout text (a whole document) into the manager under parent (the XML UI builder
// installs it); what it makes belongs to that manager. 0 until installed or for a null text.
using LoadLayoutDocumentHook = int (*)(const char* text, IManageHandler* manager, CControlUI* parent, ILayout* layout);
void InstallLoadLayoutDocumentHook(LoadLayoutDocumentHook hook);
int LoadLayoutDocumentWithBuilder(const char* text, IManageHandler* manager, CControlUI* parent, ILayout* layout);

// Counts what a control makes from the items of a layout file (node data, tree nodes, table rows
// and their cells, list items) against the running build's budget, so repeats inside items
// cannot multiply past it (the XML UI builder installs it). false once the budget is gone: the
// caller makes no more. Always true outside a build and until installed.
using LayoutWorkHook = bool (*)(long long units);
void InstallLayoutWorkHook(LayoutWorkHook hook);
bool SpendLayoutWork(long long units);

// Applies the text style the tooltip's rich-text editor needs (the edit controls install it).
// The editor itself is created by name through the class registry.
using TipEditorSetupHook = void (*)(CControlUI* editor);
void InstallTipEditorSetupHook(TipEditorSetupHook hook);
void SetupTipEditor(CControlUI* editor);

// Makes the layout item that places a control inside its parent's box (CControlUI::SetLauoutInfo
// calls it): the layout engine's CLayoutControl unless a test installs its own maker.
using ControlLayoutItemHook = ILayout* (*)(IControlUI* control);
void InstallControlLayoutItemHook(ControlLayoutItemHook hook);
ILayout* CreateControlLayoutItem(IControlUI* control);

// A control's compiled "cmd" script, deleted by the plug-in that made it.
using ControlScript = std::unique_ptr<syntax_info, void (*)(syntax_info*)>;

// The script plug-in's entry points (it installs them when loaded). compile answers null for a
// text that holds no statement; destroy deletes what compile made.
struct ScriptHooks {
    syntax_info* (*compile)(const char* text);
    void (*run)(syntax_info* script);
    void (*destroy)(syntax_info* script);
};
// Borrowed (a static record); null uninstalls. All three members must be set. Returns the
// record installed before.
const ScriptHooks* InstallScriptHooks(const ScriptHooks* hooks);
bool HasScriptHooks();
// The compiled script, or null: no statement, a null text, or no plug-in installed.
ControlScript CompileControlScript(const char* text);
// Nothing for a null script or without the plug-in.
void RunControlScript(syntax_info* script);

}  // namespace TNC
