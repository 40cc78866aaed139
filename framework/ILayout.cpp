/*
 * Default bodies for every ILayout method. Setters ignore their input, the getters that take
 * references leave them untouched, and queries answer 0, false, null or LayoutType_None. A derived
 * layout therefore overrides only what it supports.
 */
#include "framework/ILayout.h"

namespace TNC {

ILayout::~ILayout() = default;
// A layout that does not override this reports itself invalid.
bool ILayout::IsVaild() { return false; }
bool ILayout::IsVisibleLayout() { return false; }
void ILayout::SetLayoutInfo(int, int, SizeMode, SizeMode) {}
// Nothing is written here, so callers must initialise these references; they come back holding
// whatever they held before.
void ILayout::GetLayoutInfo(int&, int&, SizeMode&, SizeMode&) {}
void ILayout::SetPadding(int, int, int, int) {}
void ILayout::GetPadding(int&, int&, int&, int&) {}
void ILayout::SetAlignment(AlignmentStyle, AlignmentStyle) {}
void ILayout::Layout(int, int, int, int, unsigned) {}
int ILayout::OnLayoutMessageProc(UINT, WPARAM, LPARAM) { return 0; }
void ILayout::RebuildLayout(bool) {}
bool ILayout::IsHasAdaptLayout() { return false; }
LayoutType ILayout::GetLayoutType() { return LayoutType_None; }
int ILayout::GetAdaptWidth(int, int) { return 0; }
int ILayout::GetAdaptHeight(int, int) { return 0; }
int ILayout::GetSplitOffsetW() { return 0; }
int ILayout::GetSplitOffsetH() { return 0; }
ILayout* ILayout::FindLayoutByName(const char*) { return nullptr; }
ILayout* ILayout::GetParentLayout() { return nullptr; }
void ILayout::SetWidthMin(SizeValue) {}
void ILayout::SetWidthMax(SizeValue) {}
void ILayout::SetHeightMin(SizeValue) {}
void ILayout::SetHeightMax(SizeValue) {}
int ILayout::GetWidthMin(int) { return 0; }
int ILayout::GetWidthMax(int) { return 0; }
int ILayout::GetHeightMin(int) { return 0; }
int ILayout::GetHeightMax(int) { return 0; }

}  // namespace TNC
