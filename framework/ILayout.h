// The layout face shared by boxes, grids, circles and the leaf items that place one control,
// some cell content or nothing (a spacer). Layouts form a tree beside the control tree.
#pragma once

#include "framework/SizeValue.h"
#include "win32/WinTypes.h"

namespace TNC {

enum LayoutType {
    LayoutType_None = 0,
    LayoutType_Horizontal = 1,
    LayoutType_Vertical = 2,
    LayoutType_Layered = 3,
    LayoutType_Control = 4,  // control items, anchored ones included
    LayoutType_NodeData = 5,
    LayoutType_Spacer = 7,
};

enum AlignmentStyle {
    AlignmentStyle_Left = 0,
    AlignmentStyle_Center = 1,
    AlignmentStyle_Right = 2,
    AlignmentStyle_Top = 3,
    AlignmentStyle_Bottom = 4,
};

// What a box is built as; stored as LayoutType 1, 2 or 3.
enum LayoutBoxType {
    LayoutBox_Horizontal = 0,
    LayoutBox_Vertical = 1,
    LayoutBox_Layered = 2,
};

// The interface's own bodies do nothing and answer 0, false or null.
class ILayout {
public:
    virtual ~ILayout();
    virtual bool IsVaild();
    // Whether the layout takes part in its parent's pass.
    virtual bool IsVisibleLayout();
    virtual void SetLayoutInfo(int width, int height, SizeMode widthMode, SizeMode heightMode);
    virtual void GetLayoutInfo(int& width, int& height, SizeMode& widthMode, SizeMode& heightMode);
    // Inner margin, never scaled.
    virtual void SetPadding(int left, int right, int top, int bottom);
    virtual void GetPadding(int& left, int& right, int& top, int& bottom);
    virtual void SetAlignment(AlignmentStyle horizontal, AlignmentStyle vertical);
    // flags bit 0: controls re-lay their children even when they did not move.
    virtual void Layout(int x, int y, int w, int h, unsigned flags);
    // 1 when handled.
    virtual int OnLayoutMessageProc(UINT message, WPARAM wparam, LPARAM lparam);
    // Lays out again from the nearest box that a size change of this layout can affect.
    virtual void RebuildLayout(bool force);
    virtual bool IsHasAdaptLayout();
    virtual LayoutType GetLayoutType();
    virtual int GetAdaptWidth(int availableWidth, int availableHeight);
    virtual int GetAdaptHeight(int width, int availableHeight);
    virtual int GetSplitOffsetW();
    virtual int GetSplitOffsetH();
    virtual ILayout* FindLayoutByName(const char* name);
    virtual ILayout* GetParentLayout();
    virtual void SetWidthMin(SizeValue value);
    virtual void SetWidthMax(SizeValue value);
    virtual void SetHeightMin(SizeValue value);
    virtual void SetHeightMax(SizeValue value);
    // Pixel limits: the stored number times the scale factor; 0 or less means no limit.
    virtual int GetWidthMin(int available);
    virtual int GetWidthMax(int available);
    virtual int GetHeightMin(int available);
    virtual int GetHeightMax(int available);
};

}  // namespace TNC
