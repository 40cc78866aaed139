// Seams for the drop-down panels of the combos, which need two subsystems built after the
// controls: the XML UI builder (panels made from embedded layout texts) and the platform layer
// (the drop-down window). Each hook is installed once by the subsystem that provides it; until
// then the calling function is safe and answers 0 or null.
#pragma once

#include <memory>

namespace TNC {

class CControlUI;
class IEventHandler;
class IManageHandler;

// Loads a layout text into control's own box, its controls told of handler (the XML UI builder
// installs it). 1 when the text was taken; 0 until installed.
using LoadLayoutTextHook = int (*)(const char* text, CControlUI* control, IEventHandler* handler);
void InstallLoadLayoutTextHook(LoadLayoutTextHook hook);
int LoadLayoutTextWithBuilder(const char* text, CControlUI* control, IEventHandler* handler);

// Makes the drop-down window the combos share: a UI manager with a hidden top-most pop-up window
// of its own (the platform layer installs it). Null until installed.
using DropDownManagerHook = std::shared_ptr<IManageHandler> (*)();
void InstallDropDownManagerHook(DropDownManagerHook hook);
std::shared_ptr<IManageHandler> CreateDropDownManager();

}  // namespace TNC
