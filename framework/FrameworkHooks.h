// Seams to subsystems built after the control framework. Each hook is installed once by the
// subsystem that provides it; until then the calling function is safe and does nothing (or
// answers null). Classes of later subsystems that the framework only creates (the tip box's
// editor "CEditRichUI", for instance) are reached by name through the class registry instead.
#pragma once

#include "function/XMLItem.h"

namespace TNC {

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
void InstallParseControlHook(ParseControlHook hook);
CControlUI* ParseControlWithBuilder(XMLItemA* element, IManageHandler* manager, CControlUI* parent);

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

}  // namespace TNC
