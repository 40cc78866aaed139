/*
 * Default bodies of the layout-facing control interface: each answers 0, false or an all-zero
 * rectangle, so a control that overrides nothing stays out of layout.
 */
#include "framework/IControlUI.h"

namespace TNC {

int IControlUI::OnMessageHandler(UINT, WPARAM, LPARAM) { return 0; }
int IControlUI::LayoutAdaptWidth(int) { return 0; }
int IControlUI::LayoutAdaptHeight(int) { return 0; }
int IControlUI::GetSplitControlOffsetW() { return 0; }
int IControlUI::GetSplitControlOffsetH() { return 0; }
void IControlUI::Layout(int, int, int, int, unsigned) {}
RECT IControlUI::GetPosition() { return RECT{0, 0, 0, 0}; }
bool IControlUI::IsVisibleLayout() { return false; }

void INodeData::OnSummitTarget(FourCode, const char*) {}

}  // namespace TNC
