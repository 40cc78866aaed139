// The interface of every layout object (boxes, control items, node-data items, spacers), as
// controls and managers see it. The interface's own bodies do nothing and answer 0, false or
// null; the layout engine's classes implement it.
#pragma once

#include "framework/SizeValue.h"
#include "win32/WinTypes.h"

namespace TNC {

enum LayoutType : int {
    LayoutType_None = 0,
    LayoutType_Horizontal = 1,
    LayoutType_Vertical = 2,
    LayoutType_Layered = 3,
    LayoutType_Control = 4,
    LayoutType_NodeData = 5,
    LayoutType_Spacer = 7,
};

enum AlignmentStyle : int {
    AlignmentStyle_Left = 0,
    AlignmentStyle_Center = 1,
    AlignmentStyle_Right = 2,
    AlignmentStyle_Top = 3,
    AlignmentStyle_Bottom = 4,
};

class ILayout {
public:
    virtual ~ILayout() = default;
    virtual bool IsVaild();
    virtual bool IsVisibleLayout();
    virtual void SetLayoutInfo(int width, int height, SizeMode widthMode, SizeMode heightMode);
    virtual void GetLayoutInfo(int& width, int& height, SizeMode& widthMode, SizeMode& heightMode);
    // Left, right, top, bottom.
    virtual void SetPadding(int left, int right, int top, int bottom);
    virtual void GetPadding(int& left, int& right, int& top, int& bottom);
    virtual void SetAlignment(AlignmentStyle horizontal, AlignmentStyle vertical);
    virtual void Layout(int x, int y, int width, int height, unsigned flags);
    // 1 when handled.
    virtual int OnLayoutMessageProc(UINT message, WPARAM wparam, LPARAM lparam);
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
    virtual int GetWidthMin(int available);
    virtual int GetWidthMax(int available);
    virtual int GetHeightMin(int available);
    virtual int GetHeightMax(int available);
};

}  // namespace TNC
