// What the layout engine sees of a control (IControlUI, the second base of every control) and of
// cell content that is not a control (INodeData).
#pragma once

#include "framework/EventInterfaces.h"

namespace TNC {

// The interface's own answers: 0, an all-zero position, not part of layout.
class IControlUI : public IEventHandler {
public:
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override;
    // The width wanted when adapting to content, given the height the layout offers.
    virtual int LayoutAdaptWidth(int height);
    // The height wanted, given the width offered.
    virtual int LayoutAdaptHeight(int width);
    virtual int GetSplitControlOffsetW();
    virtual int GetSplitControlOffsetH();
    virtual void Layout(int x, int y, int width, int height, unsigned flags);
    virtual RECT GetPosition();
    // Whether the control takes part in layout.
    virtual bool IsVisibleLayout();
};

// Layout operations of host-supplied cell content; nothing in the library implements it.
class INodeData : public ICommitTarget {
public:
    void OnSummitTarget(FourCode code, const char* text) override;
    virtual int LayoutAdaptWidth(int height) = 0;
    virtual int LayoutAdaptHeight(int width) = 0;
    virtual int GetSplitControlOffsetW() = 0;
    virtual int GetSplitControlOffsetH() = 0;
    virtual void Layout(int x, int y, int width, int height, unsigned flags) = 0;
    virtual RECT GetPosition() = 0;
    virtual bool IsVisibleLayout() = 0;
};

}  // namespace TNC
