// A control as the layout engine sees it (its IControlUI face) and host cell content (INodeData):
// both record where they were placed and answer measuring, visibility and split questions from
// fields. The control also keeps the visibility that UIMSG_LAYOUT_VISIBLE sends it and answers
// UIMSG_LAYOUT_FIND with a preset layout.
#pragma once

#include "framework/IControlUI.h"
#include "framework/ILayout.h"
#include "framework/UIMessage.h"

#include <cstring>

struct LayoutPlacement {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const LayoutPlacement& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

template <class Face>
class LayoutTargetFake : public Face {
public:
    int LayoutAdaptWidth(int height) override
    {
        lastAdaptHeight = height;
        return adaptWidth;
    }
    int LayoutAdaptHeight(int width) override
    {
        lastAdaptWidth = width;
        return adaptHeight;
    }
    int GetSplitControlOffsetW() override { return splitW; }
    int GetSplitControlOffsetH() override { return splitH; }
    void Layout(int x, int y, int width, int height, unsigned flags) override
    {
        placed = {x, y, width, height};
        lastFlags = flags;
        ++layoutCount;
    }
    RECT GetPosition() override { return RECT{placed.x, placed.y, placed.x + placed.w, placed.y + placed.h}; }
    bool IsVisibleLayout() override { return visible; }

    bool visible = true;
    int adaptWidth = 0, adaptHeight = 0;
    int splitW = 0, splitH = 0;
    int lastAdaptWidth = -1, lastAdaptHeight = -1;
    LayoutPlacement placed;
    unsigned lastFlags = 0;
    int layoutCount = 0;
};

class FakeLayoutControl : public LayoutTargetFake<TNC::IControlUI> {
public:
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message == TNC::UIMSG_LAYOUT_VISIBLE) {
            visible = wparam != 0;
            return 1;
        }
        if (message == TNC::UIMSG_LAYOUT_FIND && findName && lparam &&
            strcmp(reinterpret_cast<const char*>(lparam), findName) == 0) {
            *reinterpret_cast<TNC::ILayout**>(wparam) = findAnswer;
            return 1;
        }
        return 0;
    }

    const char* findName = nullptr;
    TNC::ILayout* findAnswer = nullptr;
};

class FakeNodeData : public LayoutTargetFake<TNC::INodeData> {};
